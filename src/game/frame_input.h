#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Something that reached the game from outside this frame, in the order it happened.
struct GameEvent {
  // kLeave: the human in slot `code` left a network game; a bot plays the slot from this frame.
  enum Kind : std::uint32_t { kCommand = 1, kKey = 2, kConsole = 3, kLeave = 4 };

  Kind kind = kCommand;
  int code = 0;      // the command code, key number or slot
  std::string line;  // the console command line

  bool operator==(const GameEvent&) const = default;
};

// Another human's share of a network game's frame: held actions and play command codes.
struct PeerInput {
  std::uint32_t heldActions = 0;
  std::vector<int> commands;

  bool operator==(const PeerInput&) const = default;
};

// Everything from outside the simulation that one frame of play depends on: the timer's
// reading, the frame rate that effect admission follows, the player's held actions, and the
// commands, keys and console lines that change the game. The game reads nothing else from
// the clock, the keyboard or the console, so a recorded stream of these plays the same game.
struct FrameInput {
  float rawFactor = 1.0f;  // nominal frames since the last frame, before the time scale
  float timeScale = 1.0f;
  int framesPerSecond = 80;
  std::uint32_t heldActions = 0;  // bit n: action slot n is held
  std::vector<GameEvent> events;
  // In a network game, the humans in slots 1 and up, in slot order; slot 0 is the fields above.
  std::vector<PeerInput> peers;

  float SpeedFactor() const { return rawFactor * timeScale; }
  bool Held(int action) const { return HeldIn(heldActions, action); }
  static bool HeldIn(std::uint32_t held, int action) { return action >= 0 && action < 32 && (held >> action) & 1u; }
  bool operator==(const FrameInput&) const = default;
};
