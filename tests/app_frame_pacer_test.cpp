#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "app/frame_pacer.h"

namespace {

using std::chrono::milliseconds;

// A clock the test moves: each frame costs frameCost, sleeping jumps to the time asked for.
struct FakeTime {
  FramePacer::Clock::time_point time{};
  std::vector<FramePacer::Clock::time_point> frameStarts;

  FramePacer MakePacer() {
    return FramePacer([this] { return time; }, [this](FramePacer::Clock::time_point until) { time = until; });
  }
  void RunFrames(FramePacer& pacer, int count, milliseconds frameCost, int framesPerSecond) {
    for (int i = 0; i < count; ++i) {
      frameStarts.push_back(time);
      time += frameCost;
      pacer.EndFrame(framesPerSecond);
    }
  }
  milliseconds Since(int frame) const {
    return std::chrono::duration_cast<milliseconds>(frameStarts.back() - frameStarts[frame]);
  }
};

TEST(FramePacer, QuickFramesStartOnTheBeatOfTheCap) {
  FakeTime clock;
  FramePacer pacer = clock.MakePacer();
  clock.RunFrames(pacer, 11, milliseconds(2), 100);
  // The first frame has nothing to wait for; after it, one frame every 10 ms.
  EXPECT_EQ(clock.Since(1), milliseconds(90));
  clock.RunFrames(pacer, 10, milliseconds(2), 25);
  EXPECT_EQ(clock.Since(11), milliseconds(40 * 9));
}

TEST(FramePacer, UncappedFramesNeverWait) {
  FakeTime clock;
  FramePacer pacer = clock.MakePacer();
  clock.RunFrames(pacer, 10, milliseconds(1), 0);
  EXPECT_EQ(clock.Since(0), milliseconds(9));
}

TEST(FramePacer, StallIsNotMadeUpWithABurst) {
  FakeTime clock;
  FramePacer pacer = clock.MakePacer();
  clock.RunFrames(pacer, 3, milliseconds(1), 100);
  clock.RunFrames(pacer, 1, milliseconds(200), 100);
  clock.RunFrames(pacer, 4, milliseconds(1), 100);
  // After the long frame the beat starts again from its end, 10 ms a frame.
  EXPECT_EQ(clock.Since(4), milliseconds(30));
  // Slow frames that keep up with nothing are not slowed further.
  clock.RunFrames(pacer, 5, milliseconds(15), 100);
  EXPECT_EQ(clock.Since(8), milliseconds(60));
}

}  // namespace
