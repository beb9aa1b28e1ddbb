// Why a network game failed reaches the screen the player returns to: the real binary joins a
// game that cannot be had, or loses one in play, and its own screenshot of the menu shows the
// reason as the menu draws it, besides the console line. The hosts are sessions in this test.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "frontend/frontend.h"
#include "game_run.h"
#include "net/session.h"
#include "render_fixture.h"

namespace {

// A host in this process that lets the joiner in and then fails as the case says, polled on a
// thread of its own until the test ends.
class TestHost {
 public:
  enum class Failure { kAlreadyStarted, kVanishes, kOutOfStep };
  TestHost(std::uint16_t port, Failure failure) : failure(failure) {
    std::string error;
    host = net::Session::Host(port, "Host", error);
    EXPECT_TRUE(host) << error;
    if (failure == Failure::kAlreadyStarted) {
      // Someone else joined and the game began before the player came.
      early = net::Session::Join("127.0.0.1", port, "Early", error);
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (host->Players().size() < 2 && std::chrono::steady_clock::now() < deadline) {
        host->Poll(2);
        early->Poll(2);
      }
      host->StartGame(Start());
    }
    worker = std::thread([this] { Run(); });
  }
  ~TestHost() {
    stop = true;
    worker.join();
  }

 private:
  static net::Start Start() {
    net::Start start;
    start.mapFile = "dm1.qfm";
    std::ifstream file(SourcePath("Data/Maps/dm1.qfm"), std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    start.mapBytes = bytes.str();
    start.maxClients = 4;
    return start;
  }
  void Run() {
    std::uint32_t frame = 0, submitted = 0;
    while (!stop && host) {
      host->Poll(1);
      if (early) early->Poll(0);
      if (failure == Failure::kAlreadyStarted) continue;
      if (host->GetStage() == net::Session::Stage::kLobby && host->Players().size() == 2) {
        host->StartGame(Start());
        submitted = static_cast<std::uint32_t>(host->InputDelay());
      }
      if (host->GetStage() != net::Session::Stage::kPlaying) continue;
      while (submitted <= frame + static_cast<std::uint32_t>(host->InputDelay())) host->SubmitInput(submitted++, {});
      net::FrameSet set;
      if (!host->TakeFrame(frame, set)) continue;
      ++frame;
      // A second of play, then the failure.
      if (frame == 80 && failure == Failure::kVanishes) host.reset();
      if (frame % 80 == 0 && failure == Failure::kOutOfStep) host->ReportChecksum(frame, 0x5eed);
    }
  }

  Failure failure;
  std::unique_ptr<net::Session> host;
  std::unique_ptr<net::Session> early;
  std::atomic<bool> stop{false};
  std::thread worker;
};

// The main menu drawn here, by the same renderer and font the game uses, with the notice.
class NetworkFailureOnScreen : public GLFixture {
 protected:
  Shot MenuWithNotice(const std::string& text) {
    FrontEnd menu;
    menu.CreateFont(*renderer);
    menu.SetNetworkNotice(text);
    renderer->FillRect(0, 0, 800, 600, Colour(0, 0, 0));
    menu.Draw(*renderer, 1.0f);
    menu.ReleaseFont();
    return TakeShot();
  }
};

// Rows 430 to 470, between the main menu's entries and its other notices: the same pixels
// mean the same words.
std::string NoticeBand(const Shot& shot) {
  std::string pixels;
  for (int y = 430; y < 470; ++y)
    for (int x = 0; x < 800; ++x) {
      const Rgb c = shot.At(x, y);
      pixels += {static_cast<char>(c.r), static_cast<char>(c.g), static_cast<char>(c.b)};
    }
  return pixels;
}

TEST_F(NetworkFailureOnScreen, EachReasonIsShownOnTheMenuThePlayerReturnsTo) {
  struct Case {
    const char* what;
    std::string where;
    std::function<std::unique_ptr<TestHost>()> host;
    std::string reason;
  };
  const Case cases[] = {
      {"unknown address", "nosuch.invalid", [] { return nullptr; },
       "Cannot join nosuch.invalid: the address is unknown."},
      {"nobody there", "127.0.0.1:24841", [] { return nullptr; }, "No game was found at 127.0.0.1:24841."},
      {"already started", "127.0.0.1:24842",
       [] { return std::make_unique<TestHost>(24842, TestHost::Failure::kAlreadyStarted); },
       "The game has already started."},
      {"lost in play", "127.0.0.1:24843",
       [] { return std::make_unique<TestHost>(24843, TestHost::Failure::kVanishes); },
       "The connection to the host was lost."},
      {"out of step", "127.0.0.1:24844",
       [] { return std::make_unique<TestHost>(24844, TestHost::Failure::kOutOfStep); },
       "Game out of step at frame 80"},
  };
  // All at once: each mostly waits, in real time (the menus draw 30 frames a second, so the shot
  // comes some 10 s on, after every failure).
  std::vector<std::unique_ptr<TestHost>> hosts;
  std::vector<GameFolder> folders(std::size(cases));
  std::vector<int> processes;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    hosts.push_back(cases[i].host());
    GameFolder& folder = folders[i];
    folder.WriteFile("script.txt", ConsoleCommand(5, "connect " + cases[i].where) + "400 key tap F12\n");
    processes.push_back(folder.Start({"--seed", "1", "--fps-cap", "80", "--script", folder.At("script.txt"),
                                      "--frames", "405", "--console-log", folder.At("console.txt")}));
  }
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    GameFolder& folder = folders[i];
    SCOPED_TRACE(c.what);
    ASSERT_EQ(GameFolder::Wait(processes[i]), 0) << folder.Errors();
    EXPECT_NE(folder.ReadFile("console.txt").find(c.reason + "\n"), std::string::npos) << folder.ReadFile("console.txt");
    const Shot shot(folder.ReadFile("Screenshots/Screen0.tga"));
    ASSERT_TRUE(shot.Valid());
    const Shot expected = MenuWithNotice(c.reason);
    ASSERT_TRUE(InkIn(expected, 0, 430, 799, 469).Any()) << "the menu draws no notice";
    EXPECT_TRUE(NoticeBand(shot) == NoticeBand(expected)) << "the menu does not show: " << c.reason;
  }
}

}  // namespace
