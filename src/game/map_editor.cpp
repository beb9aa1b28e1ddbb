/*
 * Runs the map editor over the game's map. Each Frame reads the pointer, scrolls and glides the
 * view, then draws the map, spawn points, powerups, check marks, the dragged rectangle, guides,
 * bounds and mode list. Keys pick the mode, weapon and bounce level and toggle mirroring. A left
 * press places a spawn point or powerup at once, or starts a platform drag that the left release
 * turns into a platform; a right press deletes what lies under the pointer. With mirror on, every
 * change is repeated at the same height across x = 0, and platform changes are followed by
 * rebuilding the map's bounds.
 */
#include "game/map_editor.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/geometry.h"
#include "game/game.h"
#include "game/powerups.h"
#include "input/input.h"
#include "render/renderer.h"
#include "weapons/weapon_table.h"

namespace {

// Keys the editor reads that have no binding name of their own.
constexpr int kKeyG = 42;
constexpr int kKeyNumpad5 = 70;

// World units the view's target moves per speed unit while the pointer sits at a screen edge.
constexpr float kEdgeScrollRate = 3.0f;
// Within this distance of its target the view stops gliding.
constexpr float kGlideDeadZone = 5.0f;
// Share of the remaining gap the view covers per speed unit.
constexpr float kGlideRate = 0.03f;
// Guide and axis lines run this far each way, so they cross the whole view.
constexpr float kFarAway = 999999.0f;
constexpr float kAxisLength = 99999.0f;

// Indexed by Mode. The order must match the enum, since HandleKey steps through modes by number
// and DrawModeList lists them by index.
constexpr const char* kModeNames[MapEditor::kModeCount] = {
    "Platform",       "Spawn Point",    "Spawn Point (Blue Team)", "Spawn Point (Red Team)",
    "Health Powerup", "Armour Powerup", "Jetpack Powerup",         "Weapon Powerup"};

// Team of a spawn point placed in a spawn mode, and of its mirrored copy.
struct SpawnTeams {
  int placed;
  int mirrored;
};

// Plain spawn mode, and any mode that is not a team spawn mode, gives no team to either copy.
SpawnTeams TeamsOfMode(int mode) {
  switch (mode) {
    case MapEditor::kBlueSpawnMode:
      return {Game::kBlue, Game::kRed};
    case MapEditor::kRedSpawnMode:
      return {Game::kRed, Game::kBlue};
    default:
      return {Game::kNoTeam, Game::kNoTeam};
  }
}

// Health mode, and any mode that is not another powerup mode, gives a health powerup.
int PowerupKindOfMode(int mode) {
  switch (mode) {
    case MapEditor::kArmourMode:
      return Powerup::kArmour;
    case MapEditor::kJetpackMode:
      return Powerup::kJetpack;
    case MapEditor::kWeaponMode:
      return Powerup::kWeapon;
    default:
      return Powerup::kHealth;
  }
}

// Spawn point colours at alpha 100. Any team other than red or blue is grey.
Colour TeamColour(int team) {
  switch (team) {
    case Game::kRed:
      return Colour(255, 0, 0, 100);
    case Game::kBlue:
      return Colour(0, 0, 255, 100);
    default:
      return Colour(100, 100, 100, 100);
  }
}

// While dragging, a side shorter than the minimum grows towards the cursor.
float PushedOut(float start, float end, float cursor) {
  if (std::fabs(end - start) >= MapEditor::kMinDragSide) return end;
  // Example: start 0, snapped end 8 and cursor 10 give 24; cursor -3 gives -24; a cursor exactly
  // on start goes the negative way.
  return cursor > start ? start + MapEditor::kMinDragSide : start - MapEditor::kMinDragSide;
}

}  // namespace

// Subtracts the whole part's remainder modulo 8, so whole numbers move towards zero onto the grid:
// 23 gives 16 and -7 gives 0.
float SnapToGrid(float v) { return v - std::fmod(std::trunc(v), MapEditor::kGrid); }

WorldPoint BounceForLevel(int level) {
  if (level == 0) return {0.0f, 0.0f};
  // Only y is set: level 1 gives -4, level 3 gives -5 and level 20 gives -13.5.
  return {0.0f, -0.5f * static_cast<float>(level) - 3.5f};
}

const char* EditorModeName(int mode) { return mode >= 0 && mode < MapEditor::kModeCount ? kModeNames[mode] : ""; }

// The pointer starts from the window's pointer when there is one; otherwise it keeps the default
// (400, 300).
MapEditor::MapEditor(Game& game) : game(&game) { ReadCursor(); }

