// The network game's packets: every kind comes back as it was written, the reader refuses what
// this program never sends, and two ENet endpoints on the loopback address exchange them.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "net/packets.h"
#include "platform/net_host.h"

namespace {

using net::Packet;

// Narrows ints to bytes so that raw packets can be written as short literals, such as Bytes({99}).
std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<std::uint8_t> bytes;
  for (const int value : values) bytes.push_back(static_cast<std::uint8_t>(value));
  return bytes;
}

// frame is the current frame, and the decoder's frame-window checks measure against it. A refused
// packet records its reason and returns a default Packet.
Packet Decoded(const std::vector<std::uint8_t>& bytes, std::uint32_t frame = 0) {
  Packet packet;
  std::string reason;
  EXPECT_TRUE(net::DecodePacket(bytes, frame, packet, reason)) << reason;
  return packet;
}

TEST(NetPackets, EveryKindComesBackAsItWasWritten) {
  net::Start start;
  start.mapFile = "dm1.qfm";
  // The map bytes contain a zero byte, so the round trip needs the map carried with its length,
  // not cut off at the first zero.
  start.mapBytes = std::string("QFM\0\x01\xff", 6);
  start.mode = 2;
  start.maxClients = 24;
  start.fragLimit = 15;
  start.generatorState = 0xdeadbeef;
  start.graphicsQuality = 1;
  start.dynamicEffectsScaling = true;
  start.botChat = false;
  start.botSkill = 3;
  start.inputDelay = 5;
  const std::vector<Packet> packets = {
      net::Hello{net::kProtocolVersion, "Ann Lee"},
      net::Lobby{1, {{"Host", 2}, {"Joiner", 1}, {"Third", 2}}},
      start,
      // Frames near `first` in a byte, one far off in more.
      net::Inputs{
          {990, 1000, 1003}, 4, 7, 930, 3, 1000, {{3, {}}, {3, {}}, {0b101000000011, {5, 9, 7}}, {3, {}}, {3, {}}}},
      // No wait told: nothing of one is written.
      net::Inputs{{995, 995}, net::kUnknownLead, 0, 0, 0, 995, {}},
      net::Inputs{{1000}, net::kLeastLead, 255, 1000u - 70000u, 255, 1000, {}},
      // The host's own inputs with runs of its decisions: a leaver and a change of delay; a
      // joiner's beside them.
      net::Relay{1004,
                 0b10,
                 -3,
                 {{0, 990, {{1, {}}, {1, {}}, {1, {}}, {4, {6}}}, {0, 0b100, 0, 0}, {5, 5, 7, 7}},
                  {2, 1003, {{2, {6}}, {2, {}}}, {}, {}}}},
      net::Relay{1004, 0b1, net::kUnknownLead, {}},
      net::Checksum{959, 0x0123456789abcdefull},
      net::Chat{7, "gg, well played! 100% (:-)"},
      net::End{"Game out of step at frame 160", 1234567},
  };
  // Every packet is decoded at frame 1000, which the frame numbers in the list were chosen to sit
  // near. SCOPED_TRACE names the variant index on failure.
  for (const Packet& packet : packets) {
    SCOPED_TRACE(packet.index());
    EXPECT_EQ(Decoded(net::EncodePacket(packet), 1000), packet);
  }
  // Another version's hello is read as far as its version, whatever follows, so it can be
  // answered in words.
  std::vector<std::uint8_t> other = net::EncodePacket(net::Hello{7, "Old"});
  // The extra byte would be refused in a current-version hello, but here it decodes to version 7
  // with an empty name.
  other.push_back(0xff);
  EXPECT_EQ(Decoded(other), Packet(net::Hello{7, ""}));
}

