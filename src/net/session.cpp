#include "net/session.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <utility>

#include "platform/net_host.h"

namespace net {
namespace {

constexpr float kFrameMs = 1000.0f / 80.0f;
// The input delay is judged over windows of this many frames (2 s): it shrinks after two windows
// in a row in which every input came in time, both ways, and play never waited; it grows at once
// by the frames play waited. The first second of play, while everyone loads the map and
// settles, is not judged. Inputs that came just in time still give up a frame: one that then
// comes a little late is a wait shorter than a frame, made up at once, which stops the shrinking.
constexpr int kAdaptWindow = 160;
constexpr int kSpareLead = 0;
constexpr int kCalmWindowsToShrink = 2;
constexpr int kMostGrowth = 4;
constexpr std::uint32_t kSettlingFrames = 80;
constexpr int kNoLead = 1 << 30;
// A wait shorter than a frame is made up at once by the frames owed: it keeps the delay from
// shrinking but does not grow it.
constexpr double kTolerableWaitMs = 12.5;
// How early inputs arrive is told over windows of this many frames (1 s); a joiner corrects its
// pace by them at most every other window, so that a correction is seen before the next.
constexpr int kLeadWindow = 80;
constexpr int kWindowsBetweenPaces = 2;
// A correction at once holds play back at most this long (50 ms), short of a freeze.
constexpr int kMostPaceShift = 4;
// Checksums the host keeps for joiners that are behind it.
constexpr std::uint32_t kKeptChecksumFrames = 10 * 80;
constexpr const char* kHostLeft = "The host has left the game.";

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Teams as the game gives them: slot 0 blue, slot 1 red, and so on alternately.
std::int32_t TeamOfSlot(std::size_t slot) { return slot % 2 == 1 ? 1 : 2; }

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The name, or when someone has it already (in any case), the name with the first number that
// makes it nobody else's, cut to fit.
std::string DistinctName(const std::string& name, const std::vector<LobbyPlayer>& players) {
  const auto taken = [&](const std::string& candidate) {
    return std::any_of(players.begin(), players.end(),
                       [&](const LobbyPlayer& player) { return SameName(player.name, candidate); });
  };
  if (!taken(name)) return name;
  for (int number = 2;; ++number) {
    std::string suffix(1, ' ');
    suffix += std::to_string(number);
    std::string candidate = name.substr(0, kMaxNameBytes - suffix.size());
    while (!candidate.empty() && candidate.back() == ' ') candidate.pop_back();
    candidate += suffix;
    if (!taken(candidate)) return candidate;
  }
}

}  // namespace

Session::Session(std::unique_ptr<platform::NetHost> host, bool hosting, const std::string& name, std::string where)
    : net(std::move(host)), hosting(hosting), ownName(name), where(std::move(where)) {
  if (hosting) {
    stage = Stage::kLobby;
    players.push_back({name, TeamOfSlot(0)});
    peerOfSlot.push_back(-1);
  }
}

Session::~Session() = default;

std::unique_ptr<Session> Session::Host(std::uint16_t port, const std::string& name, std::string& error) {
  // More places than the lobby holds: a latecomer hears why it is turned away, and attempts
  // that never complete (forged, or half-open) are forgotten before they fill the rest.
  auto host = platform::NetHost::Listen("", port, kConnectionRoom, error);
  if (!host) return nullptr;
  host->SetHandshakeTimeout(kHandshakeMs);
  return std::unique_ptr<Session>(new Session(std::move(host), true, name, ""));
}

std::unique_ptr<Session> Session::Join(const std::string& address, std::uint16_t port, const std::string& name,
                                       std::string& error) {
  auto host = platform::NetHost::Connect(address, port, error);
  if (!host) return nullptr;
  return std::unique_ptr<Session>(
      new Session(std::move(host), false, name, address + ":" + std::to_string(port)));
}

std::uint16_t Session::Port() const { return net->Port(); }
std::uint64_t Session::BytesSent() const { return net->BytesSent(); }
std::uint64_t Session::BytesReceived() const { return net->BytesReceived(); }

void Session::Poll(int timeoutMs) {
  using Kind = platform::NetEvent::Kind;
  for (platform::NetEvent event = net->Poll(timeoutMs); event.kind != Kind::kNone; event = net->Poll(0)) {
    if (event.kind == Kind::kConnected) {
      net->SetTimeout(event.peer, kTimeoutMs, kLostMs);
      if (!hosting) {
        connected = true;
        SendTo(event.peer, Hello{kProtocolVersion, ownName});
      }
    } else if (event.kind == Kind::kDisconnected) {
      PeerGone(event.peer);
    } else if (event.kind == Kind::kReceived) {
      HandlePacket(event.peer, event.data);
    }
  }
  if (hosting && stage == Stage::kPlaying) CheckInputsArrive();
  Flush();
}

void Session::Flush() {
  SendUpdates();
  net->Flush();
}

void Session::CheckInputsArrive() {
  const double now = SteadySeconds();
  // Only those play waits for: a player whose input is in can do nothing more while another's
  // is missing.
  const std::uint32_t missing = MissingInputs();
  for (std::size_t slot = 1; slot < peerOfSlot.size(); ++slot)
    if (((missing >> slot) & 1u) != 0 && peerOfSlot[slot] >= 0 && now - lastInputAt[slot] > kTimeoutMs / 1000.0)
      DropSlot(static_cast<int>(slot), "The host heard nothing from this game for 3 seconds.",
               players[slot].name + " sent nothing for 3 seconds and was dropped.");
}

void Session::DropSlot(int slot, const std::string& toThem, const std::string& here) {
  const int peer = peerOfSlot[slot];
  lines.push_back(here);
  SendTo(peer, net::End{toThem});
  // Later, so that the reason arrives first; the slot no longer answers to the peer.
  net->Disconnect(peer);
  RemoveSlot(slot);
}

void Session::RemoveSlot(int slot) {
  if (stage == Stage::kLobby) {
    players.erase(players.begin() + slot);
    peerOfSlot.erase(peerOfSlot.begin() + slot);
    for (std::size_t i = 0; i < players.size(); ++i) players[i].team = TeamOfSlot(i);
    SendLobby();
    return;
  }
  peerOfSlot[slot] = -1;
  if (streams.empty()) return;
  // The host's inputs up to the end of its stream are sent already: the player leaves after
  // them, and the frames before lacking its input play an empty one, relayed like any other.
  Stream& stream = streams[slot];
  for (std::uint32_t frame = std::max(stream.End(), firstInputFrame); frame < streams[0].End(); ++frame)
    stream.inputs.emplace_back();
  pendingLeaving |= 1u << slot;
}

bool Session::Kick(const std::string& name) {
  if (!hosting || stage == Stage::kOver) return false;
  for (std::size_t slot = 1; slot < players.size(); ++slot)
    if (peerOfSlot[slot] >= 0 && SameName(players[slot].name, name)) {
      DropSlot(static_cast<int>(slot), "The host sent this game out.", players[slot].name + " was sent out.");
      return true;
    }
  return false;
}

bool Session::MaySay(int slot) {
  const auto index = static_cast<std::size_t>(slot);
  if (chatAllowance.size() <= index) {
    chatAllowance.resize(index + 1, kChatBurst);
    chatCountedAt.resize(index + 1, SteadySeconds());
    floodTold.resize(index + 1, false);
  }
  const double now = SteadySeconds();
  chatAllowance[index] = std::min<double>(kChatBurst, chatAllowance[index] + (now - chatCountedAt[index]));
  chatCountedAt[index] = now;
  if (chatAllowance[index] < 1.0) return false;
  chatAllowance[index] -= 1.0;
  floodTold[index] = false;
  return true;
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
    std::string refusal;
    if (hello->version != kProtocolVersion)
      refusal = "The host runs a different version of the game (network version " + std::to_string(kProtocolVersion) +
                ", this one " + std::to_string(hello->version) + ").";
    else if (stage != Stage::kLobby)
      refusal = "The game has already started.";
    else if (players.size() >= static_cast<std::size_t>(kMaxPlayers))
      refusal = "The game is full.";
    if (!refusal.empty()) {
      // Said in the joiner's words: it shows on the joiner's screen.
      SendTo(peer, net::End{refusal});
      net->Disconnect(peer);
      return;
    }
    const std::string name = DistinctName(hello->name, players);
    players.push_back({name, TeamOfSlot(players.size())});
    peerOfSlot.push_back(peer);
    lines.push_back(name + " has joined." + (name == hello->name ? "" : " (" + hello->name + " was taken.)"));
    SendLobby();
    return;
  }
  if (slot < 0) return Refuse(peer, "it spoke before saying hello");
  // What was on its way when the game ended needs no answer: refusing it would cut the
  // connection before the reason for the end arrives.
  if (stage == Stage::kOver) return;
  if (const Inputs* inputs = std::get_if<Inputs>(&packet)) {
    if (stage != Stage::kPlaying) return Refuse(peer, "input outside a game");
    if (inputs->held.size() != players.size()) return Refuse(peer, "it counts the players wrong");
    for (std::size_t other = 0; other < players.size(); ++other)
      if (static_cast<int>(other) != slot && inputs->held[other] > std::max(streams[other].End(), streams[0].End()))
        return Refuse(peer, "it holds frame " + std::to_string(inputs->held[other]) + ", not sent yet");
    HandleInputs(slot, *inputs);
  } else if (const Checksum* checksum = std::get_if<Checksum>(&packet)) {
    const auto own = ownChecksums.find(checksum->frame);
    if (own != ownChecksums.end() && own->second != checksum->checksum)
      End("Game out of step at frame " + std::to_string(checksum->frame));
  } else if (Chat* chat = std::get_if<Chat>(&packet)) {
    // Said by whoever sent it, whatever slot it claims, and no faster than anyone may.
    if (!MaySay(slot)) {
      if (!floodTold[slot]) lines.push_back(players[slot].name + " says too much: lines are dropped.");
      floodTold[slot] = true;
      return;
    }
    chat->slot = static_cast<std::uint32_t>(slot);
    lines.push_back(players[slot].name + ": " + chat->text);
    SendToAll(*chat, peer);
  } else {
    Refuse(peer, "a joining player sent what only a host sends");
  }
}