void MapEditor::PlaceCursor(int x, int y) {
  cursorX = x;
  cursorY = y;
}

void MapEditor::ReadCursor() {
  if (game->Shown().hasPointer) PlaceCursor(game->Shown().pointerX, game->Shown().pointerY);
}

WorldPoint MapEditor::CursorWorld() const {
  float x = static_cast<float>(cursorX);
  float y = static_cast<float>(cursorY);
  // ScreenToWorld rewrites both coordinates in place.
  game->camera.ScreenToWorld(x, y);
  return {x, y};
}

void MapEditor::Frame() {
  // The pointer is read first, so edge scrolling, the corner preview and the labels all use this
  // frame's position.
  ReadCursor();
  const float sf = game->SpeedFactor();
  ScrollAtEdges(sf);
  // The camera takes the centre from before this frame's glide.
  game->camera.SetPosition(std::trunc(viewCentre.x - 400.0f), std::trunc(viewCentre.y - 300.0f));
  GlideView(sf);

  GameMap& map = game->map;
  Renderer* renderer = game->camera.GetRenderer();
  const InputSystem* input = game->Shown().keyboard;
  // The quadtree is drawn only while G is held, a renderer and a keyboard exist and the tree has a
  // root; the map is then drawn over it.
  if (renderer && input && input->IsKeyDown(kKeyG) && map.quadtree.root())
    map.drawQuadtree(game->camera, *renderer, true);
  map.draw(game->camera);

  const WorldPoint p = CursorWorld();
  DrawSpawnPoints(p);
  for (const Powerup& powerup : map.powerups) DrawPowerupInEditor(powerup, *game, p);
  DrawCheckMarks();

  if (dragging) {
    FollowDrag(p);
    const Colour shade(0, 0, 0, 100);
    game->camera.DrawRect(dragRect.x1, dragRect.y1, dragRect.x2, dragRect.y2, shade);
    // The mirrored shade negates both x edges, so it lies at the same height on the other side of
    // x = 0.
    if (mirror) game->camera.DrawRect(-dragRect.x1, dragRect.y1, -dragRect.x2, dragRect.y2, shade);
  } else {
    // When no drag is running, the far corner follows the snapped pointer, so DrawGuides shows
    // where a drag would start.
    dragRect.x2 = SnapToGrid(p.x);
    dragRect.y2 = SnapToGrid(p.y);
  }

  DrawGuides();
  const WorldRect& bounds = map.bounds;
  game->camera.DrawRect(bounds.x1, bounds.y1, bounds.x2, bounds.y2, Colour(255, 0, 0, 255));
  DrawModeList();
}

void MapEditor::HandleCommand(int code) {
  // Only the open-editor command sets closing, and nothing in the editor clears it again.
  if (code == command::kOpenEditor) closing = true;
}

void MapEditor::HandleKey(int k) {
  const int weaponCount = static_cast<int>(game->weaponTable.Definitions().size());
  switch (k) {
    case key::kUpArrow:
      // Modes stop at the first and last one rather than wrapping around.
      if (mode > 0) mode -= 1;
      break;
    case key::kDownArrow:
      if (mode < kModeCount - 1) mode += 1;
      break;
    case key::kLeftArrow:
      if (mode == kWeaponMode) {
        if (weaponIndex > 0) weaponIndex -= 1;
      } else if (mode == kPlatformMode) {
        // The bounce level wraps: left from 0 goes to 20, and right from 20 goes back to 0.
        bounceLevel = bounceLevel == 0 ? kMaxBounceLevel : bounceLevel - 1;
      }
      break;
    case key::kRightArrow:
      if (mode == kWeaponMode) {
        // Stops at the last definition; with none there is only index 0.
        weaponIndex += 1;
        if (weaponIndex >= weaponCount) weaponIndex = std::max(0, weaponCount - 1);
      } else if (mode == kPlatformMode) {
        bounceLevel = bounceLevel == kMaxBounceLevel ? 0 : bounceLevel + 1;
      }
      break;
    case kKeyNumpad5:
      // Mirroring affects later placements, deletions and drag shades only; what is already on the
      // map is left as it is.
      mirror = !mirror;
      break;
    default:
      break;
  }
}

