#pragma once
#include <cstdint>

namespace platform {

// High-resolution counter for the frame timer, and the millisecond clock for seeding.
// A fixed-step clock advances exactly one 1/80 s frame per counter read, for reproducible runs.
class Clock {
 public:
  explicit Clock(bool fixedStep);

  std::int64_t Counter();
  std::int64_t Frequency() const;
  std::uint32_t Milliseconds() const;

 private:
  bool fixedStep;
  std::int64_t fixedCounter = 0;
};

}  // namespace platform
