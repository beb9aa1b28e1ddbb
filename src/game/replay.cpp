/*
 * Writes and reads the replay file. The file holds a fixed header of match and settings fields,
 * the human players of a network game, the final scores, then every frame's input with a checksum
 * after selected frames. EncodeReplay and DecodeReplay walk the same field order. The reader goes
 * through FieldReader, which returns zeros and empty strings after the first failure. Decoding
 * therefore runs on and checks the error only where a later step depends on a value. Length and
 * count fields are checked against limits and against the bytes left before anything is sized. The
 * rest of the file computes a replay's duration and one-line summary, picks out old automatically
 * named replays, and computes the world checksums stored with the frames.
 */
#include "game/replay.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/game.h"
#include "map/byte_io.h"
#include "platform/files.h"

namespace {

// "QFRP" as the file's first four bytes.
constexpr std::uint32_t kMagic = 0x50524651;
// These caps keep a damaged or foreign file from making the decoder size strings and vectors
// beyond them.
constexpr std::size_t kMaxFileBytes = 256u << 20;
constexpr std::size_t kMaxMapBytes = 64u << 20;
constexpr std::uint32_t kMaxText = 256;
constexpr std::uint32_t kMaxEventsPerFrame = 256;
constexpr std::int32_t kMaxClients = 128;
constexpr std::uint32_t kMaxHumans = 8;
constexpr std::uint32_t kMaxPeerCommands = 256;
// A frame with no events: two factors, the frame rate, the held actions, the event count.
constexpr std::size_t kSmallestFrameBytes = 5 * 4;
// A checksum is stored as two 32-bit halves, the low half first.
constexpr std::size_t kChecksumBytes = 8;
// The speed factor of one second; RecordedFrames lets a single frame count for at most this many
// frames.
constexpr float kNominalRate = 80.0f;
constexpr int kTeamMode = 2;
constexpr std::size_t kSummaryScores = 3;

// A text is its length as 32 bits followed by its bytes with no terminator, which is how
// FieldReader::Text reads it back.
void PutText(ByteWriter& out, const std::string& text) {
  out.u32(static_cast<std::uint32_t>(text.size()));
  out.bytes(text);
}

// Reads the fields in file order and keeps the first reason a field did not read.
class FieldReader {
 public:
  explicit FieldReader(const std::vector<std::uint8_t>& bytes) : in(bytes) {}

  bool Failed() const { return !error.empty(); }
  const std::string& Error() const { return error; }
  std::size_t Remaining() const { return in.remaining(); }
  bool AtEnd() const { return in.atEnd(); }

  void Fail(const std::string& reason) {
    if (error.empty()) error = reason;
  }

  // Once a field has failed, no more bytes are read and every later field comes back as 0. After a
  // short read, nothing later is taken from the wrong offset.
  std::uint32_t U32(const char* what) {
    std::uint32_t value = 0;
    if (!Failed() && !in.readU32(value)) Fail(std::string("the file ends inside ") + what);
    return value;
  }
  // The same 32 bits, taken as a signed value.
  std::int32_t I32(const char* what) { return static_cast<std::int32_t>(U32(what)); }
  float F32(const char* what) {
    const std::uint32_t raw = U32(what);
    float value = 0.0f;
    // Copying the bits keeps the float exactly as written, NaN and infinities included.
    std::memcpy(&value, &raw, sizeof value);
    return value;
  }
  std::string Text(const char* what, std::size_t limit) {
    const std::uint32_t length = U32(what);
    std::string text;
    if (Failed()) return text;
    // The length is checked before any reading. A claimed length of 300 against a limit of 256
    // fails with "more than allowed" and allocates nothing.
    if (length > limit || length > in.remaining())
      Fail(std::string(what) + " claims " + std::to_string(length) + " bytes, more than " +
           (length > limit ? "allowed" : "the file holds"));
    else
      in.readString(text, length);
    return text;
  }