void Session::HandleInputs(int slot, const Inputs& inputs) {
  for (std::size_t other = 0; other < players.size(); ++other)
    heldBy[slot][other] = std::max(heldBy[slot][other], inputs.held[other]);
  if (!inputs.inputs.empty() || inputs.first > firstInputFrame) readySlots |= 1u << slot;
  if (inputs.lead != kUnknownLead) windowLead = std::min(windowLead, inputs.lead);
  // A wait at the joiner for the host's input (or one it relays) is one here.
  if (inputs.waits != 0 && inputs.waits != waitsSeen[slot]) {
    waitsSeen[slot] = inputs.waits;
    Grow(static_cast<int>(inputs.waitedFrames), inputs.waitedAt);
  }
  // Inputs come again until acknowledged: the first copy of each counts.
  Stream& stream = streams[slot];
  bool fresh = false;
  for (std::size_t i = 0; i < inputs.inputs.size(); ++i) {
    const std::uint32_t frame = inputs.first + static_cast<std::uint32_t>(i);
    if (frame < stream.End()) continue;
    if (frame > stream.End()) break;
    stream.inputs.push_back(inputs.inputs[i]);
    fresh = true;
    if (frame >= firstInputFrame + kSettlingFrames) {
      const int lead = static_cast<int>(frame - nextFrame);
      leadNow[slot] = std::min(leadNow[slot], lead);
      windowLead = std::min(windowLead, lead);
    }
  }
  if (fresh) lastInputAt[slot] = SteadySeconds();
}

