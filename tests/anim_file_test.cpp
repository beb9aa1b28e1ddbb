/*
 * Builds animation files byte by byte in memory, feeds them to LowerAnimationSet::read through a
 * temporary file, and checks which animations were replaced and which kept. Each record is a float
 * speed, a uint32 frame count, then six vertices of two floats per frame, all written low byte
 * first. Marked() supplies a starting set that differs from the defaults everywhere, so any
 * animation the reader leaves alone is recognisable afterwards. The malformed cases require a
 * failed result with a message, while the records read before the fault are kept.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "anim/skeleton_animation.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Emits the low byte first whatever the host order, so 0x01020304 is written as 04 03 02 01.
void PutU32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Copies the float's raw bits into an integer so they are written with the same byte order as
// counts.
void PutF32(Bytes& b, float f) {
  uint32_t v;
  std::memcpy(&v, &f, 4);
  PutU32(b, v);
}

// One record for the lower body: every vertex of frame f at (base + f, -(base + f)).
void PutRecord(Bytes& b, float speed, uint32_t frames, float base, uint32_t framesWritten) {
  PutF32(b, speed);
  PutU32(b, frames);
  for (uint32_t f = 0; f < framesWritten; ++f) {
    for (int v = 0; v < 6; ++v) {
      // With base 10 and frame 3 every vertex is (13, -13), the value checked for
      // animations[1].frames[3].
      PutF32(b, base + f);
      PutF32(b, -(base + f));
    }
  }
}

// read takes a FILE*, so the bytes go through a tmpfile; the rewind is needed or reading would
// start at the end of what was just written.
AnimFileResult ReadInto(LowerAnimationSet& set, const Bytes& bytes) {
  std::FILE* file = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::rewind(file);
  const AnimFileResult result = set.read(file);
  std::fclose(file);
  return result;
}

Bytes Written(const LowerAnimationSet& set) {
  std::FILE* file = std::tmpfile();
  EXPECT_TRUE(set.write(file));
  // After writing, ftell gives the number of bytes written, which sizes the buffer before
  // rewinding to read them back.
  Bytes bytes(static_cast<size_t>(std::ftell(file)));
  std::rewind(file);
  EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
  std::fclose(file);
  return bytes;
}

// A set whose animations are all recognisably not the defaults.
LowerAnimationSet Marked() {
  LowerAnimationSet set;
  for (auto& animation : set.animations) {
    animation.speed = 0.5f;
    // A new animation has two frames, so frames[2] exists only after this third one is added.
    animation.addFrame();
    animation.frames[2].vertex(0) = {77, 77};
  }
  return set;
}

TEST(AnimationFile, ThreeRecordsFillTheFirstThreeAndKeepTheRest) {
  Bytes bytes;
  PutRecord(bytes, 0.01f, 2, 0, 2);
  PutRecord(bytes, 0.02f, 4, 10, 4);
  PutRecord(bytes, 0.03f, 3, 20, 3);
  LowerAnimationSet set = Marked();
  EXPECT_TRUE(ReadInto(set, bytes).ok);
  EXPECT_EQ(set.animations[0].speed, 0.01f);
  EXPECT_EQ(set.animations[0].frames.size(), 2u);
  ASSERT_EQ(set.animations[1].frames.size(), 4u);
  EXPECT_EQ(set.animations[1].frames[3].vertex(5), (WorldPoint{13, -13}));
  EXPECT_EQ(set.animations[2].speed, 0.03f);
  // Only three records were supplied, so a file ending cleanly between records succeeds and leaves
  // animations 3 to 9 as marked.
  for (int i = 3; i < 10; ++i) {
    EXPECT_EQ(set.animations[i].speed, 0.5f) << i;
    EXPECT_EQ(set.animations[i].frames.size(), 3u) << i;
    EXPECT_EQ(set.animations[i].frames[2].vertex(0), (WorldPoint{77, 77})) << i;
  }
}

TEST(AnimationFile, WritesAllTenRecordsAndReadsThemBack) {
  const LowerAnimationSet original = Marked();
  const Bytes bytes = Written(original);
  // Ten records of an 8-byte header plus 3 frames of 48 bytes give 1520 bytes.
  EXPECT_EQ(bytes.size(), 10u * (8 + 3 * 48));
  LowerAnimationSet copy;
  EXPECT_TRUE(ReadInto(copy, bytes).ok);
  // Comparing rewritten bytes covers every speed and every vertex in one check.
  EXPECT_EQ(Written(copy), bytes);
}

struct BadFile {
  const char* what;
  Bytes bytes;
  int firstKept;  // the first animation still holding its earlier content
  int alsoRead;   // a later animation read despite the fault, or -1
};

class MalformedAnimationFileTest : public testing::TestWithParam<BadFile> {};

TEST_P(MalformedAnimationFileTest, KeepsWhatItCannotRead) {
  const BadFile& c = GetParam();
  LowerAnimationSet set = Marked();
  const AnimFileResult result = ReadInto(set, c.bytes);
  EXPECT_FALSE(result.ok) << c.what;
  EXPECT_FALSE(result.message.empty()) << c.what;
  for (int i = 0; i < 10; ++i) {
    // Records() gives every read animation speed 0.25, while Marked() left 0.5 on the ones the
    // reader kept.
    const bool read = i < c.firstKept || i == c.alsoRead;
    // Read or kept, no case may leave an animation with fewer than two frames.
    EXPECT_GE(set.animations[i].frames.size(), 2u) << c.what << " " << i;
    EXPECT_EQ(set.animations[i].speed, read ? 0.25f : 0.5f) << c.what << " " << i;
  }
}

Bytes Records(std::initializer_list<std::pair<uint32_t, uint32_t>> counts) {
  Bytes b;
  for (auto [declared, written] : counts) PutRecord(b, 0.25f, declared, 1, written);
  return b;
}

// Drops bytes from the end so the file stops partway through a record.
Bytes Cut(Bytes b, size_t drop) {
  b.resize(b.size() - drop);
  return b;
}

Bytes WithNaNSpeed() {
  Bytes b = Records({{2, 2}});
  PutRecord(b, std::numeric_limits<float>::quiet_NaN(), 2, 1, 2);
  PutRecord(b, 0.25f, 2, 1, 2);
  return b;
}

// For example, the first case has records of 104 and 152 bytes; cutting 5 leaves the second short,
// so only animation 0 is read. A one-frame record is refused yet the following good record is
// still read, and a header cut to 6 of its 8 bytes ends the read.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedAnimationFileTest,
    testing::Values(BadFile{"shorter than its frames", Cut(Records({{2, 2}, {3, 3}}), 5), 1, -1},
                    BadFile{"count far beyond the file", Records({{2, 2}, {0xffffffffu, 0}}), 1, -1},
                    BadFile{"absurd count", Records({{2, 2}, {5000, 5000}}), 1, -1},
                    BadFile{"one frame, then a good record", Records({{1, 1}, {2, 2}}), 0, 1},
                    BadFile{"no frames, then a good record", Records({{2, 2}, {0, 0}, {2, 2}}), 1, 2},
                    BadFile{"ends inside a header", Cut(Records({{2, 2}, {2, 0}}), 2), 1, -1},
                    BadFile{"speed not a number", WithNaNSpeed(), 1, 2}),
    [](const testing::TestParamInfo<BadFile>& info) { return "Case" + std::to_string(info.index); });

}  // namespace