void MapEditor::OnLeftButtonDown() {
  ReadCursor();
  const WorldPoint p = CursorWorld();
  GameMap& map = game->map;
  switch (mode) {
    case kPlatformMode:
      // The drag's first corner is snapped here, and FollowDrag moves the other corner each frame
      // until the release.
      dragging = true;
      dragRect.x1 = SnapToGrid(p.x);
      dragRect.y1 = SnapToGrid(p.y);
      break;
    case kSpawnMode:
    case kBlueSpawnMode:
    case kRedSpawnMode: {
      const SpawnTeams teams = TeamsOfMode(mode);
      map.spawnPoints.push_back({p.x, p.y, teams.placed});
      // The copy gets the opposite team, so a blue point at (40, 10) mirrors to a red one at (-40,
      // 10).
      if (mirror) map.spawnPoints.push_back({-p.x, p.y, teams.mirrored});
      break;
    }
    default: {
      Powerup powerup;
      powerup.kind = PowerupKindOfMode(mode);
      powerup.position = p;
      if (mode == kWeaponMode) {
        // With no weapon to name, a weapon powerup would be one that nothing can ever take.
        const WeaponDefinition* definition = game->weaponTable.WeaponDefinitionAt(weaponIndex);
        // break leaves the switch, so neither the powerup nor its mirror is added.
        if (!definition) break;
        powerup.itemName = definition->name;
      }
      map.powerups.push_back(powerup);
      if (mirror) {
        // Only x changes, so the copy keeps its kind and item name.
        powerup.position.x = -p.x;
        map.powerups.push_back(powerup);
      }
      break;
    }
  }
}

void MapEditor::OnLeftButtonUp() {
  if (mode != kPlatformMode) return;
  // A release without a press in this mode (the mode changed while the button was held, or
  // the press went elsewhere) has no rectangle to drop.
  if (!dragging) return;
  dragging = false;
  // The corners are put in order, since a drag may go up or left: x1 40 and x2 16 give 16 to 40.
  const float x1 = std::fmin(dragRect.x1, dragRect.x2);
  const float x2 = std::fmax(dragRect.x1, dragRect.x2);
  const float y1 = std::fmin(dragRect.y1, dragRect.y2);
  const float y2 = std::fmax(dragRect.y1, dragRect.y2);
  // The minimums are inclusive: a 16 by 24 rectangle is added, but one 15.9 wide is not.
  if (x2 - x1 < kMinPlatformWidth || y2 - y1 < kMinPlatformHeight) return;

  GameMap& map = game->map;
  const WorldPoint bounce = BounceForLevel(bounceLevel);
  map.addPlatform(x1, y1, x2, y2)->setBounce(bounce.x, bounce.y);
  // Mirroring x1..x2 gives -x2..-x1, which keeps the left edge the smaller: 16..40 becomes
  // -40..-16.
  if (mirror) map.addPlatform(-x2, y1, -x1, y2)->setBounce(bounce.x, bounce.y);
  // The bounds are rebuilt once, after both platforms are added, so they cover the new ones.
  map.rebuildBounds();
}

void MapEditor::OnRightButtonDown() {
  ReadCursor();
  const WorldPoint p = CursorWorld();
  DeleteAt(p);
  // A pointer at x = 0 deletes twice at the same place, and the second pass finds nothing the
  // first left.
  if (mirror) DeleteAt({-p.x, p.y});
  // The bounds are rebuilt even when nothing was deleted.
  game->map.rebuildBounds();
}

void MapEditor::DeleteAt(WorldPoint p) {
  GameMap& map = game->map;
  // The iterator moves on only when nothing is erased, since erase already returns the next
  // element.
  for (auto it = map.platforms.begin(); it != map.platforms.end();) {
    if (!it->containsPoint(p.x, p.y)) {
      ++it;
      continue;
    }
    // Nobody may keep standing on, leaning on or remembering a platform that is gone.
    for (Soldier& soldier : game->soldiers) soldier.ForgetPlatform(&*it);
    it = map.platforms.erase(it);
  }
  // Every spawn point within 6 units and every powerup within 16 units is removed, not just the
  // nearest one.
  std::erase_if(map.spawnPoints,
                [&](const SpawnPoint& s) { return Distance(p.x, p.y, s.x, s.y) < kSpawnPickDistance; });
  std::erase_if(map.powerups, [&](const Powerup& w) {
    return Distance(p.x, p.y, w.position.x, w.position.y) < kPowerupPickDistance;
  });
}

void MapEditor::ScrollAtEdges(float sf) {
  // Within 2 pixels of an edge of the 800 by 600 screen, the target moves 3 units per speed unit.
  // A corner scrolls both ways at once.
  if (cursorY < 2) viewTarget.y -= kEdgeScrollRate * sf;
  if (cursorY > 598) viewTarget.y += kEdgeScrollRate * sf;
  if (cursorX < 2) viewTarget.x -= kEdgeScrollRate * sf;
  if (cursorX > 798) viewTarget.x += kEdgeScrollRate * sf;
}

