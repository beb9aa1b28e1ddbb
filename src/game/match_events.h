#pragma once
#include <string>
#include <vector>

// What a frame of play asks of whoever shows it: sounds to start and stop, lines for the
// console and the log, and the slow-motion target of the game's clock. The match only
// collects them; its owner plays them once the frame is over, so a match runs the same
// with a window, without one, or beside another.
struct MatchEvent {
  enum Kind : int { kPlaySound, kLoopSound, kStopSound, kConsoleLine, kLogLine, kTimeScaleTarget };

  Kind kind = kPlaySound;
  std::string text;    // the sound's file name or the line
  float value = 0.0f;  // the time scale

  bool operator==(const MatchEvent&) const = default;
};

using MatchEvents = std::vector<MatchEvent>;