 private:
  ByteReader in;
  std::string error;
};

// The field order here must match ReadFrame. The peers' part exists only in network replays, and
// both sides decide that from whether the replay has human names.
void PutFrame(ByteWriter& out, const FrameInput& frame, bool withPeers) {
  out.f32(frame.rawFactor);
  out.f32(frame.timeScale);
  out.i32(frame.framesPerSecond);
  out.u32(frame.heldActions);
  out.u32(static_cast<std::uint32_t>(frame.events.size()));
  for (const GameEvent& event : frame.events) {
    out.u32(event.kind);
    out.i32(event.code);
    PutText(out, event.line);
  }
  if (!withPeers) return;
  out.u32(static_cast<std::uint32_t>(frame.peers.size()));
  for (const PeerInput& peer : frame.peers) {
    out.u32(peer.heldActions);
    out.u32(static_cast<std::uint32_t>(peer.commands.size()));
    for (const int code : peer.commands) out.i32(code);
  }
}

void ReadFrame(FieldReader& in, FrameInput& frame, bool network) {
  frame.rawFactor = in.F32("a frame's speed factor");
  frame.timeScale = in.F32("a frame's time scale");
  frame.framesPerSecond = in.I32("a frame's frame rate");
  frame.heldActions = in.U32("a frame's held actions");
  const std::uint32_t count = in.U32("a frame's event count");
  if (in.Failed()) return;
  // An event takes at least its kind, its code and its text length.
  if (count > kMaxEventsPerFrame || count * 12u > in.Remaining()) {
    in.Fail("a frame claims " + std::to_string(count) + " events");
    return;
  }
  frame.events.resize(count);
  for (GameEvent& event : frame.events) {
    const std::uint32_t kind = in.U32("an event");
    const std::uint32_t lastKind = network ? GameEvent::kLeave : GameEvent::kConsole;
    // Network replays allow event kinds up to kLeave, others only up to kConsole. An out-of-range
    // kind records the failure, and the frame stops reading after the event's remaining fields.
    if (kind < GameEvent::kCommand || kind > lastKind) in.Fail("an event of unknown kind " + std::to_string(kind));
    event.kind = static_cast<GameEvent::Kind>(kind);
    event.code = in.I32("an event");
    event.line = in.Text("an event's line", kMaxText);
    if (in.Failed()) return;
  }
  if (!network) return;
  // The recorder's own input is the frame's main fields, so peers counts only the other humans and
  // must stay below kMaxHumans.
  const std::uint32_t peers = in.U32("a frame's other humans");
  if (in.Failed()) return;
  // A peer takes at least its held actions and its command count.
  if (peers >= kMaxHumans || peers * 8u > in.Remaining()) {
    in.Fail("a frame claims " + std::to_string(peers) + " other humans");
    return;
  }
  frame.peers.resize(peers);
  for (PeerInput& peer : frame.peers) {
    peer.heldActions = in.U32("a human's held actions");
    const std::uint32_t commands = in.U32("a human's command count");
    if (in.Failed()) return;
    // Each command takes 4 bytes, so 10 commands need at least 40 bytes left.
    if (commands > kMaxPeerCommands || commands * 4u > in.Remaining()) {
      in.Fail("a human claims " + std::to_string(commands) + " commands");
      return;
    }
    for (std::uint32_t i = 0; i < commands; ++i) peer.commands.push_back(in.I32("a command"));
  }
}

// Each byte is xored into the hash, and the hash is then multiplied by a fixed 64-bit constant.
// The order of the bytes, and of the values mixed in, changes the result.
std::uint64_t Mix(std::uint64_t hash, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= 0x100000001b3ull;
  }
  return hash;
}

template <class T>
std::uint64_t MixValue(std::uint64_t hash, T value) {
  // The value's bytes are taken as they lie in memory, so the result depends on the machine's byte
  // order and the exact float bits.
  return Mix(hash, &value, sizeof value);
}

}  // namespace

