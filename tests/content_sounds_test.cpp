// Every sound the program plays must be in the sound table and be a clean 22050 Hz
// 16-bit PCM file: never at full scale, one-shots silent at both ends, loops seamless.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "sound/wave_file.h"
#include "temp_folder.h"

namespace {

const std::string kData = std::string(QF_SOURCE_DIR) + "/Data/";

// name -> copies, read as the sound system does: skip empty and ";" lines, a word and an
// optional count.
std::map<std::string, int> ReadSoundTable() {
  std::map<std::string, int> table;
  std::ifstream file(kData + "QFsnd.stb");
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == ';') continue;
    std::istringstream words(line);
    std::string name;
    // Starting at one means a line with only a name, such as "Pop.wav", counts as one copy,
    // because extraction at the end of the line leaves copies unchanged.
    int copies = 1;
    words >> name >> copies;
    // emplace keeps the first line for a name, so a later line with the same name and another
    // count is ignored.
    table.emplace(name, copies);
  }
  return table;
}

struct Wave {
  int format = 0, channels = 0, rate = 0, bits = 0;
  std::vector<std::int16_t> samples;
};

Wave ParseWav(const std::string& bytes) {
  Wave wave;
  // Both lambdas build little-endian values byte by byte, casting each char to uint8_t first so
  // that bytes above 127 are not sign-extended into the higher bits.
  const auto u32 = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i])) |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i + 3])) << 24;
  };
  const auto u16 = [&](std::size_t i) {
    return static_cast<int>(static_cast<std::uint8_t>(bytes[i]) | static_cast<std::uint8_t>(bytes[i + 1]) << 8);
  };
  // A file that is too short or lacks the RIFF and WAVE tags returns the all-zero Wave, which then
  // fails the format, rate and empty-samples checks.
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return wave;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id = bytes.substr(at, 4);
    const std::size_t size = u32(at + 4);
    // A chunk whose declared size runs past the end stops the walk, and whatever earlier chunks
    // gave is kept.
    if (at + 8 + size > bytes.size()) break;
    if (id == "fmt " && size >= 16) {
      wave.format = u16(at + 8);
      wave.channels = u16(at + 10);
      wave.rate = static_cast<int>(u32(at + 12));
      // The fmt body holds format at 0, channels at 2, rate at 4 and bits per sample at 14, hence
      // at + 22 from the chunk header.
      wave.bits = u16(at + 22);
    } else if (id == "data") {
      // Samples are read as signed 16-bit pairs. For stereo, both channels stay interleaved in one
      // vector, and an odd trailing byte is dropped.
      for (std::size_t i = 0; i + 1 < size; i += 2) wave.samples.push_back(static_cast<std::int16_t>(u16(at + 8 + i)));
    }
    // An odd-sized chunk is followed by one pad byte: a 7-byte chunk at offset 12 puts the next
    // header at 12 + 8 + 7 + 1 = 28.
    at += 8 + size + (size & 1);
  }
  return wave;
}

std::vector<std::string> WeaponFireSounds() {
  std::vector<std::string> names;
  std::ifstream table(kData + "QFwep.wtb");
  for (std::string line; std::getline(table, line);)
    if (line.rfind("FireSound=", 0) == 0) names.push_back(line.substr(10));
  return names;
}

int LargestStep(const std::vector<std::int16_t>& s) {
  int largest = 0;
  // The difference is computed in int, so even a swing from 32767 to -32768 gives 65535 without
  // overflow.
  for (std::size_t i = 1; i < s.size(); ++i) largest = std::max(largest, std::abs(s[i] - s[i - 1]));
  return largest;
}

TEST(ContentSounds, EveryPlayedSoundIsListedAndCleanPcm) {
  const std::map<std::string, int> table = ReadSoundTable();
  const std::vector<std::string> looping = {"Flamer.wav", "Jetpack.wav", "MenuMusic.wav", "GameMusic01.wav"};
  std::vector<std::string> names = {"menu1.wav",  "menu3.wav",     "die4.wav",     "Gib1.wav",
                                    "HitMan.wav", "Explode.wav",   "GrenFire.wav", "PlatRld.wav",
                                    "pickup.wav", "PwrHealth.wav", "Pop.wav",      "GameMusicEnd.wav"};
  names.insert(names.end(), looping.begin(), looping.end());
  const std::vector<std::string> fireSounds = WeaponFireSounds();
  EXPECT_GE(fireSounds.size(), 4u);
  names.insert(names.end(), fireSounds.begin(), fireSounds.end());

  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(table.count(name)) << "not in the sound table";
    EXPECT_LE(name.size(), 39u);
    EXPECT_GE(table.at(name), 1);
    const std::string bytes = ReadWholeFile(kData + "Sound/" + name);
    WaveFile gameReader;
    std::string error;
    // The game's own WaveFile reader must accept the bytes too, and ParseWav then checks the exact
    // format on its own.
    EXPECT_TRUE(gameReader.Read(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), error)) << error;
    const Wave wave = ParseWav(bytes);
    EXPECT_EQ(wave.format, 1);
    EXPECT_EQ(wave.rate, 22050);
    EXPECT_EQ(wave.bits, 16);
    EXPECT_TRUE(wave.channels == 1 || wave.channels == 2);
    // ASSERT ends this name's checks here, so front() and back() below are never called on an
    // empty vector.
    ASSERT_FALSE(wave.samples.empty());
    for (const std::int16_t sample : wave.samples) {
      if (sample == 32767 || sample == -32768) {
        ADD_FAILURE() << "a sample at full scale";
        break;
      }
    }
    const bool loops = std::find(looping.begin(), looping.end(), name) != looping.end();
    if (!loops) {
      // A one-shot must begin and end within 64 of zero, about 0.2 % of full scale, so starting or
      // stopping it does not click.
      EXPECT_LE(std::abs(wave.samples.front()), 64) << "starts with a click";
      EXPECT_LE(std::abs(wave.samples.back()), 64) << "ends with a click";
    }
  }
}

// A looping sound is started again every frame it is wanted; with more than one copy each
// request would start another overlapping instance. Its wrap from end to start must be
// no bigger a jump than the sound makes anywhere inside itself.
TEST(ContentSounds, LoopsHaveOneCopyAndASeamlessWrap) {
  const std::map<std::string, int> table = ReadSoundTable();
  for (const std::string name : {"Flamer.wav", "Jetpack.wav", "MenuMusic.wav", "GameMusic01.wav"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(table.count(name));
    EXPECT_EQ(table.at(name), 1);
    const Wave wave = ParseWav(ReadWholeFile(kData + "Sound/" + name));
    ASSERT_GT(wave.samples.size(), 2u);
    // For example, a first sample of 10 and a last of -50 give a wrap of 60. This passes only if
    // some neighbouring pair inside the file differs by at least 60.
    const int wrap = std::abs(wave.samples.front() - wave.samples.back());
    EXPECT_LE(wrap, LargestStep(wave.samples));
  }
  for (const std::string name : {"MenuMusic.wav", "GameMusic01.wav"}) {
    const Wave wave = ParseWav(ReadWholeFile(kData + "Sound/" + name));
    // The sample count includes every channel, so a stereo file of 2,646,000 samples is 1,323,000
    // frames, or 60 seconds at 22050 Hz. max(1, ...) avoids dividing by zero when no fmt chunk was
    // found.
    const double seconds = static_cast<double>(wave.samples.size()) / std::max(1, wave.channels) / 22050.0;
    EXPECT_GE(seconds, 30.0) << name;
    EXPECT_LE(seconds, 60.0) << name;
  }
}

}  // namespace
