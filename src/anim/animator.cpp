/*
 * Runs the key-frame editor. Each Frame either previews the chosen animation by advancing it with
 * the game's speed factor, or copies the chosen key frame into the shown pose, draws it at the
 * skeleton origin with a handle sprite on the selected vertex, and draws the texts and buttons.
 * Mouse clicks and command codes change animIndex, frameIndex, selectedVertex, upperBody and
 * playing. KeepInRange clamps these before and after, because switching halves or deleting frames
 * can leave them out of range. WithHalf picks, from upperBody, which animation set, pose and
 * cursor a lambda works on, so most methods serve both skeleton kinds. Edits go straight into the
 * game's sets, and Save writes both sets through the game's saveUserFile callback.
 */
#include "anim/animator.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

#include "console/console.h"
#include "game/game.h"
#include "input/input.h"
#include "render/renderer.h"

namespace {

constexpr Colour kFigure{0, 0, 0, 255};
constexpr Colour kGround{255, 0, 0, 150};
// Strong and faint swap between a button's outline and its label, so a hovered button has a faint
// outline and strong text.
constexpr Colour kStrong{0, 0, 0, 255};
constexpr Colour kFaint{0, 0, 0, 150};
// Rectangles are left, top, right, bottom: the title fills the top 50 pixels and the frame counter
// the 50 below it.
constexpr TextRect kTitleLine{0, 0, 800, 50};
constexpr TextRect kFrameLine{0, 50, 800, 100};

// Saved animations are the user's, and replace the shipped ones from then on; the owner
// writes them whole or not at all, so a failed save keeps the animations that were there.
template <class Set>
bool SaveSet(const Game& game, const char* gamePath, const Set& set) {
  // Without a saveUserFile callback nothing is written and the result is false; with one, the
  // set's own write fills the file the callback opens.
  return game.saveUserFile &&
         game.saveUserFile(gamePath, "animations", [&set](std::FILE* file) { return set.write(file); });
}

// Index of the vertex nearest to (x, y); the lower index wins a tie.
template <class Pose>
int NearestVertex(const Pose& pose, float x, float y) {
  // Squared distances are compared, so no square root is needed. Vertex 0 wins when no distance is
  // below infinity. Example: a click at (400, 300) on the default lower pose drawn at the origin
  // picks vertex 1 at (400, 298), with d = 4, over vertex 0 at (400, 286), with d = 196.
  int nearest = 0;
  float best = std::numeric_limits<float>::infinity();
  for (int i = 0; i < Pose::kVertexCount; ++i) {
    const float dx = pose.vertex(i).x - x;
    const float dy = pose.vertex(i).y - y;
    const float d = dx * dx + dy * dy;
    if (d < best) {
      best = d;
      nearest = i;
    }
  }
  return nearest;
}

}  // namespace

Animator::Animator(Game& game) : game(&game) {
  // World and screen coincide while the animator runs.
  game.camera.SetPosition(0.0f, 0.0f);
  if (Renderer* renderer = game.Shown().renderer) {
    titleFont = renderer->CreateFont("Arial", 32, 1);
    buttonFont = renderer->CreateFont("Arial", 16, 0);
  }
  // Each entry is x1, y1, x2, y2, command and label. No two rectangles overlap, so a click runs at
  // most one command.
  buttons = {
      {160, 520, 240, 550, kSave, "Save"},
      {250, 480, 350, 510, kAddFrame, "Add Frame"},
      {360, 480, 480, 510, kDeleteFrame, "Delete Frame"},
      {360, 520, 480, 550, kClearFrames, "Clear Frames"},
      {490, 520, 610, 550, kCycleAnims, "Cycle Anims"},
      {50, 520, 150, 550, kPreviousFrame, "<<<"},
      {650, 520, 750, 550, kNextFrame, ">>>"},
  };
  vertSelSprite = game.SpriteIndex("VertSel");
  // Without a window the cursor keeps its default of (400, 300), which is the skeleton origin.
  ReadCursor();
}

Animator::~Animator() = default;

// Both overloads choose by upperBody and index animIndex unchecked. The lambda must return the
// same type for either skeleton kind, because both returns feed one deduced type.
template <class Fn>
decltype(auto) Animator::WithHalf(Fn&& fn) {
  if (upperBody) return fn(game->armAnimations.animations[animIndex], upperPose, upperCursor);
  return fn(game->bodyAnimations.animations[animIndex], lowerPose, lowerCursor);
}