void Session::HandleRelay(const Relay& relay) {
  ownAcknowledged = std::max(ownAcknowledged, relay.inputsHeld);
  hostWaitingFor = relay.waitingFor;
  hostSaidLead = relay.lead;
  for (const InputRun& run : relay.runs) {
    if (run.slot >= players.size() || static_cast<int>(run.slot) == localSlot ||
        std::any_of(run.leaving.begin(), run.leaving.end(),
                    [&](std::uint32_t mask) { return mask >> players.size() != 0; }))
      return End("The host sent a frame out of turn.");
    Stream& stream = streams[run.slot];
    for (std::size_t i = 0; i < run.inputs.size(); ++i) {
      const std::uint32_t frame = run.first + static_cast<std::uint32_t>(i);
      if (frame < stream.End()) continue;
      if (frame > stream.End()) break;
      stream.inputs.push_back(run.inputs[i]);
      if (run.slot != 0) continue;
      stream.leaving.push_back(run.leaving[i]);
      stream.delays.push_back(run.delays[i]);
      // The host's newest word on the delay is followed at once.
      inputDelay = run.delays[i];
      if (frame >= firstInputFrame + kSettlingFrames)
        leadNow[0] = std::min(leadNow[0], static_cast<int>(frame - nextFrame));
    }
  }
}