std::vector<std::uint8_t> EncodeReplay(const Replay& replay) {
  ByteWriter out;
  // A replay with human names is a network replay. The human count is always written, but the
  // names, the recording slot and every frame's peers are written only then.
  const bool network = !replay.humanNames.empty();
  out.u32(kMagic);
  out.u32(Replay::kFormatVersion);
  PutText(out, replay.programVersion);
  PutText(out, replay.recordedAt);
  PutText(out, replay.mapFile);
  PutText(out, replay.mapBytes);
  out.i32(replay.mode);
  out.i32(replay.maxClients);
  out.i32(replay.fragLimit);
  out.u32(replay.generatorState);
  out.i32(replay.settings.graphicsQuality);
  out.u32(replay.settings.dynamicEffectsScaling);
  out.u32(replay.settings.botChat);
  out.u32(replay.settings.arcadeMode);
  PutText(out, replay.settings.playerName);
  out.i32(replay.settings.botSkill);
  out.i32(replay.settings.botRules);
  PutText(out, replay.stopReason);
  out.u32(static_cast<std::uint32_t>(replay.humanNames.size()));
  if (network) {
    for (const std::string& name : replay.humanNames) PutText(out, name);
    out.i32(replay.localSlot);
  }
  out.u32(static_cast<std::uint32_t>(replay.scores.size()));
  for (const ReplayScore& score : replay.scores) {
    PutText(out, score.name);
    out.i32(score.frags);
    out.i32(score.team);
  }
  out.u32(static_cast<std::uint32_t>(replay.frames.size()));
  for (std::size_t i = 0; i < replay.frames.size(); ++i) {
    PutFrame(out, replay.frames[i], network);
    if (Replay::ChecksumAfter(i)) {
      const std::size_t index = i / Replay::kChecksumInterval;
      // A missing checksum is written as 0, so the layout still matches what the reader expects.
      const std::uint64_t sum = index < replay.checksums.size() ? replay.checksums[index] : 0;
      out.u32(static_cast<std::uint32_t>(sum));
      out.u32(static_cast<std::uint32_t>(sum >> 32));
    }
  }
  return out.data();
}

bool DecodeReplay(const std::vector<std::uint8_t>& bytes, Replay& replay, std::string& error) {
  FieldReader in(bytes);
  // A file shorter than four bytes reads as 0 here and is reported as not a replay file.
  if (in.U32("the magic") != kMagic) {
    error = "not a replay file";
    return false;
  }
  const std::uint32_t version = in.U32("the format version");
  if (!in.Failed() && (version < Replay::kFirstVersion || version > Replay::kFormatVersion)) {
    error = "format version " + std::to_string(version) + ", this program plays versions " +
            std::to_string(Replay::kFirstVersion) + " to " + std::to_string(Replay::kFormatVersion);
    return false;
  }
  // Everything is read into a local replay and moved into the caller's only on success, so a
  // failed decode leaves replay untouched.
  Replay read;
  read.formatVersion = version;
  read.programVersion = in.Text("the program version", kMaxText);
  read.recordedAt = in.Text("the recording time", kMaxText);
  read.mapFile = in.Text("the map name", kMaxText);
  read.mapBytes = in.Text("the map", kMaxMapBytes);
  read.mode = in.I32("the mode");
  read.maxClients = in.I32("the client count");
  read.fragLimit = in.I32("the frag limit");
  read.generatorState = in.U32("the generator state");
  read.settings.graphicsQuality = in.I32("the settings");
  read.settings.dynamicEffectsScaling = in.U32("the settings") != 0;
  read.settings.botChat = in.U32("the settings") != 0;
  read.settings.arcadeMode = in.U32("the settings") != 0;
  read.settings.playerName = in.Text("the player name", kMaxText);
  read.settings.botSkill = in.I32("the settings");
  // Before version 3 every game was played by the first rules.
  read.settings.botRules = version >= 3 ? in.I32("the bot rules") : static_cast<int>(BotRules::kFirst);
  // The converted rules are not kept; the call only checks that this program knows the number.
  BotRules rules;
  if (!in.Failed() && !BotRulesFromNumber(read.settings.botRules, rules))
    in.Fail("bot rules " + std::to_string(read.settings.botRules) + ", newer than this program's");
  read.stopReason = in.Text("the stop reason", kMaxText);
  if (!in.Failed() && (read.maxClients < 1 || read.maxClients > kMaxClients))
    in.Fail("a client count of " + std::to_string(read.maxClients));
  // Version 2 is always a network game; from version 3 on a count of 0 is a game with one
  // player.
  const std::uint32_t humans = version >= 2 ? in.U32("the human count") : 0;
  // Version 1 has no human count and reads as 0, and version 2 requires at least one human. Any
  // version with humans also stores the recording slot, which must be below the count.
  if (humans > 0 || version == 2) {
    if (!in.Failed() && (humans < 1 || humans > kMaxHumans || humans > static_cast<std::uint32_t>(read.maxClients)))
      in.Fail(std::to_string(humans) + " humans");
    for (std::uint32_t i = 0; i < humans && !in.Failed(); ++i)
      read.humanNames.push_back(in.Text("a human's name", kMaxText));
    read.localSlot = in.I32("the recording slot");
    if (!in.Failed() && (read.localSlot < 0 || read.localSlot >= static_cast<int>(humans)))
      in.Fail("a recording slot of " + std::to_string(read.localSlot));
  }

  const std::uint32_t scoreCount = in.U32("the score count");
  if (!in.Failed() && scoreCount > static_cast<std::uint32_t>(kMaxClients)) in.Fail("more scores than soldiers");
  for (std::uint32_t i = 0; i < scoreCount && !in.Failed(); ++i) {
    ReplayScore score;
    score.name = in.Text("a soldier's name", kMaxText);
    score.frags = in.I32("a score");
    score.team = in.I32("a score");
    read.scores.push_back(score);
  }

  const std::uint32_t frameCount = in.U32("the frame count");
  const std::size_t checksumCount = frameCount / Replay::kChecksumInterval;
  // This is a lower bound: every frame takes at least 20 bytes and every checksum 8. So 1000
  // frames claimed with 10000 bytes left fail before reserve sizes anything.
  if (!in.Failed() && frameCount * kSmallestFrameBytes + checksumCount * kChecksumBytes > in.Remaining())
    in.Fail(std::to_string(frameCount) + " frames claimed, more than the file holds");
  if (!in.Failed()) {
    read.frames.reserve(frameCount);
    read.checksums.reserve(checksumCount);
  }
  for (std::uint32_t i = 0; i < frameCount && !in.Failed(); ++i) {
    read.frames.emplace_back();
    ReadFrame(in, read.frames.back(), !read.humanNames.empty());
    // The recorder plus its peers may not outnumber the humans. With three humans a frame holds at
    // most two peers, and a single-player frame holds none.
    if (!in.Failed() && read.frames.back().peers.size() + 1 > std::max<std::size_t>(read.humanNames.size(), 1))
      in.Fail("a frame has more humans than the game");
    if (Replay::ChecksumAfter(i)) {
      // The checksum is read even after a failure; FieldReader then yields 0, and the error
      // already recorded stays.
      const std::uint64_t low = in.U32("a checksum");
      const std::uint64_t high = in.U32("a checksum");
      read.checksums.push_back(low | high << 32);
    }
  }
  // Trailing bytes fail the whole decode rather than being ignored.
  if (!in.Failed() && !in.AtEnd()) in.Fail("bytes follow the last frame");
  if (in.Failed()) {
    error = in.Error();
    return false;
  }
  replay = std::move(read);
  return true;
}

