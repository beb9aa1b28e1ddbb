#pragma once
#include <chrono>
#include <functional>

// Keeps the main loop from drawing more frames than anyone can see: after each frame it sleeps
// until that frame's share of a second at the current rate has passed. The frame timer measures
// whatever rate results, so the game plays the same at any cap.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  using NowSource = std::function<Clock::time_point()>;
  using Sleeper = std::function<void(Clock::time_point)>;

  // The steady clock and a real sleep.
  FramePacer();
  FramePacer(NowSource now, Sleeper sleepUntil);

  // Ends a frame at framesPerSecond; 0 or less does not wait at all.
  void EndFrame(int framesPerSecond);

 private:
  NowSource now;
  Sleeper sleepUntil;
  bool pacing = false;
  Clock::time_point nextFrame;
};
