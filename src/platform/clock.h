#pragma once
#include <cstdint>

namespace platform {

// High-resolution counter for the frame timer.
// A fixed-step clock advances exactly one 1/80 s frame per counter read, for reproducible runs.
class Clock {
 public:
  explicit Clock(bool fixedStep);

  std::int64_t Counter();
  std::int64_t Frequency() const;

 private:
  bool fixedStep;
  std::int64_t fixedCounter = 0;
};

}  // namespace platform
