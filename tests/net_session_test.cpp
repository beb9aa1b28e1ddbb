// Network sessions in one process over the loopback address: the lobby, lockstep frames that
// wait for every human, leaving, checksums out of step, and peers that break the rules.
#include "net/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/net_host.h"
#include "udp_relay.h"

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

// A machine playing as the game does: it submits its input as many frames ahead as its delay
// says (slot n's input names its frame) and takes every frame due that has come.
struct Machine {
  Session& session;
  int slot;
  std::uint32_t submitted;
  std::vector<net::FrameSet> taken;
  int ahead = 0;  // frames its clock runs ahead of the others', corrected as its session says
};

// Every machine plays 80 frames a second counted from `begun`, for that many seconds more.
void PlayInRealTime(std::vector<Machine>& machines, std::chrono::steady_clock::time_point begun, int seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < until) {
    const auto due = static_cast<std::size_t>(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count() * 80.0);
    for (Machine& machine : machines) {
      machine.session.Poll(1);
      machine.ahead -= machine.session.TakePaceShift();
      while (static_cast<std::ptrdiff_t>(machine.taken.size()) < static_cast<std::ptrdiff_t>(due) + machine.ahead) {
        const auto frame = static_cast<std::uint32_t>(machine.taken.size());
        while (machine.submitted <= frame + static_cast<std::uint32_t>(machine.session.InputDelay())) {
          machine.session.SubmitInput(machine.submitted, {(machine.submitted * 2 + machine.slot) & 0xfffu, {}});
          ++machine.submitted;
        }
        net::FrameSet set;
        if (!machine.session.TakeFrame(frame, set)) break;
        machine.taken.push_back(set);
      }
      machine.session.Flush();
    }
  }
}

// The same frames everywhere, as far as each went, and every joiner's input in its own frame.
void ExpectSameFrames(const std::vector<Machine>& machines) {
  const std::vector<net::FrameSet>& atHost = machines[0].taken;
  for (const Machine& machine : machines) {
    const std::size_t common = std::min(atHost.size(), machine.taken.size());
    EXPECT_TRUE(std::equal(atHost.begin(), atHost.begin() + common, machine.taken.begin())) << "slot " << machine.slot;
    for (std::size_t frame = static_cast<std::size_t>(atHost.front().inputDelay); frame < common; ++frame)
      ASSERT_EQ(atHost[frame].inputs[machine.slot].heldActions, (frame * 2 + machine.slot) & 0xfffu)
          << "frame " << frame;
  }
}

// A host and a joiner over a relay with the line's conditions, started after a lobby that
// lasts a moment, as it does for people: the round trip is measured meanwhile.
struct GameOverLine {
  std::unique_ptr<Session> host;
  std::unique_ptr<UdpRelay> line;
  std::unique_ptr<Session> joiner;

  explicit GameOverLine(const LineConditions& conditions) {
    std::string error;
    host = Session::Host(0, "Host", error);
    EXPECT_TRUE(host) << error;
    line = std::make_unique<UdpRelay>(0, host->Port(), conditions);
    EXPECT_TRUE(line->Ok());
    joiner = Session::Join("127.0.0.1", line->FrontPort(), "Far", error);
    EXPECT_TRUE(joiner) << error;
  }
  // False when the game did not start.
  bool Begin() {
    const std::vector<Session*> both = {host.get(), joiner.get()};
    if (!PollUntil(both, [&] { return joiner->GetStage() == Session::Stage::kLobby; })) return false;
    const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    PollUntil(both, [&] { return std::chrono::steady_clock::now() > settle; });
    host->StartGame({"dm1.qfm", "map"});
    return PollUntil(both, [&] { return joiner->GetStage() == Session::Stage::kPlaying; });
  }
  // Both machines, from their first input on; the joiner's clock `ahead` frames early.
  std::vector<Machine> Machines(int ahead = 0) {
    return {{*host, 0, static_cast<std::uint32_t>(host->InputDelay()), {}},
            {*joiner, 1, static_cast<std::uint32_t>(joiner->InputDelay()), {}, ahead}};
  }
};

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

