#include "app/frame_pacer.h"

#include <thread>

FramePacer::FramePacer()
    : FramePacer([] { return Clock::now(); }, [](Clock::time_point until) { std::this_thread::sleep_until(until); }) {}

FramePacer::FramePacer(NowSource now, Sleeper sleepUntil) : now(std::move(now)), sleepUntil(std::move(sleepUntil)) {}

void FramePacer::EndFrame(int framesPerSecond) {
  if (framesPerSecond <= 0) {
    pacing = false;
    return;
  }
  const auto interval =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond));
  const Clock::time_point time = now();
  if (!pacing) {
    pacing = true;
    nextFrame = time;
    return;
  }
  // Frames are due on a steady beat, so short sleeps that overshoot do not slow the rate down.
  nextFrame += interval;
  if (nextFrame > time) {
    sleepUntil(nextFrame);
  } else if (time - nextFrame > interval) {
    // A stall (loading, a slow machine) is not made up for with a burst of unpaced frames.
    nextFrame = time;
  }
}
