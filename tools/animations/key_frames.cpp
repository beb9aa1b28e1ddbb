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
// How far the shoulder sits below the neck.
constexpr float kShoulderDrop = 2.0f;

}  // namespace

LowerAnimationSet BodyAnimations() {
  LowerAnimationSet set;
  set.animations[kAnimStanding] = Body(0.02f, {
      {{{0, -14}, {0, -2}, {-3, 5}, {3, 5}, {-4, 12}, {4, 12}}},
      {{{0, -13}, {0, -1}, {-4, 5}, {4, 5}, {-4, 12}, {4, 12}}},
  });
  // Contact, passing, contact with the other foot, passing; leaning into the run. The passing
  // leg swings through with its knee high and its shin angled back but still in front of the
  // planted leg, so the two legs never cross and the stride reads at game size.
  set.animations[kAnimRunning] = Body(kRunSpeed, {
      {{{-3, -14}, {0, -2}, {-7, 5}, {4, 4}, {-10, 12}, {10, 9}}},
      {{{-3, -15}, {0, -3}, {-2, 5}, {-7, 1}, {0, 12}, {-4, 7}}},
      {{{-3, -14}, {0, -2}, {4, 4}, {-7, 5}, {10, 9}, {-10, 12}}},
      {{{-3, -15}, {0, -3}, {-7, 1}, {-2, 5}, {-4, 7}, {0, 12}}},
  });
  set.animations[kAnimCrouched] = Body(0.02f, {
      {{{-1, -6}, {0, 3}, {-7, 4}, {4, 7}, {-6, 12}, {6, 12}}},
      {{{-1, -5}, {0, 4}, {-7, 5}, {4, 8}, {-6, 12}, {6, 12}}},
  });
  set.animations[kAnimFlying] = Body(0.03f, {
      {{{0, -14}, {0, -2}, {-3, 4}, {4, 5}, {-1, 11}, {6, 11}}},
      {{{0, -14}, {0, -2}, {-4, 5}, {3, 4}, {-2, 12}, {5, 10}}},
  });
  // Stand, kick left, stand, kick right, hop. Each kick swings the hips over a straightened
  // standing leg whose foot stays on the ground.
  set.animations[kAnimEndgame] = Body(0.06f, {
      {{{0, -14}, {0, -2}, {-4, 5}, {4, 5}, {-5, 12}, {5, 12}}},
      {{{-2, -15}, {-1, -3}, {-8, 0}, {2, 4}, {-14, 2}, {3, 12}}},
      {{{0, -14}, {0, -2}, {-4, 5}, {4, 5}, {-5, 12}, {5, 12}}},
      {{{2, -15}, {1, -3}, {-2, 4}, {8, 0}, {-3, 12}, {14, 2}}},
      {{{0, -16}, {0, -4}, {-5, 2}, {5, 2}, {-4, 8}, {4, 8}}},
  });
  // A low stride; as in the run, the passing knee comes up in front of the planted leg.
  set.animations[kAnimCrouchMove] = Body(kCrouchMoveSpeed, {
      {{{-2, -6}, {0, 3}, {-8, 4}, {3, 7}, {-6, 12}, {6, 11}}},
      {{{-2, -7}, {0, 2}, {-5, 6}, {-8, 3}, {0, 12}, {-7, 10}}},
      {{{-2, -6}, {0, 3}, {3, 7}, {-8, 4}, {6, 11}, {-6, 12}}},
      {{{-2, -7}, {0, 2}, {-8, 3}, {-5, 6}, {-7, 10}, {0, 12}}},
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
  // The arm origin is hung at the neck, the bottom of the head, so every pose puts the
  // shoulder kShoulderDrop lower, on the upper body. The gun hands stay where they are.
  // Both hands on the gun, pointing forward.
  set.animations[kAnimNormal] = Arms(0.02f, {
      {{{0, kShoulderDrop}, {-5, 5}, {-3, 6}, {-11, 3}, {-8, 5}}},
      {{{0, kShoulderDrop}, {-5, 5}, {-3, 6}, {-11, 4}, {-8, 6}}},
  });
  // Recoil: the hands jump back and up, then return.
  set.animations[kAnimKick] = Arms(0.25f, {
      {{{0, kShoulderDrop}, {-5, 5}, {-3, 6}, {-11, 3}, {-8, 5}}},
      {{{0, kShoulderDrop}, {-4, 3}, {-2, 5}, {-7, -1}, {-5, 2}}},
      {{{0, kShoulderDrop}, {-5, 4}, {-3, 6}, {-10, 2}, {-7, 4}}},
  });
  // The free hand drops to the belt for a clip, brings it up and slaps it in.
  set.animations[kAnimReloadPlatinum] = Arms(0.06f, {
      {{{0, kShoulderDrop}, {-5, 5}, {-3, 6}, {-11, 3}, {-8, 5}}},
      {{{0, kShoulderDrop}, {-5, 5}, {1, 7}, {-10, 5}, {2, 12}}},
      {{{0, kShoulderDrop}, {-5, 5}, {-2, 8}, {-10, 5}, {-5, 10}}},
      {{{0, kShoulderDrop}, {-5, 5}, {-4, 7}, {-10, 4}, {-9, 6}}},
  });
  // Both arms up, fists pumping. The elbows go out past the helmet's brim (5 either side of
  // the neck) before the forearms rise, so neither arm passes behind the head.
  set.animations[kAnimWinner] = Arms(0.05f, {
      {{{0, kShoulderDrop}, {-8, 0}, {8, 0}, {-10, -12}, {10, -12}}},
      {{{0, kShoulderDrop}, {-8, 1}, {8, 1}, {-10, -9}, {10, -9}}},
  });
  // Arms hanging limp, swaying a little.
  set.animations[kAnimLoser] = Arms(0.015f, {
      {{{0, kShoulderDrop}, {-2, 7}, {2, 7}, {-2, 12}, {2, 12}}},
      {{{0, kShoulderDrop}, {-1, 7}, {3, 7}, {-1, 12}, {3, 12}}},
  });
  // The free hand reaches forward to press something and comes back.
  set.animations[kAnimUse] = Arms(0.1f, {
      {{{0, kShoulderDrop}, {-5, 5}, {-3, 6}, {-11, 3}, {-8, 5}}},
      {{{0, kShoulderDrop}, {-5, 5}, {-7, 3}, {-9, 8}, {-14, 1}}},
      {{{0, kShoulderDrop}, {-5, 5}, {-3, 6}, {-11, 3}, {-8, 5}}},
  });
  return set;
}

}  // namespace content
