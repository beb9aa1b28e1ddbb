// Every game is recorded to Replays/ and plays back the same: a busy scripted game verifies
// headless even after its map file changed, its replay says the same things on the console,
// and a replay whose inputs were tampered with is found out of step where the change shows.
#include "game/replay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "game_run.h"

namespace {

std::vector<std::string> ReplayFiles(const GameFolder& folder) {
  std::vector<std::string> files;
  if (!std::filesystem::is_directory(folder.At("Replays"))) return files;
  for (const auto& entry : std::filesystem::directory_iterator(folder.At("Replays")))
    files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

// Records a game on dm1 with that many soldiers; the replay's path.
std::string RecordGame(GameFolder& folder, int soldiers, int frames, const std::string& seed) {
  folder.WriteFile("record.txt", ConsoleCommand(5, "map dm1 " + std::to_string(soldiers)));
  if (folder.Run({"--fixed-step", "--seed", seed, "--script", folder.At("record.txt"), "--console-log",
                  folder.At("recorded.txt"), "--frames", std::to_string(frames)}) != 0)
    return "";
  // The names begin with the date and time: the newest comes last.
  const std::vector<std::string> replays = ReplayFiles(folder);
  return replays.empty() ? "" : replays.back();
}

// Watches the replay in the offscreen window with the script for that many frames.
int Watch(GameFolder& folder, const std::string& replay, const std::string& script, int frames) {
  folder.WriteFile("watch.txt", script);
  return folder.Run({"--fixed-step", "--replay", replay, "--script", folder.At("watch.txt"), "--console-log",
                     folder.At("watched.txt"), "--frames", std::to_string(frames)});
}

// A screenshot: 800 x 600, 24 bits (blue, green, red), bottom row first.
class Screenshot {
 public:
  explicit Screenshot(std::string bytes) : bytes(std::move(bytes)) {}
  bool Valid() const { return bytes.size() == 18u + 800u * 600u * 3u; }
  // Pixels of a strong red in the rows y1 to y2.
  int RedIn(int y1, int y2) const {
    int red = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = 0; x < 800; ++x) {
        const std::size_t at = 18 + (static_cast<std::size_t>(599 - y) * 800 + x) * 3;
        red += Byte(at + 2) > 150 && Byte(at + 1) < 90 && Byte(at) < 90 ? 1 : 0;
      }
    return red;
  }
  bool operator==(const Screenshot& other) const { return bytes == other.bytes; }

 private:
  int Byte(std::size_t i) const { return static_cast<unsigned char>(bytes[i]); }
  std::string bytes;
};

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

// Replays saved by earlier builds: a duel; 32 soldiers on the large map with every weapon, slow
// motion, a pause and changes of bot skill; and games at each level other than Normal, a team
// game among them, recorded before the levels played apart, whose bots must play by the rules
// of their day. Any change to what a frame draws from the generator, or in what order, or to
// how the bots of a level play, puts them out of step. The last, of format version 4, checks
// a hash of the match's snapshot: any change to a snapshot's bytes puts it out of step too.
TEST(Replay, FilesRecordedByEarlierBuildsStillVerify) {
  struct Recorded {
    const char* path;
    int mode;
    BotSkill skill;
    BotRules rules = BotRules::kFirst;
  };
  const Recorded recordings[] = {
      {"fuzz/seeds/replay/duel.qfr", 1, BotSkill::kNormal},
      {"tests/replays/expanse_32_bots.qfr", 1, BotSkill::kHard},
      {"tests/replays/forts_hard_team.qfr", 2, BotSkill::kHard},
      {"tests/replays/dm1_insane.qfr", 1, BotSkill::kInsane},
      {"tests/replays/duel_easy.qfr", 1, BotSkill::kEasy},
      {"tests/replays/expanse_24_format4.qfr", 1, BotSkill::kHard, BotRules::kSharper},
  };
  for (const Recorded& recorded : recordings) {
    Replay replay;
    std::string error;
    ASSERT_TRUE(LoadReplay(SourcePath(recorded.path), replay, error)) << recorded.path << ": " << error;
    EXPECT_EQ(replay.mode, recorded.mode) << recorded.path;
    EXPECT_EQ(replay.settings.botSkill, static_cast<int>(recorded.skill)) << recorded.path;
    EXPECT_EQ(replay.settings.botRules, static_cast<int>(recorded.rules)) << recorded.path;
    GameFolder folder;
    EXPECT_EQ(folder.Run({"--replay", SourcePath(recorded.path), "--verify"}), 0)
        << recorded.path << ": " << folder.Errors();
  }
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

namespace {

int FrameCount(const std::string& path) {
  Replay replay;
  std::string error;
  return LoadReplay(path, replay, error) ? static_cast<int>(replay.frames.size()) : -1;
}

// The last frame played, from "Replay left at frame N of M" in the log; -1 without one.
int FrameLeftAt(const GameFolder& folder) {
  std::smatch found;
  const std::string log = folder.ReadFile("Log.txt");
  if (!std::regex_search(log, found, std::regex("Replay left at frame (\\d+) of"))) return -1;
  return std::stoi(found[1]);
}

TEST(WatchingAReplay, EachSpeedPlaysItsShareOfRecordedFramesPerShownFrame) {
  GameFolder folder;
  const std::string replay = RecordGame(folder, 4, 2500, "5");
  ASSERT_FALSE(replay.empty()) << folder.Errors();
  struct Case {
    const char* script;
    int frames;
    int played;
  };
  // The replay starts before the first shown frame, which plays one recorded frame at x1.
  // Keys act from the frame they are pressed in. Played to the end, or from half-way along
  // the replay 40 frames on:
  constexpr int kToTheEnd = -1;
  constexpr int kHalfAnd40 = -2;
  const Case cases[] = {
      {"", 100, 100},
      {"0 key tap 1\n", 400, 100},                                      // a quarter
      {"0 key tap 2\n", 400, 200},                                      // a half
      {"0 key tap 4\n", 100, 200},                                      // twice
      {"0 key tap 5\n", 100, 400},                                      // four times
      {"0 key tap 6\n", 100, 800},                                      // eight times
      {"50 key tap P\n", 300, 50},                                      // paused from the 51st shown frame
      {"0 key tap 6\n50 key tap P\n80 key tap P\n", 100, 560},          // back to x8 after the pause
      {"10 key tap S\n", 50, 850},                                      // ten seconds skipped at once
      {"10 key tap S\n20 key tap S\n30 key tap S\n", 3000, kToTheEnd},  // the end holds
      {"10 key tap S\n20 key tap B\n", 50, 50},                         // and ten seconds back
      {"5 key tap B\n", 50, 45},                                        // no further back than the start
      // A click half-way along the progress bar, then one at its start; the pointer moves a
      // frame before each click.
      {"9 mouse 400 589\n10 button left down\n11 button left up\n", 50, kHalfAnd40},
      {"9 mouse 400 589\n10 button left down\n11 button left up\n29 mouse 20 589\n30 button left down\n"
       "31 button left up\n",
       50, 20},
      {"9 mouse 400 300\n10 button left down\n11 button left up\n", 50, 50},  // elsewhere it does nothing
  };
  const int length = FrameCount(replay);
  for (const Case& c : cases) {
    EXPECT_EQ(Watch(folder, replay, c.script, c.frames), 0) << folder.Errors();
    const int played = c.played == kToTheEnd ? length : c.played == kHalfAnd40 ? (length + 1) / 2 + 40 : c.played;
    EXPECT_EQ(FrameLeftAt(folder), played) << c.script;
  }
}

TEST(WatchingAReplay, FastSlowAndPausedItStaysInStepAndSaysTheSameThings) {
  GameFolder folder;
  const std::string replay = RecordGame(folder, 16, 2500, "8");
  ASSERT_FALSE(replay.empty()) << folder.Errors();
  // Every speed and pauses, and the followed soldier changed along the way. (A jump may start
  // from a snapshot past what it skips, whose lines are then never said.)
  const std::string script =
      "0 key tap 6\n40 key tap 1\n60 key tap P\n70 key tap RightArrow\n80 key tap P\n90 key tap 5\n"
      "121 key tap 2\n150 key tap 4\n170 key tap LeftArrow\n180 key tap 3\n201 key tap 6\n";
  ASSERT_EQ(Watch(folder, replay, script, 500), 0) << folder.Errors();
  EXPECT_EQ(FrameLeftAt(folder), FrameCount(replay));
  const std::string log = folder.ReadFile("Log.txt");
  EXPECT_EQ(log.find("out of step"), std::string::npos) << log;
  const std::string recorded = GameLines(folder.ReadFile("recorded.txt"));
  EXPECT_NE(recorded.find("fragged"), std::string::npos) << recorded;
  EXPECT_EQ(GameLines(folder.ReadFile("watched.txt")), recorded);
}

TEST(WatchingAReplay, JumpsBackAndAlongTheBarComeToTheStateThePlayHadThere) {
  GameFolder folder;
  const std::string replay = RecordGame(folder, 16, 2500, "8");
  ASSERT_FALSE(replay.empty()) << folder.Errors();
  // Every checksum after a jump is checked again as the replay plays on from there. The first
  // jump, to the end at once, is beyond where the scout has been: it waits for it.
  const std::string script =
      "0 key tap 6\n2 mouse 775 589\n3 button left down\n4 button left up\n"
      "50 key tap B\n59 mouse 600 589\n60 button left down\n61 button left up\n70 key tap B\n"
      "71 key tap B\n79 mouse 100 589\n80 button left down\n81 button left up\n90 key tap S\n"
      "149 mouse 300 589\n150 button left down\n151 button left up\n";
  ASSERT_EQ(Watch(folder, replay, script, 600), 0) << folder.Errors();
  EXPECT_EQ(FrameLeftAt(folder), FrameCount(replay));
  const std::string log = folder.ReadFile("Log.txt");
  EXPECT_EQ(log.find("out of step"), std::string::npos) << log;
  EXPECT_EQ(log.find("cannot seek"), std::string::npos) << log;
}

TEST(WatchingAReplay, InRealTimeAJumpBeyondTheScoutLeavesTheKeysAnswering) {
  GameFolder folder;
  const std::string replay = RecordGame(folder, 32, 3000, "6");
  ASSERT_FALSE(replay.empty()) << folder.Errors();
  // The scout needs far longer than three shown frames to play to the end; meanwhile the
  // picture holds and Escape still leaves.
  folder.WriteFile("watch.txt", "1 mouse 775 589\n2 button left down\n3 button left up\n4 key tap Escape\n");
  ASSERT_EQ(folder.Run({"--replay", replay, "--script", folder.At("watch.txt"), "--frames", "200"}), 0)
      << folder.Errors();
  EXPECT_LT(FrameLeftAt(folder), 100);
  EXPECT_EQ(folder.ReadFile("Log.txt").find("The replay jumped"), std::string::npos);
}

TEST(WatchingAReplay, PauseHoldsThePictureAndLeftRightFollowAnotherSoldier) {
  GameFolder folder;
  const std::string replay = RecordGame(folder, 6, 1200, "2");
  ASSERT_FALSE(replay.empty()) << folder.Errors();
  ASSERT_EQ(Watch(folder, replay,
                  "600 key tap P\n610 key tap F12\n650 key tap F12\n660 key tap RightArrow\n670 key tap F12\n"
                  "680 key tap LeftArrow\n690 key tap F12\n700 key tap Escape\n",
                  750),
            0)
      << folder.Errors();
  const Screenshot paused(folder.ReadFile("Screenshots/Screen0.tga"));
  const Screenshot later(folder.ReadFile("Screenshots/Screen1.tga"));
  const Screenshot other(folder.ReadFile("Screenshots/Screen2.tga"));
  const Screenshot back(folder.ReadFile("Screenshots/Screen3.tga"));
  ASSERT_TRUE(paused.Valid() && later.Valid() && other.Valid() && back.Valid());
  EXPECT_TRUE(paused == later) << "the replay moved while paused";
  EXPECT_FALSE(other == paused) << "Right did not change the view";
  EXPECT_FALSE(back == other) << "Left did not change the view back";
  // Escape leaves for the menus at once.
  EXPECT_EQ(FrameLeftAt(folder), 600);
}

TEST(WatchingAReplay, OutOfStepIsShownOnScreenAndLogged) {
  GameFolder folder;
  const std::string replay = RecordGame(folder, 1, 800, "3");
  ASSERT_FALSE(replay.empty()) << folder.Errors();
  Replay read;
  std::string error;
  ASSERT_TRUE(LoadReplay(replay, read, error)) << error;
  // The lone player moves left for one frame that was recorded standing.
  read.frames[500].heldActions |= 1u << 2;
  ASSERT_TRUE(SaveReplay(folder.At("tampered.qfr"), read, error)) << error;
  for (const bool tampered : {false, true}) {
    const std::string path = tampered ? folder.At("tampered.qfr") : replay;
    std::filesystem::remove_all(folder.At("Screenshots"));
    ASSERT_EQ(Watch(folder, path, "600 key tap F12\n", 610), 0) << folder.Errors();
    const Screenshot shot(folder.ReadFile("Screenshots/Screen0.tga"));
    ASSERT_TRUE(shot.Valid());
    if (tampered) {
      EXPECT_GT(shot.RedIn(200, 220), 50);
      EXPECT_NE(folder.ReadFile("Log.txt").find("Replay out of step at frame 560"), std::string::npos);
      EXPECT_NE(folder.ReadFile("watched.txt").find("Replay out of step at frame 560"), std::string::npos);
    } else {
      EXPECT_EQ(shot.RedIn(200, 220), 0);
    }
  }
}

TEST(WatchingAReplay, AFileThatDoesNotPlayIsRefusedWithItsReason) {
  GameFolder folder;
  folder.WriteFile("broken.qfr", "QFRP");
  EXPECT_EQ(folder.Run({"--replay", folder.At("broken.qfr"), "--frames", "5"}), 2);
  EXPECT_NE(folder.Errors().find("cannot play the replay"), std::string::npos) << folder.Errors();
  EXPECT_NE(folder.Errors().find("the file ends inside the format version"), std::string::npos) << folder.Errors();
}

}  // namespace

namespace {

TEST(ReplayKeeping, AfterAGameTheNewestFiftyOfTheGamesOwnStayAndRenamedOnesAreKept) {
  GameFolder folder;
  // 51 older automatic names, and two the player renamed, older than all of them.
  std::filesystem::create_directories(folder.At("Replays"));
  std::vector<std::string> automatic;
  for (int minute = 0; minute < 51; ++minute) {
    char name[64];
    std::snprintf(name, sizeof name, "2020-01-01_12-%02d-00_dm1.qfr", minute);
    automatic.push_back(name);
    folder.WriteFile("Replays/" + automatic.back(), "old");
  }
  folder.WriteFile("Replays/2019-01-01 my best game.qfr", "mine");
  folder.WriteFile("Replays/keep-2019-01-01_12-00-00_dm1.qfr", "mine");
  ASSERT_FALSE(RecordGame(folder, 1, 100, "1").empty()) << folder.Errors();
  std::vector<std::string> left;
  for (const std::string& path : ReplayFiles(folder)) left.push_back(std::filesystem::path(path).filename().string());
  std::sort(left.begin(), left.end());
  // 51 + 1 new = 52 automatic: the two oldest went.
  ASSERT_EQ(left.size(), 52u);
  EXPECT_EQ(std::count(left.begin(), left.end(), automatic[0]), 0);
  EXPECT_EQ(std::count(left.begin(), left.end(), automatic[1]), 0);
  EXPECT_EQ(std::count(left.begin(), left.end(), automatic[2]), 1);
  EXPECT_EQ(std::count(left.begin(), left.end(), "2019-01-01 my best game.qfr"), 1);
  EXPECT_EQ(std::count(left.begin(), left.end(), "keep-2019-01-01_12-00-00_dm1.qfr"), 1);
  EXPECT_NE(folder.ReadFile("Log.txt").find("Removed the old replay \"" + automatic[0] + "\""), std::string::npos);
}

}  // namespace

namespace {

TEST(ReplayList, TheOptionsListTheRecordedGameEnterWatchesItAndEscapeComesBackToTheList) {
  GameFolder folder;
  const std::string replay = RecordGame(folder, 3, 400, "4");
  ASSERT_FALSE(replay.empty()) << folder.Errors();
  std::string script = "5 key tap DownArrow\n7 key tap DownArrow\n9 key tap DownArrow\n11 key tap Enter\n";
  for (int frame = 13; frame < 31; frame += 2) script += std::to_string(frame) + " key tap DownArrow\n";
  // The list, the newest first; its replay twice, left with Escape each time.
  script += "33 key tap Enter\n35 key tap Enter\n135 key tap Escape\n140 key tap Enter\n200 key tap Escape\n";
  folder.WriteFile("menus.txt", script);
  ASSERT_EQ(folder.Run({"--fixed-step", "--script", folder.At("menus.txt"), "--frames", "220"}), 0) << folder.Errors();
  const std::string log = folder.ReadFile("Log.txt");
  const std::string left = "Replay left at frame ";
  const std::size_t first = log.find(left);
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.substr(first + left.size(), 4), "100 ");
  const std::size_t second = log.find(left, first + 1);
  ASSERT_NE(second, std::string::npos) << log;
  EXPECT_EQ(log.substr(second + left.size(), 3), "60 ");
  // The second watch proves the list came back: Enter on the main menu would not play it.
  // Watching records nothing.
  EXPECT_EQ(ReplayFiles(folder).size(), 1u);
}

}  // namespace
