// The map editor on a headless game: grid snapping, dragging platforms out, bounce levels,
// the mode and weapon keys, mirroring, deleting and its life inside the game frame. No window
// exists here, so the cursor is placed by hand; the editor's camera puts the world origin at
// the middle of the screen until the view scrolls.
#include "game/map_editor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "console/commands.h"
#include "console/console.h"
#include "game/game.h"
#include "input/input.h"

namespace {

constexpr const char* kThreeWeapons =
    "[Platinum]\nTemplate=Platinum\nName=Platinum Pistol\nAmmo=8\n[End]\n"
    "[RL]\nTemplate=RL\nName=Rocket Launcher\nAmmo=4\n[End]\n"
    "[M4]\nTemplate=M4\nName=M4 Carbine\nAmmo=30\n[End]\n";

struct Rect {
  float x1, y1, x2, y2;
  bool operator==(const Rect&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "(" << r.x1 << ", " << r.y1 << ")-(" << r.x2 << ", " << r.y2 << ")";
}

class MapEditorTest : public testing::Test {
 protected:
  MapEditorTest() {
    scoped.Folder().WriteFile("Data/QFwep.wtb", kThreeWeapons);
    game = std::make_unique<Game>(2, Game::kFreeForAll, App().NewGameSetUp(true));
    game->HandleCommand(command::kOpenEditor);
    game->SetUpPlayers();
    Frame();
  }

  MapEditor& Editor() { return *game->Editor(); }
  void Frame() { game->RunFrame(); }
  // Puts the cursor over a world point through the camera of the last frame.
  void Point(float x, float y) {
    Editor().PlaceCursor(static_cast<int>(x - game->camera.X()), static_cast<int>(y - game->camera.Y()));
  }
  void Drag(float fromX, float fromY, float toX, float toY, bool frameBetween = true) {
    Point(fromX, fromY);
    Frame();
    Editor().OnLeftButtonDown();
    Point(toX, toY);
    if (frameBetween) Frame();
    Editor().OnLeftButtonUp();
  }
  void ClickLeft(float x, float y) {
    Point(x, y);
    Editor().OnLeftButtonDown();
    Editor().OnLeftButtonUp();
  }
  void ClickRight(float x, float y) {
    Point(x, y);
    Editor().OnRightButtonDown();
  }
  void Keys(const std::vector<int>& keys) {
    for (int k : keys) game->HandleKey(k);
  }
  void ClearPlatforms() {
    game->map.platforms.clear();
    game->map.rebuildBounds();
  }
  std::vector<Rect> Platforms() const {
    std::vector<Rect> rects;
    for (const Platform& p : game->map.platforms) rects.push_back({p.rect.x1, p.rect.y1, p.rect.x2, p.rect.y2});
    return rects;
  }