void MapEditor::GlideView(float sf) {
  const float d = Distance(viewCentre.x, viewCentre.y, viewTarget.x, viewTarget.y);
  if (d <= kGlideDeadZone) return;
  // Dividing by d and multiplying by d again cancel out, so each step moves 3% of the gap per
  // speed unit: a gap of 200 at speed factor 1 closes by 6.
  viewCentre.x += (viewTarget.x - viewCentre.x) / d * d * kGlideRate * sf;
  viewCentre.y += (viewTarget.y - viewCentre.y) / d * d * kGlideRate * sf;
}

void MapEditor::FollowDrag(WorldPoint p) {
  // Each axis is snapped and pushed out on its own.
  dragRect.x2 = PushedOut(dragRect.x1, SnapToGrid(p.x), p.x);
  dragRect.y2 = PushedOut(dragRect.y1, SnapToGrid(p.y), p.y);
}

void MapEditor::DrawSpawnPoints(WorldPoint p) {
  for (const SpawnPoint& spawn : game->map.spawnPoints) {
    const Colour colour = TeamColour(spawn.team);
    // Each spawn point is a 6 by 6 square in its team colour.
    game->camera.DrawRect(spawn.x - 3, spawn.y - 3, spawn.x + 3, spawn.y + 3, colour);
    // The label shows only while the pointer is within 10 units, and it sits above the square.
    if (Distance(p.x, p.y, spawn.x, spawn.y) < kSpawnLabelDistance) {
      const TextRect rect{static_cast<int>(spawn.x - 5), static_cast<int>(spawn.y - 20), static_cast<int>(spawn.x + 5),
                          static_cast<int>(spawn.y - 3)};
      game->camera.PrintInRect(game->SmallFont(), rect, colour, "Spawn Point");
    }
  }
}

void MapEditor::DrawCheckMarks() {
  const Colour ink(220, 0, 0, 230);
  // Each mark is a 12-unit red cross with its text above it. The marks stay until checkMarks is
  // replaced.
  for (const MapCheckMark& mark : checkMarks) {
    const WorldPoint at = mark.at;
    game->camera.DrawLine(at.x - 6, at.y - 6, at.x + 6, at.y + 6, ink, ink);
    game->camera.DrawLine(at.x - 6, at.y + 6, at.x + 6, at.y - 6, ink, ink);
    // Centred above the cross, as the spawn points' labels are.
    const TextRect rect{static_cast<int>(at.x - 5), static_cast<int>(at.y - 24), static_cast<int>(at.x + 5),
                        static_cast<int>(at.y - 7)};
    game->camera.PrintInRect(game->SmallFont(), rect, ink, "%s", mark.what.c_str());
  }
}

void MapEditor::DrawGuides() {
  Camera& camera = game->camera;
  if (mode == kPlatformMode) {
    const Colour guide(255, 0, 0, 200);
    // The lines pass through the current far corner, which is the snapped pointer when no drag is
    // running.
    camera.DrawLine(-kFarAway, dragRect.y2, kFarAway, dragRect.y2, guide, guide);
    camera.DrawLine(dragRect.x2, -kFarAway, dragRect.x2, kFarAway, guide, guide);
    // Only the vertical guide is mirrored, since mirroring keeps y.
    if (mirror) camera.DrawLine(-dragRect.x2, -kFarAway, -dragRect.x2, kFarAway, guide, guide);
  }
  if (mirror) {
    const Colour axis(0, 0, 255, 200);
    camera.DrawLine(0.0f, -kAxisLength, 0.0f, kAxisLength, axis, axis);
  }
}

void MapEditor::DrawModeList() {
  Renderer* renderer = game->camera.GetRenderer();
  // Without a renderer the mode list is not drawn.
  if (!renderer) return;
  for (int i = 0; i < kModeCount; ++i) {
    std::string text = kModeNames[i];
    // Only the selected row gets extra text: the weapon's Name field in weapon mode, or the bounce
    // level in platform mode.
    if (i == mode && mode == kWeaponMode) {
      text += ": ";
      if (const WeaponDefinition* definition = game->weaponTable.WeaponDefinitionAt(weaponIndex))
        if (const std::string* name = definition->Find("Name")) text += *name;
    } else if (i == mode && mode == kPlatformMode) {
      text += " - Bounce: " + std::to_string(bounceLevel);
    }
    Font* font = i == mode ? game->SmallBoldFont() : game->SmallFont();
    // The list is drawn in screen coordinates, one row every 14 pixels from (10, 10).
    renderer->DrawText(font, 10, 10 + 14 * i, Colour(0, 0, 0, 150), "%s", text.c_str());
  }
}
