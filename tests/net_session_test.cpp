// Network sessions in one process over the loopback address: the lobby, lockstep frames that
// wait for every human, leaving, checksums out of step, and peers that break the rules.
#include "net/session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/net_host.h"

namespace {

using net::Session;

}  // namespace

namespace net {
// Readable failures: the frame, each input's held actions and commands, the leavers.
void PrintTo(const FrameSet& set, std::ostream* out) {
  *out << "frame " << set.frame << ", leaving " << set.leaving << ":";
  for (const PlayerInput& input : set.inputs) {
    *out << " [" << input.heldActions;
    for (const int code : input.commands) *out << " " << code;
    *out << "]";
  }
}
}  // namespace net

namespace {

// Polls every session until the condition holds, for at most five seconds.
bool PollUntil(const std::vector<Session*>& sessions, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    for (Session* session : sessions) session->Poll(2);
  }
  return true;
}

bool HasLine(std::vector<std::string>& seen, Session& session, const std::string& text) {
  for (std::string& line : session.TakeLines()) seen.push_back(std::move(line));
  for (const std::string& line : seen)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

struct TwoPlayers {
  std::unique_ptr<Session> host;
  std::unique_ptr<Session> joiner;
  std::vector<std::string> hostLines;
  net::Start start;

  explicit TwoPlayers(std::uint16_t port) {
    std::string error;
    host = Session::Host(port, "Host", error);
    EXPECT_TRUE(host) << error;
    joiner = Session::Join("127.0.0.1", port, "Ann", error);
    EXPECT_TRUE(joiner) << error;
  }
  std::vector<Session*> Both() { return {host.get(), joiner.get()}; }
  // Joins the lobby and starts; false when that did not happen.
  bool Begin() {
    if (!PollUntil(Both(), [&] { return joiner->GetStage() == Session::Stage::kLobby; })) return false;
    start.mapFile = "dm1.qfm";
    start.mapBytes = "map";
    host->StartGame(start);
    return PollUntil(Both(), [&] { return joiner->GetStage() == Session::Stage::kPlaying; });
  }
};

TEST(NetSession, TheLobbyNamesEveryoneAndTheStartReachesAll) {
  TwoPlayers game(24821);
  ASSERT_TRUE(game.Begin());
  EXPECT_TRUE(HasLine(game.hostLines, *game.host, "Ann has joined."));
  ASSERT_EQ(game.joiner->Players().size(), 2u);
  EXPECT_EQ(game.joiner->Players()[0].name, "Host");
  EXPECT_EQ(game.joiner->LocalSlot(), 1);
  const auto hostStart = game.host->TakeStart();
  const auto joinerStart = game.joiner->TakeStart();
  ASSERT_TRUE(hostStart && joinerStart);
  EXPECT_EQ(*joinerStart, *hostStart);
  EXPECT_EQ(hostStart->mapBytes, "map");
  EXPECT_GE(hostStart->inputDelay, net::kMinInputDelay);
  EXPECT_LE(hostStart->inputDelay, net::kMaxInputDelay);
  EXPECT_EQ(game.joiner->InputDelay(), game.host->InputDelay());
  // Once the game runs, nobody else gets in.
  std::string error;
  auto late = Session::Join("127.0.0.1", 24821, "Late", error);
  ASSERT_TRUE(late);
  ASSERT_TRUE(PollUntil({game.host.get(), late.get()}, [&] { return !late->EndReason().empty(); }));
  EXPECT_EQ(late->EndReason(), "The game has already started.");
}

TEST(NetSession, FramesWaitForEveryHumanAndAreTheSameEverywhere) {
  TwoPlayers game(24822);
  ASSERT_TRUE(game.Begin());
  const std::uint32_t delay = static_cast<std::uint32_t>(game.host->InputDelay());
  net::FrameSet set;
  // The first frames need nobody's input.
  for (std::uint32_t frame = 0; frame < delay; ++frame) {
    ASSERT_TRUE(game.host->TakeFrame(frame, set));
    EXPECT_EQ(set.inputs, std::vector<net::PlayerInput>(2));
  }
  game.host->SubmitInput(delay, {1, {5}});
  EXPECT_FALSE(game.host->TakeFrame(delay, set)) << "taken without the joiner's input";
  game.joiner->SubmitInput(delay, {2, {9, 8}});
  ASSERT_TRUE(PollUntil(game.Both(), [&] { return game.host->TakeFrame(delay, set); }));
  const net::FrameSet expected{delay, {{1, {5}}, {2, {9, 8}}}, 0};
  EXPECT_EQ(set, expected);

  std::vector<net::FrameSet> atJoiner;
  ASSERT_TRUE(PollUntil(game.Both(), [&] {
    net::FrameSet taken;
    if (game.joiner->TakeFrame(static_cast<std::uint32_t>(atJoiner.size()), taken)) atJoiner.push_back(taken);
    return atJoiner.size() == delay + 1;
  }));
  EXPECT_EQ(atJoiner.back(), expected);
  // Frames are taken in order only.
  EXPECT_FALSE(game.host->TakeFrame(delay + 5, set));
}

TEST(NetSession, AJoinerWhoLeavesBecomesABotFromTheNextFrame) {
  TwoPlayers game(24823);
  ASSERT_TRUE(game.Begin());
  const std::uint32_t delay = static_cast<std::uint32_t>(game.host->InputDelay());
  net::FrameSet set;
  for (std::uint32_t frame = 0; frame < delay; ++frame) ASSERT_TRUE(game.host->TakeFrame(frame, set));
  game.joiner->Leave();
  game.joiner.reset();
  ASSERT_TRUE(PollUntil({game.host.get()}, [&] { return HasLine(game.hostLines, *game.host, "Ann has left."); }));
  game.host->SubmitInput(delay, {3, {}});
  ASSERT_TRUE(game.host->TakeFrame(delay, set));
  EXPECT_EQ(set.leaving, 0b10u);
  EXPECT_EQ(set.inputs[1], net::PlayerInput{});
  // From then on the slot is not waited for, and leaves only once.
  game.host->SubmitInput(delay + 1, {});
  ASSERT_TRUE(game.host->TakeFrame(delay + 1, set));
  EXPECT_EQ(set.leaving, 0u);
}

TEST(NetSession, AChecksumOutOfStepEndsTheGameForEveryone) {
  TwoPlayers game(24824);
  ASSERT_TRUE(game.Begin());
  game.host->ReportChecksum(80, 0x1234);
  game.joiner->ReportChecksum(80, 0x1234);
  game.host->ReportChecksum(160, 0x5678);
  game.joiner->ReportChecksum(160, 0x5679);
  ASSERT_TRUE(PollUntil(game.Both(), [&] { return !game.joiner->EndReason().empty(); }));
  EXPECT_EQ(game.host->EndReason(), "Game out of step at frame 160");
  EXPECT_EQ(game.joiner->EndReason(), "Game out of step at frame 160");
  net::FrameSet set;
  EXPECT_FALSE(game.host->TakeFrame(0, set));
}

TEST(NetSession, TheHostLeavingEndsTheGameWithAClearMessage) {
  TwoPlayers game(24825);
  ASSERT_TRUE(game.Begin());
  game.host->Leave();
  game.host.reset();
  ASSERT_TRUE(PollUntil({game.joiner.get()}, [&] { return !game.joiner->EndReason().empty(); }));
  EXPECT_EQ(game.joiner->EndReason(), "The host has left the game.");
}

TEST(NetSession, APeerThatBreaksTheRulesIsDroppedWithTheReason) {
  std::string error;
  auto host = Session::Host(24826, "Host", error);
  ASSERT_TRUE(host) << error;
  auto rogue = platform::NetHost::Connect("127.0.0.1", 24826, error);
  ASSERT_TRUE(rogue) << error;
  std::vector<std::string> lines;
  const auto pollBoth = [&](const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      host->Poll(2);
      rogue->Poll(2);
    }
    return done();
  };
  ASSERT_TRUE(pollBoth([&] { return rogue->IsConnected(0); }));
  // A chat line before saying hello, then a name holding a format.
  rogue->Send(0, net::EncodePacket(net::Chat{0, "hi"}), true);
  ASSERT_TRUE(pollBoth([&] { return HasLine(lines, *host, "A player was dropped: it spoke before saying hello"); }));
  ASSERT_TRUE(pollBoth([&] { return !rogue->IsConnected(0); }));

  auto named = platform::NetHost::Connect("127.0.0.1", 24826, error);
  ASSERT_TRUE(named);
  std::swap(rogue, named);
  ASSERT_TRUE(pollBoth([&] { return rogue->IsConnected(0); }));
  std::vector<std::uint8_t> hello = net::EncodePacket(net::Hello{net::kProtocolVersion, "abc"});
  hello.back() = '%';
  rogue->Send(0, hello, true);
  ASSERT_TRUE(pollBoth([&] { return HasLine(lines, *host, "was dropped: the name is empty, unprintable or holds '%'"); }));
  EXPECT_EQ(host->Players().size(), 1u);
}

}  // namespace