  ScopedApplication scoped;
  std::unique_ptr<Game> game;
};

TEST(MapEditorGrid, SnapsTowardsZeroOntoMultiplesOfEight) {
  const struct {
    float in, out;
  } cases[] = {{13, 8}, {-13, -8}, {16, 16}, {-16, -16}, {7, 0}, {-7, 0}, {0, 0}, {1000003, 1000000}};
  for (const auto& c : cases) EXPECT_EQ(SnapToGrid(c.in), c.out) << c.in;
}

TEST_F(MapEditorTest, DraggingMakesSnappedPlatformsOfAtLeastTheMinimumSize) {
  const struct {
    float fromX, fromY, toX, toY;
    bool frameBetween;
    std::vector<Rect> expected;
  } cases[] = {
      // The height is pushed out to 24 while the button is held.
      {13, 13, 50, 30, true, {{8, 8, 48, 32}}},
      // A click without moving still makes 24 x 24, away from the corner...
      {13, 13, 13, 13, true, {{8, 8, 32, 32}}},
      // ...or back past it when the cursor sits exactly on the grid.
      {16, 16, 16, 16, true, {{-8, -8, 16, 16}}},
      // Dragged up and to the left: the rectangle is put in order.
      {50, 50, 10, 10, true, {{8, 8, 48, 48}}},
      {-13, -13, -60, -60, true, {{-56, -56, -8, -8}}},
      // Without a frame while the button is held, nothing grows the rectangle: too small.
      {13, 13, 13, 13, false, {}},
  };
  for (const auto& c : cases) {
    ClearPlatforms();
    Drag(c.fromX, c.fromY, c.toX, c.toY, c.frameBetween);
    EXPECT_EQ(Platforms(), c.expected) << c.fromX << "," << c.fromY << " -> " << c.toX << "," << c.toY;
    EXPECT_FALSE(Editor().dragging);
    // A new platform is in the bounds (and the quadtree) at once.
    if (!c.expected.empty()) {
      EXPECT_EQ(game->map.bounds.x1, c.expected[0].x1 - 250.0f);
    }
  }
}

TEST_F(MapEditorTest, BounceLevelsWrapAndGiveUpwardBounces) {
  const struct {
    std::vector<int> keys;
    int level;
    float bounceY;
  } cases[] = {
      {{}, 0, 0.0f},
      {{key::kRightArrow}, 1, -4.0f},
      {{key::kLeftArrow}, 20, -13.5f},
      {{key::kLeftArrow, key::kRightArrow}, 0, 0.0f},
      {{key::kRightArrow, key::kRightArrow, key::kRightArrow}, 3, -5.0f},
  };
  for (const auto& c : cases) {
    Editor().bounceLevel = 0;
    ClearPlatforms();
    Keys(c.keys);
    EXPECT_EQ(Editor().bounceLevel, c.level);
    Drag(0, 0, 64, 32);
    ASSERT_EQ(game->map.platforms.size(), 1u);
    EXPECT_EQ(game->map.platforms.front().bounce.x, 0.0f);
    EXPECT_EQ(game->map.platforms.front().bounce.y, c.bounceY) << "level " << c.level;
  }
}

TEST_F(MapEditorTest, ArrowKeysStepModesAndWeaponsWithinTheirRanges) {
  Keys({key::kUpArrow});
  EXPECT_EQ(Editor().mode, 0);
  // In the spawn and other powerup modes the side arrows change nothing.
  for (int mode = 1; mode <= 6; ++mode) {
    Keys({key::kDownArrow, key::kLeftArrow, key::kRightArrow, key::kRightArrow});
    EXPECT_EQ(Editor().mode, mode);
    EXPECT_EQ(Editor().bounceLevel, 0);
    EXPECT_EQ(Editor().weaponIndex, 0);
  }
  Keys({key::kDownArrow, key::kDownArrow});
  EXPECT_EQ(Editor().mode, MapEditor::kWeaponMode);
  Keys({key::kLeftArrow});
  EXPECT_EQ(Editor().weaponIndex, 0);
  // Three definitions: the right arrow stops at the last.
  Keys({key::kRightArrow, key::kRightArrow, key::kRightArrow, key::kRightArrow});
  EXPECT_EQ(Editor().weaponIndex, 2);
  EXPECT_EQ(Editor().bounceLevel, 0);

  ClickLeft(40, 80);
  ASSERT_EQ(game->map.powerups.size(), 1u);
  const Powerup& gun = game->map.powerups.back();
  EXPECT_EQ(gun.kind, Powerup::kWeapon);
  EXPECT_EQ(gun.itemName, "M4");  // the section name, not the shown "Name"
  EXPECT_EQ(gun.position.x, 40.0f);
  EXPECT_EQ(gun.position.y, 80.0f);
  // A fresh powerup: absent, 100 to wait.
  EXPECT_FALSE(gun.present);
  EXPECT_EQ(gun.respawnTimer, 100.0f);
}

TEST_F(MapEditorTest, MirrorPlacesEverythingAgainAcrossTheAxis) {
  Keys({70});  // keypad 5
  ASSERT_TRUE(Editor().mirror);
  Keys({key::kRightArrow});
  Drag(32, 0, 96, 24);
  EXPECT_EQ(Platforms(), (std::vector<Rect>{{32, 0, 96, 24}, {-96, 0, -32, 24}}));
  for (const Platform& p : game->map.platforms) EXPECT_EQ(p.bounce.y, -4.0f);

  // Spawn points are not snapped; the team swaps on the mirrored side.
  const struct {
    int mode, team, mirroredTeam;
  } spawns[] = {{MapEditor::kSpawnMode, 0, 0},
                {MapEditor::kBlueSpawnMode, Game::kBlue, Game::kRed},
                {MapEditor::kRedSpawnMode, Game::kRed, Game::kBlue}};
  for (const auto& s : spawns) {
    game->map.spawnPoints.clear();
    Editor().mode = s.mode;
    ClickLeft(100, 50);
    ASSERT_EQ(game->map.spawnPoints.size(), 2u);
    EXPECT_EQ(game->map.spawnPoints[0].x, 100.0f);
    EXPECT_EQ(game->map.spawnPoints[0].y, 50.0f);
    EXPECT_EQ(game->map.spawnPoints[0].team, s.team);
    EXPECT_EQ(game->map.spawnPoints[1].x, -100.0f);
    EXPECT_EQ(game->map.spawnPoints[1].y, 50.0f);
    EXPECT_EQ(game->map.spawnPoints[1].team, s.mirroredTeam);
  }

  const struct {
    int mode, kind;
  } powerups[] = {{MapEditor::kHealthMode, Powerup::kHealth},
                  {MapEditor::kArmourMode, Powerup::kArmour},
                  {MapEditor::kJetpackMode, Powerup::kJetpack}};
  for (const auto& p : powerups) {
    game->map.powerups.clear();
    Editor().mode = p.mode;
    ClickLeft(37, -21);
    ASSERT_EQ(game->map.powerups.size(), 2u);
    EXPECT_EQ(game->map.powerups.front().kind, p.kind);
    EXPECT_EQ(game->map.powerups.back().kind, p.kind);
    EXPECT_EQ(game->map.powerups.front().position.x, 37.0f);
    EXPECT_EQ(game->map.powerups.back().position.x, -37.0f);
    EXPECT_EQ(game->map.powerups.back().position.y, -21.0f);
    EXPECT_EQ(game->map.powerups.back().itemName, "None");
  }
}

TEST_F(MapEditorTest, RightClickDeletesWhatLiesUnderTheCursor) {
  GameMap& map = game->map;
  map.addPlatform(0, 0, 100, 40);
  map.addPlatform(50, 20, 150, 60);  // overlaps the first around (75, 30)
  map.addPlatform(200, 0, 300, 40);
  map.spawnPoints = {{81, 30, 0}, {75, 36, 0}, {75, 35, 0}};  // at 6, 6 and 5 from the click
  Powerup near, far;
  near.position = {90, 30};  // 15 away
  far.position = {75, 46};   // 16 away
  map.powerups = {near, far};
  map.rebuildBounds();
  // A soldier standing on a deleted platform must not keep pointing at it.
  Soldier& player = game->Player();
  player.standingOn = &map.platforms.front();
  player.wallPlatform = &map.platforms.front();

  ClickRight(75, 30);
  EXPECT_EQ(Platforms(), (std::vector<Rect>{{200, 0, 300, 40}}));
  ASSERT_EQ(map.spawnPoints.size(), 2u);
  EXPECT_EQ(map.spawnPoints[0].x, 81.0f);
  EXPECT_EQ(map.spawnPoints[1].y, 36.0f);
  ASSERT_EQ(map.powerups.size(), 1u);
  EXPECT_EQ(map.powerups.front().position.y, 46.0f);
  EXPECT_EQ(player.standingOn, nullptr);
  EXPECT_EQ(player.wallPlatform, nullptr);
  EXPECT_EQ(map.bounds.x1, -50.0f);

  // A click on nothing still rebuilds the bounds (here after a platform was added without).
  map.addPlatform(-500, 0, -400, 40);
  ClickRight(1000, 1000);
  EXPECT_EQ(map.bounds.x1, -750.0f);
  EXPECT_EQ(map.platforms.size(), 2u);

  // With the mirror on, the mirrored point is cleared as well.
  Keys({70});
  ClickRight(-250, 20);
  EXPECT_EQ(Platforms(), (std::vector<Rect>{{-500, 0, -400, 40}}));
  EXPECT_EQ(map.bounds.x2, -150.0f);
}

TEST_F(MapEditorTest, TheEditorRunsInPlaceOfThePlayUntilEscapeClosesIt) {
  GameMap& map = game->map;
  map.addPlatform(-100, 0, 100, 40);
  map.spawnPoints = {{0, -20, 0}};
  map.powerups.emplace_back();
  map.rebuildBounds();
  Soldier& player = game->Player();
  player.deadTime = 1000;  // would respawn at once if the soldiers ran
  for (int i = 0; i < 150; ++i) Frame();
  EXPECT_FALSE(player.alive);
  EXPECT_EQ(map.powerups.front().respawnTimer, 100.0f);
  EXPECT_FALSE(map.powerups.front().present);

  // Keys go to the editor, not to the game; Escape closes it after its frame.
  const bool arcade = game->arcadeMode;
  Keys({key::kTab, key::kDownArrow});
  EXPECT_EQ(game->arcadeMode, arcade);
  EXPECT_EQ(Editor().mode, 1);
  // Codes too: the finish code means nothing to the editor.
  game->HandleCommand(command::kFinish);
  EXPECT_FALSE(game->IsFinished());
  Keys({key::kEscape});
  ASSERT_NE(game->Editor(), nullptr);
  EXPECT_TRUE(Editor().IsClosing());
  EXPECT_FALSE(game->quitPrompt);
  Frame();
  EXPECT_EQ(game->Editor(), nullptr);

  // The game plays on on the edited map; the next opening starts afresh.
  Frame();
  EXPECT_TRUE(player.alive);
  EXPECT_EQ(map.platforms.size(), 1u);
  game->HandleCommand(command::kOpenEditor);
  ASSERT_NE(game->Editor(), nullptr);
  EXPECT_EQ(Editor().mode, 0);
  EXPECT_FALSE(Editor().mirror);
  EXPECT_EQ(Editor().viewCentre.x, 0.0f);

  // No editor opens over the results.
  Keys({key::kEscape});
  Frame();
  game->showingResults = true;
  game->HandleCommand(command::kOpenEditor);
  EXPECT_EQ(game->Editor(), nullptr);
}

TEST_F(MapEditorTest, PushingTheCursorAgainstAnEdgeScrollsTheView) {
  Editor().PlaceCursor(0, 300);
  Frame();
  EXPECT_EQ(Editor().viewTarget.x, -3.0f);
  EXPECT_EQ(Editor().viewCentre.x, 0.0f);  // within 5 of the target: no glide yet
  Frame();
  EXPECT_EQ(Editor().viewTarget.x, -6.0f);
  EXPECT_FLOAT_EQ(Editor().viewCentre.x, -6.0f * 0.03f);
  EXPECT_EQ(game->camera.X(), -400.0f);  // the camera took the centre from before the glide
  for (int i = 0; i < 200; ++i) Frame();
  EXPECT_LT(game->camera.X(), -600.0f);
  EXPECT_EQ(game->camera.Y(), -300.0f);
  // The camera sits on whole pixels, so the cursor's world position is whole.
  const WorldPoint p = Editor().CursorWorld();
  EXPECT_EQ(p.x, static_cast<float>(static_cast<int>(p.x)));

  Editor().PlaceCursor(799, 599);
  for (int i = 0; i < 400; ++i) Frame();
  EXPECT_GT(Editor().viewTarget.x, 0.0f);
  EXPECT_GT(Editor().viewTarget.y, 0.0f);
}

TEST_F(MapEditorTest, AWeaponPowerupNeedsAWeaponToName) {
  game->weaponTable = WeaponTable();
  Editor().mode = MapEditor::kWeaponMode;
  Keys({key::kRightArrow});
  EXPECT_EQ(Editor().weaponIndex, 0);
  ClickLeft(0, 0);
  EXPECT_TRUE(game->map.powerups.empty());
  Frame();  // the mode list names no weapon and draws nothing wrong
}

// An older map: 44 bytes of header, spawn points, records to skip, then platforms whose
// rectangles follow 8 skipped bytes.
std::string LegacyMap() {
  auto u32 = [](std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  auto f32 = [&](float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return u32(bits);
  };
  std::string bytes(44, 'h');
  bytes += u32(1) + f32(10) + f32(-30);
  bytes += u32(1) + std::string(24, 'r');
  bytes += u32(1) + std::string(8, 's') + f32(-50) + f32(0) + f32(50) + f32(40);
  return bytes;
}

TEST(MapEditorConsole, TheBlankMapOpensTheEditorWhichAloneImportsAndSavesAsNew) {
  ScopedApplication scoped;
  scoped.Folder().WriteFile("legacy.map", LegacyMap());
  scoped.Folder().WriteFile("Data/Maps/.keep", "");
  Console console{nullptr, ""};
  auto run = [&](const std::string& line) { ExecuteCommand(console, line, App().Game() != nullptr); };

  run("map new");
  Game* game = App().Game();
  ASSERT_NE(game, nullptr);
  ASSERT_NE(game->Editor(), nullptr);
  run("import legacy.map");
  ASSERT_EQ(game->map.platforms.size(), 1u);
  EXPECT_EQ(game->map.platforms.front().rect.x2, 50.0f);
  ASSERT_EQ(game->map.spawnPoints.size(), 1u);
  EXPECT_EQ(game->map.spawnPoints[0].y, -30.0f);
  // The map has platforms now: a second import adds nothing.
  run("import legacy.map");
  EXPECT_EQ(game->map.platforms.size(), 1u);

  run("save imported");
  EXPECT_EQ(console.Lines().back(), "Saved map to \"Data\\Maps\\imported.qfm\".");
  EXPECT_TRUE(scoped.Folder().Exists("Data/Maps/imported.qfm"));

  // With the editor closed nothing is imported, even into an empty map.
  game->map.platforms.clear();
  game->map.spawnPoints.clear();
  game->map.rebuildBounds();
  game->HandleKey(key::kEscape);
  game->RunFrame();
  ASSERT_EQ(game->Editor(), nullptr);
  run("import legacy.map");
  EXPECT_TRUE(game->map.platforms.empty());
  EXPECT_TRUE(game->map.spawnPoints.empty());
  // The console's "editor" opens it again.
  run("editor");
  EXPECT_NE(game->Editor(), nullptr);
}

}  // namespace
