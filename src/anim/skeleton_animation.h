#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "anim/skeleton.h"

// Body animations, as the game and the animator number them.
enum LowerAnimation : int32_t {
  kAnimStanding = 0,
  kAnimRunning = 1,
  kAnimCrouched = 2,
  kAnimFlying = 3,
  kAnimEndgame = 4,
  kAnimCrouchMove = 5,
  kAnimJetting = 6,
};

// Arm animations.
enum UpperAnimation : int32_t {
  kAnimNormal = 0,
  kAnimKick = 1,
  kAnimReloadPlatinum = 2,
  kAnimWinner = 3,
  kAnimLoser = 4,
  kAnimUse = 5,
};

constexpr int kAnimationsPerSet = 10;
constexpr std::array<const char*, kAnimationsPerSet> kLowerAnimationNames = {
    "Standing", "Running", "Crouched", "Flying", "Endgame",
    "Crouch Move", "Jetting", "Unused", "Unused", "Unused"};
constexpr std::array<const char*, kAnimationsPerSet> kUpperAnimationNames = {
    "Normal", "Kick", "Reload Platinum", "Winner", "Loser",
    "Use", "Unused", "Unused", "Unused", "Unused"};

// A position inside one animation: blending frames[cur] towards frames[next].
struct FrameCursor {
  int32_t cur = 0;
  int32_t next = 1;
  float phase = 0.0f;
};

// One soldier's progress through one set.
struct AnimState {
  int32_t anim = 0;
  FrameCursor cursor;
  int32_t queued = -1;  // played once the current one ends; -1 loops the current one

  void setAnimation(int32_t animation, int32_t queuedAnimation) {
    anim = animation;
    queued = queuedAnimation;
    cursor = FrameCursor{};
  }
};

// Outcome of reading an animation file; message names the first thing that was wrong.
struct AnimFileResult {
  bool ok = true;
  std::string message;
  explicit operator bool() const { return ok; }
};

template <class Pose>
class SkeletonAnimation {
 public:
  static constexpr float kDefaultSpeed = 0.008f;
  // Far beyond anything authored; a larger count in a file means the file is wrong.
  static constexpr uint32_t kMaxFrames = 1000;

  std::vector<Pose> frames;  // never fewer than 2
  float speed = kDefaultSpeed;  // phase per unit of speed factor

  SkeletonAnimation() { reset(); }

  // Back to two default poses.
  void reset();
  void addFrame() { frames.emplace_back(); }
  // Refuses to go below two frames or to remove a frame that does not exist.
  bool removeFrame(int index);

  // Moves the cursor on and writes the blended pose; true when a finish-mode step wrapped.
  bool advance(Pose& pose, FrameCursor& cursor, bool loop, float speedFactor) const;
  // One step of the cursor; true when it wrapped from the last frame back to the first.
  bool stepCursor(FrameCursor& cursor) const;

  void write(ByteWriter& out) const;
};

template <class Pose>
class SkeletonAnimationSet {
 public:
  std::array<SkeletonAnimation<Pose>, kAnimationsPerSet> animations;

  // Advances the state's animation; a finished one-shot hands over to the queued one.
  bool play(Pose& pose, AnimState& state, float speedFactor) const;

  bool write(std::FILE* file) const;
  // Reads up to ten records; each animation the file cannot supply whole and sound keeps
  // what it had.
  AnimFileResult read(std::FILE* file);
};

using LowerAnimationSet = SkeletonAnimationSet<LowerSkeleton>;
using UpperAnimationSet = SkeletonAnimationSet<UpperSkeleton>;
