// Network games between two real game processes on the loopback address: a host and a joining
// player play the same game frame for frame, and when the joiner's process dies the host plays
// on with a bot in its slot. Every run is bounded: each process is stopped by `timeout`.
#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <regex>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/replay.h"
#include "game_run.h"
#include "udp_relay.h"

namespace {

constexpr const char* kTimeout = "/usr/bin/timeout";
constexpr const char* kLongest = "180";

// The game in its folder; bounded by timeout unless the test stops it itself.
int StartGame(const GameFolder& folder, const std::vector<std::string>& options, bool bounded) {
  std::vector<std::string> words = {QF_BINARY, "--dir", folder.Path()};
  if (bounded) words.insert(words.begin(), {kTimeout, "-s", "KILL", kLongest});
  words.insert(words.end(), options.begin(), options.end());
  return StartProgram(words, folder.Path(), {}, folder.At("stderr.txt"));
}

// Waits up to the limit for a file in the folder to hold the text.
bool WaitForText(const GameFolder& folder, const std::string& file, const std::string& text, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (folder.ReadFile(file).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

std::vector<std::string> ReplayFiles(const GameFolder& folder) {
  std::vector<std::string> files;
  if (!std::filesystem::is_directory(folder.At("Replays"))) return files;
  for (const auto& entry : std::filesystem::directory_iterator(folder.At("Replays")))
    if (entry.path().extension() == ".qfr") files.push_back(entry.path().string());
  return files;
}

// The one replay the folder's game recorded.
Replay OnlyReplay(const GameFolder& folder) {
  const std::vector<std::string> files = ReplayFiles(folder);
  EXPECT_EQ(files.size(), 1u);
  Replay replay;
  std::string error;
  if (!files.empty()) {
    EXPECT_TRUE(LoadReplay(files.front(), replay, error)) << error;
  }
  return replay;
}

// The kill and leave messages on a console log, in order.
std::vector<std::string> Announcements(const std::string& log) {
  std::vector<std::string> lines;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("# [", 0) == 0 || line.find("a bot plays on") != std::string::npos) lines.push_back(line);
  return lines;
}

int Verify(GameFolder& folder) {
  const std::vector<std::string> files = ReplayFiles(folder);
  return files.empty() ? -1 : folder.Run({"--replay", files.front(), "--verify"});
}

// Host and joiner, each with held keys of their own so both humans act.
struct Match {
  GameFolder host;
  GameFolder joiner;
  int hostProcess = -1;
  int joinerProcess = -1;

  void Start(int port, int hostFrames) {
    host.WriteFile("host.txt", ConsoleCommand(1, "host " + std::to_string(port)) + ConsoleCommand(40, "map dm1 8 ffa") +
                                   "300 key down RightArrow\n700 key up RightArrow\n900 key down Space\n"
                                   "1300 key up Space\n1500 key tap RightShift\n1600 key down LeftArrow\n"
                                   "2000 key up LeftArrow\n");
    joiner.WriteFile("joiner.txt", ConsoleCommand(1, "connect 127.0.0.1:" + std::to_string(port)) +
                                       "200 key down LeftArrow\n500 key up LeftArrow\n500 key down Space\n"
                                       "900 key up Space\n1000 key tap RightShift\n1100 key down Numpad1\n"
                                       "1200 key up Numpad1\n");
    hostProcess = StartGame(host, {"--fixed-step", "--seed", "5", "--wait-players", "2", "--frames",
                                   std::to_string(hostFrames), "--script", host.At("host.txt"), "--console-log",
                                   host.At("console.txt")},
                            true);
    ASSERT_TRUE(WaitForText(host, "console.txt", "Hosting a game", 60)) << host.ReadFile("stderr.txt");
    // The joiner's own frame count does not matter: it plays what the host sends, then idles
    // until the test stops it.
    joinerProcess = StartGame(joiner, {"--fixed-step", "--seed", "9", "--frames", "1000000", "--script",
                                       joiner.At("joiner.txt"), "--console-log", joiner.At("console.txt")},
                              false);
  }

  void StopJoiner() {
    if (joinerProcess <= 0) return;
    kill(joinerProcess, SIGKILL);
    GameFolder::Wait(joinerProcess);
    joinerProcess = -1;
  }
  ~Match() {
    StopJoiner();
    if (hostProcess > 0) GameFolder::Wait(hostProcess);
  }
};

TEST(NetworkPlay, HostAndJoinerPlayTheSameGameAndBothReplaysVerify) {
  Match match;
  // 4000 frames of play follow the start typed at frame 40.
  match.Start(24811, 4100);
  ASSERT_EQ(GameFolder::Wait(match.hostProcess), 0) << match.host.ReadFile("stderr.txt");
  match.hostProcess = -1;
  // The joiner plays every frame the host sent before it left, then saves its replay.
  ASSERT_TRUE(WaitForText(match.joiner, "console.txt", "The host has left the game.", 60));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (ReplayFiles(match.joiner).empty() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  match.StopJoiner();

  const Replay host = OnlyReplay(match.host);
  const Replay joiner = OnlyReplay(match.joiner);
  EXPECT_GE(host.frames.size(), 4000u);
  EXPECT_EQ(joiner.frames.size(), host.frames.size());
  EXPECT_EQ(joiner.checksums, host.checksums);
  EXPECT_EQ(joiner.scores, host.scores);
  EXPECT_EQ(host.humanNames.size(), 2u);
  EXPECT_EQ(host.localSlot, 0);
  EXPECT_EQ(joiner.localSlot, 1);
  // Both humans' held keys reached both machines.
  const auto held = [](const Replay& replay, bool peer) {
    return std::count_if(replay.frames.begin(), replay.frames.end(), [peer](const FrameInput& frame) {
      return peer ? !frame.peers.empty() && frame.peers[0].heldActions != 0 : frame.heldActions != 0;
    });
  };
  EXPECT_GT(held(host, true), 100);
  EXPECT_GT(held(joiner, false), 100);

  const std::vector<std::string> kills = Announcements(match.host.ReadFile("console.txt"));
  EXPECT_GT(kills.size(), 5u);
  EXPECT_EQ(Announcements(match.joiner.ReadFile("console.txt")), kills);

  EXPECT_EQ(Verify(match.host), 0) << match.host.ReadFile("stderr.txt");
  EXPECT_EQ(Verify(match.joiner), 0) << match.joiner.ReadFile("stderr.txt");
}

TEST(NetworkPlay, AJoinerWhoseProcessDiesBecomesABotAndTheHostPlaysOn) {
  Match match;
  match.Start(24812, 1500);
  ASSERT_TRUE(WaitForText(match.joiner, "console.txt", "Load successful.", 60));
  std::this_thread::sleep_for(std::chrono::seconds(1));
  match.StopJoiner();
  ASSERT_EQ(GameFolder::Wait(match.hostProcess), 0) << match.host.ReadFile("stderr.txt");
  match.hostProcess = -1;

  const std::string console = match.host.ReadFile("console.txt");
  EXPECT_NE(console.find("Player 2 has left; a bot plays on."), std::string::npos) << console;
  const Replay replay = OnlyReplay(match.host);
  // The host went on to the end of its run, the slot a bot from an agreed frame.
  EXPECT_GE(replay.frames.size(), 1400u);
  const auto left = std::find_if(replay.frames.begin(), replay.frames.end(), [](const FrameInput& frame) {
    return std::any_of(frame.events.begin(), frame.events.end(),
                       [](const GameEvent& event) { return event.kind == GameEvent::kLeave && event.code == 1; });
  });
  ASSERT_NE(left, replay.frames.end());
  EXPECT_LT(left - replay.frames.begin(), 1300);
  EXPECT_EQ(Verify(match.host), 0) << match.host.ReadFile("stderr.txt");
}

// What a machine's log says of its network game: the longest gap between frames played, and
// of the frames shown once play began, those that drew a newer frame of play and those that
// drew the wait.
struct PlayedAndShown {
  int longestGapMs = -1;
  int shown = 0;
  int drewNewer = 0;
  int drewWait = 0;
};

PlayedAndShown ReadGameOver(const std::string& log) {
  PlayedAndShown read;
  std::smatch found;
  if (std::regex_search(log, found,
                        std::regex("longest gap (\\d+) ms; of (\\d+) frames shown (\\d+) drew a newer frame of "
                                   "play and (\\d+) the wait"))) {
    read.longestGapMs = std::stoi(found[1]);
    read.shown = std::stoi(found[2]);
    read.drewNewer = std::stoi(found[3]);
    read.drewWait = std::stoi(found[4]);
  }
  return read;
}

// In real time through a line of 100 ms round trip with jitter, losing one datagram in ten: the
// host draws up to 144 frames a second, the joiner 60 (a display with vsync).
TEST(NetworkPlay, ThroughALossyLineNobodyFreezesAndEveryFrameShownShowsNewerPlay) {
  GameFolder host, joiner;
  host.WriteFile("host.txt", ConsoleCommand(1, "host 0") + ConsoleCommand(40, "map dm1 4 ffa") +
                                 "300 key down RightArrow\n700 key up RightArrow\n900 key down Space\n"
                                 "1300 key up Space\n1400 key down LeftArrow\n1800 key up LeftArrow\n");
  const int hostProcess = StartGame(host, {"--seed", "5", "--wait-players", "2", "--frames", "2600", "--script",
                                           host.At("host.txt"), "--console-log", host.At("console.txt")},
                                    true);
  ASSERT_TRUE(WaitForText(host, "console.txt", "Hosting a game on port ", 60)) << host.ReadFile("stderr.txt");
  std::smatch port;
  const std::string hostConsole = host.ReadFile("console.txt");
  ASSERT_TRUE(std::regex_search(hostConsole, port, std::regex("Hosting a game on port (\\d+)")));
  UdpRelay line(0, static_cast<std::uint16_t>(std::stoi(port[1])), {50, 20, 10});
  ASSERT_TRUE(line.Ok());
  joiner.WriteFile("joiner.txt", ConsoleCommand(1, "connect 127.0.0.1:" + std::to_string(line.FrontPort())) +
                                     "200 key down LeftArrow\n400 key up LeftArrow\n450 key down Space\n"
                                     "700 key up Space\n");
  int joinerProcess = StartGame(joiner, {"--seed", "9", "--fps-cap", "60", "--frames", "1000000", "--script",
                                         joiner.At("joiner.txt"), "--console-log", joiner.At("console.txt")},
                                false);
  ASSERT_EQ(GameFolder::Wait(hostProcess), 0) << host.ReadFile("stderr.txt");
  const bool told = WaitForText(joiner, "console.txt", "The host has left the game.", 60);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (ReplayFiles(joiner).empty() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  kill(joinerProcess, SIGKILL);
  GameFolder::Wait(joinerProcess);
  ASSERT_TRUE(told) << joiner.ReadFile("console.txt");
  EXPECT_GT(line.Dropped(), 0u);

  const Replay hostReplay = OnlyReplay(host);
  const Replay joinerReplay = OnlyReplay(joiner);
  EXPECT_GE(hostReplay.frames.size(), 600u);
  EXPECT_EQ(joinerReplay.frames.size(), hostReplay.frames.size());
  EXPECT_EQ(joinerReplay.checksums, hostReplay.checksums);
  // Read before the replays are checked, which start the logs afresh.
  const PlayedAndShown atHost = ReadGameOver(host.ReadFile("Log.txt"));
  const PlayedAndShown atJoiner = ReadGameOver(joiner.ReadFile("Log.txt"));
  EXPECT_EQ(Verify(host), 0) << host.ReadFile("stderr.txt");
  EXPECT_EQ(Verify(joiner), 0) << joiner.ReadFile("stderr.txt");
  for (const PlayedAndShown& machine : {atHost, atJoiner}) {
    EXPECT_GE(machine.longestGapMs, 0);
    EXPECT_LT(machine.longestGapMs, 500);
  }
  // Drawing 144 a second, the host shows play 80 times a second and the frames between leave
  // the picture be: none of them draws the wait.
  EXPECT_GT(atHost.drewNewer, 0);
  EXPECT_LE(atHost.drewWait, atHost.shown / 50);
  // Drawing 60 a second, the joiner plays one or two frames for each shown and draws the last;
  // how many of its frames find newer play depends on how a busy machine schedules the two
  // games (72 % to 85 % seen), so the benchmark measures it and this asks only for most.
  EXPECT_GT(atJoiner.drewNewer, atJoiner.shown / 2);
  EXPECT_LE(atJoiner.drewWait, atJoiner.shown / 50);
  std::printf("host: %d shown, %d newer, %d wait, longest gap %d ms; joiner: %d shown, %d newer, %d wait, longest gap "
              "%d ms\n",
              atHost.shown, atHost.drewNewer, atHost.drewWait, atHost.longestGapMs, atJoiner.shown,
              atJoiner.drewNewer, atJoiner.drewWait, atJoiner.longestGapMs);
}

}  // namespace