void Session::HandleAtClient(Packet& packet) {
  if (Lobby* lobby = std::get_if<Lobby>(&packet)) {
    if (stage != Stage::kConnecting && stage != Stage::kLobby) return;
    const bool first = stage == Stage::kConnecting;
    stage = Stage::kLobby;
    players = std::move(lobby->players);
    localSlot = static_cast<int>(lobby->yourSlot);
    if (first && players[localSlot].name != ownName)
      lines.push_back("The name " + ownName + " is taken in this game: you play as " + players[localSlot].name + ".");
    std::string line = "In the lobby:";
    for (std::size_t slot = 0; slot < players.size(); ++slot)
      line += (slot ? ", " : " ") + players[slot].name + (players[slot].team == 1 ? " (Red)" : " (Blue)");
    lines.push_back(line);
  } else if (const Start* start = std::get_if<Start>(&packet)) {
    if (stage != Stage::kLobby) return End("The host started a game twice.");
    pendingStart = *start;
    inputDelay = start->inputDelay;
    firstInputFrame = static_cast<std::uint32_t>(inputDelay);
    streams.assign(players.size(), Stream{firstInputFrame, {}, {}, {}});
    streams[0].first = 0;
    ownAcknowledged = firstInputFrame;
    leadNow.assign(players.size(), kNoLead);
    leadSaid.assign(players.size(), kNoLead);
    heldSent.assign(players.size(), ~0u);
    stage = Stage::kPlaying;
  } else if (const Relay* relay = std::get_if<Relay>(&packet)) {
    // Inputs sent before the start arrived, or after the end, come again or are not needed.
    if (stage != Stage::kPlaying) return;
    HandleRelay(*relay);
  } else if (const Chat* chat = std::get_if<Chat>(&packet)) {
    const std::string name = chat->slot < players.size() ? players[chat->slot].name : "Someone";
    lines.push_back(name + ": " + chat->text);
  } else if (const net::End* end = std::get_if<net::End>(&packet)) {
    if (endReason.empty()) endReason = end->reason;
    if (stage == Stage::kPlaying) endFrame = end->frames;
    stage = Stage::kOver;
  } else {
    End("The host sent what only a joining player sends.");
  }
}