// For each case, the decoder must return false, give a reason containing the expected words, and
// leave the output packet untouched.
TEST(NetPackets, MalformedPacketsAreRefusedWithTheirReason) {
  const auto encoded = [](const Packet& packet) { return net::EncodePacket(packet); };
  std::vector<std::uint8_t> trailing = encoded(net::Checksum{1000, 5});
  trailing.push_back(0);
  std::vector<std::uint8_t> shortened = encoded(net::Hello{net::kProtocolVersion, "Someone"});
  shortened.pop_back();
  std::vector<std::uint8_t> hugeMap = encoded(net::Start{"dm1.qfm", "x"});
  // The map's length field follows the type byte and the file name's length and bytes.
  hugeMap[1 + 4 + 7 + 3] = 0x7f;
  net::Start badDelay{"dm1.qfm", "map"};
  badDelay.inputDelay = net::kMaxInputDelay + 1;
  net::Start folderMap{"../dm1.qfm", "map"};
  // Builds an Inputs whose first frame is also its latest, with no wait given, so each case
  // changes only the field it tests.
  const auto inputs = [](std::vector<net::PlayerInput> sent, std::uint32_t first = 1000,
                         std::vector<std::uint32_t> held = {1000}) {
    return net::Inputs{std::move(held), 0, 0, first, 0, first, std::move(sent)};
  };
  std::vector<std::uint8_t> longRun = encoded(inputs({{}, {}}));
  // The one run's length is the last byte but one (an empty input's command count is the last).
  longRun[longRun.size() - 6] = 3;
  std::vector<std::uint8_t> longDistance = encoded(inputs({}));
  // The one held frame's distance follows the type, the first frame and the slot count.
  longDistance[1 + 4 + 1] = 0x80;
  // 0x80 says another byte follows, and the inserted zero adds nothing, so a distance that fits in
  // one byte is now written in two.
  longDistance.insert(longDistance.begin() + 1 + 4 + 2, 0x00);
  const auto relay = [](std::vector<net::InputRun> runs) { return net::Relay{1000, 0, 0, std::move(runs)}; };
  // A valid host run for slot 0 with one empty input, no leavers and delay 2. Placed first in
  // "slot twice", it makes slot 1 the only repeat.
  const net::InputRun host{0, 1000, {{}}, {0}, {2}};

  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"nothing at all", {}, "the packet ends inside the packet type"},
      {"unknown type", Bytes({99}), "unknown packet type 99"},
      {"one byte short", shortened, "the packet ends inside the name"},
      {"bytes after the end", trailing, "bytes follow the packet"},
      {"format sequence in a name", encoded(net::Hello{net::kProtocolVersion, "%s%n"}), "holds '%'"},
      {"control character in chat", encoded(net::Chat{0, "hi\n"}), "the line is empty"},
      {"empty name", encoded(net::Hello{net::kProtocolVersion, ""}), "the name is empty"},
      {"name too long", encoded(net::Hello{net::kProtocolVersion, std::string(24, 'a')}), "more than allowed"},
      {"map larger than allowed", hugeMap, "the map claims"},
      {"map named with a folder", encoded(folderMap), "names a folder"},
      {"input delay", encoded(badDelay), "the input delay 65"},
      {"nine players", encoded(net::Lobby{0, std::vector<net::LobbyPlayer>(9, {"P", 1})}), "9 players"},
      {"own slot missing", encoded(net::Lobby{2, {{"A", 0}, {"B", 0}}}), "the slot is not one"},
      {"frame far ahead", encoded(inputs({{}}, 1000 + net::kFrameWindow + 1)), "is too far from frame 1000"},
      {"held frame far behind", encoded(inputs({}, 1000, {1000 - net::kFrameWindow - 1})),
       "is too far from frame 1000"},
      {"frame far behind", encoded(net::Checksum{1000 - net::kFrameWindow - 1, 0}), "is too far"},
      {"nine slots held", encoded(inputs({}, 1000, std::vector<std::uint32_t>(9, 1000))), "9 slots"},
      {"distance written long", longDistance, "written longer than it needs"},
      {"unknown action", encoded(inputs({{1u << 12, {}}})), "an unknown action is held"},
      {"console command code", encoded(inputs({{0, {2}}})), "command 2 is not a play command"},
      {"too many commands", encoded(inputs({{0, std::vector<std::uint8_t>(17, 5)}})), "17 commands"},
      {"too many inputs", encoded(inputs(std::vector<net::PlayerInput>(net::kMaxFramesPerMessage + 1))),
       "121 inputs in one message"},
      {"runs longer than the count", longRun, "the runs do not add up"},
      {"slot out of range", encoded(relay({{8, 1000, {{}}, {}, {}}})), "slot 8"},
      {"slot twice", encoded(relay({host, {1, 1000, {{}}, {}, {}}, {1, 1001, {{}}, {}, {}}})), "out of order"},
      {"relayed frame far ahead", encoded(relay({{1, 1000 + net::kFrameWindow + 1, {{}}, {}, {}}})), "is too far"},
      {"the host leaves", encoded(relay({{0, 1000, {{}}, {0b1}, {2}}})), "the host leaves"},
      {"delay out of range", encoded(relay({{0, 1000, {{}}, {0}, {net::kMaxInputDelay + 1}}})),
       "the input delay is out of range"},
      {"speaker out of range", encoded(net::Chat{8, "hello"}), "the speaker 8"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    // Setting the packet in advance shows whether a failed decode wrote anything into it.
    Packet packet = net::End{"untouched"};
    std::string reason;
    EXPECT_FALSE(net::DecodePacket(test.bytes, 1000, packet, reason));
    EXPECT_NE(reason.find(test.reason), std::string::npos) << reason;
    EXPECT_EQ(packet, Packet(net::End{"untouched"}));
  }
}

