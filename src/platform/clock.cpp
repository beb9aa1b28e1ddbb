#include "platform/clock.h"

#include <SDL.h>

namespace platform {
namespace {
// Ticks per second of the fixed-step counter: one frame of 1/80 s is exactly 1000 ticks.
constexpr std::int64_t kFixedFrequency = 80000;
constexpr std::int64_t kFixedTicksPerFrame = 1000;
}  // namespace

Clock::Clock(bool fixedStep) : fixedStep(fixedStep) {}

std::int64_t Clock::Counter() {
  if (fixedStep) {
    fixedCounter += kFixedTicksPerFrame;
    return fixedCounter;
  }
  return static_cast<std::int64_t>(SDL_GetPerformanceCounter());
}

std::int64_t Clock::Frequency() const {
  return fixedStep ? kFixedFrequency : static_cast<std::int64_t>(SDL_GetPerformanceFrequency());
}

}  // namespace platform
