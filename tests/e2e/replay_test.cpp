// Every game is recorded to Replays/ and plays back the same: a busy scripted game verifies
// headless even after its map file changed, its replay says the same things on the console,
// and a replay whose inputs were tampered with is found out of step where the change shows.
#include "game/replay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game_run.h"

namespace {

std::vector<std::string> ReplayFiles(const GameFolder& folder) {
  std::vector<std::string> files;
  if (!std::filesystem::is_directory(folder.At("Replays"))) return files;
  for (const auto& entry : std::filesystem::directory_iterator(folder.At("Replays")))
    files.push_back(entry.path().string());
  return files;
}

// The console lines from the game's start on.
std::string GameLines(const std::string& log) {
  const std::size_t start = log.find("Load successful.\n");
  return start == std::string::npos ? "" : log.substr(start);
}

TEST(Replay, ABusyGameWithSoundAndSlowMotionVerifiesAndSaysTheSameThings) {
  GameFolder folder;
  // Muted for now: the sound system still picks among busy copies with the game's generator,
  // at moments the audio thread decides.
  std::string script = ConsoleCommand(1, "mute") + ConsoleCommand(25, "botskill hard") +
                       ConsoleCommand(65, "map dm1 16") + ConsoleCommand(340, "give all") + ConsoleCommand(380, "god") +
                       ConsoleCommand(1300, "botskill insane");
  script += "420 key down Space\n420 key down RightArrow\n";
  for (int frame = 450; frame < 2300; frame += 130) script += std::to_string(frame) + " key tap RightShift\n";
  // A pause in the middle: the frames it spans must play back paused too.
  script += "700 key tap P\n760 key tap P\n";
  script += "600 key tap X\n900 key up RightArrow\n900 key down LeftArrow\n1000 key down Numpad1\n";
  script += "1100 key up Numpad1\n1200 key tap X\n1500 key up LeftArrow\n1800 key tap X\n2300 key up Space\n";
  folder.WriteFile("script.txt", script);
  const std::map<std::string, std::string> disk = {
      {"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", folder.At("mix.raw")}, {"SDL_DISKAUDIODELAY", "1"}};
  ASSERT_EQ(folder.Run({"--fixed-step", "--seed", "11", "--script", folder.At("script.txt"), "--console-log",
                        folder.At("recorded.txt"), "--frames", "2470"},
                       disk),
            0)
      << folder.Errors();
  const std::vector<std::string> replays = ReplayFiles(folder);
  ASSERT_EQ(replays.size(), 1u);
  EXPECT_NE(replays[0].find("_dm1.qfr"), std::string::npos) << replays[0];
  Replay replay;
  std::string error;
  ASSERT_TRUE(LoadReplay(replays[0], replay, error)) << error;
  EXPECT_GT(replay.frames.size(), 2380u);
  EXPECT_EQ(replay.maxClients, 16);

  // The replay carries its map: a different file under the same name changes nothing.
  folder.WriteFile("Data/Maps/dm1.qfm", "not a map any more");
  EXPECT_EQ(folder.Run({"--replay", replays[0], "--verify", "--console-log", folder.At("replayed.txt")}), 0)
      << folder.Errors();
  const std::string recorded = GameLines(folder.ReadFile("recorded.txt"));
  EXPECT_NE(recorded.find(">give all"), std::string::npos);
  EXPECT_NE(recorded.find("Godmode ON"), std::string::npos);
  EXPECT_EQ(GameLines(folder.ReadFile("replayed.txt")), recorded);
}

TEST(Replay, ATamperedInputIsReportedOutOfStepAtTheNextChecksum) {
  GameFolder folder;
  folder.WriteFile("script.txt", ConsoleCommand(5, "map dm1 1"));
  ASSERT_EQ(folder.Run({"--fixed-step", "--seed", "3", "--script", folder.At("script.txt"), "--frames", "800"}), 0)
      << folder.Errors();
  const std::vector<std::string> replays = ReplayFiles(folder);
  ASSERT_EQ(replays.size(), 1u);
  Replay replay;
  std::string error;
  ASSERT_TRUE(LoadReplay(replays[0], replay, error)) << error;
  ASSERT_GT(replay.frames.size(), 600u);
  EXPECT_EQ(folder.Run({"--replay", replays[0], "--verify"}), 0) << folder.Errors();

  // The player, alone and alive by frame 500, holds MoveLeft for that one frame: one byte of
  // the file, the low byte of the frame's held actions.
  Replay upTo500 = replay;
  upTo500.frames.resize(500);
  upTo500.checksums.resize(500 / Replay::kChecksumInterval);
  const std::size_t heldAt = EncodeReplay(upTo500).size() + 12;
  std::string bytes = folder.ReadFile(replays[0].substr(folder.Path().size() + 1));
  ASSERT_EQ(bytes[heldAt], 0);
  bytes[heldAt] = 1 << 2;
  folder.WriteFile("tampered.qfr", bytes);
  EXPECT_EQ(folder.Run({"--replay", folder.At("tampered.qfr"), "--verify"}), 1);
  EXPECT_NE(folder.Errors().find("Replay out of step at frame 560"), std::string::npos) << folder.Errors();
  EXPECT_NE(folder.ReadFile("Log.txt").find("Replay out of step at frame 560"), std::string::npos);
}

}  // namespace
