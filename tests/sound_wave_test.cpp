/*
 * Checks WaveFile against WAV files built in memory by the fixture helpers. Good PCM files must
 * come out as stereo 16-bit samples at 22050 Hz, bad ones must fail with a non-empty reason, and a
 * file must open by a path written with backslashes. Each case runs on a fresh WaveFile, so
 * nothing carries over between cases. The converted sound is checked three ways: as DeviceFrames,
 * as DeviceSamples in the file's own channel count, and as TakeDeviceSamples, which must match
 * DeviceSamples.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sound/wave_file.h"
#include "sound_wave_fixture.h"
#include "temp_folder.h"

namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Expected samples are written as ints so the tables read plainly; each is narrowed to int16 for
// the comparison with what WaveFile returns.
std::vector<std::int16_t> Frames(const std::vector<int>& samples) { return {samples.begin(), samples.end()}; }

// Four mono 16-bit samples, 1 to 4.
std::string Sound1234() { return MakeWav(1, 22050, 16, Samples16({1, 2, 3, 4})); }

// Overwrites the four bytes at `at` with a little-endian size, to make headers that promise more
// than the file holds. Offset 4 is the RIFF size, and find("data") + 4 is the data chunk's size.
// The file is taken by value, so the caller's string is left as it was.
std::string WithSizeAt(std::string file, std::size_t at, std::uint32_t size) { return file.replace(at, 4, Le32(size)); }

TEST(WaveFileTest, PcmFilesAreConvertedToTheDeviceFormat) {
  struct Case {
    const char* name;
    std::string file;
    std::vector<int> deviceSamples;
  };
  // Expected samples are interleaved left and right. For 8 bits, 0x80 is the middle: 0xFF gives
  // (255 - 128) * 256 = 32512 and 0x00 gives -32768. At half the rate each frame becomes two, the
  // added one halfway to the next: 0, 500, 1000, and the last is repeated. Cutting 3 bytes from
  // Sound1234 leaves 1, 2 and half of 3; that half frame and the missing 4 come out as zeros. A
  // data size of 12 promises six samples where four exist.
  const Case cases[] = {
      {"stereo 16 bits at the device rate",
       MakeWav(2, 22050, 16, Samples16({100, -200, 32767, -32768})),
       {100, -200, 32767, -32768}},
      {"mono is copied to both sides", MakeWav(1, 22050, 16, Samples16({5, -7})), {5, 5, -7, -7}},
      {"8 bits are unsigned around 128",
       MakeWav(1, 22050, 8, std::string("\x80\xFF\x00", 3)),
       {0, 0, 127 * 256, 127 * 256, -32768, -32768}},
      {"half the rate doubles and interpolates",
       MakeWav(1, 11025, 16, Samples16({0, 1000})),
       {0, 0, 500, 500, 1000, 1000, 1000, 1000}},
      {"double the rate takes every other frame", MakeWav(1, 44100, 16, Samples16({10, 20, 30, 40})), {10, 10, 30, 30}},
      {"chunks in any order, odd chunks padded",
       Riff(Chunk("LIST", "odd") + Chunk("data", Samples16({1, 2})) + Chunk("fmt ", FormatBody(1, 2, 22050, 16))),
       {1, 2}},
      {"a longer format block",
       Riff(Chunk("fmt ", FormatBody(1, 1, 22050, 16) + Le16(0)) + Chunk("data", Samples16({9}))),
       {9, 9}},
      {"a partial last frame is left out", MakeWav(2, 22050, 16, Samples16({1, 2, 3})), {1, 2}},
      // Bytes the header promises but the file lacks are silence, also a frame cut in half.
      {"cut short", Sound1234().substr(0, Sound1234().size() - 3), {1, 1, 2, 2, 0, 0, 0, 0}},
      {"data larger than the file",
       WithSizeAt(Sound1234(), Sound1234().find("data") + 4, 12),
       {1, 1, 2, 2, 3, 3, 4, 4, 0, 0, 0, 0}},
      {"a chunk after the sound cut short",
       WithSizeAt(Sound1234() + "LIST" + Le32(100) + "ab", 4, 1000),
       {1, 1, 2, 2, 3, 3, 4, 4}},
      {"RIFF larger than the file", WithSizeAt(Sound1234(), 4, 1000), {1, 1, 2, 2, 3, 3, 4, 4}},
  };
  for (const Case& c : cases) {
    // Names the case in any failure below, since the loop itself gives no clue which entry failed.
    SCOPED_TRACE(c.name);
    WaveFile wave;
    std::string error;
    ASSERT_TRUE(wave.Read(Bytes(c.file), error)) << error;
    EXPECT_EQ(wave.DeviceFrames(), Frames(c.deviceSamples));
    // In the file's own channels, and the same again when the file gives up its memory.
    const std::vector<std::int16_t> own = wave.DeviceSamples();
    // DeviceSamples keeps a mono file mono, so each sample is doubled here before comparing it
    // with the stereo expectation.
    if (wave.Format().channels == 1) {
      std::vector<std::int16_t> bothSides;
      for (std::int16_t sample : own) bothSides.insert(bothSides.end(), 2, sample);
      EXPECT_EQ(bothSides, Frames(c.deviceSamples));
    } else {
      EXPECT_EQ(own, Frames(c.deviceSamples));
    }
    // `own` is a copy made before the take, so the comparison still holds if taking leaves the
    // wave without its samples.
    EXPECT_EQ(wave.TakeDeviceSamples(), own);
  }
}

TEST(WaveFileTest, BadFilesFailWithAReason) {
  const std::string good = Sound1234();
  // A data size of 0xFFFFFFF0 on a file of a few dozen bytes: padding the shortfall with silence
  // would exceed the length cap, so Read must refuse rather than allocate.
  const std::string hugeChunk = WithSizeAt(good, good.find("data") + 4, 0xFFFFFFF0u);
  struct Case {
    const char* name;
    std::string file;
  };
  // The header is 12 bytes and the fmt chunk 8 + 16, so the data chunk header sits at 36..44: 40
  // bytes cuts inside it, and 30 bytes cuts inside the format body at 20..36. The last case is one
  // frame over ten minutes at 4000 Hz; 3999 and 192001 are one outside 4000 and 192000.
  const Case cases[] = {
      {"empty", ""},
      {"not RIFF", "RIFX" + good.substr(4)},
      {"not WAVE", good.substr(0, 8) + "AVI " + good.substr(12)},
      {"cut inside a chunk header", good.substr(0, 40)},
      {"cut inside the format", good.substr(0, 30)},
      // Silence is not made up beyond the length cap.
      {"a size near 4 GB", hugeChunk},
      {"no fmt chunk", Riff(Chunk("data", Samples16({1, 2})))},
      {"no data chunk", Riff(Chunk("fmt ", FormatBody(1, 1, 22050, 16)))},
      {"short fmt chunk",
       Riff(Chunk("fmt ", FormatBody(1, 1, 22050, 16).substr(0, 14)) + Chunk("data", Samples16({1})))},
      {"zero data", MakeWav(1, 22050, 16, "")},
      {"less than a frame", MakeWav(2, 22050, 16, Samples16({1}))},
      {"float samples", Riff(Chunk("fmt ", FormatBody(3, 1, 22050, 32)) + Chunk("data", std::string(8, '\0')))},
      {"ADPCM", Riff(Chunk("fmt ", FormatBody(2, 1, 22050, 4) + Le16(0)) + Chunk("data", std::string(8, '\0')))},
      {"24 bits", MakeWav(1, 22050, 24, std::string(6, '\0'))},
      {"three channels", MakeWav(3, 22050, 16, std::string(12, '\0'))},
      {"rate 0", MakeWav(1, 0, 16, Samples16({1, 2}))},
      // A tiny file must not turn into a huge sound: 600 frames at 1 Hz are 53 MB at the device rate.
      {"rate 1", MakeWav(1, 1, 8, std::string(600, '\x80'))},
      {"rate below sound cards", MakeWav(1, 3999, 16, Samples16({1, 2}))},
      {"rate above sound cards", MakeWav(1, 192001, 16, Samples16({1, 2}))},
      {"too long once converted", MakeWav(1, 4000, 8, std::string(10 * 60 * 4000 + 1, '\x80'))},
  };
  // Both the false result and a non-empty error are required, so a failure without a reason fails
  // the test too.
  for (const Case& c : cases) {
    WaveFile wave;
    std::string error;
    EXPECT_FALSE(wave.Read(Bytes(c.file), error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

TEST(WaveFileTest, OpensFilesByGamePath) {
  TempFolder folder;
  folder.WriteFile("Data/Sound/beep.wav", MakeWav(2, 22050, 16, Samples16({3, 4})));
  WaveFile wave;
  std::string error;
  // DataSize 4 is the two 16-bit samples written above. The missing file then checks that Open
  // reports failure on the same object.
  ASSERT_TRUE(wave.Open(folder.Path() + "/Data\\Sound\\beep.wav", error)) << error;
  EXPECT_EQ(wave.Format().channels, 2);
  EXPECT_EQ(wave.DataSize(), 4u);
  EXPECT_FALSE(wave.Open(folder.Path() + "/Data\\Sound\\missing.wav", error));
}

}  // namespace
