// The replay file: what is written reads back the same, and a damaged or foreign file is
// refused with a reason before anything is allocated for what it claims.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/replay.h"

namespace {

// Every field holds a value other than its default, so a reader that drops one is caught.
Replay Sample(std::size_t frames) {
  Replay replay;
  replay.programVersion = "1.0.0";
  replay.recordedAt = "2026-12-13 02:16:41";
  replay.mapFile = "dm1.qfm";
  replay.mapBytes = std::string("\x03\x00\x00\x00map\x00\xff", 9);
  replay.mode = 2;
  replay.maxClients = 3;
  replay.fragLimit = 15;
  replay.generatorState = 0xdeadbeef;
  replay.settings = {1, true, false, true, "Quill", 3, static_cast<int>(BotRules::kFirst)};
  replay.stopReason = "the map editor was opened";
  replay.scores = {{"Quill", 4, 2}, {"Bot", -1, 1}, {"Other", 0, 2}};
  // Each frame's factor, rate and held actions change with i, so a reader that mixes up frames is
  // caught. Command and key events land on frames 3, 53, 103 and so on, and console lines on
  // frames 7 and 127, so 170 frames hold both kinds.
  for (std::size_t i = 0; i < frames; ++i) {
    FrameInput frame;
    frame.rawFactor = 1.0f + static_cast<float>(i) / 7.0f;
    frame.timeScale = 0.25f;
    frame.framesPerSecond = 60 + static_cast<int>(i % 9);
    frame.heldActions = static_cast<std::uint32_t>(i * 37 % 4096);
    if (i % 50 == 3) frame.events = {{GameEvent::kCommand, 5, ""}, {GameEvent::kKey, 59, ""}};
    if (i % 120 == 7) frame.events.push_back({GameEvent::kConsole, 0, "give all"});
    replay.frames.push_back(frame);
    // Checksums are stored only after the frames Replay::ChecksumAfter picks, and each one differs
    // because it scales with i + 1. The read-back test expects exactly frames /
    // Replay::kChecksumInterval of them.
    if (Replay::ChecksumAfter(i)) replay.checksums.push_back(0x0123456789abcdefull * (i + 1));
  }
  return replay;
}

// Lowest byte first: Le32(129) gives 129, 0, 0, 0. It overwrites one 32-bit field of an encoded
// file in place.
std::vector<std::uint8_t> Le32(std::uint32_t value) {
  return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
          static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

// A network game's recording: three humans, the joiner in slot 2 recording, slot 1 leaving.
Replay NetworkSample(std::size_t frames) {
  Replay replay = Sample(frames);
  replay.humanNames = {"Host", "Left early", "Joiner"};
  // Slot 2 is the recording slot, so its own input is not among the peer entries.
  replay.localSlot = 2;
  for (std::size_t i = 0; i < frames; ++i) {
    FrameInput& frame = replay.frames[i];
    frame.peers = {{static_cast<std::uint32_t>(i % 4096), {}}, {7, {5, 9}}};
    // From frame 50 the first peer entry is emptied, and frame 50 also carries the leave event for
    // slot 1.
    if (i >= 50) frame.peers.front() = {};
    if (i == 50) frame.events.push_back({GameEvent::kLeave, 1, ""});
  }
  return replay;
}

TEST(ReplayFile, WhatIsWrittenReadsBackTheSame) {
  // The counts include zero, one and the values either side of 80. Each is tried with both
  // samples, and the whole Replay is compared through operator==.
  for (const std::size_t frames : {0, 1, 79, 80, 81, 400}) {
    for (const Replay& written : {Sample(frames), NetworkSample(frames)}) {
      Replay read;
      std::string error;
      ASSERT_TRUE(DecodeReplay(EncodeReplay(written), read, error)) << frames << ": " << error;
      EXPECT_EQ(read, written) << frames;
      EXPECT_EQ(read.checksums.size(), frames / Replay::kChecksumInterval);
    }
  }
  // Every game is written as the latest version, which earlier builds refuse: they would play
  // its bots by other rules.
  EXPECT_EQ(EncodeReplay(Sample(3))[4], Replay::kFormatVersion);
  // Index 4 is the first byte of the version field, which follows the four-byte magic.
  EXPECT_EQ(EncodeReplay(NetworkSample(3))[4], Replay::kFormatVersion);
}

TEST(ReplayFile, DamagedNetworkFieldsAreRefused) {
  const Replay sample = NetworkSample(3);
  // The replay is taken by value and encoded unchecked, so the damaged field reaches the decoder,
  // which must refuse it with a message containing the reason.
  const auto refused = [](Replay replay, const char* reason) {
    Replay read;
    std::string error;
    EXPECT_FALSE(DecodeReplay(EncodeReplay(replay), read, error)) << reason;
    EXPECT_NE(error.find(reason), std::string::npos) << error;
  };
  Replay nine = sample;
  nine.humanNames.assign(9, "P");
  refused(nine, "9 humans");
  Replay outside = sample;
  outside.localSlot = 3;
  refused(outside, "a recording slot of 3");
  Replay crowded = sample;
  // The sample's frames carry two peer entries for three humans; a frame with three is refused.
  crowded.frames[1].peers.resize(3);
  refused(crowded, "more humans than the game");
  // A single-player file knows no leaving humans.
  Replay single = Sample(3);
  single.frames[1].events.push_back({GameEvent::kLeave, 0, ""});
  refused(single, "an event of unknown kind 4");
}

// Every prefix of the file, from empty up to one byte short, must fail with a non-empty reason.
// 170 frames make the cuts fall inside checksums and every event kind too.
TEST(ReplayFile, EveryCutShortFileIsRefusedWithAReason) {
  for (const Replay& replay : {Sample(170), NetworkSample(170)}) {
  const std::vector<std::uint8_t> bytes = EncodeReplay(replay);
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    Replay read;
    std::string error;
    EXPECT_FALSE(DecodeReplay({bytes.begin(), bytes.begin() + static_cast<long>(size)}, read, error)) << size;
    EXPECT_FALSE(error.empty()) << size;
  }
  }
}

TEST(ReplayFile, DamagedFieldsAreRefusedWithTheirReason) {
  const std::vector<std::uint8_t> good = EncodeReplay(Sample(2));
  // Offsets of fields in the sample: after the magic, the version and four texts.
  const std::size_t afterMagic = 4;
  const std::size_t versionText = afterMagic + 4;
  // Each text is a four-byte length and then its bytes: the program version's 5, the recording
  // time's 19 and the map file name's 7.
  const std::size_t mapText = versionText + 4 + 5 + 4 + 19 + 4 + 7;
  // The map bytes are one more text, 9 bytes long, and the mode field follows them.
  const std::size_t modeField = mapText + 4 + 9;
  const std::size_t clientsField = modeField + 4;
  // After the clients: the frag limit, the generator, four settings, the name and the level.
  const std::size_t rulesField = clientsField + 4 + 4 + 4 + 4 * 4 + 4 + 5 + 4;
  // The file ends with the frame count and the sample's two event-free frames. Each frame is five
  // four-byte fields (factor, time scale, rate, actions, event count), which is 44 bytes in all.
  const std::size_t framesField = good.size() - 2 * (5 * 4) - 4;
  struct Case {
    const char* name;
    std::size_t at;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"magic", 0, {'Q', 'F', 'R', 'X'}, "not a replay file"},
      {"another version", afterMagic, Le32(5), "format version 5"},
      {"a long program version", versionText, Le32(0x7fffffff), "the program version claims"},
      {"a map longer than the file", mapText, Le32(1000), "the map claims 1000 bytes"},
      {"no clients", clientsField, Le32(0), "a client count of 0"},
      {"too many clients", clientsField, Le32(129), "a client count of 129"},
      {"rules of a newer program", rulesField, Le32(99), "bot rules 99, newer than this program's"},
      {"a frame count beyond the file", framesField, Le32(0x40000000), "frames claimed"},
      {"a frame's event count", framesField + 4 + 16, Le32(100000), "events"},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes = good;
    // Each case overwrites a copy of the good file in place, so only one field is damaged at a
    // time.
    std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + static_cast<long>(c.at));
    Replay read;
    std::string error;
    EXPECT_FALSE(DecodeReplay(bytes, read, error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }

  // One extra byte after a well-formed file is refused with this exact message.
  std::vector<std::uint8_t> longer = good;
  longer.push_back(0);
  Replay read;
  std::string error;
  EXPECT_FALSE(DecodeReplay(longer, read, error));
  EXPECT_EQ(error, "bytes follow the last frame");
}

}  // namespace