template <class Fn>
decltype(auto) Animator::WithHalf(Fn&& fn) const {
  if (upperBody) return fn(game->armAnimations.animations[animIndex], upperPose, upperCursor);
  return fn(game->bodyAnimations.animations[animIndex], lowerPose, lowerCursor);
}

int Animator::FrameCount() const {
  return WithHalf(
      [](const auto& animation, const auto&, const auto&) { return static_cast<int>(animation.frames.size()); });
}

// The name tables are indexed unchecked, so animIndex must already lie in 0..kAnimationsPerSet-1.
const char* Animator::AnimationName() const {
  return upperBody ? kUpperAnimationNames[animIndex] : kLowerAnimationNames[animIndex];
}

float Animator::Speed() const {
  return WithHalf([](const auto& animation, const auto&, const auto&) { return animation.speed; });
}

WorldPoint Animator::ShownVertex(int index) const {
  return WithHalf([index](const auto&, const auto& pose, const auto&) { return pose.vertex(index); });
}

void Animator::PlaceCursor(int x, int y) {
  cursorX = x;
  cursorY = y;
}

void Animator::ReadCursor() {
  if (game->Shown().hasPointer) PlaceCursor(game->Shown().pointerX, game->Shown().pointerY);
}

// The animation is clamped first, because FrameCount reads the animation that animIndex picks.
// Animations keep at least two frames, so the frame range is never empty: frameIndex 7 with 3
// frames becomes 2.
void Animator::KeepInRange() {
  animIndex = std::clamp(animIndex, 0, kAnimationsPerSet - 1);
  frameIndex = std::clamp(frameIndex, 0, FrameCount() - 1);
  selectedVertex = std::clamp(selectedVertex, 0, VertexCount() - 1);
}

void Animator::Frame() { Frame(game->camera.GetRenderer()); }

void Animator::Frame(Renderer* renderer) {
  // Refreshed first, because input since the last frame may have switched the half or removed
  // frames.
  ReadCursor();
  KeepInRange();
  if (!playing) {
    DrawEditing(renderer);
    return;
  }

  const float sf = game->SpeedFactor();
  WithHalf([&](auto& animation, auto& pose, auto& cursor) {
    // Looping is on, so the preview never finishes. The pose is moved to the origin after advance
    // because advance rewrites every vertex from the key frames.
    animation.advance(pose, cursor, true, sf);
    pose.translate(kOriginX, kOriginY);
    pose.draw(game->camera, kFigure);
    if (renderer) renderer->DrawTextInRect(titleFont.get(), kTitleLine, kStrong, "Speed: %f", animation.speed);

    // Without a keyboard the speed cannot change. Each frame the up arrow is held adds sf *
    // kSpeedStep, which is 0.001 at a speed factor of 1.
    const InputSystem* input = game->Shown().keyboard;
    if (!input) return;
    if (input->IsKeyDown(key::kUpArrow)) animation.speed += sf * kSpeedStep;
    // A speed below zero would run the phase backwards without end and stretch the pose
    // beyond its key frames, so slowing down stops at a standstill.
    if (input->IsKeyDown(key::kDownArrow)) animation.speed = std::max(0.0f, animation.speed - sf * kSpeedStep);
  });
}

void Animator::DrawEditing(Renderer* renderer) {
  const WorldPoint handle = WithHalf([&](auto& animation, auto& pose, auto&) {
    // The pose is overwritten with the key frame on every frame and left translated.
    // OnLeftButtonDown later searches this pose in screen pixels.
    pose = animation.frames[frameIndex];
    pose.translate(kOriginX, kOriginY);
    pose.draw(game->camera, kFigure);
    return pose.vertex(selectedVertex);
  });
  // The default feet stand on the ground line.
  if (renderer && !upperBody) renderer->DrawLine(0.0f, kGroundY, 800.0f, kGroundY, kGround, kGround);
  game->camera.DrawSprite(vertSelSprite, handle.x, handle.y, 1.0f, 1.0f, 255, 0.0f);
  if (!renderer) return;
  // frameIndex counts from 0 but is shown from 1, so the first of three frames reads "Frame 1/3".
  renderer->DrawTextInRect(titleFont.get(), kFrameLine, kStrong, "Frame %d/%d", frameIndex + 1, FrameCount());
  renderer->DrawTextInRect(titleFont.get(), kTitleLine, kStrong, "%s", AnimationName());
  DrawButtons(*renderer);
}

