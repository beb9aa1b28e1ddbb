#include "net/session.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/net_host.h"

namespace net {
namespace {

constexpr float kFrameMs = 1000.0f / 80.0f;
// Checksums the host keeps for joiners that are behind it.
constexpr std::uint32_t kKeptChecksumFrames = 10 * 80;
constexpr const char* kHostLeft = "The host has left the game.";

// Teams as the game gives them: slot 0 blue, slot 1 red, and so on alternately.
std::int32_t TeamOfSlot(std::size_t slot) { return slot % 2 == 1 ? 1 : 2; }

}  // namespace

Session::Session(std::unique_ptr<platform::NetHost> host, bool hosting, const std::string& name)
    : net(std::move(host)), hosting(hosting), ownName(name) {
  if (hosting) {
    stage = Stage::kLobby;
    players.push_back({name, TeamOfSlot(0)});
    peerOfSlot.push_back(-1);
  }
}

Session::~Session() = default;

std::unique_ptr<Session> Session::Host(std::uint16_t port, const std::string& name, std::string& error) {
  // One place more than the lobby holds, so a latecomer hears why it is turned away.
  auto host = platform::NetHost::Listen("", port, kMaxPlayers, error);
  if (!host) return nullptr;
  return std::unique_ptr<Session>(new Session(std::move(host), true, name));
}

std::unique_ptr<Session> Session::Join(const std::string& address, std::uint16_t port, const std::string& name,
                                       std::string& error) {
  auto host = platform::NetHost::Connect(address, port, error);
  if (!host) return nullptr;
  return std::unique_ptr<Session>(new Session(std::move(host), false, name));
}

std::uint16_t Session::Port() const { return net->Port(); }
std::uint64_t Session::BytesSent() const { return net->BytesSent(); }
std::uint64_t Session::BytesReceived() const { return net->BytesReceived(); }

void Session::Poll(int timeoutMs) {
  using Kind = platform::NetEvent::Kind;
  for (platform::NetEvent event = net->Poll(timeoutMs); event.kind != Kind::kNone; event = net->Poll(0)) {
    if (event.kind == Kind::kConnected) {
      net->SetTimeout(event.peer, kTimeoutMs);
      if (!hosting) SendTo(event.peer, Hello{kProtocolVersion, ownName});
    } else if (event.kind == Kind::kDisconnected) {
      PeerGone(event.peer);
    } else if (event.kind == Kind::kReceived) {
      HandlePacket(event.peer, event.data);
    }
  }
}

std::vector<std::string> Session::TakeLines() { return std::exchange(lines, {}); }

std::optional<Start> Session::TakeStart() { return std::exchange(pendingStart, std::nullopt); }

int Session::SlotOf(int peer) const {
  for (std::size_t slot = 0; slot < peerOfSlot.size(); ++slot)
    if (peerOfSlot[slot] == peer) return static_cast<int>(slot);
  return -1;
}

void Session::HandlePacket(int peer, const std::vector<std::uint8_t>& data) {
  Packet packet;
  std::string reason;
  if (!DecodePacket(data, CurrentFrame(), packet, reason)) {
    if (hosting)
      Refuse(peer, reason);
    else
      End("The host sent a bad packet: " + reason);
    return;
  }
  if (hosting)
    HandleAtHost(peer, SlotOf(peer), packet);
  else
    HandleAtClient(packet);
}

void Session::HandleAtHost(int peer, int slot, Packet& packet) {
  if (const Hello* hello = std::get_if<Hello>(&packet)) {
    if (slot >= 0) return Refuse(peer, "it said hello twice");
    const char* refusal = stage != Stage::kLobby                                    ? "The game has already started."
                          : players.size() >= static_cast<std::size_t>(kMaxPlayers) ? "The game is full."
                                                                                    : nullptr;
    if (refusal) {
      SendTo(peer, net::End{refusal});
      net->Disconnect(peer);
      return;
    }
    players.push_back({hello->name, TeamOfSlot(players.size())});
    peerOfSlot.push_back(peer);
    lines.push_back(hello->name + " has joined.");
    SendLobby();
    return;
  }
  if (slot < 0) return Refuse(peer, "it spoke before saying hello");
  if (Input* input = std::get_if<Input>(&packet)) {
    if (stage != Stage::kPlaying) return Refuse(peer, "input outside a game");
    if (input->frame < nextFrame) return Refuse(peer, "input for frame " + std::to_string(input->frame) + ", already played");
    auto& inputs = gathered[input->frame];
    inputs.resize(players.size());
    if (inputs[slot]) return Refuse(peer, "two inputs for frame " + std::to_string(input->frame));
    inputs[slot] = std::move(input->input);
  } else if (const Checksum* checksum = std::get_if<Checksum>(&packet)) {
    const auto own = ownChecksums.find(checksum->frame);
    if (own != ownChecksums.end() && own->second != checksum->checksum)
      End("Game out of step at frame " + std::to_string(checksum->frame));
  } else if (Chat* chat = std::get_if<Chat>(&packet)) {
    // Said by whoever sent it, whatever slot it claims.
    chat->slot = static_cast<std::uint32_t>(slot);
    lines.push_back(players[slot].name + ": " + chat->text);
    SendToAll(*chat, peer);
  } else {
    Refuse(peer, "a joining player sent what only a host sends");
  }
}

void Session::HandleAtClient(Packet& packet) {
  if (Lobby* lobby = std::get_if<Lobby>(&packet)) {
    if (stage != Stage::kConnecting && stage != Stage::kLobby) return;
    stage = Stage::kLobby;
    players = std::move(lobby->players);
    localSlot = static_cast<int>(lobby->yourSlot);
    std::string line = "In the lobby:";
    for (std::size_t slot = 0; slot < players.size(); ++slot)
      line += (slot ? ", " : " ") + players[slot].name + (players[slot].team == 1 ? " (Red)" : " (Blue)");
    lines.push_back(line);
  } else if (const Start* start = std::get_if<Start>(&packet)) {
    if (stage != Stage::kLobby) return End("The host started a game twice.");
    pendingStart = *start;
    inputDelay = start->inputDelay;
    stage = Stage::kPlaying;
  } else if (FrameSet* set = std::get_if<FrameSet>(&packet)) {
    if (stage != Stage::kPlaying || set->frame != nextFrame + received.size() || set->inputs.size() != players.size())
      return End("The host sent a frame out of turn.");
    received.push_back(std::move(*set));
  } else if (const Chat* chat = std::get_if<Chat>(&packet)) {
    const std::string name = chat->slot < players.size() ? players[chat->slot].name : "Someone";
    lines.push_back(name + ": " + chat->text);
  } else if (const net::End* end = std::get_if<net::End>(&packet)) {
    if (endReason.empty()) endReason = end->reason;
    stage = Stage::kOver;
  } else {
    End("The host sent what only a joining player sends.");
  }
}

void Session::PeerGone(int peer) {
  if (!hosting) {
    if (endReason.empty()) endReason = stage == Stage::kConnecting ? "No game was found there." : kHostLeft;
    stage = Stage::kOver;
    return;
  }
  const int slot = SlotOf(peer);
  if (slot < 0) return;
  lines.push_back(players[slot].name + " has left.");
  if (stage == Stage::kLobby) {
    players.erase(players.begin() + slot);
    peerOfSlot.erase(peerOfSlot.begin() + slot);
    for (std::size_t i = 0; i < players.size(); ++i) players[i].team = TeamOfSlot(i);
    SendLobby();
    return;
  }
  peerOfSlot[slot] = -1;
  leavingSlots |= 1u << slot;
}

void Session::Refuse(int peer, const std::string& reason) {
  const int slot = SlotOf(peer);
  lines.push_back((slot >= 0 ? players[slot].name : std::string("A player")) + " was dropped: " + reason);
  net->Disconnect(peer, true);
  PeerGone(peer);
}

void Session::SendTo(int peer, const Packet& packet) { net->Send(peer, EncodePacket(packet), true); }

void Session::SendToAll(const Packet& packet, int except) {
  const std::vector<std::uint8_t> bytes = EncodePacket(packet);
  for (const int peer : peerOfSlot)
    if (peer >= 0 && peer != except) net->Send(peer, bytes, true);
}

void Session::SendLobby() {
  for (std::size_t slot = 1; slot < peerOfSlot.size(); ++slot)
    if (peerOfSlot[slot] >= 0) SendTo(peerOfSlot[slot], Lobby{static_cast<std::uint32_t>(slot), players});
}

void Session::End(const std::string& reason) {
  if (endReason.empty()) endReason = reason;
  stage = Stage::kOver;
  if (hosting) {
    SendToAll(net::End{reason});
    net->Flush();
  } else {
    net->Disconnect(0);
    net->Flush();
  }
}

void Session::StartGame(Start start) {
  if (!hosting || stage != Stage::kLobby) return;
  // An input needs a round trip to come back as part of a frame, and one frame more to spare.
  int slowest = 0;
  for (const int peer : peerOfSlot)
    if (peer >= 0) slowest = std::max(slowest, net->RoundTripMs(peer));
  inputDelay = std::clamp(static_cast<int>(std::ceil(slowest / kFrameMs)) + 1, kMinInputDelay, kMaxInputDelay);
  start.inputDelay = inputDelay;
  SendToAll(start);
  net->Flush();
  pendingStart = std::move(start);
  stage = Stage::kPlaying;
}

void Session::SubmitInput(std::uint32_t frame, const PlayerInput& input) {
  if (stage != Stage::kPlaying) return;
  if (hosting) {
    auto& inputs = gathered[frame];
    inputs.resize(players.size());
    inputs[0] = input;
  } else {
    SendTo(0, Input{frame, input});
  }
}

bool Session::TakeFrame(std::uint32_t frame, FrameSet& set) {
  if (frame != nextFrame) return false;
  if (!hosting) {
    if (received.empty()) return false;
    set = std::move(received.front());
    received.pop_front();
    ++nextFrame;
    return true;
  }
  if (stage != Stage::kPlaying) return false;
  const std::uint32_t gone = leftSlots | leavingSlots;
  auto found = gathered.find(frame);
  FrameSet taken{frame, std::vector<PlayerInput>(players.size()), leavingSlots};
  // The first frames' inputs are empty for everyone: nobody could have sent them yet.
  if (frame >= static_cast<std::uint32_t>(inputDelay)) {
    const auto present = [&](std::size_t slot) {
      return ((gone >> slot) & 1u) != 0 ||
             (found != gathered.end() && slot < found->second.size() && found->second[slot]);
    };
    for (std::size_t slot = 0; slot < players.size(); ++slot)
      if (!present(slot)) return false;
    for (std::size_t slot = 0; slot < players.size(); ++slot)
      if (((gone >> slot) & 1u) == 0) taken.inputs[slot] = std::move(*found->second[slot]);
  }
  if (found != gathered.end()) gathered.erase(found);
  leftSlots = gone;
  leavingSlots = 0;
  SendToAll(taken);
  set = std::move(taken);
  ++nextFrame;
  return true;
}

void Session::ReportChecksum(std::uint32_t frame, std::uint64_t checksum) {
  if (!hosting) {
    if (stage == Stage::kPlaying) SendTo(0, Checksum{frame, checksum});
    return;
  }
  ownChecksums[frame] = checksum;
  while (!ownChecksums.empty() && ownChecksums.begin()->first + kKeptChecksumFrames < frame)
    ownChecksums.erase(ownChecksums.begin());
}

void Session::Say(const std::string& text) {
  if (text.empty() || !IsAcceptableText(text, kMaxChatBytes)) {
    lines.push_back("That cannot be said: at most " + std::to_string(kMaxChatBytes) +
                    " plain characters, without '%'.");
    return;
  }
  const std::string& name = localSlot < static_cast<int>(players.size()) ? players[localSlot].name : ownName;
  lines.push_back(name + ": " + text);
  if (hosting)
    SendToAll(Chat{0, text});
  else
    SendTo(0, Chat{static_cast<std::uint32_t>(localSlot), text});
}

void Session::Leave() {
  if (hosting && stage != Stage::kOver) End(kHostLeft);
  // The last frames and the word that the game is over go out before the connections close.
  net->DisconnectAll(kLeaveMs);
  stage = Stage::kOver;
}

}  // namespace net
