#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "bots/bot_skill.h"
#include "game/frame_input.h"

class Game;

// The settings that change what happens in a game, as they were when it was recorded.
struct ReplaySettings {
  int graphicsQuality = 2;
  bool dynamicEffectsScaling = false;
  bool botChat = true;
  bool arcadeMode = false;
  std::string playerName = "Player";
  // The bots' level at the start; changes during the game are recorded as commands.
  int botSkill = 1;
  // The brain's rules (BotRules); files older than version 3 played by the first ones.
  int botRules = static_cast<int>(kLatestBotRules);

  bool operator==(const ReplaySettings&) const = default;
};

// One soldier's standing when the recording ended, for the replay list.
struct ReplayScore {
  std::string name;
  int frags = 0;
  int team = 0;

  bool operator==(const ReplayScore&) const = default;
};

// A recorded game: how it started, and what came from outside in every frame of play.
struct Replay {
  // Version 2 added the other humans of a network game; version 3, written for every game,
  // adds the brain's rules and counts the humans in games with one player too; version 4
  // takes its checksums over the whole match's snapshot.
  static constexpr std::uint32_t kFormatVersion = 4;
  static constexpr std::uint32_t kFirstVersion = 1;
  static constexpr std::uint32_t kSnapshotChecksumVersion = 4;
  // A checksum of the world follows every this many frames.
  static constexpr int kChecksumInterval = 80;

  // The version the file was written in, which says how its checksums were taken.
  std::uint32_t formatVersion = kFormatVersion;
  std::string programVersion;
  std::string recordedAt;  // local date and time, "2026-12-13 02:16:41"
  std::string mapFile;
  std::string mapBytes;  // the .qfm as it was, so the replay survives changes to the map
  int mode = 1;
  int maxClients = 1;
  int fragLimit = 30;
  std::uint32_t generatorState = 1;  // the game's random generator when the game was made
  ReplaySettings settings;
  std::string stopReason;  // why recording stopped before the game ended; empty otherwise
  // A network game's humans by slot (slot 0 first) and the recording machine's own slot; empty
  // for a game with one player.
  std::vector<std::string> humanNames;
  int localSlot = 0;
  std::vector<ReplayScore> scores;
  std::vector<FrameInput> frames;
  // checksums[i] is taken after frame (i + 1) * kChecksumInterval - 1.
  std::vector<std::uint64_t> checksums;

  // Whether a checksum is taken after this frame (counted from 0).
  static bool ChecksumAfter(std::size_t frame) { return (frame + 1) % kChecksumInterval == 0; }
  bool operator==(const Replay&) const = default;
};

// The file's bytes (layout in docs/replay_format.md).
std::vector<std::uint8_t> EncodeReplay(const Replay& replay);
// Reads a whole replay file's bytes; false with the reason when they are not one this
// program can play. Every count is checked against the bytes that remain first.
bool DecodeReplay(const std::vector<std::uint8_t>& bytes, Replay& replay, std::string& error);
bool LoadReplay(const std::string& path, Replay& replay, std::string& error);
// Written through a temporary file, so a failed write leaves no half replay behind.
bool SaveReplay(const std::string& path, const Replay& replay, std::string& error);

// The recorded time a frame stands for, in nominal frames of 1/80 s. A reading no timer
// gives (a damaged or hand-made file) counts as one frame, so time always moves on.
float RecordedFrames(const FrameInput& frame);
// The whole replay's recorded time.
double ReplaySeconds(const Replay& replay);
// "m:ss", or "h:mm:ss" from an hour on.
std::string ClockText(double seconds);
// The replay list's line: map, date and time, length, and the final scores (the three best
// soldiers, or the two teams).
std::string ReplaySummary(const Replay& replay);

// The newest this many of the game's own replays are kept.
constexpr std::size_t kKeptReplays = 50;
// Whether a file name is one the game gives a replay: "2026-12-13_02-16-41_dm1.qfr", with "_2"
// and so on before the extension for a second game in the same second. A file the player
// renamed is never removed.
bool IsAutomaticReplayName(const std::string& name);
// Of these file names, the automatically named replays beyond the newest `keep`, oldest first.
std::vector<std::string> ReplaysBeyond(std::vector<std::string> names, std::size_t keep);

// What must come out the same when a replay is in step, as files before version 4 took it:
// every soldier's position, velocity, health, armour, ammunition and score, the number of
// world objects, and the generator.
std::uint64_t WorldChecksum(const Game& game, std::uint32_t generatorState);
// The checksum of a replay or network game of that format version: from version 4 on, over
// the match's whole snapshot, so any drift shows at the next checksum.
std::uint64_t MatchChecksum(Game& game, std::uint32_t formatVersion);