void Session::PeerGone(int peer) {
  if (!hosting) {
    // A host that leaves says so first; going without a word is a lost connection.
    if (endReason.empty())
      endReason = !connected                    ? "No game was found at " + where + "."
                  : stage == Stage::kConnecting ? std::string("The host turned this game away.")
                                                : std::string("The connection to the host was lost.");
    stage = Stage::kOver;
    return;
  }
  const int slot = SlotOf(peer);
  if (slot < 0) return;
  lines.push_back(players[slot].name + " has left.");
  RemoveSlot(slot);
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
    // The inputs the joiners have not acknowledged go first, reliably: the end follows them on
    // the same ordered channel, so every frame played here is played everywhere, and no more.
    const bool playing = !streams.empty();
    for (std::size_t slot = 1; slot < peerOfSlot.size(); ++slot)
      if (peerOfSlot[slot] >= 0 && playing) SendRelay(static_cast<int>(slot), true);
    SendToAll(net::End{reason, nextFrame});
    net->Flush();
  } else {
    net->Disconnect(0);
    net->Flush();
  }
}

void Session::StartGame(Start start) {
  if (!hosting || stage != Stage::kLobby) return;
  // An input needs half a round trip to reach the host or a joiner from it, a full one from
  // joiner to joiner, its jitter on top, and one frame more to spare; play corrects it from then on.
  inputDelay =
      std::clamp(static_cast<int>(std::ceil(SlowestPathMs(1) / kFrameMs)) + 1, kMinInputDelay, InputDelayCap());
  start.inputDelay = inputDelay;
  firstInputFrame = static_cast<std::uint32_t>(inputDelay);
  // The first frames need nobody's input: the host's word on them is ready.
  streams.assign(players.size(), Stream{firstInputFrame, {}, {}, {}});
  streams[0].first = 0;
  for (std::uint32_t frame = 0; frame < firstInputFrame; ++frame) {
    streams[0].inputs.emplace_back();
    streams[0].leaving.push_back(0);
    streams[0].delays.push_back(inputDelay);
  }
  // Everyone has till now plus the limit to send a first input.
  lastInputAt.assign(players.size(), SteadySeconds());
  heldBy.assign(players.size(), std::vector<std::uint32_t>(players.size(), 0));
  sentEnd.assign(players.size(), std::vector<std::uint32_t>(players.size(), 0));
  inputsHeldSent.assign(players.size(), 0);
  peerSentAt.assign(players.size(), 0.0);
  waitsSeen.assign(players.size(), 0);
  leadNow.assign(players.size(), kNoLead);
  leadSaid.assign(players.size(), kNoLead);
  windowLead = kNoLead;
  SendToAll(start);
  net->Flush();
  pendingStart = std::move(start);
  stage = Stage::kPlaying;
}

void Session::Stream::DropBefore(std::uint32_t frame) {
  for (; first < frame && !inputs.empty(); ++first) {
    inputs.pop_front();
    if (!leaving.empty()) leaving.pop_front();
    if (!delays.empty()) delays.pop_front();
  }
}

void Session::SubmitInput(std::uint32_t frame, const PlayerInput& input) {
  if (stage != Stage::kPlaying) return;
  Stream& own = streams[localSlot];
  if (frame != own.End()) return;
  own.inputs.push_back(input);
  if (hosting) {
    // The host decides the frame as it sends its input for it: who leaves, and the delay.
    own.leaving.push_back(std::exchange(pendingLeaving, 0));
    own.delays.push_back(inputDelay);
  }
  inputsDue = true;
}

std::uint32_t Session::MissingAt(std::uint32_t frame) const {
  std::uint32_t missing = 0;
  const Stream& host = streams[0];
  const bool decided = host.Holds(frame);
  if (!decided) missing |= 1u;
  if (frame < firstInputFrame) return missing;
  const std::uint32_t gone = leftSlots | (decided ? host.leaving[frame - host.first] : 0u);
  for (std::size_t slot = 1; slot < streams.size(); ++slot)
    if (((gone >> slot) & 1u) == 0 && !streams[slot].Holds(frame)) missing |= 1u << slot;
  return missing;
}

std::uint32_t Session::MissingInputs() const {
  if (stage != Stage::kPlaying) return 0;
  std::uint32_t missing = MissingAt(nextFrame);
  // Play starts only when every joiner has its map loaded and sends: a joiner still loading
  // would otherwise start out behind.
  if (nextFrame == 0)
    for (std::size_t slot = 1; slot < players.size(); ++slot)
      if (peerOfSlot[slot] >= 0 && ((readySlots >> slot) & 1u) == 0) missing |= 1u << slot;
  return missing;
}

