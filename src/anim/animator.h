#pragma once
#include <memory>
#include <string>
#include <vector>

#include "anim/skeleton_animation.h"

class Font;
class Game;
class Renderer;

// A clickable rectangle of the animator, in screen pixels; edges belong to it.
struct AnimatorButton {
  float x1, y1, x2, y2;
  int command;
  std::string label;

  bool Contains(float x, float y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// The in-game tool for the soldiers' key frames. It shows one key frame of one body or arm
// animation as a large figure in the middle of the screen, picks a vertex with the left
// button and moves it with the right, steps through, adds, deletes and clears frames, cycles
// the animations, previews them, changes their speed and saves both sets. It edits the
// game's sets in place, so every soldier uses the edits at once.
class Animator {
 public:
  // Command codes; the buttons send theirs, V and U send 14 and 18, 22 closes.
  enum Command : int {
    kNextFrame = 10,
    kPreviousFrame = 11,
    kCycleAnims = 13,
    kTogglePreview = 14,
    kClearFrames = 15,
    kAddFrame = 16,
    kSave = 17,
    kSwitchBody = 18,
    kDeleteFrame = 19,
    kClose = 22,
  };
  // Where the skeleton's origin is drawn; the camera sits at (0, 0) so world is screen.
  static constexpr float kOriginX = 400.0f;
  static constexpr float kOriginY = 300.0f;
  static constexpr float kGroundY = 312.0f;
  // Speed gained or lost per unit of speed factor while an arrow key is held.
  static constexpr float kSpeedStep = 0.001f;
  static constexpr const char* kLowerPath = "Data\\LDefault.qfv";
  static constexpr const char* kUpperPath = "Data\\UDefault.qfv";

  explicit Animator(Game& game);
  ~Animator();
  Animator(const Animator&) = delete;
  Animator& operator=(const Animator&) = delete;

  // Previews or shows the frame being edited, with its handle, texts and buttons.
  void Frame();
  // The same, drawn through the given renderer (null draws only through the camera).
  void Frame(Renderer* renderer);
  void HandleCommand(int code);
  // A button under the cursor runs its command; the nearest vertex becomes the selected one.
  void OnLeftButtonDown();
  void OnLeftButtonUp() {}
  // The selected vertex of the frame being edited moves to the cursor.
  void OnRightButtonDown();
  bool IsClosing() const { return closing; }

  // Writes both sets through temporary files; false when either file was not replaced.
  bool Save();

  // The pointer in screen pixels. With a window it follows the window's pointer; without one
  // it stays where it was last placed.
  void PlaceCursor(int x, int y);

  int FrameCount() const;
  int VertexCount() const { return upperBody ? UpperSkeleton::kVertexCount : LowerSkeleton::kVertexCount; }
  const char* AnimationName() const;
  float Speed() const;
  // The vertex of the pose last drawn, in screen pixels.
  WorldPoint ShownVertex(int index) const;

  bool closing = false;
  std::unique_ptr<Font> titleFont;
  std::unique_ptr<Font> buttonFont;
  bool upperBody = false;
  int animIndex = 0;
  int frameIndex = 0;
  int selectedVertex = 0;
  LowerSkeleton lowerPose;
  FrameCursor lowerCursor;
  UpperSkeleton upperPose;
  FrameCursor upperCursor;
  bool playing = false;
  std::vector<AnimatorButton> buttons;

 private:
  // Calls fn(animation, pose, cursor) for the body half being edited.
  template <class Fn>
  decltype(auto) WithHalf(Fn&& fn);
  template <class Fn>
  decltype(auto) WithHalf(Fn&& fn) const;
  void ReadCursor();
  // Keeps the frame and vertex indices inside the animation and pose shown.
  void KeepInRange();
  void DrawEditing(Renderer* renderer);
  void DrawButtons(Renderer& renderer) const;

  Game* game;
  int vertSelSprite = 0;
  int cursorX = 400;
  int cursorY = 300;
};
