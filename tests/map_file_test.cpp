/*
 * Tests the binary map format through GameMap's write, read, save, importLegacy and the free
 * ReadMapName function. Helpers move bytes between vectors and temporary FILE streams, and
 * PutU32/PutF32 build expected files by hand in little-endian order. A written sample map fixes
 * the layout byte for byte. Truncated or malformed copies of it must be refused with a message and
 * leave the target map as it was. Saving may replace a file only after the whole map was written,
 * and importing an old map appends only into an edited map that has no platforms.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "map/game_map.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Returns a temporary stream holding the bytes, rewound so a reader starts at offset 0; the caller
// closes it.
std::FILE* FileWith(const Bytes& bytes) {
  std::FILE* file = std::tmpfile();
  // An empty vector's data() may be null, which fwrite must not be given.
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::rewind(file);
  return file;
}

Bytes Written(const GameMap& map) {
  std::FILE* file = std::tmpfile();
  EXPECT_TRUE(map.write(file).ok);
  // write leaves the position at the end of what it wrote, so ftell gives the byte count.
  Bytes bytes(static_cast<size_t>(std::ftell(file)));
  std::rewind(file);
  EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
  std::fclose(file);
  return bytes;
}

MapFileResult ReadBytes(GameMap& map, const Bytes& bytes) {
  std::FILE* file = FileWith(bytes);
  const MapFileResult result = map.read(file);
  std::fclose(file);
  return result;
}

// Lowest byte first whatever the host order, e.g. 6 becomes 06 00 00 00.
void PutU32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// memcpy copies the float's bit pattern into an integer without breaking aliasing rules.
void PutF32(Bytes& b, float f) {
  uint32_t v;
  std::memcpy(&v, &f, 4);
  PutU32(b, v);
}

// Bounds come from the platforms grown by 250: x 0..600 gives -250..850, and y 50..140 gives
// -200..390.
GameMap SampleMap() {
  GameMap map;
  map.name = "Sample";
  map.addPlatform(0, 100, 400, 140);
  map.addPlatform(500, 50, 600, 80)->setBounce(0, -7.5f);
  map.spawnPoints = {{100, 80, 0}, {550, 30, 2}};
  Powerup& gun = map.powerups.emplace_back();
  gun.kind = Powerup::kWeapon;
  gun.position = {300, 90};
  gun.itemName = "RL";
  map.powerups.emplace_back();  // defaults: health at (400, 200) named "None"
  map.rebuildBounds();
  return map;
}

// The layout is a u32 name length and its bytes, four bound floats, then each list with a u32
// count first. Platforms are a rect and a bounce, spawns are x, y and a u32 team, and powerups are
// a u32 kind, a position and a length-prefixed item name.
TEST(MapFile, WritesTheDocumentedLayout) {
  const Bytes bytes = Written(SampleMap());
  Bytes expected;
  PutU32(expected, 6);
  expected.insert(expected.end(), {'S', 'a', 'm', 'p', 'l', 'e'});
  for (float f : {-250.0f, -200.0f, 850.0f, 390.0f}) PutF32(expected, f);
  PutU32(expected, 2);
  // Six floats per platform: x1, y1, x2, y2, then bounce x and y.
  for (float f : {0.0f, 100.0f, 400.0f, 140.0f, 0.0f, 0.0f, 500.0f, 50.0f, 600.0f, 80.0f, 0.0f, -7.5f})
    PutF32(expected, f);
  PutU32(expected, 2);
  PutF32(expected, 100);
  PutF32(expected, 80);
  PutU32(expected, 0);
  PutF32(expected, 550);
  PutF32(expected, 30);
  PutU32(expected, 2);
  // Powerup count 2, then the weapon's kind, written as 3.
  PutU32(expected, 2);
  PutU32(expected, 3);
  PutF32(expected, 300);
  PutF32(expected, 90);
  PutU32(expected, 2);
  expected.insert(expected.end(), {'R', 'L'});
  // The default powerup's kind, written as 1.
  PutU32(expected, 1);
  PutF32(expected, 400);
  PutF32(expected, 200);
  PutU32(expected, 4);
  expected.insert(expected.end(), {'N', 'o', 'n', 'e'});
  EXPECT_EQ(bytes, expected);
}

TEST(MapFile, ReadRecomputesCentresAndBoundsAndRoundTrips) {
  Bytes bytes = Written(SampleMap());
  // The stored bounds are ignored on reading.
  for (int i = 4 + 6; i < 4 + 6 + 16; ++i) bytes[i] = 0x7f;
  GameMap map;
  ASSERT_TRUE(ReadBytes(map, bytes).ok);
  EXPECT_EQ(map.name, "Sample");
  ASSERT_EQ(map.platforms.size(), 2u);
  // Centre is the midpoint of (500, 50)-(600, 80).
  EXPECT_EQ(map.platforms.back().centre.x, 550.0f);
  EXPECT_EQ(map.platforms.back().centre.y, 65.0f);
  EXPECT_EQ(map.platforms.back().bounce.y, -7.5f);
  EXPECT_EQ(map.bounds.x1, -250.0f);
  EXPECT_EQ(map.bounds.y2, 390.0f);
  ASSERT_EQ(map.spawnPoints.size(), 2u);
  EXPECT_EQ(map.spawnPoints[1].team, 2);
  ASSERT_EQ(map.powerups.size(), 2u);
  EXPECT_EQ(map.powerups.front().itemName, "RL");
  EXPECT_FALSE(map.powerups.front().present);
  EXPECT_EQ(map.powerups.front().respawnTimer, 100.0f);
  EXPECT_NE(map.quadtree.root(), nullptr);
  // Writing the read map again reproduces the original file exactly.
  EXPECT_EQ(Written(map), Written(SampleMap()));
}

// Each of these values would differ from the sample if a failed read had cleared or partly
// replaced the map.
void ExpectUnchanged(const GameMap& map) {
  EXPECT_EQ(map.name, "Sample");
  EXPECT_EQ(map.platforms.size(), 2u);
  EXPECT_EQ(map.spawnPoints.size(), 2u);
  EXPECT_EQ(map.powerups.size(), 2u);
  EXPECT_EQ(map.bounds.x2, 850.0f);
}

TEST(MapFile, EveryTruncatedFileIsRefusedAndLeavesTheMapAlone) {
  const Bytes whole = Written(SampleMap());
  // Every proper prefix is tried, from the empty file up to one byte short.
  for (size_t length = 0; length < whole.size(); ++length) {
    GameMap map = SampleMap();
    const MapFileResult result = ReadBytes(map, Bytes(whole.begin(), whole.begin() + length));
    EXPECT_FALSE(result.ok) << "length " << length;
    EXPECT_FALSE(result.message.empty()) << "length " << length;
    ExpectUnchanged(map);
  }
}

// One corruption of the sample file: a little-endian u32 written over the bytes at offset.
struct BadMap {
  const char* what;
  size_t offset;  // where in the sample file the 32-bit value is replaced
  uint32_t value;
  const char* message;
};

class MalformedMapTest : public testing::TestWithParam<BadMap> {};

// Offsets in the sample file: name length 0, platform count 26, spawn count 78,
// powerup count 106, first item name length 122.
TEST_P(MalformedMapTest, IsRefusedWithAReason) {
  const BadMap& c = GetParam();
  Bytes bytes = Written(SampleMap());
  // Besides the counts, 30 is the first platform's x1, 34 its y1, 82 the first spawn's x and 114
  // the first powerup's x.
  for (int i = 0; i < 4; ++i) bytes[c.offset + i] = static_cast<uint8_t>(c.value >> (8 * i));
  GameMap map = SampleMap();
  const MapFileResult result = ReadBytes(map, bytes);
  EXPECT_FALSE(result.ok) << c.what;
  EXPECT_NE(result.message.find(c.message), std::string::npos) << c.what << ": " << result.message;
  ExpectUnchanged(map);
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedMapTest,
                         testing::Values(BadMap{"name length above 255", 0, 256, "name length 256"},
                                         BadMap{"name length past the end", 0, 0xffffffffu, "name length"},
                                         BadMap{"huge platform count", 26, 0x40000000u, "platform count"},
                                         BadMap{"huge spawn count", 78, 0xffffffffu, "spawn point count"},
                                         BadMap{"huge powerup count", 106, 0x10000000u, "powerup count"},
                                         BadMap{"item name past the end", 122, 1000000u, "item name"},
                                         BadMap{"platform coordinate NaN", 30, 0x7fc00000u, "not a number"},
                                         BadMap{"spawn coordinate infinite", 82, 0x7f800000u, "not a number"},
                                         // Finite but beyond what the editor, camera and labels can turn into an int.
                                         BadMap{"spawn at x = 1e30", 82, 0x7149f2cau, "outside the world"},
                                         BadMap{"platform at y = -1e7", 34, 0xcb189680u, "outside the world"},
                                         BadMap{"powerup at x = 2e6", 114, 0x49f42400u, "outside the world"}),
                         [](const testing::TestParamInfo<BadMap>& info) {
                           // Names come from the index, because the what strings contain spaces
                           // that test names cannot hold.
                           return "Case" + std::to_string(info.index);
                         });

// 255 is the longest name that round-trips; at 256 write must fail before putting any byte in the
// file.
TEST(MapFile, WriteRefusesANameTheReaderCouldNotTakeBack) {
  GameMap map = SampleMap();
  map.name = std::string(255, 'x');
  GameMap back;
  ASSERT_TRUE(ReadBytes(back, Written(map)).ok);
  EXPECT_EQ(back.name.size(), 255u);

  map.name.push_back('x');
  std::FILE* file = std::tmpfile();
  EXPECT_FALSE(map.write(file).ok);
  EXPECT_EQ(std::ftell(file), 0);
  std::fclose(file);
}

class MapSaveTest : public testing::Test {
 protected:
  void SetUp() override {
    // The random seed and the test name give each test its own folder, cleared before use and
    // removed in TearDown.
    folder = std::filesystem::temp_directory_path() /
             ("map_save_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  Bytes FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path folder;
};

TEST_F(MapSaveTest, ReplacesTheTargetOnlyWhenTheWholeMapWasWritten) {
  const std::filesystem::path target = folder / "arena.qfm";
  ASSERT_TRUE(SampleMap().save(target.string()).ok);
  const Bytes good = FileBytes(target);
  EXPECT_EQ(good, Written(SampleMap()));

  GameMap bad = SampleMap();
  bad.name = std::string(300, 'n');
  const MapFileResult result = bad.save(target.string());
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.message.empty());
  EXPECT_EQ(FileBytes(target), good);
  // No temporary file is left beside the target after the failed save.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);

  // A target inside a folder that does not exist makes save fail.
  EXPECT_FALSE(SampleMap().save((folder / "missing" / "x.qfm").string()).ok);
}

// The old file has 44 header bytes and a spawn count with x and y. Then comes a record count whose
// 2 records are skipped at 24 bytes each, and a platform count whose rectangle follows 8 skipped
// bytes.
TEST_F(MapSaveTest, ImportLegacyAppendsSpawnsAndPlatformsOnlyIntoAnEmptyEditedMap) {
  Bytes legacy(44, 0xee);
  PutU32(legacy, 1);
  PutF32(legacy, 10);
  PutF32(legacy, 20);
  PutU32(legacy, 2);
  legacy.insert(legacy.end(), 48, 0xcc);
  PutU32(legacy, 1);
  legacy.insert(legacy.end(), 8, 0xdd);
  for (float f : {0.0f, 100.0f, 300.0f, 130.0f}) PutF32(legacy, f);
  const std::filesystem::path path = folder / "old.map";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(legacy.data()), static_cast<std::streamsize>(legacy.size()));

  GameMap map;
  map.spawnPoints.push_back({1, 2, 1});
  // With the editor flag false the call still reports success but appends nothing.
  EXPECT_TRUE(map.importLegacy(path.string(), false).ok);
  EXPECT_TRUE(map.platforms.empty());  // editor closed: nothing happens

  ASSERT_TRUE(map.importLegacy(path.string(), true).ok);
  ASSERT_EQ(map.spawnPoints.size(), 2u);
  EXPECT_EQ(map.spawnPoints[1].x, 10.0f);
  EXPECT_EQ(map.spawnPoints[1].team, 0);
  ASSERT_EQ(map.platforms.size(), 1u);
  EXPECT_EQ(map.platforms.front().rect.x2, 300.0f);
  // (100 + 130) / 2 = 115, and the bounds' x2 is 300 + 250.
  EXPECT_EQ(map.platforms.front().centre.y, 115.0f);
  EXPECT_EQ(map.bounds.x2, 550.0f);
  EXPECT_EQ(map.name, "Noname");

  EXPECT_TRUE(map.importLegacy(path.string(), true).ok);
  EXPECT_EQ(map.platforms.size(), 1u);  // only into a map without platforms

  GameMap far;
  const Bytes kept = legacy;
  // Offset 48 is the first spawn's x, after the 44 header bytes and the 4-byte count.
  for (int i = 0; i < 4; ++i) legacy[48 + i] = static_cast<uint8_t>(0x7149f2cau >> (8 * i));  // spawn x = 1e30
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(legacy.data()), static_cast<std::streamsize>(legacy.size()));
  EXPECT_NE(far.importLegacy(path.string(), true).message.find("outside the world"), std::string::npos);
  legacy = kept;

  GameMap fresh;
  // Cutting the last 3 bytes breaks the final float; the refusal must append neither the spawn
  // read before it nor the platform.
  legacy.resize(legacy.size() - 3);
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(legacy.data()), static_cast<std::streamsize>(legacy.size()));
  EXPECT_FALSE(fresh.importLegacy(path.string(), true).ok);
  EXPECT_TRUE(fresh.platforms.empty());
  EXPECT_TRUE(fresh.spawnPoints.empty());
}

TEST(MapFile, ReadMapNameReadsOnlyTheTitle) {
  const Bytes bytes = Written(SampleMap());
  // Only the length and the six name bytes are given, and ReadMapName needs no more.
  std::FILE* file = FileWith(Bytes(bytes.begin(), bytes.begin() + 10));
  std::string name;
  EXPECT_TRUE(ReadMapName(file, name).ok);
  EXPECT_EQ(name, "Sample");
  std::fclose(file);

  Bytes tooLong;
  // A name length of 1000 with no name bytes after it must be refused.
  PutU32(tooLong, 1000);
  file = FileWith(tooLong);
  EXPECT_FALSE(ReadMapName(file, name).ok);
  std::fclose(file);
}

}  // namespace