bool LoadReplay(const std::string& path, Replay& replay, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    error = "cannot open " + path;
    return false;
  }
  std::vector<std::uint8_t> bytes;
  // The read is given kMaxFileBytes, 256 MiB, as its bound. A false result, whether the read
  // failed or the file was too large, becomes one message.
  const bool read = ReadRemainingBytes(file, kMaxFileBytes, bytes);
  std::fclose(file);
  if (!read) {
    error = "the file is unreadable or too large";
    return false;
  }
  return DecodeReplay(bytes, replay, error);
}

bool SaveReplay(const std::string& path, const Replay& replay, std::string& error) {
  const std::vector<std::uint8_t> bytes = EncodeReplay(replay);
  return platform::WriteFileSafely(path, bytes.data(), bytes.size(), error);
}

float RecordedFrames(const FrameInput& frame) {
  const float raw = frame.rawFactor;
  // A non-finite or non-positive factor counts as one frame, and a large one as at most 80.
  // Factors of 2.5, 0 and 500 count 2.5, 1 and 80.
  if (!std::isfinite(raw) || raw <= 0.0f) return 1.0f;
  return std::min(raw, kNominalRate);
}

double ReplaySeconds(const Replay& replay) {
  double frames = 0.0;
  for (const FrameInput& frame : replay.frames) frames += RecordedFrames(frame);
  // Example: 160 frames at factor 1 plus one at factor 40 make 200 frames, which is 2.5 seconds.
  return frames / kNominalRate;
}

std::string ClockText(double seconds) {
  // NaN, infinities and negatives give 0, and the clamp keeps the cast to long in range. 125
  // seconds print as 2:05, and 3725 as 1:02:05.
  const long whole = std::isfinite(seconds) ? static_cast<long>(std::clamp(seconds, 0.0, 1e9)) : 0;
  char text[32];
  if (whole >= 3600)
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
  else
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
  return text;
}

