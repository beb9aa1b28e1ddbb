#pragma once
#include <cstdint>
#include <functional>

// Measures each frame in nominal frames of 1/targetRate second: the speed factor every
// motion is multiplied by. The time scale glides towards its target (slow motion).
class FrameTimer {
 public:
  using CounterSource = std::function<std::int64_t()>;

  FrameTimer(float targetRate, CounterSource readCounter, std::int64_t frequency);

  void Update();
  float SpeedFactor() const { return raw * timeScale; }
  float RawFactor() const { return raw; }
  // Puts this frame's reading in place of the measured one: a replay's frames run on the
  // times they were recorded with.
  void UseReading(float rawFactor, float scale, float rate) {
    raw = rawFactor;
    timeScale = scale;
    framesPerSecond = rate;
  }
  float FramesPerSecond() const { return framesPerSecond; }
  void SetTargetScale(float value) { targetScale = value; }
  float TimeScale() const { return timeScale; }
  void SetTimeScale(float value) { timeScale = value; }
  void ResetAverage();
  float AverageRawFactor() const { return accumulated / frameCount; }

  static constexpr float kGlidePerFrame = 0.013f;

 private:
  float accumulated = 1.0f;
  int frameCount = 1;
  float raw = 1.0f;
  float timeScale = 1.0f;
  float targetRate;
  float framesPerSecond = 0.0f;
  float targetScale = 1.0f;
  std::int64_t frequency;
  std::int64_t current = 0;
  std::int64_t previous;
  CounterSource readCounter;
};
