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
// in a row in which every joiner's input came at least kSpareLead frames early and play never
// waited; it grows at once by the frames play waited. The first second of play, while
// everyone loads the map and settles, is not judged.
constexpr int kAdaptWindow = 160;
constexpr int kSpareLead = 2;
constexpr int kCalmWindowsToShrink = 2;
constexpr int kMostGrowth = 4;
constexpr std::uint32_t kSettlingFrames = 80;
constexpr int kNoLead = 1 << 30;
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
  leavingSlots |= 1u << slot;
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
    if (inputs->framesHeld > nextFrame) return Refuse(peer, "it holds frame " + std::to_string(inputs->framesHeld) + ", not sent yet");
    framesHeld[slot] = std::max(framesHeld[slot], inputs->framesHeld);
    readySlots |= 1u << slot;
    bool fresh = false;
    // Inputs come again until acknowledged: the first copy of each counts.
    for (std::size_t i = 0; i < inputs->inputs.size(); ++i) {
      const std::uint32_t frame = inputs->first + static_cast<std::uint32_t>(i);
      if (frame < std::max(nextFrame, firstInputFrame)) continue;
      auto& frameInputs = gathered[frame];
      frameInputs.resize(players.size());
      if (frameInputs[slot]) continue;
      frameInputs[slot] = inputs->inputs[i];
      fresh = true;
      if (frame >= firstInputFrame + kSettlingFrames) windowLead = std::min(windowLead, static_cast<int>(frame - nextFrame));
    }
    if (fresh) lastInputAt[slot] = SteadySeconds();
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
    stage = Stage::kPlaying;
  } else if (Frames* frames = std::get_if<Frames>(&packet)) {
    // Frames sent before the start arrived, or after the end, come again or are not needed.
    if (stage != Stage::kPlaying) return;
    while (!unacknowledged.empty() && unacknowledgedFrom < frames->inputsHeld) {
      unacknowledged.pop_front();
      ++unacknowledgedFrom;
    }
    hostWaitingFor = frames->waitingFor;
    std::uint32_t expected = nextFrame + static_cast<std::uint32_t>(received.size());
    for (FrameSet& set : frames->sets) {
      if (set.frame < expected) continue;
      if (set.frame > expected) break;
      if (set.inputs.size() != players.size()) return End("The host sent a frame out of turn.");
      received.push_back(std::move(set));
      ++expected;
    }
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
    // The frames the joiners have not acknowledged go first, reliably: the end follows them on
    // the same ordered channel, so every frame played here is played everywhere.
    for (std::size_t slot = 1; slot < peerOfSlot.size(); ++slot)
      if (peerOfSlot[slot] >= 0) SendFrames(static_cast<int>(slot), true);
    SendToAll(net::End{reason});
    net->Flush();
  } else {
    net->Disconnect(0);
    net->Flush();
  }
}

void Session::StartGame(Start start) {
  if (!hosting || stage != Stage::kLobby) return;
  // An input needs a round trip to come back as part of a frame, its jitter on top, and one
  // frame more to spare; play corrects it from then on.
  int slowest = 0;
  for (const int peer : peerOfSlot)
    if (peer >= 0) slowest = std::max(slowest, net->RoundTripMs(peer) + net->RoundTripVarianceMs(peer));
  inputDelay = std::clamp(static_cast<int>(std::ceil(slowest / kFrameMs)) + 1, kMinInputDelay, InputDelayCap());
  start.inputDelay = inputDelay;
  firstInputFrame = static_cast<std::uint32_t>(inputDelay);
  // Everyone has till now plus the limit to send a first input.
  lastInputAt.assign(players.size(), SteadySeconds());
  framesHeld.assign(players.size(), 0);
  framesSent.assign(players.size(), 0);
  inputsHeldSent.assign(players.size(), 0);
  peerSentAt.assign(players.size(), 0.0);
  windowLead = kNoLead;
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
    return;
  }
  if (unacknowledged.empty()) unacknowledgedFrom = frame;
  unacknowledged.push_back(input);
  inputsDue = true;
}

std::uint32_t Session::MissingInputs() const {
  const std::uint32_t gone = leftSlots | leavingSlots;
  // The first frames need nobody's input, but play starts only when every joiner has its map
  // loaded and sends: a joiner still loading would otherwise start out behind.
  if (nextFrame < firstInputFrame) {
    std::uint32_t loading = 0;
    for (std::size_t slot = 1; slot < players.size(); ++slot)
      if (((gone >> slot) & 1u) == 0 && ((readySlots >> slot) & 1u) == 0) loading |= 1u << slot;
    return nextFrame == 0 ? loading : 0;
  }
  const auto found = gathered.find(nextFrame);
  std::uint32_t missing = 0;
  for (std::size_t slot = 0; slot < players.size(); ++slot)
    if (((gone >> slot) & 1u) == 0 &&
        (found == gathered.end() || slot >= found->second.size() || !found->second[slot]))
      missing |= 1u << slot;
  return missing;
}

bool Session::FrameReady(std::uint32_t frame) const {
  if (frame != nextFrame) return false;
  if (!hosting) return !received.empty();
  return stage == Stage::kPlaying && MissingInputs() == 0;
}

std::uint32_t Session::WaitingFor() const {
  if (hosting) return stage == Stage::kPlaying ? MissingInputs() : 0;
  // A host waiting for this machine has not heard it: to its player the host is the one missing.
  const std::uint32_t others = hostWaitingFor & ~(1u << localSlot);
  return others != 0 ? others : 1u;
}