FrameSet Session::Assemble(std::uint32_t frame) const {
  const Stream& host = streams[0];
  const std::size_t at = frame - host.first;
  FrameSet set{frame, std::vector<PlayerInput>(players.size()), host.leaving[at], host.delays[at]};
  // The first frames' inputs are empty for everyone: nobody could have sent them yet.
  if (frame < firstInputFrame) return set;
  const std::uint32_t gone = leftSlots | set.leaving;
  for (std::size_t slot = 0; slot < players.size(); ++slot)
    if (((gone >> slot) & 1u) == 0) set.inputs[slot] = streams[slot].inputs[frame - streams[slot].first];
  return set;
}

bool Session::FrameReady(std::uint32_t frame) const {
  if (frame != nextFrame || streams.empty()) return false;
  if (hosting) return stage == Stage::kPlaying && MissingInputs() == 0;
  return frame < endFrame && MissingAt(frame) == 0;
}

std::uint32_t Session::WaitingFor() const {
  if (hosting) return MissingInputs();
  if (streams.empty()) return 1u;
  std::uint32_t missing = MissingAt(nextFrame);
  // Without the host's input the host may itself be waiting: for someone else, or for this
  // machine, whose input it has not heard.
  if ((missing & 1u) != 0) {
    const std::uint32_t others = hostWaitingFor & ~(1u << localSlot) & ~1u;
    if (others != 0) missing = (missing & ~1u) | others;
  }
  return missing != 0 ? missing : 1u;
}

bool Session::TakeFrame(std::uint32_t frame, FrameSet& set) {
  if (!FrameReady(frame)) {
    if (frame == nextFrame && !streams.empty() && (stage == Stage::kPlaying || !hosting)) {
      if (waitingSince == 0.0) waitingSince = SteadySeconds();
      waitedFor = hosting ? MissingInputs() : MissingAt(frame);
    }
    return false;
  }
  const double now = SteadySeconds();
  if (hosting) {
    AdaptInputDelay(now);
    // Whoever was waited for has delivered: the wait for the next frame starts afresh.
    lastInputAt.assign(players.size(), now);
  } else if (waitingSince != 0.0) {
    // The host hears of every wait after the first second, to grow the delay by it.
    const double waitedMs = (now - waitingSince) * 1000.0;
    if (frame >= firstInputFrame + kSettlingFrames) {
      waits = waits % 255 + 1;
      waitedAt = frame;
      waitedFrames = waitedMs < kTolerableWaitMs ? 0 : static_cast<std::uint32_t>(std::ceil(waitedMs / kFrameMs));
      inputsDue = true;
    }
    waitingSince = 0.0;
  }
  set = Assemble(frame);
  FrameTaken(set);
  return true;
}

void Session::FrameTaken(const FrameSet& set) {
  leftSlots |= set.leaving;
  ++nextFrame;
  // What this machine needs no more, and no joiner lacks, is forgotten.
  for (std::size_t slot = 0; slot < streams.size(); ++slot) {
    std::uint32_t forget = nextFrame;
    if (!hosting && static_cast<int>(slot) == localSlot) forget = std::min(forget, ownAcknowledged);
    if (hosting)
      for (std::size_t joiner = 1; joiner < peerOfSlot.size(); ++joiner)
        if (peerOfSlot[joiner] >= 0 && joiner != slot) forget = std::min(forget, heldBy[joiner][slot]);
    streams[slot].DropBefore(forget);
  }
  if (++leadFrames < kLeadWindow) return;
  leadFrames = 0;
  leadSaid = leadNow;
  leadNow.assign(players.size(), kNoLead);
  if (hosting) return;
  // Ahead of the host, this machine's inputs arrive there early and the host's arrive here late,
  // by the same frames: half the difference is how far ahead it plays.
  const int here = leadSaid[0];
  if (++windowsSincePace < kWindowsBetweenPaces || here >= kNoLead || hostSaidLead == kUnknownLead) return;
  const int ahead = std::clamp((hostSaidLead - here) / 2, -kMostPaceShift, kMostPaceShift);
  if (ahead == 0) return;
  paceShift += ahead;
  windowsSincePace = 0;
}