namespace {

TEST(ReplayKeeping, OnlyTheGamesOwnNamesCount) {
  const std::pair<const char*, bool> cases[] = {
      {"2026-12-13_02-16-41_dm1.qfr", true},
      {"2026-12-13_02-16-41_dm1_2.qfr", true},
      {"2026-12-13_02-16-41_my-map.qfr", true},
      {"2026-12-13_02-16-41_.qfr", false},      // no map
      {"2026-12-13_02-16-41_dm1.QFR", false},   // the game writes lower case
      {"2026-12-13 02-16-41_dm1.qfr", false},   // a space for the underscore
      {"2026-12-13_02-16-41_dm 1.qfr", false},  // a space in the map's part
      {"best frag 2026-12-13_02-16-41_dm1.qfr", false},
      {"2026-12-13_02-16-41_dm1.qfr.keep", false},
      {"x026-12-13_02-16-41_dm1.qfr", false},
      {"keep.qfr", false},
  };
  // Only the game's own stamp shape counts: an underscore, a map part without spaces and a
  // lower-case extension. Renamed files, added prefixes and added extensions are left alone.
  for (const auto& [name, automatic] : cases) EXPECT_EQ(IsAutomaticReplayName(name), automatic) << name;
}

TEST(ReplayKeeping, TheOldestAutomaticOnesBeyondTheLimitGo) {
  const std::vector<std::string> names = {"2026-12-13_02-16-43_dm1.qfr",   "mine.qfr",
                                          "2026-12-12_23-00-00_forts.qfr", "2026-12-13_02-16-41_dm1_2.qfr",
                                          "2026-12-13_02-16-41_dm1.qfr",   "2025-01-01_00-00-00 renamed.qfr"};
  // Of the four automatic names, the limit keeps the newest ones. A "_2" name counts as newer than
  // its unsuffixed twin with the same stamp, and the names that go come oldest first.
  EXPECT_EQ(ReplaysBeyond(names, 2),
            (std::vector<std::string>{"2026-12-12_23-00-00_forts.qfr", "2026-12-13_02-16-41_dm1.qfr"}));
  EXPECT_TRUE(ReplaysBeyond(names, 4).empty());
  // A limit of zero lets all four automatic names go, but never the two hand-named files.
  EXPECT_EQ(ReplaysBeyond(names, 0).size(), 4u);
}

}  // namespace
