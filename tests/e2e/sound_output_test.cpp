#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game_run.h"

namespace {

std::string Le16(int value) { return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)}; }
std::string Le32(std::uint32_t value) {
  return Le16(static_cast<int>(value & 0xFFFF)) + Le16(static_cast<int>(value >> 16));
}

// One second of a loud square wave, stereo 16-bit at 22050 Hz: unmistakable in the output.
std::string SquareWaveWav(int amplitude = 10000) {
  std::string data;
  for (int frame = 0; frame < 22050; ++frame) {
    const int value = (frame / 25) % 2 ? amplitude : -amplitude;
    data += Le16(value) + Le16(value);
  }
  const std::string format = Le16(1) + Le16(2) + Le32(22050) + Le32(22050 * 4) + Le16(4) + Le16(16);
  const std::string chunks = "fmt " + Le32(16) + format + "data" + Le32(static_cast<std::uint32_t>(data.size())) + data;
  return "RIFF" + Le32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

// The options record with the sound and music switches as given (the rest as the defaults).
std::string Preferences(bool sound, bool music) {
  std::string record(36, '\0');
  record.replace(0, 6, "Player");
  record[24] = 2;
  record[29] = sound;
  record[30] = music;
  return record;
}

class SoundOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.WriteFile("Data/Sound/MenuMusic.wav", SquareWaveWav());
    folder.WriteFile("Data/QFsnd.stb", "; menu music only\nMenuMusic.wav\n");
  }

  // Runs with SDL's disk driver writing the mix to a file, a buffer every millisecond or so.
  void Run(int frames, const std::string& script = "") {
    std::vector<std::string> options = {"--frames", std::to_string(frames), "--fixed-step",          "--seed",
                                        "1",        "--console-log",        folder.At("console.txt")};
    if (!script.empty()) {
      folder.WriteFile("script.txt", script);
      options.insert(options.end(), {"--script", folder.At("script.txt")});
    }
    const std::map<std::string, std::string> env = {
        {"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", folder.At("mix.raw")}, {"SDL_DISKAUDIODELAY", "1"}};
    ASSERT_EQ(folder.Run(options, env), 0) << folder.Errors();
    const std::string bytes = folder.ReadFile("mix.raw");
    mix.clear();
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
      mix.push_back(static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                              static_cast<std::uint8_t>(bytes[i + 1]) << 8));
    ASSERT_FALSE(mix.empty()) << "the output received nothing";
  }

  static bool Loud(std::int16_t sample) { return sample >= 5000 || sample <= -5000; }

  bool AnyLoud() const {
    for (std::int16_t sample : mix)
      if (Loud(sample)) return true;
    return false;
  }

  // How many samples follow the last loud one. Shutdown stops the music a few buffers before
  // the device closes, so even a run that plays to the end finishes on a short silence.
  std::size_t SilentTail() const {
    std::size_t tail = 0;
    while (tail < mix.size() && !Loud(mix[mix.size() - 1 - tail])) ++tail;
    return tail;
  }

  GameFolder folder;
  std::vector<std::int16_t> mix;
};

TEST_F(SoundOutput, MenuMusicReachesTheOutput) {
  Run(2000);
  // The one-second music loops: it sounds beyond its own length and to near the end.
  constexpr std::size_t kOnePass = 22050 * 2;
  ASSERT_TRUE(AnyLoud());
  EXPECT_GT(mix.size() - SilentTail(), kOnePass);
  EXPECT_LT(SilentTail(), mix.size() / 5) << "of " << mix.size() << " samples";
  const std::string log = folder.ReadFile("Log.txt");
  EXPECT_NE(log.find("Initializing DirectSound...\nLoading \"Data\\Sound\\MenuMusic.wav\" to ID 0...\n"),
            std::string::npos)
      << log;
}

TEST_F(SoundOutput, MuteTypedInTheConsoleSilencesTheMusic) {
  Run(2000,
      "1000 key tap Grave\n"
      "1002 type mute\n"
      "1012 key tap Enter\n");
  EXPECT_NE(folder.ReadFile("console.txt").find(">mute\nSound OFF.\n"), std::string::npos);
  // The music played until the mute, half-way through, and was silent from then on.
  ASSERT_TRUE(AnyLoud());
  EXPECT_GT(SilentTail(), mix.size() / 5) << "of " << mix.size() << " samples";
}

TEST_F(SoundOutput, SwitchesInThePreferencesKeepItSilent) {
  for (const auto& [sound, music] : {std::pair{false, true}, std::pair{true, false}}) {
    SCOPED_TRACE(std::string("sound ") + (sound ? "on" : "off") + ", music " + (music ? "on" : "off"));
    folder.WriteFile("Data/Prefs.dat", Preferences(sound, music));
    Run(600);
    EXPECT_FALSE(AnyLoud());
  }
}

// The menu music at 10000 and the menu's cursor sound at 20000: in the mix, music alone gives
// samples of 10000, the cursor sound alone 20000, both 30000 or 10000.
TEST_F(SoundOutput, EachVolumeTurnsDownOnlyItsOwnSounds) {
  folder.WriteFile("Data/Sound/menu1.wav", SquareWaveWav(20000));
  folder.WriteFile("Data/QFsnd.stb", "MenuMusic.wav\nmenu1.wav\n");
  std::string cursorKeys;
  for (int frame = 200; frame < 1800; frame += 100) cursorKeys += std::to_string(frame) + " key tap DownArrow\n";

  struct Case {
    const char* settings;
    bool musicHeard, effectsHeard;
  };
  for (const Case& c :
       {Case{"", true, true}, Case{"EffectsVolume=0\n", true, false}, Case{"MusicVolume=0\n", false, true}}) {
    SCOPED_TRACE(c.settings);
    folder.WriteFile("Data/settings.cfg", c.settings);
    Run(2000, cursorKeys);
    bool musicAlone = false, effectHeard = false;
    for (std::int16_t sample : mix) {
      const int level = sample < 0 ? -sample : sample;
      musicAlone = musicAlone || (level > 5000 && level < 15000);
      effectHeard = effectHeard || level > 15000;
    }
    EXPECT_EQ(musicAlone, c.musicHeard);
    EXPECT_EQ(effectHeard, c.effectsHeard);
  }
}

}  // namespace
