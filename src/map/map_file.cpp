/*
 * Reads and writes the binary map format: a length-prefixed name, 16 bytes of bounds, then counted
 * lists of platforms, spawn points and powerups, all through ByteReader and ByteWriter. read loads
 * the whole file into memory and checks each count against the bytes left. It checks each
 * coordinate for being finite and within kWorldLimit, and only then replaces the map's lists; the
 * stored bounds are skipped and recomputed by rebuildBounds. save hands write to
 * platform::WriteFileSafely. importLegacy pulls spawn points and platform rectangles from a second
 * layout into a map with no platforms, and ReadMapName reads just the name from an open file.
 */
#include <cmath>
#include <string>

#include "map/byte_io.h"
#include "map/game_map.h"
#include "platform/files.h"

namespace {

// Far above any map the editor can make; guards only against reading a huge wrong file.
constexpr size_t kMaxMapFileBytes = 64u << 20;
// Fixed record sizes in this format: a platform is six floats, a spawn point two floats and a
// team, and a powerup at least kind, x, y and a name length before its name bytes.
constexpr size_t kPlatformBytes = 24;
constexpr size_t kSpawnBytes = 12;
constexpr size_t kPowerupMinBytes = 16;
// The legacy layout's sizes: a header skipped whole, spawn points as two floats, and records
// skipped whole.
constexpr size_t kLegacyHeaderBytes = 44;
constexpr size_t kLegacySpawnBytes = 8;
constexpr size_t kLegacyRecordBytes = 24;

// Far beyond any map, yet small enough that the editor, the camera and the labels can turn
// every coordinate into an int.
constexpr float kWorldLimit = 1000000.0f;

bool Finite(float a, float b) { return std::isfinite(a) && std::isfinite(b); }
// Inclusive on both axes: a coordinate of exactly plus or minus kWorldLimit is accepted. Callers
// test Finite first, so a NaN gets its own message.
bool InWorld(float a, float b) { return std::fabs(a) <= kWorldLimit && std::fabs(b) <= kWorldLimit; }

std::string OutsideTheWorld(const std::string& what) {
  return what + " has a coordinate outside the world (beyond " + std::to_string(static_cast<int>(kWorldLimit)) + ")";
}

std::string Truncated(const char* what) { return std::string("file ends inside ") + what; }

// Counts are checked against what remains before anything is sized from them.
bool CountFits(uint32_t count, size_t recordBytes, const ByteReader& in) {
  // Multiplied in 64 bits so a count near 2^32 cannot wrap; for example 1000 platforms of 24 bytes
  // need 24000 bytes, so 23999 remaining fails.
  return static_cast<uint64_t>(count) * recordBytes <= in.remaining();
}

std::string CountError(const char* what, uint32_t count, size_t recordBytes, const ByteReader& in) {
  return std::string(what) + " count " + std::to_string(count) + " needs at least " +
         std::to_string(static_cast<uint64_t>(count) * recordBytes) + " bytes but " + std::to_string(in.remaining()) +
         " remain";
}

// The length is checked against kMaxNameLength before any name bytes are read.
MapFileResult ReadName(ByteReader& in, std::string& name) {
  uint32_t length = 0;
  if (!in.readU32(length)) return MapFileResult::Failure(Truncated("the name length"));
  if (length > GameMap::kMaxNameLength) {
    return MapFileResult::Failure("name length " + std::to_string(length) + " is above " +
                                  std::to_string(GameMap::kMaxNameLength));
  }
  if (!in.readString(name, length)) return MapFileResult::Failure(Truncated("the name"));
  return {};
}

}  // namespace

