// Runs of the real binary repeat exactly with a seed, also with the sound playing, and differ
// without one.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "game_run.h"

namespace {

std::vector<std::string> Options(GameFolder& folder, int frames) {
  return {"-d3d",          "--fixed-step",           "--script", folder.At("script.txt"),
          "--console-log", folder.At("console.txt"), "--frames", std::to_string(frames)};
}

// The seed a run logged; empty when it logged none.
std::string LoggedSeed(const GameFolder& folder) {
  std::smatch match;
  const std::string log = folder.ReadFile("Log.txt");
  return std::regex_search(log, match, std::regex("Random seed: (\\d+)")) ? match[1].str() : "";
}

TEST(RepeatableRuns, SeededRunsWithTheSoundOnRepeatByteForByte) {
  // Sixteen soldiers fight long enough for every copy of the busy sounds to be playing while
  // the audio thread runs at its own pace.
  GameFolder first, second;
  for (GameFolder* folder : {&first, &second}) {
    folder->WriteFile("script.txt", ConsoleCommand(5, "map dm1 16"));
    std::vector<std::string> options = Options(*folder, 3000);
    options.insert(options.end(), {"--seed", "5"});
    const std::map<std::string, std::string> env = {{"SDL_AUDIODRIVER", "disk"},
                                                    {"SDL_DISKAUDIOFILE", folder->At("mix.raw")}};
    ASSERT_EQ(folder->Run(options, env), 0) << folder->Errors();
  }
  const std::string log = first.ReadFile("console.txt");
  EXPECT_NE(log.find("\n# [ "), std::string::npos) << "nobody fought:\n" << log;
  EXPECT_EQ(log, second.ReadFile("console.txt"));
}

TEST(RepeatableRuns, UnseededRunsDifferAndTheLoggedSeedPlaysARunAgain) {
  GameFolder first, second, replay;
  // Everybody has spawned by frame 390, each at a spawn point drawn from the generator.
  for (GameFolder* folder : {&first, &second, &replay})
    folder->WriteFile("script.txt", ConsoleCommand(5, "map dm1 16") + "390 key tap F12\n");
  ASSERT_EQ(first.Run(Options(first, 400)), 0) << first.Errors();
  ASSERT_EQ(second.Run(Options(second, 400)), 0) << second.Errors();
  const std::string seed = LoggedSeed(first);
  ASSERT_FALSE(seed.empty()) << first.ReadFile("Log.txt");
  EXPECT_NE(seed, LoggedSeed(second));
  const std::string picture = first.ReadFile("Screenshots/Screen0.tga");
  ASSERT_FALSE(picture.empty());
  EXPECT_NE(picture, second.ReadFile("Screenshots/Screen0.tga"));

  std::vector<std::string> options = Options(replay, 400);
  options.insert(options.end(), {"--seed", seed});
  ASSERT_EQ(replay.Run(options), 0) << replay.Errors();
  EXPECT_EQ(LoggedSeed(replay), seed);
  EXPECT_EQ(replay.ReadFile("Screenshots/Screen0.tga"), picture);
}

}  // namespace
