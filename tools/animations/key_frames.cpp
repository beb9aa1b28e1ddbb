#include "key_frames.h"

#include <initializer_list>
#include <vector>

namespace content {
namespace {

// Body vertices: neck, hip, forward knee, back knee, forward foot, back foot.
using BodyFrame = std::array<WorldPoint, 6>;
// Arm vertices: shoulder, weapon elbow, free elbow, weapon hand, free hand.
using ArmFrame = std::array<WorldPoint, 5>;

template <class Pose, size_t N>
SkeletonAnimation<Pose> Animation(float speed, std::initializer_list<std::array<WorldPoint, N>> keys) {
  SkeletonAnimation<Pose> animation;
  animation.frames.clear();
  for (const auto& key : keys) {
    Pose& pose = animation.frames.emplace_back();
    for (size_t i = 0; i < N; ++i) pose.vertex(static_cast<int>(i)) = key[i];
  }
  animation.speed = speed;
  return animation;
}

SkeletonAnimation<LowerSkeleton> Body(float speed, std::initializer_list<BodyFrame> keys) {
  return Animation<LowerSkeleton, 6>(speed, keys);
}

SkeletonAnimation<UpperSkeleton> Arms(float speed, std::initializer_list<ArmFrame> keys) {
  return Animation<UpperSkeleton, 5>(speed, keys);
}

// A planted foot slides back 10 units per key interval; at 0.18 of a key per frame that
// is 1.8 units per frame, the run speed, so the feet do not skate.
constexpr float kRunSpeed = 0.18f;
// Crouching moves at 1.0 per frame with a 6-unit slide per interval.
constexpr float kCrouchMoveSpeed = 1.0f / 6.0f;

}  // namespace

LowerAnimationSet BodyAnimations() {
  LowerAnimationSet set;
  set.animations[kAnimStanding] = Body(0.02f, {
      {{{0, -14}, {0, -2}, {-3, 5}, {3, 5}, {-4, 12}, {4, 12}}},
      {{{0, -13}, {0, -1}, {-4, 5}, {4, 5}, {-4, 12}, {4, 12}}},
  });
  // Contact, passing, contact with the other foot, passing; leaning into the run.
  set.animations[kAnimRunning] = Body(kRunSpeed, {
      {{{-3, -14}, {0, -2}, {-7, 5}, {4, 4}, {-10, 12}, {10, 9}}},
      {{{-3, -15}, {0, -3}, {-3, 5}, {-5, 2}, {0, 12}, {-1, 6}}},
      {{{-3, -14}, {0, -2}, {4, 4}, {-7, 5}, {10, 9}, {-10, 12}}},
      {{{-3, -15}, {0, -3}, {-5, 2}, {-3, 5}, {-1, 6}, {0, 12}}},
  });
  set.animations[kAnimCrouched] = Body(0.02f, {
      {{{-1, -6}, {0, 3}, {-7, 4}, {4, 7}, {-6, 12}, {6, 12}}},
      {{{-1, -5}, {0, 4}, {-7, 5}, {4, 8}, {-6, 12}, {6, 12}}},
  });
  set.animations[kAnimFlying] = Body(0.03f, {
      {{{0, -14}, {0, -2}, {-3, 4}, {4, 5}, {-1, 11}, {6, 11}}},
      {{{0, -14}, {0, -2}, {-4, 5}, {3, 4}, {-2, 12}, {5, 10}}},
  });
  // Hop, kick left, hop, kick right, with the hips swinging.
  set.animations[kAnimEndgame] = Body(0.06f, {
      {{{0, -14}, {0, -2}, {-4, 5}, {4, 5}, {-5, 12}, {5, 12}}},
      {{{-2, -17}, {-1, -5}, {-8, -1}, {3, 3}, {-12, 2}, {4, 10}}},
      {{{0, -14}, {0, -2}, {-4, 5}, {4, 5}, {-5, 12}, {5, 12}}},
      {{{2, -17}, {1, -5}, {-3, 3}, {8, -1}, {-4, 10}, {12, 2}}},
      {{{0, -16}, {0, -4}, {-5, 2}, {5, 2}, {-4, 8}, {4, 8}}},
  });
  set.animations[kAnimCrouchMove] = Body(kCrouchMoveSpeed, {
      {{{-2, -6}, {0, 3}, {-8, 4}, {3, 7}, {-6, 12}, {6, 11}}},
      {{{-2, -7}, {0, 2}, {-4, 5}, {-3, 5}, {0, 12}, {-1, 9}}},
      {{{-2, -6}, {0, 3}, {3, 7}, {-8, 4}, {6, 11}, {-6, 12}}},
      {{{-2, -7}, {0, 2}, {-3, 5}, {-4, 5}, {-1, 9}, {0, 12}}},
  });
  // Legs trailing back and a little apart, kicking slowly against the thrust.
  set.animations[kAnimJetting] = Body(0.05f, {
      {{{-1, -14}, {0, -2}, {-1, 5}, {4, 4}, {2, 12}, {8, 10}}},
      {{{-1, -14}, {0, -2}, {-2, 5}, {3, 5}, {1, 12}, {7, 11}}},
  });
  return set;
}

UpperAnimationSet ArmAnimations() {
  UpperAnimationSet set;
  // Both hands on the gun, pointing forward.
  set.animations[kAnimNormal] = Arms(0.02f, {
      {{{0, 0}, {-5, 4}, {-3, 6}, {-11, 3}, {-8, 5}}},
      {{{0, 0}, {-5, 4}, {-3, 6}, {-11, 4}, {-8, 6}}},
  });
  // Recoil: the hands jump back and up, then return.
  set.animations[kAnimKick] = Arms(0.25f, {
      {{{0, 0}, {-5, 4}, {-3, 6}, {-11, 3}, {-8, 5}}},
      {{{0, 0}, {-4, 2}, {-2, 4}, {-7, -1}, {-5, 2}}},
      {{{0, 0}, {-5, 3}, {-3, 5}, {-10, 2}, {-7, 4}}},
  });
  // The free hand drops to the belt for a clip, brings it up and slaps it in.
  set.animations[kAnimReloadPlatinum] = Arms(0.06f, {
      {{{0, 0}, {-5, 4}, {-3, 6}, {-11, 3}, {-8, 5}}},
      {{{0, 0}, {-5, 4}, {1, 6}, {-10, 5}, {2, 12}}},
      {{{0, 0}, {-5, 4}, {-2, 8}, {-10, 5}, {-5, 10}}},
      {{{0, 0}, {-5, 4}, {-4, 7}, {-10, 4}, {-9, 6}}},
  });
  // Both arms up, fists pumping.
  set.animations[kAnimWinner] = Arms(0.05f, {
      {{{0, 0}, {-6, -5}, {6, -5}, {-7, -13}, {7, -13}}},
      {{{0, 0}, {-6, -4}, {6, -4}, {-8, -10}, {8, -10}}},
  });
  // Arms hanging limp, swaying a little.
  set.animations[kAnimLoser] = Arms(0.015f, {
      {{{0, 0}, {-2, 6}, {2, 6}, {-2, 12}, {2, 12}}},
      {{{0, 0}, {-1, 6}, {3, 6}, {-1, 12}, {3, 12}}},
  });
  // The free hand reaches forward to press something and comes back.
  set.animations[kAnimUse] = Arms(0.1f, {
      {{{0, 0}, {-5, 4}, {-3, 6}, {-11, 3}, {-8, 5}}},
      {{{0, 0}, {-5, 5}, {-7, 2}, {-9, 8}, {-14, 0}}},
      {{{0, 0}, {-5, 4}, {-3, 6}, {-11, 3}, {-8, 5}}},
  });
  return set;
}

}  // namespace content