// Everything is parsed into a scratch map first and moved in only when the whole file
// made sense, so a bad file leaves the map as it was.
MapFileResult GameMap::read(std::FILE* file) {
  // The whole file, up to kMaxMapFileBytes, is loaded and then parsed from memory.
  std::vector<uint8_t> bytes;
  if (!ReadRemainingBytes(file, kMaxMapFileBytes, bytes)) {
    return MapFileResult::Failure("file is unreadable or too large");
  }
  ByteReader in(bytes);
  GameMap scratch;

  if (MapFileResult r = ReadName(in, scratch.name); !r) return r;
  // The stored bounds are never used; rebuildBounds recomputes them from the platforms once
  // everything is in.
  if (!in.skip(16)) return MapFileResult::Failure(Truncated("the bounds"));

  uint32_t count = 0;
  if (!in.readU32(count)) return MapFileResult::Failure(Truncated("the platform count"));
  if (!CountFits(count, kPlatformBytes, in)) {
    return MapFileResult::Failure(CountError("platform", count, kPlatformBytes, in));
  }
  // The six float reads go unchecked because CountFits has already shown that count * 24 bytes
  // remain.
  for (uint32_t i = 0; i < count; ++i) {
    float r[6];
    for (float& v : r) in.readF32(v);
    if (!Finite(r[0], r[1]) || !Finite(r[2], r[3]) || !Finite(r[4], r[5])) {
      return MapFileResult::Failure("platform " + std::to_string(i) + " has a coordinate that is not a number");
    }
    if (!InWorld(r[0], r[1]) || !InWorld(r[2], r[3]))
      return MapFileResult::Failure(OutsideTheWorld("platform " + std::to_string(i)));
    // The platform returned by addPlatform receives the bounce pair, which is checked for being
    // finite but not against kWorldLimit.
    scratch.addPlatform(r[0], r[1], r[2], r[3])->setBounce(r[4], r[5]);
  }

  if (!in.readU32(count)) return MapFileResult::Failure(Truncated("the spawn point count"));
  if (!CountFits(count, kSpawnBytes, in)) {
    return MapFileResult::Failure(CountError("spawn point", count, kSpawnBytes, in));
  }
  // Resizing is bounded by CountFits to at most remaining / 12 entries. team is kept as stored,
  // with no range check here.
  scratch.spawnPoints.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    SpawnPoint& s = scratch.spawnPoints[i];
    in.readF32(s.x);
    in.readF32(s.y);
    in.readI32(s.team);
    if (!Finite(s.x, s.y)) {
      return MapFileResult::Failure("spawn point " + std::to_string(i) + " has a coordinate that is not a number");
    }
    if (!InWorld(s.x, s.y)) return MapFileResult::Failure(OutsideTheWorld("spawn point " + std::to_string(i)));
  }

  if (!in.readU32(count)) return MapFileResult::Failure(Truncated("the powerup count"));
  // kPowerupMinBytes bounds only the fixed part, because each name adds its own bytes; that is why
  // every field read below is checked.
  if (!CountFits(count, kPowerupMinBytes, in)) {
    return MapFileResult::Failure(CountError("powerup", count, kPowerupMinBytes, in));
  }
  for (uint32_t i = 0; i < count; ++i) {
    // The element is appended before it is read; on failure scratch is discarded, so a half-read
    // powerup never reaches the map.
    Powerup& p = scratch.powerups.emplace_back();
    uint32_t length = 0;
    // Earlier item names use up bytes, so every field is checked, not just the count.
    if (!in.readI32(p.kind) || !in.readF32(p.position.x) || !in.readF32(p.position.y) || !in.readU32(length)) {
      return MapFileResult::Failure(Truncated("the powerup list"));
    }
    if (!in.readString(p.itemName, length)) {
      return MapFileResult::Failure("powerup " + std::to_string(i) + " item name length " + std::to_string(length) +
                                    " runs past the end of the file");
    }
    if (!Finite(p.position.x, p.position.y)) {
      return MapFileResult::Failure("powerup " + std::to_string(i) + " has a coordinate that is not a number");
    }
    if (!InWorld(p.position.x, p.position.y))
      return MapFileResult::Failure(OutsideTheWorld("powerup " + std::to_string(i)));
  }

  // This point is reached only after every check has passed, so the four lists are replaced
  // together and the bounds are rebuilt from the new platforms.
  name = std::move(scratch.name);
  platforms = std::move(scratch.platforms);
  spawnPoints = std::move(scratch.spawnPoints);
  powerups = std::move(scratch.powerups);
  rebuildBounds();
  return {};
}

MapFileResult GameMap::write(std::FILE* file) const {
  // A name that read would refuse fails here, before any byte reaches the file.
  if (name.size() > kMaxNameLength) {
    return MapFileResult::Failure("map name is longer than " + std::to_string(kMaxNameLength) + " bytes");
  }
  ByteWriter out;
  // The field order must mirror read: name, bounds, platforms, spawn points, powerups. read skips
  // the bounds but still counts on their 16 bytes being there.
  out.u32(static_cast<uint32_t>(name.size()));
  out.bytes(name);
  out.f32(bounds.x1);
  out.f32(bounds.y1);
  out.f32(bounds.x2);
  out.f32(bounds.y2);
  out.u32(static_cast<uint32_t>(platforms.size()));
  for (const Platform& p : platforms) {
    out.f32(p.rect.x1);
    out.f32(p.rect.y1);
    out.f32(p.rect.x2);
    out.f32(p.rect.y2);
    out.f32(p.bounce.x);
    out.f32(p.bounce.y);
  }
  out.u32(static_cast<uint32_t>(spawnPoints.size()));
  for (const SpawnPoint& s : spawnPoints) {
    out.f32(s.x);
    out.f32(s.y);
    out.i32(s.team);
  }
  out.u32(static_cast<uint32_t>(powerups.size()));
  for (const Powerup& p : powerups) {
    out.i32(p.kind);
    out.f32(p.position.x);
    out.f32(p.position.y);
    out.u32(static_cast<uint32_t>(p.itemName.size()));
    out.bytes(p.itemName);
  }
  // All bytes are built in memory first and handed to the file in one call.
  if (!out.writeTo(file)) return MapFileResult::Failure("cannot write the map file");
  return {};
}

