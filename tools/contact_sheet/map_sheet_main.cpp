// Draws a plan of every map in Data/Maps, scaled to fit one screen, with its title: platforms
// dark, bouncers orange, spawn points as red, blue or grey marks by team, and the powerups as
// the game's own sprites. One picture a map, docs/maps/<file>.png.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/powerups.h"
#include "map/game_map.h"
#include "picture_session.h"
#include "render/graphics_table.h"
#include "render/renderer.h"
#include "render/sprite.h"
#include "weapons/weapon_table.h"
#include "weapons/world_object.h"

namespace {

constexpr int kMargin = 16;
constexpr int kTitleHeight = 28;
constexpr int kLegendHeight = 22;
constexpr float kPowerupScale = 0.6f;  // sprites stay recognisable however far the plan shrinks
constexpr Colour kInk{0, 0, 0};
constexpr Colour kQuietInk{110, 110, 110};
constexpr Colour kSolid{70, 70, 70};
constexpr Colour kBouncer{235, 140, 0};
constexpr Colour kRed{210, 0, 0};
constexpr Colour kBlue{0, 70, 230};
constexpr Colour kAnyTeam{150, 150, 150};

// Maps world coordinates to the screen by one uniform scale, so a plan keeps the map's
// proportions.
struct Plan {
  float scale = 1.0f;
  float left = 0, top = 0;  // the screen point of the map's top-left corner
  WorldRect extent;         // what the platforms, spawn points and powerups cover
  float X(float x) const { return left + (x - extent.x1) * scale; }
  float Y(float y) const { return top + (y - extent.y1) * scale; }
};

// Starts inverted so the first item sets every bound. Spawn points reach 12 units above and below
// their position, which matches the marks DrawPlan stands on them.
WorldRect Extent(const GameMap& map) {
  WorldRect r{1e9f, 1e9f, -1e9f, -1e9f};
  const auto take = [&r](float x1, float y1, float x2, float y2) {
    r.x1 = std::min(r.x1, x1);
    r.y1 = std::min(r.y1, y1);
    r.x2 = std::max(r.x2, x2);
    r.y2 = std::max(r.y2, y2);
  };
  for (const Platform& p : map.platforms) take(p.rect.x1, p.rect.y1, p.rect.x2, p.rect.y2);
  for (const SpawnPoint& s : map.spawnPoints) take(s.x, s.y - 12, s.x, s.y + 12);
  for (const Powerup& p : map.powerups) take(p.position.x, p.position.y, p.position.x, p.position.y);
  return r;
}

// Shrinks but never enlarges: the scale is the smallest of 1 and the ratios that fit the extent
// into the page less margins, title and legend. If the page is 800 x 600, that leaves 768 x 518,
// so a 1600 x 1200 map gets min(1, 0.48, 0.43), about 0.43.
Plan FitPlan(const GameMap& map) {
  Plan plan;
  plan.extent = Extent(map);
  const float width = PictureSession::kWidth - 2 * kMargin;
  const float height = PictureSession::kHeight - 2 * kMargin - kTitleHeight - kLegendHeight;
  plan.scale = std::min({1.0f, width / (plan.extent.x2 - plan.extent.x1), height / (plan.extent.y2 - plan.extent.y1)});
  // Centred horizontally; vertically the plan starts just under the title so the legend can follow
  // its bottom.
  plan.left = (PictureSession::kWidth - (plan.extent.x2 - plan.extent.x1) * plan.scale) / 2;
  plan.top = kMargin + kTitleHeight;
  return plan;
}

// Both the legend's position and main's crop use this, so the legend sits just below the plan and
// is not cut off.
int PlanBottom(const Plan& plan) { return static_cast<int>(plan.Y(plan.extent.y2)) + 1; }

void DrawPlan(Renderer& renderer, const GraphicsTable& graphics, const WeaponTable& weapons,
              const WorldSprites& sprites, Font* font, const std::string& file, const GameMap& map, const Plan& plan) {
  renderer.DrawText(font, kMargin, kMargin, kInk, "%s", map.name.c_str());
  renderer.DrawText(font, kMargin + 320, kMargin, kQuietInk, "%s, %.0f x %.0f, %zu spawn points", file.c_str(),
                    plan.extent.x2 - plan.extent.x1, plan.extent.y2 - plan.extent.y1, map.spawnPoints.size());
  for (const Platform& p : map.platforms) {
    // At least a pixel each way, so that a thin ledge never vanishes from a large map.
    const float x1 = plan.X(p.rect.x1), y1 = plan.Y(p.rect.y1);
    const float x2 = std::max(plan.X(p.rect.x2), x1 + 1), y2 = std::max(plan.Y(p.rect.y2), y1 + 1);
    // Any nonzero bounce, in either direction, marks a platform as a bouncer.
    renderer.FillRect(x1, y1, x2, y2, p.bounce.y != 0.0f || p.bounce.x != 0.0f ? kBouncer : kSolid);
  }
  for (const Powerup& p : map.powerups) {
    // Only powerups whose look is drawn and whose sprite index resolves appear, at a fixed scale
    // that ignores the plan's.
    const PowerupLook look = EditorLook(p, weapons, sprites);
    if (const SpriteDef* sprite = look.drawn ? graphics.SpriteAt(look.sprite) : nullptr)
      renderer.DrawSpriteDefScaled(*sprite, plan.X(p.position.x), plan.Y(p.position.y), kPowerupScale, kPowerupScale,
                                   255, 0.0f);
  }
  for (const SpawnPoint& s : map.spawnPoints) {
    // A mark a soldier tall, standing where the soldier would.
    const Colour colour = s.team == 1 ? kRed : s.team == 2 ? kBlue : kAnyTeam;
    // s.y + 12 is the soldier's feet. The mark is 24 units tall at plan scale but never under 6
    // pixels; team 1 is red, 2 blue, anything else grey.
    const float x = plan.X(s.x), y = plan.Y(s.y + 12);
    renderer.FillRect(x - 2, y - std::max(6.0f, 24 * plan.scale), x + 2, y, colour);
  }
  const int legend = PlanBottom(plan) + 6;
  renderer.DrawText(font, kMargin, legend, kQuietInk,
                    "dark: platforms   orange: bouncers   marks: spawn points (red, blue, grey for any team)");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <game folder>\n", argc > 0 ? argv[0] : "gen_map_sheet");
    return 2;
  }
  PictureSession session(argv[1]);
  if (!session.Problem().empty()) {
    std::fprintf(stderr, "%s\n", session.Problem().c_str());
    return 1;
  }
  WeaponTable weapons;
  // Weapon sprites are resolved through the graphics table's index, and WorldSprites loads through
  // the same lookup; EditorLook later reads both.
  weapons.LoadWeapons("Data\\QFwep.wtb");
  const SpriteLookup spriteIndex = [&session](const std::string& name) {
    return session.Graphics().FindSpriteIndex(name);
  };
  weapons.ResolveSprites(spriteIndex);
  WorldSprites sprites;
  sprites.Load(spriteIndex);
  std::unique_ptr<Font> font = session.Draw().CreateFont("Arial", 16, 0);

  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator("Data/Maps"))
    if (entry.path().extension() == ".qfm") files.push_back(entry.path().filename().string());
  // Sorting fixes the order maps are drawn in, which directory iteration does not.
  std::sort(files.begin(), files.end());
  std::filesystem::create_directories("docs/maps");

  int failures = 0;
  for (const std::string& file : files) {
    GameMap map;
    std::FILE* in = std::fopen(("Data/Maps/" + file).c_str(), "rb");
    // A file that cannot be opened or parsed counts as a failure, and the remaining maps are still
    // drawn.
    const MapFileResult read = in ? map.read(in) : MapFileResult{};
    if (in) std::fclose(in);
    if (!in || !read.ok) {
      std::fprintf(stderr, "%s: cannot read it\n", file.c_str());
      ++failures;
      continue;
    }
    const Plan plan = FitPlan(map);
    Picture picture;
    if (!session.Capture(
            [&](Renderer& renderer) {
              DrawPlan(renderer, session.Graphics(), weapons, sprites, font.get(), file, map, plan);
            },
            picture)) {
      // A failed capture ends the run at once with the session's problem, unlike a bad map file.
      std::fprintf(stderr, "%s\n", session.Problem().c_str());
      return 1;
    }
    // Drops the four-character ".qfm" extension kept by the filter above.
    const std::string name = file.substr(0, file.size() - 4);
    // Keeps only the rows down to the legend and bottom margin, so short plans make short
    // pictures.
    if (!WritePng("docs/maps/" + name + ".png", picture.Rows(0, PlanBottom(plan) + 6 + kLegendHeight + kMargin)))
      ++failures;
  }
  // Exits 1 if any map could not be read or written.
  return failures == 0 ? 0 : 1;
}