TEST(NetSession, NamesInAGameAreDistinctAndTheJoinerIsTold) {
  std::string error;
  auto host = Session::Host(24834, "Player", error);
  ASSERT_TRUE(host) << error;
  std::vector<Session*> all = {host.get()};
  std::vector<std::unique_ptr<Session>> joiners;
  const auto join = [&](const std::string& name) {
    joiners.push_back(Session::Join("127.0.0.1", 24834, name, error));
    all.push_back(joiners.back().get());
    EXPECT_TRUE(PollUntil(all, [&] { return joiners.back()->GetStage() == Session::Stage::kLobby; }));
    return joiners.back().get();
  };
  Session* second = join("Player");
  join("PLAYER");
  join("Player 2");
  // The longest name a hello carries: the number still fits.
  join(std::string(net::kMaxNameBytes, 'x'));
  join(std::string(net::kMaxNameBytes, 'x'));
  ASSERT_TRUE(PollUntil(all, [&] { return second->Players().size() == 6; }));
  std::vector<std::string> names;
  for (const net::LobbyPlayer& player : second->Players()) names.push_back(player.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Player", "Player 2", "PLAYER 3", "Player 2 2",
                                             std::string(net::kMaxNameBytes, 'x'),
                                             std::string(net::kMaxNameBytes - 2, 'x') + " 2"}));
  std::vector<std::string> seen;
  EXPECT_TRUE(HasLine(seen, *second, "The name Player is taken in this game: you play as Player 2."));
  std::vector<std::string> hostLines;
  EXPECT_TRUE(HasLine(hostLines, *host, "Player 2 has joined. (Player was taken.)"));
}

TEST(NetSession, FramesWaitForEveryHumanAndAreTheSameEverywhere) {
  TwoPlayers game(24822);
  ASSERT_TRUE(game.Begin());
  const std::uint32_t delay = static_cast<std::uint32_t>(game.host->InputDelay());
  net::FrameSet set;
  // Play begins once the joiner's game sends; the first frames need nobody's input.
  game.host->SubmitInput(delay, {1, {5}});
  EXPECT_FALSE(game.host->TakeFrame(0, set)) << "play began before the joiner's game did";
  game.joiner->SubmitInput(delay, {2, {9, 8}});
  ASSERT_TRUE(PollUntil(game.Both(), [&] { return game.host->TakeFrame(0, set); }));
  for (std::uint32_t frame = 0; frame < delay; ++frame) {
    if (frame > 0) {
      ASSERT_TRUE(game.host->TakeFrame(frame, set));
    }
    EXPECT_EQ(set.inputs, std::vector<net::PlayerInput>(2));
  }
  ASSERT_TRUE(game.host->TakeFrame(delay, set));
  const net::FrameSet expected{delay, {{1, {5}}, {2, {9, 8}}}, 0, static_cast<std::int32_t>(delay)};
  EXPECT_EQ(set, expected);
  game.host->SubmitInput(delay + 1, {});
  EXPECT_FALSE(game.host->TakeFrame(delay + 1, set)) << "taken without the joiner's input";
  EXPECT_EQ(game.host->WaitingFor(), 0b10u);
  game.joiner->SubmitInput(delay + 1, {});
  ASSERT_TRUE(PollUntil(game.Both(), [&] { return game.host->TakeFrame(delay + 1, set); }));

  std::vector<net::FrameSet> atJoiner;
  ASSERT_TRUE(PollUntil(game.Both(), [&] {
    net::FrameSet taken;
    if (game.joiner->TakeFrame(static_cast<std::uint32_t>(atJoiner.size()), taken)) atJoiner.push_back(taken);
    return atJoiner.size() == delay + 2;
  }));
  EXPECT_EQ(atJoiner[delay], expected);
  // Frames are taken in order only.
  EXPECT_FALSE(game.host->TakeFrame(delay + 5, set));
}

