// The menus' sounds in the real binary's mixed output (SDL's disk audio driver): the cursor
// and select sounds, and the options screen's sound switch acting on the menu music.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "../sound_wave_fixture.h"
#include "game_run.h"

namespace {

std::string Options(bool music) {
  std::string record(36, '\0');
  record.replace(0, 6, "Player");
  record[24] = 2;
  record[29] = 1;
  record[30] = music;
  return record;
}

// Half a second of a loud square wave, for music that is unmistakable in the output.
std::string SquareWav() {
  std::vector<int> samples;
  for (int frame = 0; frame < 11025; ++frame) samples.insert(samples.end(), 2, (frame / 25) % 2 ? 10000 : -10000);
  return MakeWav(2, 22050, 16, Samples16(samples));
}

class FrontEndSound : public testing::Test {
 protected:
  // The cursor sound pushes the output up, the select sound down, so the mix tells them apart.
  void SetUp() override {
    folder.WriteFile("Data/Sound/menu1.wav", ConstantWav(4000, 8000));
    folder.WriteFile("Data/Sound/menu3.wav", ConstantWav(4000, -8000));
    folder.WriteFile("Data/Sound/MenuMusic.wav", SquareWav());
    folder.WriteFile("Data/QFsnd.stb", "menu1.wav\nmenu3.wav\nMenuMusic.wav\n");
  }

  // Paced runs draw the menus at their real 30 frames a second, so the sound device keeps
  // playing for seconds after the last key, however busy the machine; unpaced runs may end
  // before it mixed anything after a late key.
  void Run(bool music, const std::string& script, bool paced = false) {
    folder.WriteFile("Data/Prefs.dat", Options(music));
    folder.WriteFile("script.txt", script);
    const std::map<std::string, std::string> env = {
        {"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", folder.At("mix.raw")}, {"SDL_DISKAUDIODELAY", "1"}};
    std::vector<std::string> options = {"--fixed-step", "--seed", "1", "--script", folder.At("script.txt")};
    const std::vector<std::string> length = paced ? std::vector<std::string>{"--frames", "90", "--fps-cap", "30"}
                                                  : std::vector<std::string>{"--frames", "600"};
    options.insert(options.end(), length.begin(), length.end());
    ASSERT_EQ(folder.Run(options, env), 0) << folder.Errors();
    const std::string bytes = folder.ReadFile("mix.raw");
    mix.clear();
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
      mix.push_back(static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                              static_cast<std::uint8_t>(bytes[i + 1]) << 8));
    ASSERT_FALSE(mix.empty()) << "the output received nothing";
  }

  bool AnyAbove(int level, std::size_t from = 0) const {
    for (std::size_t i = from; i < mix.size(); ++i)
      if (mix[i] >= level) return true;
    return false;
  }
  bool AnyBelow(int level, std::size_t from = 0) const {
    for (std::size_t i = from; i < mix.size(); ++i)
      if (mix[i] <= level) return true;
    return false;
  }
  // Where the first quiet stretch of a whole buffer after the music began ends: the moment the
  // switch silenced it. The output's length follows the audio thread, not the frames, so what
  // came after the switch is judged from there rather than from the output's end.
  std::size_t AfterTheMusicStopped() const {
    constexpr std::size_t kBuffer = 2048;
    std::size_t quiet = 0;
    bool heard = false;
    for (std::size_t i = 0; i < mix.size(); ++i) {
      const bool loud = mix[i] >= 4000 || mix[i] <= -4000;
      heard = heard || loud;
      quiet = loud ? 0 : quiet + 1;
      if (heard && quiet == kBuffer) return i + 1;
    }
    return mix.size();
  }

  GameFolder folder;
  std::vector<std::int16_t> mix;
};

TEST_F(FrontEndSound, CursorAndSelectSoundsPlayOnlyWhenSomethingHappens) {
  struct Case {
    const char* script;
    bool cursorSound, selectSound;
  };
  const Case cases[] = {
      {"5 key tap UpArrow\n8 key tap Escape\n11 key tap LeftArrow\n", false, false},  // nothing to do
      {"5 key tap DownArrow\n", true, false},
      {"5 key tap Enter\n", false, true},  // into the FFA screen
      {"5 key tap Enter\n300 key tap Escape\n", false, true},
  };
  for (const Case& c : cases) {
    Run(false, c.script);
    EXPECT_EQ(AnyAbove(4000), c.cursorSound) << c.script;
    EXPECT_EQ(AnyBelow(-4000), c.selectSound) << c.script;
  }
}

TEST_F(FrontEndSound, SoundSwitchSilencesAndRestartsTheMenuMusic) {
  const std::string toOptions =
      "5 key tap DownArrow\n8 key tap DownArrow\n11 key tap DownArrow\n14 key tap Enter\n"
      "17 key tap DownArrow\n";
  Run(true, toOptions + "20 key tap Enter\n", true);
  std::size_t stopped = AfterTheMusicStopped();
  ASSERT_LT(stopped, mix.size()) << "the music never stopped";
  EXPECT_FALSE(AnyAbove(4000, stopped) || AnyBelow(-4000, stopped));
  Run(true, toOptions + "20 key tap Enter\n23 key tap RightArrow\n", true);
  stopped = AfterTheMusicStopped();
  ASSERT_LT(stopped, mix.size()) << "the music never stopped";
  EXPECT_TRUE(AnyAbove(4000, stopped) && AnyBelow(-4000, stopped));
  EXPECT_EQ(folder.ReadFile("Data/Prefs.dat")[29], 1);
}

}  // namespace