void Session::AdaptInputDelay(double now) {
  if (waitingSince != 0.0) {
    // Play waited for an input that came: the delay grows by the frames it waited, unless the
    // wait was for players who left, or for the start.
    const double waitedMs = (now - waitingSince) * 1000.0;
    const bool cameLate = (waitedFor & ~leftSlots & ~pendingLeaving) != 0 && nextFrame > 0;
    if (cameLate) Grow(waitedMs < kTolerableWaitMs ? 0 : static_cast<int>(std::ceil(waitedMs / kFrameMs)), nextFrame);
    waitingSince = 0.0;
    waitedFor = 0;
  }
  if (nextFrame < firstInputFrame + kSettlingFrames || ++windowFrames < kAdaptWindow) return;
  const bool calm = !windowStalled && windowLead >= kSpareLead;
  calmLead = calmWindows == 0 ? windowLead : std::min(calmLead, windowLead);
  calmWindows = calm ? calmWindows + 1 : 0;
  if (calmWindows >= kCalmWindowsToShrink) {
    // Half the frames to spare at once: a line that got faster is followed within seconds.
    const int spare = calmLead >= kNoLead ? inputDelay : calmLead - kSpareLead + 1;
    inputDelay = std::max(inputDelay - std::max(1, spare / 2), kMinInputDelay);
    calmWindows = 0;
  }
  inputDelay = std::min(inputDelay, InputDelayCap());
  windowFrames = 0;
  windowStalled = false;
  windowLead = kNoLead;
}

void Session::Grow(int frames, std::uint32_t frame) {
  windowStalled = true;
  calmWindows = 0;
  // Inputs already sent when the delay last grew come no earlier for it: their waits do not
  // count again.
  if (frames <= 0 || frame < firstInputFrame + kSettlingFrames || frame < grownUntil) return;
  inputDelay = std::min(inputDelay + std::min(frames, kMostGrowth), InputDelayCap());
  grownUntil = nextFrame + static_cast<std::uint32_t>(inputDelay) + 1;
}

double Session::SlowestPathMs(int jitters) const {
  // An input crosses one connection to or from the host, or two from joiner to joiner: the two
  // slowest halves of a round trip, and the jitter of the worst line one way, half its round
  // trip's.
  std::vector<double> halves;
  int jitter = 0;
  for (const int peer : peerOfSlot)
    if (peer >= 0) {
      halves.push_back(net->RoundTripMs(peer) / 2.0);
      jitter = std::max(jitter, net->RoundTripVarianceMs(peer));
    }
  std::sort(halves.begin(), halves.end(), std::greater<>());
  double path = halves.empty() ? 0.0 : halves[0];
  if (halves.size() > 1) path += halves[1];
  return path + jitters * jitter / 2.0;
}

int Session::InputDelayCap() const {
  // The slowest path, four times its jitter, and a few frames for the machines' own pace.
  return std::clamp(static_cast<int>(std::ceil(SlowestPathMs(4) / kFrameMs)) + 4, kMinInputDelay, kMaxInputDelay);
}

