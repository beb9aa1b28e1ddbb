/*
 * Each Update turns the counter ticks since the previous call into nominal frames. It also moves
 * the time scale one step towards its target.
 */
#include "app/frame_timer.h"

#include <utility>

FrameTimer::FrameTimer(float targetRate, CounterSource readCounter, std::int64_t frequency)
    : targetRate(targetRate), frequency(frequency), readCounter(std::move(readCounter)) {
  // The member is read because the parameter was moved from; the first Update measures from
  // construction.
  previous = this->readCounter();
}

void FrameTimer::Update() {
  current = readCounter();
  // With frequency 1000000 and targetRate 80 a nominal frame is 12500 ticks, so 25000 ticks give
  // raw 2 and 40 frames a second.
  raw = static_cast<float>(static_cast<double>(current - previous) / (static_cast<double>(frequency) / targetRate));
  // A frame that took no measurable time keeps the last rate rather than claiming infinity.
  if (raw > 0) framesPerSecond = targetRate / raw;
  if (raw <= 0) raw = 1.0f;
  accumulated += raw;
  frameCount += 1;
  if (targetScale > timeScale) {
    timeScale += raw * kGlidePerFrame;
    if (timeScale > targetScale) timeScale = targetScale;
  } else if (targetScale < timeScale) {
    timeScale -= raw * kGlidePerFrame;
    if (timeScale < targetScale) timeScale = targetScale;
  }
  previous = current;
}

void FrameTimer::ResetAverage() {
  accumulated = 1.0f;
  frameCount = 1;
}