MapFileResult GameMap::save(const std::string& path) const {
  std::string error;
  // The lambda copies write's message into error and returns false, so a failure from write and
  // one reported by WriteFileSafely both arrive in the same error string.
  const bool saved = platform::WriteFileSafely(
      path,
      [&](std::FILE* file) {
        const MapFileResult r = write(file);
        if (!r.ok) error = r.message;
        return r.ok;
      },
      error);
  if (!saved) return MapFileResult::Failure(error);
  return {};
}

MapFileResult GameMap::importLegacy(const std::string& path, bool editorOpen) {
  // Returns success without changing anything when the editor is closed, the map already has
  // platforms, or the file cannot be opened. Only a file that opens and then fails to parse gives
  // a failure.
  if (!editorOpen || !platforms.empty()) return {};
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return {};
  std::vector<uint8_t> bytes;
  const bool readAll = ReadRemainingBytes(file, kMaxMapFileBytes, bytes);
  std::fclose(file);
  if (!readAll) return MapFileResult::Failure("file is unreadable or too large");

  ByteReader in(bytes);
  if (!in.skip(kLegacyHeaderBytes)) return MapFileResult::Failure(Truncated("the header"));
  uint32_t count = 0;
  if (!in.readU32(count)) return MapFileResult::Failure(Truncated("the spawn point count"));
  if (!CountFits(count, kLegacySpawnBytes, in)) {
    return MapFileResult::Failure(CountError("spawn point", count, kLegacySpawnBytes, in));
  }
  // Spawn points are parsed into a local vector first, so a failure leaves the map unchanged. team
  // stays 0 because these records carry none.
  std::vector<SpawnPoint> spawns(count);
  for (SpawnPoint& s : spawns) {
    in.readF32(s.x);
    in.readF32(s.y);
    if (!Finite(s.x, s.y)) {
      return MapFileResult::Failure("a spawn point has a coordinate that is not a number");
    }
    if (!InWorld(s.x, s.y)) return MapFileResult::Failure(OutsideTheWorld("a spawn point"));
  }
  if (!in.readU32(count)) return MapFileResult::Failure(Truncated("the record count"));
  if (!CountFits(count, kLegacyRecordBytes, in)) {
    return MapFileResult::Failure(CountError("record", count, kLegacyRecordBytes, in));
  }
  // After CountFits, count * 24 cannot exceed the bytes left, so this skip needs no check.
  in.skip(count * kLegacyRecordBytes);
  if (!in.readU32(count)) return MapFileResult::Failure(Truncated("the platform count"));
  if (!CountFits(count, kPlatformBytes, in)) {
    return MapFileResult::Failure(CountError("platform", count, kPlatformBytes, in));
  }
  std::vector<WorldRect> rects(count);
  for (WorldRect& r : rects) {
    // Each legacy platform is 24 bytes: 8 skipped, then the four rectangle floats. No bounce is
    // set.
    in.skip(8);
    in.readF32(r.x1);
    in.readF32(r.y1);
    in.readF32(r.x2);
    in.readF32(r.y2);
    if (!Finite(r.x1, r.y1) || !Finite(r.x2, r.y2)) {
      return MapFileResult::Failure("a platform has a coordinate that is not a number");
    }
    if (!InWorld(r.x1, r.y1) || !InWorld(r.x2, r.y2)) return MapFileResult::Failure(OutsideTheWorld("a platform"));
  }

  // Appended to any spawn points already present, unlike read, which replaces them.
  spawnPoints.insert(spawnPoints.end(), spawns.begin(), spawns.end());
  for (const WorldRect& r : rects) addPlatform(r.x1, r.y1, r.x2, r.y2);
  rebuildBounds();
  return {};
}

// Reads only the name at the file's current position, without parsing the rest. The length is four
// little-endian bytes, so 05 00 00 00 gives 5, followed by that many bytes. The length is checked
// before fread so it never exceeds the text buffer.
MapFileResult ReadMapName(std::FILE* file, std::string& name) {
  uint8_t lengthBytes[4];
  if (std::fread(lengthBytes, 1, 4, file) != 4) {
    return MapFileResult::Failure(Truncated("the name length"));
  }
  const uint32_t length = static_cast<uint32_t>(lengthBytes[0]) | static_cast<uint32_t>(lengthBytes[1]) << 8 |
                          static_cast<uint32_t>(lengthBytes[2]) << 16 | static_cast<uint32_t>(lengthBytes[3]) << 24;
  if (length > GameMap::kMaxNameLength) {
    return MapFileResult::Failure("name length " + std::to_string(length) + " is above " +
                                  std::to_string(GameMap::kMaxNameLength));
  }
  char text[GameMap::kMaxNameLength];
  if (std::fread(text, 1, length, file) != length) {
    return MapFileResult::Failure(Truncated("the name"));
  }
  name.assign(text, length);
  return {};
}