void Session::SendRelay(int slot, bool reliable) {
  Relay relay{streams[slot].End(),
              waitingSince != 0.0 ? waitedFor : 0u,
              leadSaid[slot] >= kNoLead ? kUnknownLead : std::min(leadSaid[slot], kUnknownLead - 1),
              {}};
  std::vector<std::uint32_t> from(players.size());
  for (std::size_t other = 0; other < players.size(); ++other)
    from[other] = std::max(heldBy[slot][other], streams[other].first);
  bool more = true;
  while (more) {
    more = false;
    relay.runs.clear();
    for (std::size_t other = 0; other < players.size(); ++other) {
      const Stream& stream = streams[other];
      if (static_cast<int>(other) == slot || from[other] >= stream.End()) continue;
      InputRun run{static_cast<std::uint32_t>(other), from[other], {}, {}, {}};
      for (std::uint32_t frame = from[other]; frame < stream.End() && run.inputs.size() < kMaxFramesPerMessage;
           ++frame) {
        const std::size_t at = frame - stream.first;
        run.inputs.push_back(stream.inputs[at]);
        if (other != 0) continue;
        run.leaving.push_back(stream.leaving[at]);
        run.delays.push_back(stream.delays[at]);
      }
      from[other] += static_cast<std::uint32_t>(run.inputs.size());
      more = more || from[other] < stream.End();
      relay.runs.push_back(std::move(run));
    }
    net->Send(peerOfSlot[slot], EncodePacket(relay), reliable);
    more = more && reliable;
  }
  for (std::size_t other = 0; other < players.size(); ++other) sentEnd[slot][other] = streams[other].End();
  inputsHeldSent[slot] = relay.inputsHeld;
  peerSentAt[slot] = SteadySeconds();
}

void Session::SendUpdates() {
  if (stage != Stage::kPlaying) return;
  const double now = SteadySeconds();
  const double resend = kResendMs / 1000.0;
  if (!hosting) {
    // A wait is told for a while, so that it gets through; then no more, to keep messages short.
    const bool waited = waits != 0 && nextFrame < waitedAt + kLeadWindow;
    Inputs inputs{std::vector<std::uint32_t>(players.size()),
                  leadSaid[0] >= kNoLead ? kUnknownLead : std::min(leadSaid[0], kUnknownLead - 1),
                  waited ? waits : 0u,
                  waited ? waitedAt : 0u,
                  waited ? std::min(waitedFrames, 255u) : 0u,
                  0,
                  {}};
    // A slot whose inputs ended with its player's leave lacks nothing before the frame played.
    for (std::size_t slot = 0; slot < players.size(); ++slot)
      inputs.held[slot] = std::max(streams[slot].End(), nextFrame);
    const Stream& own = streams[localSlot];
    inputs.first = std::max(ownAcknowledged, own.first);
    inputs.held[localSlot] = inputs.first;
    const bool unacknowledged = inputs.first < own.End();
    const bool due = inputsDue || (now - sentAt >= resend && (unacknowledged || inputs.held != heldSent));
    if (!due) return;
    for (std::uint32_t frame = inputs.first; frame < own.End() && inputs.inputs.size() < kMaxFramesPerMessage; ++frame)
      inputs.inputs.push_back(own.inputs[frame - own.first]);
    net->Send(0, EncodePacket(inputs), false);
    heldSent = inputs.held;
    inputsDue = false;
    sentAt = now;
    return;
  }
  for (std::size_t slot = 1; slot < peerOfSlot.size(); ++slot) {
    if (peerOfSlot[slot] < 0) continue;
    bool fresh = false, unacknowledged = false;
    for (std::size_t other = 0; other < players.size(); ++other) {
      if (other == slot) continue;
      fresh = fresh || streams[other].End() > sentEnd[slot][other];
      unacknowledged = unacknowledged || heldBy[slot][other] < streams[other].End();
    }
    const bool due = fresh || (now - peerSentAt[slot] >= resend &&
                               (unacknowledged || waitingSince != 0.0 || streams[slot].End() != inputsHeldSent[slot]));
    if (due) SendRelay(static_cast<int>(slot), false);
  }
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
  if (text.empty() || !IsPrintableText(text, kMaxChatBytes)) {
    lines.push_back("That cannot be said: at most " + std::to_string(kMaxChatBytes) + " printable characters.");
    return;
  }
  if (!MaySay(localSlot)) {
    lines.push_back("That is a lot of lines: wait a moment before the next.");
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
