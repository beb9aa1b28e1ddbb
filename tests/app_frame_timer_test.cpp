/*
 * Tests FrameTimer against a counter moved by hand. At 80 nominal frames a second and 80000 ticks
 * a second, 1000 ticks make one nominal frame, so SpeedFactor is elapsed ticks over 1000 and
 * FramesPerSecond is 80000 over elapsed ticks. TimeScale moves towards its target in steps and
 * scales SpeedFactor.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "app/frame_timer.h"

namespace {

// A counter the test moves by hand: 80000 ticks a second, so one nominal frame is 1000 ticks.
struct FakeCounter {
  std::int64_t now = 5000;
  FrameTimer MakeTimer() {
    return FrameTimer(80.0f, [this] { return now; }, 80000);
  }
};

TEST(FrameTimer, SpeedFactorFollowsTheFrameRate) {
  FakeCounter counter;
  FrameTimer timer = counter.MakeTimer();
  struct Case {
    std::int64_t ticks;
    float speedFactor;
    float framesPerSecond;
  };
  // 500 ticks is half a nominal frame, giving 0.5 and 160 frames a second.
  for (const Case& c : {Case{1000, 1.0f, 80.0f}, Case{500, 0.5f, 160.0f}, Case{2000, 2.0f, 40.0f}}) {
    counter.now += c.ticks;
    timer.Update();
    EXPECT_FLOAT_EQ(timer.SpeedFactor(), c.speedFactor);
    EXPECT_FLOAT_EQ(timer.FramesPerSecond(), c.framesPerSecond);
  }
}

TEST(FrameTimer, FrameWithoutElapsedTimeCountsAsOne) {
  FakeCounter counter;
  FrameTimer timer = counter.MakeTimer();
  counter.now += 1000;
  timer.Update();
  timer.Update();  // same counter value
  EXPECT_FLOAT_EQ(timer.SpeedFactor(), 1.0f);
  EXPECT_FLOAT_EQ(timer.FramesPerSecond(), 80.0f);  // the last measurable rate is kept
}

TEST(FrameTimer, TimeScaleGlidesToItsTargetAndBack) {
  FakeCounter counter;
  FrameTimer timer = counter.MakeTimer();
  timer.SetTargetScale(0.25f);
  int updates = 0;
  // The cap of 1000 ends the loop even if the scale never reaches its target.
  while (timer.TimeScale() > 0.25f && updates < 1000) {
    counter.now += 1000;
    timer.Update();
    ++updates;
  }
  // Steps of 0.013 from 1 need 0.75 / 0.013, about 57.7, so the 58th reaches 0.25 and stops
  // exactly there.
  EXPECT_EQ(updates, 58);
  EXPECT_FLOAT_EQ(timer.SpeedFactor(), 0.25f);
  counter.now += 1000;
  timer.Update();
  EXPECT_EQ(timer.TimeScale(), 0.25f);

  timer.SetTargetScale(1.0f);
  counter.now += 1000;
  timer.Update();
  EXPECT_FLOAT_EQ(timer.TimeScale(), 0.25f + 0.013f);
}

TEST(FrameTimer, AverageRawFactor) {
  FakeCounter counter;
  FrameTimer timer = counter.MakeTimer();
  counter.now += 3000;
  timer.Update();
  // The expected value averages a starting 1 with this frame's 3000 ticks, a factor of 3.
  EXPECT_FLOAT_EQ(timer.AverageRawFactor(), (1.0f + 3.0f) / 2);
  timer.ResetAverage();
  EXPECT_FLOAT_EQ(timer.AverageRawFactor(), 1.0f);
}

}  // namespace
