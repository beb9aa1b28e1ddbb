// Network sessions in one process over the loopback address: the lobby, lockstep frames that
// wait for every human, leaving, checksums out of step, and peers that break the rules.
#include "net/session.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <thread>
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
  // Loopback answers within a frame: the delay stays near its least, far below a slow line's.
  EXPECT_LE(hostStart->inputDelay, 3);
  EXPECT_EQ(hostStart->inputDelay, game.host->InputDelay());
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

TEST(NetSession, SaidLinesReachEveryoneUnderTheSpeakersOwnName) {
  TwoPlayers game(24829);
  ASSERT_TRUE(PollUntil(game.Both(), [&] { return game.joiner->GetStage() == Session::Stage::kLobby; }));
  std::vector<std::string> joinerLines;
  game.host->Say("ready?");
  ASSERT_TRUE(PollUntil(game.Both(), [&] { return HasLine(joinerLines, *game.joiner, "Host: ready?"); }));
  game.joiner->Say("go");
  ASSERT_TRUE(PollUntil(game.Both(), [&] { return HasLine(game.hostLines, *game.host, "Ann: go"); }));
  // A line with a format in it is not sent at all: had it gone, the host would drop Ann before
  // the next line, which comes after it on the same ordered channel.
  game.joiner->Say("100%s");
  EXPECT_TRUE(HasLine(joinerLines, *game.joiner, "That cannot be said"));
  game.joiner->Say("still here");
  ASSERT_TRUE(PollUntil(game.Both(), [&] { return HasLine(game.hostLines, *game.host, "Ann: still here"); }));
  EXPECT_FALSE(HasLine(game.hostLines, *game.host, "100%s"));
  EXPECT_FALSE(HasLine(game.hostLines, *game.host, "dropped"));
  EXPECT_EQ(game.host->Players().size(), 2u);

  // A line claiming the host's slot is said under the sender's own name, at the host and at
  // everyone it passes the line on to.
  std::string error;
  auto liar = platform::NetHost::Connect("127.0.0.1", 24829, error);
  ASSERT_TRUE(liar) << error;
  const auto pollAll = [&](const std::function<bool()>& done) {
    return PollUntil(game.Both(), [&] {
      liar->Poll(0);
      return done();
    });
  };
  ASSERT_TRUE(pollAll([&] { return liar->IsConnected(0); }));
  liar->Send(0, net::EncodePacket(net::Hello{net::kProtocolVersion, "Liar"}), true);
  ASSERT_TRUE(pollAll([&] { return game.joiner->Players().size() == 3; }));
  liar->Send(0, net::EncodePacket(net::Chat{0, "I am the host"}), true);
  ASSERT_TRUE(pollAll([&] { return HasLine(joinerLines, *game.joiner, ": I am the host"); }));
  EXPECT_TRUE(HasLine(joinerLines, *game.joiner, "Liar: I am the host"));
  EXPECT_TRUE(HasLine(game.hostLines, *game.host, "Liar: I am the host"));
  EXPECT_FALSE(HasLine(game.hostLines, *game.host, "Host: I am the host"));
}

TEST(NetSession, TheHostLeavingEndsTheGameWithAClearMessage) {
  TwoPlayers game(24825);
  ASSERT_TRUE(game.Begin());
  game.host->Leave();
  game.host.reset();
  ASSERT_TRUE(PollUntil({game.joiner.get()}, [&] { return !game.joiner->EndReason().empty(); }));
  EXPECT_EQ(game.joiner->EndReason(), "The host has left the game.");
}

// A UDP relay on the loopback address that holds every datagram for a while each way: a slow
// line between a joiner (who sends to frontPort) and the host.
class SlowLine {
 public:
  SlowLine(std::uint16_t frontPort, std::uint16_t hostPort, std::chrono::milliseconds delay) : delay(delay) {
    front = Bound(frontPort);
    back = Bound(0);
    host.sin_family = AF_INET;
    host.sin_port = htons(hostPort);
    host.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    worker = std::thread([this] { Run(); });
  }
  ~SlowLine() {
    stop = true;
    worker.join();
    close(front);
    close(back);
  }

