#pragma once

// What a bot's brain remembers between frames; it lives on the soldier and is reset at
// every spawn. Timers are in speed-factor units.
struct BotState {
  float decisionTimer = 0.0f;     // time since the last decision
  float decisionInterval = 0.0f;  // a decision is taken once decisionTimer exceeds it
  int botMode = 0;                // kRoaming or kLyingInWait
  int target = -1;                // slot of the soldier being fought, -1 none
  int bestCandidate = -1;         // nearest visible enemy of the running scan, -1 none
  int scanPos = 0;                // slot at which the target scan resumes
  int recheckCountdown = 5;       // frames until the target's visibility is checked again
  float jetTimer = 0.0f;          // time left of the current jet burst
  float reactionTimer = 0.0f;     // time left before the newly seen target may be fired at
  float dodgeTimer = 0.0f;        // time left before the next dodging jump
  float quietTime = 0.0f;         // time since the bot last had a target

  static constexpr int kRoaming = 0;
  static constexpr int kLyingInWait = 1;
};