TEST(NetSession, AJoinerWhoLeavesBecomesABotFromTheNextFrame) {
  TwoPlayers game(24823);
  ASSERT_TRUE(game.Begin());
  const std::uint32_t delay = static_cast<std::uint32_t>(game.host->InputDelay());
  net::FrameSet set;
  game.joiner->SubmitInput(delay, {});
  ASSERT_TRUE(PollUntil(game.Both(), [&] { return game.host->TakeFrame(0, set); }));
  for (std::uint32_t frame = 1; frame < delay; ++frame) ASSERT_TRUE(game.host->TakeFrame(frame, set));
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
  // Inputs already on their way when the host ends the game, and a joiner too busy to poll
  // meanwhile: the reason still reaches it.
  const std::uint32_t delay = static_cast<std::uint32_t>(game.host->InputDelay());
  for (std::uint32_t frame = delay; frame < delay + 4; ++frame) game.joiner->SubmitInput(frame, {});
  game.joiner->Poll(0);
  ASSERT_TRUE(PollUntil({game.host.get()}, [&] { return !game.host->EndReason().empty(); }));
  for (int i = 0; i < 20; ++i) game.host->Poll(5);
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
  // Punctuation goes as typed; a line with a control character is not sent at all: had it gone,
  // the host would drop Ann before the next line, which comes after it on the same ordered
  // channel.
  game.joiner->Say("100%s sure: ready? (go!)");
  ASSERT_TRUE(PollUntil(game.Both(), [&] { return HasLine(game.hostLines, *game.host, "Ann: 100%s sure: ready? (go!)"); }));
  game.joiner->Say("tab\there");
  EXPECT_TRUE(HasLine(joinerLines, *game.joiner, "That cannot be said"));
  game.joiner->Say("still here");
  ASSERT_TRUE(PollUntil(game.Both(), [&] { return HasLine(game.hostLines, *game.host, "Ann: still here"); }));
  EXPECT_FALSE(HasLine(game.hostLines, *game.host, "tab"));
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

// Why a joiner's game ended, as its player is told, for each way it can fail.
TEST(NetSession, EveryFailureGivesTheJoinerItsReason) {
  std::string error;
  {
    // Nobody listens there.
    auto joiner = Session::Join("127.0.0.1", 24830, "Ann", error);
    ASSERT_TRUE(joiner) << error;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (joiner->EndReason().empty() && std::chrono::steady_clock::now() < deadline) joiner->Poll(10);
    EXPECT_EQ(joiner->EndReason(), "No game was found at 127.0.0.1:24830.");
  }
  {
    // Another version: answered in words before the connection closes.
    auto host = Session::Host(24831, "Host", error);
    ASSERT_TRUE(host) << error;
    auto other = platform::NetHost::Connect("127.0.0.1", 24831, error);
    ASSERT_TRUE(other) << error;
    std::string said;
    const auto pollBoth = [&](const std::function<bool()>& done) {
      return PollUntil({host.get()}, [&] {
        for (platform::NetEvent event = other->Poll(0); event.kind != platform::NetEvent::Kind::kNone;
             event = other->Poll(0)) {
          net::Packet packet;
          std::string reason;
          if (event.kind == platform::NetEvent::Kind::kReceived && net::DecodePacket(event.data, 0, packet, reason))
            if (const auto* end = std::get_if<net::End>(&packet)) said = end->reason;
        }
        return done();
      });
    };
    ASSERT_TRUE(pollBoth([&] { return other->IsConnected(0); }));
    other->Send(0, net::EncodePacket(net::Hello{net::kProtocolVersion + 1, "Future"}), true);
    ASSERT_TRUE(pollBoth([&] { return !said.empty(); }));
    EXPECT_EQ(said, "The host runs a different version of the game (network version " +
                        std::to_string(net::kProtocolVersion) + ", this one " +
                        std::to_string(net::kProtocolVersion + 1) + ").");
    EXPECT_EQ(host->Players().size(), 1u);
  }
  {
    // A full lobby of eight turns the next away.
    auto host = Session::Host(24832, "Host", error);
    ASSERT_TRUE(host) << error;
    std::vector<std::unique_ptr<Session>> joiners;
    std::vector<Session*> all = {host.get()};
    for (int i = 1; i <= net::kMaxPlayers; ++i) {
      joiners.push_back(Session::Join("127.0.0.1", 24832, "P" + std::to_string(i), error));
      all.push_back(joiners.back().get());
      ASSERT_TRUE(PollUntil(all, [&] { return joiners.back()->GetStage() != Session::Stage::kConnecting; }));
    }
    EXPECT_EQ(host->Players().size(), static_cast<std::size_t>(net::kMaxPlayers));
    EXPECT_EQ(joiners.back()->EndReason(), "The game is full.");
  }
  {
    // The host's machine vanishes mid-game without a word.
    TwoPlayers game(24833);
    ASSERT_TRUE(game.Begin());
    game.host.reset();
    ASSERT_TRUE(PollUntil({game.joiner.get()}, [&] { return !game.joiner->EndReason().empty(); }));
    EXPECT_EQ(game.joiner->EndReason(), "The connection to the host was lost.");
  }
}

// A UDP socket on the loopback address on its own port (0 for any).
int LoopbackSocket(std::uint16_t port) {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  return fd;
}

TEST(NetSession, AFloodOfForgedConnectionAttemptsKeepsNobodyOut) {
  // A real connection attempt, caught: the datagram a forger would send.
  const int catcher = LoopbackSocket(24835);
  std::string error;
  auto attempt = platform::NetHost::Connect("127.0.0.1", 24835, error);
  ASSERT_TRUE(attempt) << error;
  attempt->Poll(0);
  char datagram[1500];
  timeval wait{2, 0};
  setsockopt(catcher, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  const ssize_t size = recv(catcher, datagram, sizeof datagram, 0);
  close(catcher);
  ASSERT_GT(size, 0);

  auto host = Session::Host(24836, "Host", error);
  ASSERT_TRUE(host) << error;
  // More attempts than the host has places, each from a port of its own, none ever completed.
  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_port = htons(24836);
  target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::vector<int> forgers;
  for (int i = 0; i < 2 * Session::kConnectionRoom; ++i) {
    forgers.push_back(LoopbackSocket(0));
    sendto(forgers.back(), datagram, static_cast<std::size_t>(size), 0, reinterpret_cast<sockaddr*>(&target),
           sizeof target);
    if (i % 8 == 7) host->Poll(1);
  }
  host->Poll(1);
  const auto start = std::chrono::steady_clock::now();
  auto joiner = Session::Join("127.0.0.1", 24836, "Real", error);
  ASSERT_TRUE(joiner) << error;
  ASSERT_TRUE(PollUntil({host.get(), joiner.get()}, [&] { return joiner->GetStage() == Session::Stage::kLobby; }));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  for (const int fd : forgers) close(fd);
}

TEST(NetSession, APlayerWhoseInputStopsIsDroppedAndPlayedByABot) {
  TwoPlayers game(24837);
  ASSERT_TRUE(game.Begin());
  // Connected and answering, but Ann's game sends no input at all.
  const std::uint32_t delay = static_cast<std::uint32_t>(game.host->InputDelay());
  net::FrameSet set;
  game.host->SubmitInput(delay, {});
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(PollUntil(game.Both(), [&] { return game.host->TakeFrame(0, set); }));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
  EXPECT_TRUE(HasLine(game.hostLines, *game.host, "Ann sent nothing for 3 seconds and was dropped."));
  // The host's input up to `delay` was sent before: Ann leaves after it, with an empty input
  // where hers never came.
  for (std::uint32_t frame = 1; frame <= delay; ++frame) ASSERT_TRUE(game.host->TakeFrame(frame, set));
  EXPECT_EQ(set.leaving, 0u);
  EXPECT_EQ(set.inputs[1], net::PlayerInput{});
  game.host->SubmitInput(delay + 1, {});
  ASSERT_TRUE(game.host->TakeFrame(delay + 1, set));
  EXPECT_EQ(set.leaving, 0b10u);
  ASSERT_TRUE(PollUntil(game.Both(), [&] { return !game.joiner->EndReason().empty(); }));
  EXPECT_EQ(game.joiner->EndReason(), "The host heard nothing from this game for 3 seconds.");
}

TEST(NetSession, ChatIsLimitedPerPlayerAndTheHostSendsPlayersOut) {
  TwoPlayers game(24838);
  ASSERT_TRUE(PollUntil(game.Both(), [&] { return game.joiner->GetStage() == Session::Stage::kLobby; }));
  std::vector<std::string> joinerLines;
  // A player's own flood stops before it is sent.
  for (int i = 0; i < 10; ++i) game.joiner->Say("line " + std::to_string(i));
  EXPECT_TRUE(HasLine(joinerLines, *game.joiner, "That is a lot of lines"));
  // A flood from a program that ignores the limit is cut at the host.
  std::string error;
  auto flooder = platform::NetHost::Connect("127.0.0.1", 24838, error);
  ASSERT_TRUE(flooder) << error;
  const auto pollAll = [&](const std::function<bool()>& done) {
    return PollUntil(game.Both(), [&] {
      flooder->Poll(0);
      return done();
    });
  };
  ASSERT_TRUE(pollAll([&] { return flooder->IsConnected(0); }));
  flooder->Send(0, net::EncodePacket(net::Hello{net::kProtocolVersion, "Loud"}), true);
  for (int i = 0; i < 40; ++i) flooder->Send(0, net::EncodePacket(net::Chat{2, "spam " + std::to_string(i)}), true);
  ASSERT_TRUE(pollAll([&] { return HasLine(game.hostLines, *game.host, "Loud says too much: lines are dropped."); }));
  const auto said = [&](const std::string& prefix) {
    return std::count_if(game.hostLines.begin(), game.hostLines.end(),
                         [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
  };
  EXPECT_EQ(said("Ann: line "), Session::kChatBurst);
  EXPECT_EQ(said("Loud: spam "), Session::kChatBurst);

  // kick NAME, in any case; a name nobody has is refused.
  EXPECT_FALSE(game.host->Kick("Nobody"));
  EXPECT_FALSE(game.host->Kick("Host"));
  ASSERT_TRUE(game.host->Kick("loud"));
  EXPECT_TRUE(HasLine(game.hostLines, *game.host, "Loud was sent out."));
  ASSERT_TRUE(pollAll([&] { return game.joiner->Players().size() == 2 && !flooder->IsConnected(0); }));
  EXPECT_EQ(game.host->Players().size(), 2u);
}

TEST(NetSession, OnASlowLineTheInputDelayGrowsAndTheFramesStayAlike) {
  // 30 ms each way: a round trip of 60 ms, five frames at 80 a second.
  GameOverLine game({30, 0, 0});
  ASSERT_TRUE(game.Begin());
  Session* host = game.host.get();
  Session* joiner = game.joiner.get();
  std::vector<Session*> both = {host, joiner};
  // Half a 60 ms round trip is three frames, and one more to spare; a little jitter may add one.
  const int delay = host->InputDelay();
  EXPECT_GE(delay, 3);
  EXPECT_LE(delay, 5);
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

TEST(NetSession, TheInputDelayFollowsTheLineUpAndDownChangingAtTheSameFrameEverywhere) {
  GameOverLine game({5, 5, 0});
  ASSERT_TRUE(game.Begin());
  Session* host = game.host.get();
  UdpRelay& line = *game.line;
  std::vector<Machine> machines = game.Machines();
  const auto begun = std::chrono::steady_clock::now();
  PlayInRealTime(machines, begun, 3);
  const int quick = host->InputDelay();
  // The way each input takes grows by 45 ms, some four frames: the delay follows within seconds.
  line.SetOneWayMs(50);
  PlayInRealTime(machines, begun, 5);
  const int slow = host->InputDelay();
  EXPECT_GE(slow, quick + 3);
  // And back: the frames to spare are given up again.
  line.SetOneWayMs(5);
  PlayInRealTime(machines, begun, 10);
  EXPECT_LE(host->InputDelay(), slow - 2);

  // The same frames everywhere, the delay of each among them; every input arrived for its own
  // frame, however the delay changed on the way.
  ASSERT_GT(machines[1].taken.size(), 1000u);
  ASSERT_GE(machines[0].taken.size(), machines[1].taken.size());
  ExpectSameFrames(machines);
}

TEST(NetSession, InputsTravelHalfARoundTripSoPlayKeepsPaceWithADelayOfAboutHalfOfIt) {
  // A round trip of 100 ms, eight frames; half of it is four.
  GameOverLine game({50, 0, 0});
  ASSERT_TRUE(game.Begin());
  EXPECT_LE(game.host->InputDelay(), 6);
  // Six seconds of play: at that delay every frame due is played, on both machines.
  std::vector<Machine> machines = game.Machines();
  PlayInRealTime(machines, std::chrono::steady_clock::now(), 6);
  EXPECT_GE(machines[0].taken.size(), 476u);
  EXPECT_GE(machines[1].taken.size(), 476u);
  EXPECT_LE(game.host->InputDelay(), 6);
  ExpectSameFrames(machines);
}

TEST(NetSession, AJoinerAheadOfTheHostIsToldToWaitForIt) {
  GameOverLine game({20, 0, 0});
  ASSERT_TRUE(game.Begin());
  // The joiner's clock runs ten frames early: it waits for the host's inputs every frame, and
  // would have the delay grow to cover that, until it falls back in step.
  std::vector<Machine> machines = game.Machines(10);
  PlayInRealTime(machines, std::chrono::steady_clock::now(), 10);
  EXPECT_LE(machines[1].ahead, 3);
  ExpectSameFrames(machines);
}

TEST(NetSession, APlayerWhoLeavesGetsTheSameFilledInInputsEverywhere) {
  std::string error;
  auto host = Session::Host(24839, "Host", error);
  ASSERT_TRUE(host) << error;
  auto ann = Session::Join("127.0.0.1", 24839, "Ann", error);
  auto bob = Session::Join("127.0.0.1", 24839, "Bob", error);
  ASSERT_TRUE(ann && bob) << error;
  std::vector<Session*> all = {host.get(), ann.get(), bob.get()};
  ASSERT_TRUE(PollUntil(all, [&] { return ann->Players().size() == 3 && bob->Players().size() == 3; }));
  host->StartGame({"dm1.qfm", "map"});
  ASSERT_TRUE(PollUntil(
      all, [&] { return ann->GetStage() == Session::Stage::kPlaying && bob->GetStage() == Session::Stage::kPlaying; }));
  const std::uint32_t delay = static_cast<std::uint32_t>(host->InputDelay());
  ASSERT_EQ(bob->LocalSlot(), 2);
  // The host's inputs go ten frames past the delay, Ann's twelve, Bob's three.
  const net::PlayerInput fromHost{1, {}}, fromAnn{2, {}}, fromBob{4, {5}};
  for (std::uint32_t frame = delay; frame <= delay + 10; ++frame) host->SubmitInput(frame, fromHost);
  for (std::uint32_t frame = delay; frame <= delay + 12; ++frame) ann->SubmitInput(frame, fromAnn);
  for (std::uint32_t frame = delay; frame <= delay + 3; ++frame) bob->SubmitInput(frame, fromBob);
  std::vector<net::FrameSet> atHost, atAnn;
  const auto take = [](Session& session, std::vector<net::FrameSet>& taken) {
    net::FrameSet set;
    while (session.TakeFrame(static_cast<std::uint32_t>(taken.size()), set)) taken.push_back(set);
  };
  ASSERT_TRUE(PollUntil(all, [&] {
    take(*ann, atAnn);
    return atAnn.size() == delay + 4;
  }));
  // Ann lacks only Bob's input now, and says so.
  EXPECT_EQ(ann->WaitingFor(), 0b100u);

  bob->Leave();
  bob.reset();
  all.pop_back();
  std::vector<std::string> hostLines;
  ASSERT_TRUE(PollUntil(all, [&] { return HasLine(hostLines, *host, "Bob has left."); }));
  host->SubmitInput(delay + 11, fromHost);
  host->SubmitInput(delay + 12, fromHost);
  ASSERT_TRUE(PollUntil(all, [&] {
    take(*host, atHost);
    take(*ann, atAnn);
    return atHost.size() == delay + 13 && atAnn.size() == delay + 13;
  }));
  EXPECT_EQ(atAnn, atHost);
  // Bob's own inputs, then empty ones up to the host's last sent before he went, then a bot.
  EXPECT_EQ(atHost[delay + 3].inputs[2], fromBob);
  for (std::uint32_t frame = delay + 4; frame <= delay + 10; ++frame) {
    EXPECT_EQ(atHost[frame].inputs[2], net::PlayerInput{}) << "frame " << frame;
    EXPECT_EQ(atHost[frame].leaving, 0u) << "frame " << frame;
  }
  EXPECT_EQ(atHost[delay + 11].leaving, 0b100u);
  EXPECT_EQ(atHost[delay + 12].inputs[1], fromAnn);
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
