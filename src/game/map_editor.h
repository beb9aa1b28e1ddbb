#pragma once
#include <vector>

#include "game/map_check.h"
#include "map/geometry.h"

class Game;

// The in-game tool for building maps: it scrolls the view, places platforms (dragged out on
// an 8-pixel grid, optionally bouncy), spawn points and powerups, deletes what lies under
// the cursor, and can mirror every change about x = 0. It edits the game's map in place.
class MapEditor {
 public:
  enum Mode : int {
    kPlatformMode,
    kSpawnMode,
    kBlueSpawnMode,
    kRedSpawnMode,
    kHealthMode,
    kArmourMode,
    kJetpackMode,
    kWeaponMode,
    kModeCount
  };
  static constexpr int kMaxBounceLevel = 20;
  static constexpr float kGrid = 8.0f;
  // While dragging, a side shorter than this is pushed out to it.
  static constexpr float kMinDragSide = 24.0f;
  // A dropped rectangle narrower or lower than these adds nothing.
  static constexpr float kMinPlatformWidth = 16.0f;
  static constexpr float kMinPlatformHeight = 24.0f;
  static constexpr float kSpawnPickDistance = 6.0f;
  static constexpr float kPowerupPickDistance = 16.0f;
  static constexpr float kSpawnLabelDistance = 10.0f;

  explicit MapEditor(Game& game);

  // Scrolls, places the camera and draws the map being edited with the editor's marks.
  void Frame();
  // Code 23 closes the editor; the others mean nothing to it.
  void HandleCommand(int code);
  void HandleKey(int key);
  void HandleKeyUp(int) {}
  void OnLeftButtonDown();
  void OnLeftButtonUp();
  void OnRightButtonDown();
  bool IsClosing() const { return closing; }

  // The pointer in screen pixels. With a window it follows the window's pointer; without one
  // it stays where it was last placed.
  void PlaceCursor(int x, int y);
  // The pointer through the camera: whole numbers, since the camera sits on whole pixels.
  WorldPoint CursorWorld() const;

  bool dragging = false;
  WorldRect dragRect{0.0f, 0.0f, 0.0f, 0.0f};
  bool mirror = false;
  int weaponIndex = 0;
  int mode = kPlatformMode;
  WorldPoint viewCentre{0.0f, 0.0f};
  WorldPoint viewTarget{0.0f, 0.0f};
  bool closing = false;
  int bounceLevel = 0;
  // What the last map check found, drawn over the map until the next check.
  std::vector<MapCheckMark> checkMarks;

 private:
  void ReadCursor();
  void ScrollAtEdges(float speedFactor);
  void GlideView(float speedFactor);
  void FollowDrag(WorldPoint p);
  // Removes what lies at p: platforms containing it, spawn points and powerups near it.
  void DeleteAt(WorldPoint p);
  void DrawSpawnPoints(WorldPoint p);
  void DrawGuides();
  void DrawModeList();
  void DrawCheckMarks();

  Game* game;
  int cursorX = 400;
  int cursorY = 300;
};

// Moves v towards zero onto the grid: 13 -> 8, -13 -> -8.
float SnapToGrid(float v);
// The bounce a new platform gets at a level: none at 0, then upwards from 4 to 13.5.
WorldPoint BounceForLevel(int level);
// The name shown in the mode list, or "" outside 0 ... 7.
const char* EditorModeName(int mode);