std::string ReplaySummary(const Replay& replay) {
  std::string map = replay.mapFile;
  // A name ending in .qfm loses that ending, so arena.qfm shows as arena. A name of just .qfm is
  // kept.
  if (map.size() > 4 && map.compare(map.size() - 4, 4, ".qfm") == 0) map.resize(map.size() - 4);
  // The date and the time to the minute.
  std::string text = map + "  " + replay.recordedAt.substr(0, 16) + "  " + ClockText(ReplaySeconds(replay)) + " ";
  if (replay.mode == kTeamMode) {
    // Frags of soldiers on teams 1 and 2 are summed as Red and Blue; any other team value is left
    // out.
    int teams[3] = {0, 0, 0};
    for (const ReplayScore& score : replay.scores)
      if (score.team >= 1 && score.team <= 2) teams[score.team] += score.frags;
    return text + " Red " + std::to_string(teams[1]) + ", Blue " + std::to_string(teams[2]);
  }
  std::vector<ReplayScore> best = replay.scores;
  // Highest frags come first. The stable sort keeps the stored order among equal scores, and at
  // most three are listed.
  std::stable_sort(best.begin(), best.end(),
                   [](const ReplayScore& a, const ReplayScore& b) { return a.frags > b.frags; });
  for (std::size_t i = 0; i < best.size() && i < kSummaryScores; ++i)
    text += std::string(i == 0 ? " " : ", ") + best[i].name + " " + std::to_string(best[i].frags);
  return text;
}

bool IsAutomaticReplayName(const std::string& name) {
  // Date and time: 'd' a digit, '-' and '_' themselves.
  constexpr const char* kStamp = "dddd-dd-dd_dd-dd-dd_";
  constexpr std::size_t kStampLength = 20;
  const std::string extension = ".qfr";
  // The name must be longer than the stamp plus .qfr, so the map part has at least one character.
  if (name.size() <= kStampLength + extension.size()) return false;
  for (std::size_t i = 0; i < kStampLength; ++i) {
    const bool digit = std::isdigit(static_cast<unsigned char>(name[i])) != 0;
    if (kStamp[i] == 'd' ? !digit : name[i] != kStamp[i]) return false;
  }
  if (name.compare(name.size() - extension.size(), extension.size(), extension) != 0) return false;
  // The map's part, as the recorder writes it.
  for (std::size_t i = kStampLength; i < name.size() - extension.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (!(std::isalnum(c) || c == '-' || c == '_')) return false;
  }
  return true;
}

// Only automatically named replays are considered. Those beyond the newest keep are returned
// oldest first: 5 such names with keep 3 give the 2 oldest, and keep 0 gives all of them.
std::vector<std::string> ReplaysBeyond(std::vector<std::string> names, std::size_t keep) {
  names.erase(
      std::remove_if(names.begin(), names.end(), [](const std::string& name) { return !IsAutomaticReplayName(name); }),
      names.end());
  // The names begin with the date and time, so they sort oldest first.
  std::sort(names.begin(), names.end());
  if (names.size() <= keep) return {};
  names.resize(names.size() - keep);
  return names;
}

// Mixes in each soldier's state in list order, then the world object count and the generator
// state. A null weapon slot counts as ammunition -1.
std::uint64_t WorldChecksum(const Game& game, std::uint32_t generatorState) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const Soldier& soldier : game.soldiers) {
    hash = MixValue(hash, soldier.alive);
    hash = MixValue(hash, soldier.position.x);
    hash = MixValue(hash, soldier.position.y);
    hash = MixValue(hash, soldier.velocity.x);
    hash = MixValue(hash, soldier.velocity.y);
    hash = MixValue(hash, soldier.health);
    hash = MixValue(hash, soldier.armour);
    hash = MixValue(hash, soldier.frags);
    for (const auto& weapon : soldier.weapons) hash = MixValue(hash, weapon ? weapon->Ammo() : -1);
  }
  hash = MixValue(hash, static_cast<std::uint64_t>(game.worldObjects.Size()));
  return MixValue(hash, generatorState);
}

std::uint64_t MatchChecksum(Game& game, std::uint32_t formatVersion) {
  // Replays older than kSnapshotChecksumVersion are checked with the world checksum over the
  // game's generator state, and newer ones with the game's own checksum. Each replay is thus
  // compared with the kind of checksum its format stores.
  if (formatVersion < Replay::kSnapshotChecksumVersion) return WorldChecksum(game, game.random.State());
  return game.PlayChecksum();
}