bool Session::TakeFrame(std::uint32_t frame, FrameSet& set) {
  if (frame != nextFrame) return false;
  if (!hosting) {
    if (received.empty()) return false;
    set = std::move(received.front());
    received.pop_front();
    inputDelay = set.inputDelay;
    ++nextFrame;
    return true;
  }
  if (stage != Stage::kPlaying) return false;
  const double now = SteadySeconds();
  if (const std::uint32_t missing = MissingInputs(); missing != 0) {
    if (waitingSince == 0.0) waitingSince = now;
    waitedFor = missing;
    return false;
  }
  const std::uint32_t gone = leftSlots | leavingSlots;
  auto found = gathered.find(frame);
  AdaptInputDelay(now);
  FrameSet taken{frame, std::vector<PlayerInput>(players.size()), leavingSlots, inputDelay};
  // The first frames' inputs are empty for everyone: nobody could have sent them yet.
  if (frame >= firstInputFrame)
    for (std::size_t slot = 0; slot < players.size(); ++slot)
      if (((gone >> slot) & 1u) == 0) taken.inputs[slot] = std::move(*found->second[slot]);
  if (found != gathered.end()) gathered.erase(found);
  leftSlots = gone;
  leavingSlots = 0;
  // Whoever was waited for has delivered: the wait for the next frame starts afresh.
  lastInputAt.assign(players.size(), now);
  history.push_back(taken);
  set = std::move(taken);
  ++nextFrame;
  return true;
}

void Session::AdaptInputDelay(double now) {
  if (waitingSince != 0.0) {
    // Play waited for an input that came: the delay grows by the frames it waited, unless the
    // wait was for players who left, or for the start.
    const double waitedMs = (now - waitingSince) * 1000.0;
    const bool cameLate = (waitedFor & ~(leftSlots | leavingSlots)) != 0;
    // Inputs already sent when the delay last grew come no earlier for it: their waits do not
    // count again.
    if (cameLate && nextFrame >= firstInputFrame + kSettlingFrames && nextFrame >= grownUntil) {
      const int growth = std::clamp(static_cast<int>(std::ceil(waitedMs / kFrameMs)), 1, kMostGrowth);
      inputDelay = std::min(inputDelay + growth, InputDelayCap());
      grownUntil = nextFrame + static_cast<std::uint32_t>(inputDelay) + 1;
    }
    windowStalled = true;
    calmWindows = 0;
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

int Session::InputDelayCap() const {
  // A round trip and four times its jitter, and a few frames for the machines' own pace.
  int slowest = 0;
  for (const int peer : peerOfSlot)
    if (peer >= 0) slowest = std::max(slowest, net->RoundTripMs(peer) + 4 * net->RoundTripVarianceMs(peer));
  return std::clamp(static_cast<int>(std::ceil(slowest / kFrameMs)) + 4, kMinInputDelay, kMaxInputDelay);
}

std::uint32_t Session::InputsHeld(int slot) const {
  std::uint32_t frame = std::max(nextFrame, firstInputFrame);
  for (auto found = gathered.find(frame); found != gathered.end() && found->first == frame; ++found, ++frame)
    if (static_cast<std::size_t>(slot) >= found->second.size() || !found->second[slot]) break;
  return frame;
}

void Session::SendFrames(int slot, bool reliable) {
  const std::uint32_t waiting = waitingSince != 0.0 ? waitedFor : 0;
  std::uint32_t first = std::max(framesHeld[slot], historyFrom);
  do {
    Frames frames{InputsHeld(slot), waiting, first, {}};
    for (std::uint32_t frame = first; frame < nextFrame && frames.sets.size() < kMaxFramesPerMessage; ++frame)
      frames.sets.push_back(history[frame - historyFrom]);
    net->Send(peerOfSlot[slot], EncodePacket(frames), reliable);
    first += static_cast<std::uint32_t>(frames.sets.size());
    inputsHeldSent[slot] = frames.inputsHeld;
  } while (reliable && first < nextFrame);
  framesSent[slot] = nextFrame;
  peerSentAt[slot] = SteadySeconds();
}

void Session::SendUpdates() {
  if (stage != Stage::kPlaying) return;
  const double now = SteadySeconds();
  const double resend = kResendMs / 1000.0;
  if (!hosting) {
    const std::uint32_t held = nextFrame + static_cast<std::uint32_t>(received.size());
    const bool due = inputsDue || (now - sentAt >= resend && (!unacknowledged.empty() || held != framesHeldSent));
    if (!due) return;
    Inputs inputs{held, unacknowledgedFrom, {}};
    for (std::size_t i = 0; i < unacknowledged.size() && i < kMaxFramesPerMessage; ++i)
      inputs.inputs.push_back(unacknowledged[i]);
    if (inputs.inputs.empty()) inputs.first = held;
    net->Send(0, EncodePacket(inputs), false);
    framesHeldSent = held;
    inputsDue = false;
    sentAt = now;
    return;
  }
  for (std::size_t slot = 1; slot < peerOfSlot.size(); ++slot) {
    if (peerOfSlot[slot] < 0) continue;
    const int index = static_cast<int>(slot);
    const bool due = framesSent[slot] < nextFrame ||
                     (now - peerSentAt[slot] >= resend &&
                      (framesHeld[slot] < nextFrame || waitingSince != 0.0 || InputsHeld(index) != inputsHeldSent[slot]));
    if (due) SendFrames(index, false);
  }
  // What every joiner holds is kept no longer.
  std::uint32_t oldest = nextFrame;
  for (std::size_t slot = 1; slot < peerOfSlot.size(); ++slot)
    if (peerOfSlot[slot] >= 0) oldest = std::min(oldest, framesHeld[slot]);
  while (historyFrom < oldest && !history.empty()) {
    history.pop_front();
    ++historyFrom;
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