void Animator::DrawButtons(Renderer& renderer) const {
  const float x = static_cast<float>(cursorX);
  const float y = static_cast<float>(cursorY);
  for (const AnimatorButton& button : buttons) {
    const bool hovered = button.Contains(x, y);
    renderer.DrawRectOutline(button.x1, button.y1, button.x2, button.y2, hovered ? kFaint : kStrong);
    const TextRect rect{static_cast<int>(button.x1), static_cast<int>(button.y1), static_cast<int>(button.x2),
                        static_cast<int>(button.y2)};
    renderer.DrawTextInRect(buttonFont.get(), rect, hovered ? kStrong : kFaint, "%s", button.label.c_str());
  }
}

// Next, previous and cycle are ignored while previewing, but clear, add, delete, save, switch and
// close still act then.
void Animator::HandleCommand(int code) {
  KeepInRange();
  switch (code) {
    case kNextFrame:
      if (!playing && frameIndex < FrameCount() - 1) ++frameIndex;
      break;
    case kPreviousFrame:
      if (!playing && frameIndex > 0) --frameIndex;
      break;
    case kCycleAnims:
      if (playing) break;
      frameIndex = 0;
      // Every one of the ten slots is visited, the unused ones included, and the last slot wraps
      // to 0.
      animIndex = (animIndex + 1) % kAnimationsPerSet;
      break;
    case kTogglePreview:
      playing = !playing;
      break;
    case kClearFrames:
      WithHalf([](auto& animation, auto&, auto&) { animation.reset(); });
      frameIndex = 0;
      break;
    case kAddFrame:
      // The new default pose goes at the end, so frameIndex still names the same frame.
      WithHalf([](auto& animation, auto&, auto&) { animation.addFrame(); });
      break;
    case kSave:
      Save();
      break;
    case kSwitchBody:
      upperBody = !upperBody;
      break;
    case kDeleteFrame:
      // removeFrame refuses at two frames and leaves frameIndex alone. After a removal the editor
      // goes back to frame 0, not to a neighbour.
      if (WithHalf([this](auto& animation, auto&, auto&) { return animation.removeFrame(frameIndex); })) frameIndex = 0;
      break;
    case kClose:
      closing = true;
      break;
    default:
      break;
  }
  // Switching to the arms can leave the lower body's sixth vertex selected.
  KeepInRange();
}

void Animator::OnLeftButtonDown() {
  // Ignored while previewing; none of the buttons here sends kTogglePreview.
  if (playing) return;
  ReadCursor();
  const float x = static_cast<float>(cursorX);
  const float y = static_cast<float>(cursorY);
  const auto hit = std::find_if(buttons.begin(), buttons.end(),
                                [x, y](const AnimatorButton& button) { return button.Contains(x, y); });
  if (hit != buttons.end()) HandleCommand(hit->command);
  // Also after a button: the click picks the vertex nearest to it, as drawn last.
  selectedVertex = WithHalf([x, y](auto&, auto& pose, auto&) { return NearestVertex(pose, x, y); });
  KeepInRange();
}

// This works during a preview too. KeepInRange comes first because frameIndex and selectedVertex
// index the frame unchecked.
void Animator::OnRightButtonDown() {
  ReadCursor();
  KeepInRange();
  float x = static_cast<float>(cursorX);
  float y = static_cast<float>(cursorY);
  game->camera.ScreenToWorld(x, y);
  WithHalf([&](auto& animation, auto&, auto&) {
    // Key frames are stored relative to the origin: with world equal to screen, a click at (410,
    // 305) stores (10, 5).
    animation.frames[frameIndex].vertex(selectedVertex) = {x - kOriginX, y - kOriginY};
  });
}

bool Animator::Save() {
  // Both files are tried, so one that cannot be written does not keep the other from saving.
  const bool lower = SaveSet(*game, kLowerPath, game->bodyAnimations);
  const bool upper = SaveSet(*game, kUpperPath, game->armAnimations);
  return lower && upper;
}