 private:
  struct Held {
    std::chrono::steady_clock::time_point due;
    bool toHost;
    std::vector<char> bytes;
  };
  static int Bound(std::uint16_t port) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    return fd;
  }
  void Run() {
    std::deque<Held> held;
    char buffer[65536];
    while (!stop) {
      pollfd fds[2] = {{front, POLLIN, 0}, {back, POLLIN, 0}};
      poll(fds, 2, 1);
      if (fds[0].revents & POLLIN) {
        socklen_t length = sizeof joiner;
        const ssize_t size = recvfrom(front, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&joiner), &length);
        if (size > 0) held.push_back({std::chrono::steady_clock::now() + delay, true, {buffer, buffer + size}});
      }
      if (fds[1].revents & POLLIN) {
        const ssize_t size = recv(back, buffer, sizeof buffer, 0);
        if (size > 0) held.push_back({std::chrono::steady_clock::now() + delay, false, {buffer, buffer + size}});
      }
      while (!held.empty() && held.front().due <= std::chrono::steady_clock::now()) {
        const Held& out = held.front();
        if (out.toHost)
          sendto(back, out.bytes.data(), out.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&host), sizeof host);
        else
          sendto(front, out.bytes.data(), out.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&joiner),
                 sizeof joiner);
        held.pop_front();
      }
    }
  }

  std::chrono::milliseconds delay;
  int front = -1;
  int back = -1;
  sockaddr_in host{};
  sockaddr_in joiner{};
  std::atomic<bool> stop{false};
  std::thread worker;
};

TEST(NetSession, OnASlowLineTheInputDelayGrowsAndTheFramesStayAlike) {
  std::string error;
  auto host = Session::Host(24827, "Host", error);
  ASSERT_TRUE(host) << error;
  // 30 ms each way: a round trip of 60 ms, five frames at 80 a second.
  SlowLine line(24828, 24827, std::chrono::milliseconds(30));
  auto joiner = Session::Join("127.0.0.1", 24828, "Far", error);
  ASSERT_TRUE(joiner) << error;
  std::vector<Session*> both = {host.get(), joiner.get()};
  ASSERT_TRUE(PollUntil(both, [&] { return joiner->GetStage() == Session::Stage::kLobby; }));
  // The lobby lasts a moment, as it does for people: the round trip is measured meanwhile.
  const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  PollUntil(both, [&] { return std::chrono::steady_clock::now() > settle; });
  host->StartGame({"dm1.qfm", "map"});
  ASSERT_TRUE(PollUntil(both, [&] { return joiner->GetStage() == Session::Stage::kPlaying; }));
  // A 60 ms round trip is five frames, and one more to spare; a little jitter may add one.
  const int delay = host->InputDelay();
  EXPECT_GE(delay, 5);
  EXPECT_LE(delay, 7);
  EXPECT_EQ(joiner->InputDelay(), delay);

  // Both play 40 frames, each submitting its input `delay` frames ahead, and see the same ones.
  std::vector<net::FrameSet> atHost, atJoiner;
  std::uint32_t hostSubmitted = delay, joinerSubmitted = delay;
  ASSERT_TRUE(PollUntil(both, [&] {
    const auto step = [&](Session& session, std::vector<net::FrameSet>& taken, std::uint32_t& submitted, int slot) {
      const std::uint32_t frame = static_cast<std::uint32_t>(taken.size());
      while (submitted <= frame + delay) {
        session.SubmitInput(submitted, {static_cast<std::uint32_t>(submitted * 2 + slot) & 0xfffu, {}});
        ++submitted;
      }
      net::FrameSet set;
      if (taken.size() < 40 && session.TakeFrame(frame, set)) taken.push_back(set);
    };
    step(*host, atHost, hostSubmitted, 0);
    step(*joiner, atJoiner, joinerSubmitted, 1);
    return atHost.size() == 40 && atJoiner.size() == 40;
  }));
  EXPECT_EQ(atJoiner, atHost);
  EXPECT_EQ(atHost[39].inputs[1].heldActions, (39u * 2 + 1) & 0xfffu);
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
