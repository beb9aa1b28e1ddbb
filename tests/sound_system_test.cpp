/*
 * Tests the sound table and the software mix behind it. Each table is written into the
 * application's data folder and loaded into a SoundSystem that renders into memory, either
 * directly or after a SoundPreload has read the files ahead. Every non-comment line of the table
 * gets the next id, whether or not its file loads, and each loaded entry holds a fixed number of
 * copies that can play at once. The tests play and stop ids, render interleaved stereo frames and
 * check the summed samples, gains, muting and the log, while the last test drives the same system
 * through the application's play and stop calls that take a file name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_fixture.h"
#include "sound/sound.h"
#include "sound/sound_preload.h"
#include "sound_wave_fixture.h"

namespace {

class SoundSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A short sound whose copies are easy to count in the mix: every sample is 1000.
    app.Folder().WriteFile("Data/Sound/beep.wav", ConstantWav(kBeepFrames, 1000));
    // A second constant level that is easy to tell apart when both sounds are in the mix, and
    // large enough that two copies of it overflow 16 bits.
    app.Folder().WriteFile("Data/Sound/loud.wav", ConstantWav(kBeepFrames, 20000));
  }

  // Preloaded, the files are read on a second thread first, as the game does at start-up.
  SoundSystem& Table(const std::string& table, bool preloaded = false) {
    app.Folder().WriteFile("Data/QFsnd.stb", table);
    // The old system is destroyed before the new one is made, so two systems never exist at the
    // same time.
    sound.reset();
    sound = std::make_unique<SoundSystem>(platform::SoundDevice::CreateInMemory());
    std::unique_ptr<SoundPreload> preload;
    // The preload is made from the same table path and handed to loadSoundTable, so both paths
    // must give the same ids and copies.
    if (preloaded) preload = std::make_unique<SoundPreload>("Data\\QFsnd.stb");
    sound->loadSoundTable("Data\\QFsnd.stb", preload.get());
    return *sound;
  }

  // The left channel of the next frames of the mix.
  std::vector<int> Mix(std::size_t frames) {
    std::vector<std::int16_t> out(frames * 2);
    // Render fills interleaved left/right pairs, so the buffer holds two samples per frame and
    // only the even ones are kept.
    sound->Device()->Render(out.data(), frames);
    std::vector<int> left;
    for (std::size_t i = 0; i < frames; ++i) left.push_back(out[i * 2]);
    return left;
  }
  int NextSample() { return Mix(1)[0]; }

  int PlayingCopies(int id) const {
    int playing = 0;
    // This reads buffers without a check, so it is only called for ids whose file loaded.
    for (const auto& copy : sound->Entry(id)->buffers->copies) playing += copy->IsPlaying();
    return playing;
  }

  static constexpr int kBeepFrames = 100;
  ScopedApplication app;
  std::unique_ptr<SoundSystem> sound;
};

TEST_F(SoundSystemTest, TableLinesGetIdsInOrderAlsoWhenTheyFailReadAheadOrNot) {
  for (const bool preloaded : {false, true}) {
    SCOPED_TRACE(preloaded ? "read ahead" : "read in place");
    const std::size_t logStart = app.LogText().size();
    const std::string longName(40, 'n');
    SoundSystem& table = Table(
        "; comment\n"
        "beep.wav 3\n"
        "missing.wav\n"
        "\n"
        ";beep.wav\n" +
            longName + "\n" +
            "beep.wav 0\r\n"
            "beep.wav -2\n"
            "beep.wav 1000\n"
            "   \n"
            "beep.wav\tlots\n"
            "loud.wav 2 extra words\n",
        preloaded);
    // Comment lines, blank lines, whitespace-only lines and ";beep.wav" take no id, which leaves
    // the 8 entries listed below.
    ASSERT_EQ(table.Count(), 8);
    struct Expected {
      std::string path;
      int copies;  // 0: failed
    };
    const Expected expected[] = {
        {"Data\\Sound\\beep.wav", 3}, {"Data\\Sound\\missing.wav", 0}, {"Data\\Sound\\" + longName, 0},
        {"Data\\Sound\\beep.wav", 0}, {"Data\\Sound\\beep.wav", 0},    {"Data\\Sound\\beep.wav", 0},
        {"Data\\Sound\\beep.wav", 1}, {"Data\\Sound\\loud.wav", 2},
    };
    for (int id = 0; id < table.Count(); ++id) {
      SCOPED_TRACE(id);
      const SoundEntry* entry = table.Entry(id);
      EXPECT_EQ(entry->path, expected[id].path);
      EXPECT_EQ(entry->buffers ? static_cast<int>(entry->buffers->copies.size()) : 0, expected[id].copies);
    }
    const std::string log = app.LogText().substr(logStart);
    EXPECT_NE(log.find("Initializing DirectSound...\nLoading \"Data\\Sound\\beep.wav\" to ID 0...\n"
                       "Loading \"Data\\Sound\\missing.wav\" to ID 1...\n"
                       "Sound \"Data\\Sound\\missing.wav\" failed: cannot open the file.\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Loading \"Data\\Sound\\loud.wav\" to ID 7...\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Sound \"Data\\Sound\\" + longName + "\" failed"), std::string::npos) << log;
    // Every sound that loaded plays what its file holds.
    table.playById(0, false);
    table.playById(7, false);
    // Id 0 plays 1000 and id 7 plays 20000, so the first mixed sample is their sum.
    EXPECT_EQ(NextSample(), 21000);
  }
}

TEST_F(SoundSystemTest, LookupsCompareTheWholePathWithCase) {
  SoundSystem& table = Table("beep.wav\nBeep.wav\n");
  EXPECT_EQ(table.findSound("Data\\Sound\\beep.wav"), 0);
  EXPECT_EQ(table.findSound("Data\\Sound\\Beep.wav"), 1);
  EXPECT_EQ(table.findSound("Data\\Sound\\BEEP.wav"), -1);
  EXPECT_EQ(table.findSound("beep.wav"), -1);
  // FindSoundFile takes only the file name, but it still needs the whole name in the right case,
  // so a partial name such as "eep.wav" finds nothing.
  EXPECT_EQ(table.FindSoundFile("Beep.wav"), 1);
  EXPECT_EQ(table.FindSoundFile("eep.wav"), -1);
  EXPECT_EQ(table.FindSoundFile("BEEP.wav"), -1);
}

TEST_F(SoundSystemTest, ThreeCopiesPlayThreeInstancesAndAFourthChangesNothing) {
  Table("beep.wav 3\n");
  sound->playById(0, false);
  EXPECT_EQ(NextSample(), 1000);
  sound->playById(0, false);
  sound->playById(0, false);
  EXPECT_EQ(NextSample(), 3000);
  EXPECT_EQ(PlayingCopies(0), 3);
  sound->playById(0, false);
  EXPECT_EQ(NextSample(), 3000);
  EXPECT_EQ(PlayingCopies(0), 3);
  // The first copy started two frames earlier and ends first.
  const std::vector<int> tail = Mix(kBeepFrames);
  // After three single-frame mixes, the first copy has 97 frames left and the other two have 98,
  // so the sum is 3000 up to index 96, 2000 at 97 and 0 from 98 on.
  EXPECT_EQ(tail[kBeepFrames - 4], 3000);
  EXPECT_EQ(tail[kBeepFrames - 3], 2000);
  EXPECT_EQ(tail[kBeepFrames - 2], 0);
  EXPECT_EQ(PlayingCopies(0), 0);
}

TEST_F(SoundSystemTest, FinishedSoundsStopAndPlayAgainFromTheStart) {
  Table("beep.wav\n");
  sound->playById(0, false);
  const std::vector<int> once = Mix(kBeepFrames + 10);
  EXPECT_EQ(once[kBeepFrames - 1], 1000);
  // At the end of its data the copy stops, so the frame after the 100th is silent and nothing
  // wraps around; a new request then plays all 100 frames again.
  EXPECT_EQ(once[kBeepFrames], 0);
  sound->playById(0, false);
  EXPECT_EQ(Mix(kBeepFrames).back(), 1000);
}

TEST_F(SoundSystemTest, ALoopingSoundStartedTwiceStaysOneInstance) {
  Table("beep.wav\n");
  sound->playById(0, true);
  Mix(30);
  // Asking again for a looping sound that is already playing starts no second copy, so 300 frames
  // stay at 1000 rather than doubling.
  sound->playById(0, true);
  const std::vector<int> mixed = Mix(3 * kBeepFrames);
  for (int sample : mixed) ASSERT_EQ(sample, 1000);
  EXPECT_EQ(PlayingCopies(0), 1);
  sound->stopById(0);
  EXPECT_EQ(NextSample(), 0);
}

TEST_F(SoundSystemTest, MonoSoundsKeepOneChannelAndSoundOnBothSides) {
  struct Case {
    const char* name;
    std::string file;
    std::size_t keptSamples;     // what the sound holds in memory
    std::vector<int> stereoMix;  // the output, left and right
  };
  const Case cases[] = {
      {"mono", MakeWav(1, 22050, 16, Samples16({100, -200, 300})), 3, {100, 100, -200, -200, 300, 300}},
      {"stereo", MakeWav(2, 22050, 16, Samples16({1, 2, 3, 4})), 4, {1, 2, 3, 4, 0, 0}},
      {"mono at half the rate", MakeWav(1, 11025, 16, Samples16({0, 1000})), 4, {0, 0, 500, 500, 1000, 1000}},
      {"mono 8 bits", MakeWav(1, 22050, 8, std::string("\xFF\x00", 2)), 2, {32512, 32512, -32768, -32768, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app.Folder().WriteFile("Data/Sound/one.wav", c.file);
    Table("one.wav\n");
    ASSERT_NE(sound->Entry(0)->buffers, nullptr);
    EXPECT_EQ(sound->Entry(0)->buffers->dataSize, c.keptSamples * sizeof(std::int16_t));
    sound->playById(0, false);
    std::vector<std::int16_t> out(c.stereoMix.size());
    sound->Device()->Render(out.data(), out.size() / 2);
    EXPECT_EQ(std::vector<int>(out.begin(), out.end()), c.stereoMix);
  }
}

TEST_F(SoundSystemTest, TheMixSaturates) {
  Table("loud.wav 2\n");
  sound->playById(0, false);
  sound->playById(0, false);
  // Two copies of 20000 would sum to 40000, which is clamped to the 16-bit maximum.
  EXPECT_EQ(NextSample(), 32767);
}

TEST_F(SoundSystemTest, MusicAndEffectsFollowTheirOwnGainInEveryCopy) {
  Table("beep.wav 2\nloud.wav\n");
  sound->MarkAsMusic(1);
  // Gains are out of 256: music at 128 halves 20000 to 10000, and effects at 64 quarter each 1000
  // to 250.
  sound->SetVolumes(128, 64);
  sound->playById(0, true);
  sound->playById(0, true);
  sound->playById(1, true);
  // Two effect copies at a quarter and the music at half.
  EXPECT_EQ(NextSample(), 2 * 250 + 10000);
  sound->SetVolumes(0, 256);
  EXPECT_EQ(NextSample(), 2000);
  sound->SetVolumes(256, 0);
  EXPECT_EQ(NextSample(), 20000);
}

TEST_F(SoundSystemTest, MuteStopsEverythingAndRequestsWhileMutedDoNothing) {
  Table("beep.wav\nloud.wav\n");
  sound->playById(0, true);
  sound->playById(1, false);
  sound->setMuted(true);
  EXPECT_EQ(NextSample(), 0);
  // A request made while muted is dropped rather than queued, so it is still silent after
  // unmuting.
  sound->playById(0, true);
  EXPECT_EQ(NextSample(), 0);
  // Unmuting resumes nothing; a new request plays from the start.
  sound->setMuted(false);
  EXPECT_EQ(NextSample(), 0);
  sound->playById(1, false);
  EXPECT_EQ(NextSample(), 20000);
  // The restarted sound has rendered exactly one frame, which shows it began at position 0.
  EXPECT_EQ(sound->Entry(1)->buffers->copies[0]->Position(), 1u);
}

TEST_F(SoundSystemTest, UnknownIdsAndFailedSoundsAreIgnored) {
  Table("missing.wav\nbeep.wav\n");
  for (int id : {-1, 0, 2, 1000}) {
    // Id 0 failed to load, and -1, 2 and 1000 are outside the table; none of them plays or stops
    // anything.
    sound->playById(id, true);
    sound->stopById(id);
  }
  EXPECT_EQ(NextSample(), 0);
}

TEST_F(SoundSystemTest, WithoutADeviceNothingLoadsAndNothingPlays) {
  app.Folder().WriteFile("Data/QFsnd.stb", "beep.wav\n");
  SoundSystem silent(nullptr);
  silent.loadSoundTable("Data\\QFsnd.stb");
  ASSERT_EQ(silent.Count(), 1);
  // With no device the table still assigns ids and logs each load, but no buffers are created, so
  // playing does nothing.
  EXPECT_EQ(silent.Entry(0)->buffers, nullptr);
  silent.playById(0, true);
  EXPECT_NE(app.LogText().find("Loading \"Data\\Sound\\beep.wav\" to ID 0..."), std::string::npos);
}

TEST_F(SoundSystemTest, AMissingTableGivesAnEmptyTable) {
  sound = std::make_unique<SoundSystem>(platform::SoundDevice::CreateInMemory());
  sound->loadSoundTable("Data\\QFsnd.stb");
  EXPECT_EQ(sound->Count(), 0);
  EXPECT_EQ(sound->findSound("Data\\Sound\\beep.wav"), -1);
}

TEST_F(SoundSystemTest, ApplicationPlaysAndStopsByFileName) {
  app.Folder().WriteFile("Data/QFsnd.stb", "beep.wav\nMenuMusic.wav\n");
  app.Folder().WriteFile("Data/Sound/MenuMusic.wav", ConstantWav(kBeepFrames, 500));
  // The real output (SDL's dummy driver in tests) plays the menu music from the start.
  app.App().InitialiseSound();
  SoundSystem* system = app.App().Sound();
  ASSERT_NE(system, nullptr);
  ASSERT_EQ(system->Count(), 2);
  EXPECT_TRUE(system->Entry(1)->buffers->copies[0]->IsPlaying());
  app.App().PlaySound("beep.wav", false);
  // The wrong case matches no entry, so this second request is ignored.
  app.App().PlaySound("BEEP.wav", false);
  EXPECT_TRUE(system->Entry(0)->buffers->copies[0]->IsPlaying());
  app.App().StopSound("MenuMusic.wav");
  EXPECT_FALSE(system->Entry(1)->buffers->copies[0]->IsPlaying());
  // Stopping rewinds the copy to the start as well as halting it.
  EXPECT_EQ(system->Entry(1)->buffers->copies[0]->Position(), 0u);
}

}  // namespace