// Polls both ends until the condition holds, for at most five seconds.
template <class Condition>
bool PollUntil(platform::NetHost& a, platform::NetHost& b, std::vector<platform::NetEvent>& seenByA,
               std::vector<platform::NetEvent>& seenByB, Condition done) {
  // Each round waits up to 5 ms for a first event on each end and then takes any queued events
  // without waiting. The condition is checked before each round, so one that already holds returns
  // at once.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    for (platform::NetEvent event = a.Poll(5); event.kind != platform::NetEvent::Kind::kNone; event = a.Poll(0))
      seenByA.push_back(std::move(event));
    for (platform::NetEvent event = b.Poll(5); event.kind != platform::NetEvent::Kind::kNone; event = b.Poll(0))
      seenByB.push_back(std::move(event));
  }
  return true;
}

TEST(NetLoopback, HostAndClientExchangePacketsAndSeeTheOtherGo) {
  using Kind = platform::NetEvent::Kind;
  std::string error;
  // Port 0 lets the system pick a free port, and Port() reports the one actually bound, which the
  // client then connects to.
  auto host = platform::NetHost::Listen("127.0.0.1", 0, 2, error);
  ASSERT_TRUE(host) << error;
  auto client = platform::NetHost::Connect("127.0.0.1", host->Port(), error);
  ASSERT_TRUE(client) << error;

  std::vector<platform::NetEvent> atHost, atClient;
  const auto has = [](const std::vector<platform::NetEvent>& events, Kind kind) {
    for (const auto& event : events)
      if (event.kind == kind) return true;
    return false;
  };
  ASSERT_TRUE(PollUntil(*host, *client, atHost, atClient,
                        [&] { return has(atHost, Kind::kConnected) && has(atClient, Kind::kConnected); }));
  // The first event the host saw is the client's connection, so its peer number is the joiner's.
  const int joiner = atHost.front().peer;
  EXPECT_TRUE(host->IsConnected(joiner));

  const Packet hello = net::Hello{net::kProtocolVersion, "Joiner"};
  ASSERT_TRUE(client->Send(0, net::EncodePacket(hello), true));
  const Packet lobby = net::Lobby{1, {{"Host", 0}, {"Joiner", 0}}};
  ASSERT_TRUE(host->Send(joiner, net::EncodePacket(lobby), true));
  ASSERT_TRUE(PollUntil(*host, *client, atHost, atClient,
                        [&] { return has(atHost, Kind::kReceived) && has(atClient, Kind::kReceived); }));
  // Only kReceived events carry packet bytes; the connection events before them are skipped.
  for (const auto& event : atHost) {
    if (event.kind == Kind::kReceived) {
      EXPECT_EQ(Decoded(event.data), hello);
    }
  }
  for (const auto& event : atClient) {
    if (event.kind == Kind::kReceived) {
      EXPECT_EQ(Decoded(event.data), lobby);
    }
  }
  EXPECT_GT(client->BytesSent(), 0u);
  EXPECT_GT(host->BytesReceived(), 0u);

  // Nobody but a connected peer is sent to.
  EXPECT_FALSE(host->Send(joiner + 1, net::EncodePacket(hello), true));

  // Only the host's side is awaited, since that side must drop the joiner.
  client->Disconnect(0);
  ASSERT_TRUE(PollUntil(*host, *client, atHost, atClient, [&] { return has(atHost, Kind::kDisconnected); }));
  EXPECT_FALSE(host->IsConnected(joiner));
}

TEST(NetLoopback, ATakenPortIsRefusedWithTheReason) {
  std::string error;
  auto first = platform::NetHost::Listen("127.0.0.1", 0, 1, error);
  ASSERT_TRUE(first) << error;
  // The second listener asks for the port the first one already holds.
  auto second = platform::NetHost::Listen("127.0.0.1", first->Port(), 1, error);
  EXPECT_FALSE(second);
  EXPECT_NE(error.find("cannot be used"), std::string::npos) << error;
}

}  // namespace
