/*
 * Tests skeleton poses, playback of a SkeletonAnimation through a FrameCursor, and an animation
 * set handing a finished animation over to a queued one. Numbered() puts every vertex of frame i
 * at (i, 10 i), so an interpolated pose shows which two frames and what fraction produced it.
 * advance adds speed times the factor to the cursor's phase and steps cur and next once per whole
 * unit beyond 1, wrapping to frame 0 while looping. Without looping it steps at most once per call
 * and returns true on the wrap. The cursor, not the animation, carries the playback position.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "anim/skeleton_animation.h"

namespace {

// Frame i has every vertex at (i, 10 i), so a pose shows which frames it blends.
template <class Pose>
SkeletonAnimation<Pose> Numbered(int frames, float speed) {
  SkeletonAnimation<Pose> animation;
  animation.frames.resize(frames);
  for (int f = 0; f < frames; ++f) {
    // Frame 2, for example, has every vertex at (2, 20).
    for (int v = 0; v < Pose::kVertexCount; ++v) animation.frames[f].vertex(v) = {float(f), 10.0f * f};
  }
  animation.speed = speed;
  return animation;
}

TEST(SkeletonPose, DefaultsMirrorTranslateAndInterpolate) {
  const LowerSkeleton lower;
  EXPECT_EQ(lower.vertex(0), (WorldPoint{0, -14}));
  EXPECT_EQ(lower.vertex(5), (WorldPoint{5, 12}));
  const UpperSkeleton upper;
  EXPECT_EQ(upper.vertex(3), (WorldPoint{-10, 8}));

  LowerSkeleton twice = lower;
  twice.mirror();
  EXPECT_EQ(twice.vertex(2), (WorldPoint{5, 5}));
  twice.mirror();
  // Mirroring twice must give back the exact default pose.
  EXPECT_EQ(twice, lower);

  // The soldier mirrors first: the two orders differ.
  LowerSkeleton moveThenMirror = lower, mirrorThenMove = lower;
  moveThenMirror.translate(100, 0);
  moveThenMirror.mirror();
  mirrorThenMove.mirror();
  mirrorThenMove.translate(100, 0);
  EXPECT_EQ(mirrorThenMove.vertex(0).x, 100.0f);
  // Vertex 0 starts at x = 0 and mirroring negates x, so moving first and then mirroring lands at
  // -100 instead of 100.
  EXPECT_EQ(moveThenMirror.vertex(0).x, -100.0f);

  const auto frames = Numbered<UpperSkeleton>(2, 0).frames;
  UpperSkeleton pose;
  pose.interpolate(frames[0], frames[1], 0.0f);
  EXPECT_EQ(pose, frames[0]);
  pose.interpolate(frames[0], frames[1], 1.0f);
  EXPECT_EQ(pose, frames[1]);
  pose.interpolate(frames[0], frames[1], 0.25f);
  // A quarter of the way from (0, 0) to (1, 10) is (0.25, 2.5).
  EXPECT_EQ(pose.vertex(4), (WorldPoint{0.25f, 2.5f}));
}

TEST(SkeletonAnimation, NewAnimationLoopsTheDefaultPose) {
  const SkeletonAnimation<LowerSkeleton> animation;
  EXPECT_EQ(animation.frames.size(), 2u);
  EXPECT_EQ(animation.speed, 0.008f);
  FrameCursor cursor;
  LowerSkeleton pose;
  pose.translate(3, 3);
  // Both frames of a new animation hold the default pose, so the pose translated beforehand is
  // overwritten entirely and playback never ends while looping.
  for (int i = 0; i < 500; ++i) EXPECT_FALSE(animation.advance(pose, cursor, true, 1.0f));
  EXPECT_EQ(pose, LowerSkeleton{});
}

using Pair = std::pair<int, int>;

TEST(SkeletonAnimation, LoopingCursorWrapsThroughTheLastFrameToTheFirst) {
  const auto animation = Numbered<LowerSkeleton>(3, 1.0f);
  FrameCursor cursor;
  LowerSkeleton pose;
  std::vector<Pair> seen;
  for (int i = 0; i < 5; ++i) {
    seen.emplace_back(cursor.cur, cursor.next);
    EXPECT_FALSE(animation.advance(pose, cursor, true, 1.25f));
  }
  // Phases 1.25, 1.5, 1.75 and 2.0 step once each (the last leaves exactly 1); then
  // 1 + 1.25 = 2.25 steps twice.
  EXPECT_EQ(seen, (std::vector<Pair>{{0, 1}, {1, 2}, {2, 0}, {0, 1}, {1, 2}}));
  // Five calls of 1.25 add 6.25, six steps round three frames, landing back on (0, 1) with 0.25
  // left over.
  EXPECT_EQ(Pair(cursor.cur, cursor.next), Pair(0, 1));
  EXPECT_FLOAT_EQ(cursor.phase, 0.25f);

  // Exactly 1 does not step: the pose is frames[next].
  FrameCursor exact;
  animation.advance(pose, exact, true, 1.0f);
  EXPECT_EQ(Pair(exact.cur, exact.next), Pair(0, 1));
  EXPECT_EQ(pose, animation.frames[1]);

  // One call may step several pairs while looping.
  FrameCursor many;
  // A phase of 4.5 steps four times from (0, 1): to (1, 2), (2, 0), (0, 1) and (1, 2), leaving
  // 0.5.
  animation.advance(pose, many, true, 4.5f);
  EXPECT_EQ(Pair(many.cur, many.next), Pair(1, 2));
  EXPECT_FLOAT_EQ(many.phase, 0.5f);
}

TEST(SkeletonAnimation, FinishModeStepsOncePerCallAndReportsTheWrap) {
  const auto animation = Numbered<LowerSkeleton>(3, 1.0f);
  FrameCursor cursor;
  LowerSkeleton pose;
  // A factor of 100 still steps only once and the phase restarts at 0, so the pose is frames[1].
  EXPECT_FALSE(animation.advance(pose, cursor, false, 100.0f));
  EXPECT_EQ(Pair(cursor.cur, cursor.next), Pair(1, 2));
  EXPECT_EQ(cursor.phase, 0.0f);
  EXPECT_EQ(pose, animation.frames[1]);
  // From (1, 2) the next step wraps to (2, 0), which is what reports the end.
  EXPECT_TRUE(animation.advance(pose, cursor, false, 100.0f));
  EXPECT_EQ(Pair(cursor.cur, cursor.next), Pair(2, 0));
}

TEST(SkeletonAnimation, HostileSpeedsAndStaleCursorsNeverHangOrReadOutside) {
  // A speed of 1e30 cannot be stepped one unit at a time; the call only has to return with the
  // phase at most 1.
  auto animation = Numbered<UpperSkeleton>(3, 1e30f);
  FrameCursor cursor;
  UpperSkeleton pose;
  animation.advance(pose, cursor, true, 1.0f);  // must return
  EXPECT_LE(cursor.phase, 1.0f);
  animation.speed = std::numeric_limits<float>::infinity();
  animation.advance(pose, cursor, true, 1.0f);
  EXPECT_TRUE(pose.isFinite());

  // Indices 7 and 8 lie outside a three-frame animation, so the cursor restarts at (0, 1).
  FrameCursor stale{7, 8, 0.5f};  // from an animation that had more frames
  animation.speed = 0.1f;
  animation.advance(pose, stale, true, 1.0f);
  EXPECT_EQ(Pair(stale.cur, stale.next), Pair(0, 1));

  EXPECT_FALSE(animation.removeFrame(5));
  EXPECT_TRUE(animation.removeFrame(0));
  EXPECT_FALSE(animation.removeFrame(0));  // two frames must remain
  EXPECT_EQ(animation.frames.size(), 2u);
}

TEST(SkeletonAnimationSet, FinishedOneShotHandsOverToTheQueuedAnimation) {
  UpperAnimationSet set;
  set.animations[1] = Numbered<UpperSkeleton>(3, 1.0f);
  AnimState state;
  // Plays animation 1 once, queueing 0 to follow it.
  state.setAnimation(1, 0);
  UpperSkeleton pose;
  // A factor of 2 with speed 1 steps once to (1, 2), which does not wrap yet.
  EXPECT_FALSE(set.play(pose, state, 2.0f));
  EXPECT_EQ(state.anim, 1);
  EXPECT_TRUE(set.play(pose, state, 2.0f));
  EXPECT_EQ(state.anim, 0);
  EXPECT_EQ(state.queued, -1);
  EXPECT_EQ(Pair(state.cursor.cur, state.cursor.next), Pair(0, 1));
  EXPECT_EQ(state.cursor.phase, 0.0f);

  // A looping animation never reports finished.
  state.setAnimation(1, -1);
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(set.play(pose, state, 2.0f));
}

}  // namespace
