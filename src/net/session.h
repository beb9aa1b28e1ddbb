#pragma once
// One machine's side of a network game: the lobby, then lockstep play in which the host
// gathers every human's input for a frame and hands the whole set to everyone.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/packets.h"

namespace platform {
class NetHost;
}

namespace net {

class Session {
 public:
  enum class Stage { kConnecting, kLobby, kPlaying, kOver };
  // A peer that stops answering for this long has left.
  static constexpr int kTimeoutMs = 3000;
  // Leaving waits this long at most for what was sent last to arrive.
  static constexpr int kLeaveMs = 1000;

  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Opens a lobby on the port; null with the reason when it cannot.
  static std::unique_ptr<Session> Host(std::uint16_t port, const std::string& name, std::string& error);
  // Starts joining the host's lobby.
  static std::unique_ptr<Session> Join(const std::string& address, std::uint16_t port, const std::string& name,
                                       std::string& error);

  bool IsHost() const { return hosting; }
  Stage GetStage() const { return stage; }
  const std::vector<LobbyPlayer>& Players() const { return players; }
  int LocalSlot() const { return localSlot; }
  std::uint16_t Port() const;

  // Handles everything that arrived, waiting at most timeoutMs for the first of it.
  void Poll(int timeoutMs);
  // What the console shows: who came and went, what was said, what was refused.
  std::vector<std::string> TakeLines();
  // The game to start, once: the host's own after StartGame, or the one the host sent.
  std::optional<Start> TakeStart();

  // Host: starts the game for everyone in the lobby; the input delay follows the slowest
  // round trip.
  void StartGame(Start start);
  int InputDelay() const { return inputDelay; }

  // This machine's input for a frame (frames are submitted in order, from InputDelay() on).
  void SubmitInput(std::uint32_t frame, const PlayerInput& input);
  // Every human's input for the frame when it is known, with the humans who leave from it. The
  // host decides the frame here and sends it to everyone.
  bool TakeFrame(std::uint32_t frame, FrameSet& set);
  // The world checksum after `frame` frames; a machine out of step with the host ends the game.
  void ReportChecksum(std::uint32_t frame, std::uint64_t checksum);
  // Why the game is over for everyone; empty while it goes on. Frames that arrived before the
  // end can still be taken.
  const std::string& EndReason() const { return endReason; }
  // A line to everyone.
  void Say(const std::string& text);
  // Leaves the game: the host ends it for everyone.
  void Leave();

  std::uint64_t BytesSent() const;
  std::uint64_t BytesReceived() const;

 private:
  Session(std::unique_ptr<platform::NetHost> host, bool hosting, const std::string& name);
  void HandlePacket(int peer, const std::vector<std::uint8_t>& data);
  void HandleAtHost(int peer, int slot, Packet& packet);
  void HandleAtClient(Packet& packet);
  void PeerGone(int peer);
  // Drops a peer that sent what this program never sends.
  void Refuse(int peer, const std::string& reason);
  void SendTo(int peer, const Packet& packet);
  void SendToAll(const Packet& packet, int except = -1);
  void SendLobby();
  void End(const std::string& reason);
  std::uint32_t CurrentFrame() const { return nextFrame; }
  int SlotOf(int peer) const;

  std::unique_ptr<platform::NetHost> net;
  bool hosting = false;
  Stage stage = Stage::kConnecting;
  std::string ownName;
  std::vector<LobbyPlayer> players;
  std::vector<int> peerOfSlot;  // the host's peer id for each slot; -1 for its own and for leavers
  int localSlot = 0;
  int inputDelay = kMinInputDelay;
  std::optional<Start> pendingStart;
  std::vector<std::string> lines;
  std::string endReason;

  // Play: the next frame to be taken, the inputs gathered for frames not taken yet (host), the
  // frames the host sent and not taken yet (joiner).
  std::uint32_t nextFrame = 0;
  std::map<std::uint32_t, std::vector<std::optional<PlayerInput>>> gathered;
  std::deque<FrameSet> received;
  std::uint32_t leftSlots = 0;     // humans gone, whose input is no longer waited for
  std::uint32_t leavingSlots = 0;  // gone since the last frame taken: they leave from the next
  std::map<std::uint32_t, std::uint64_t> ownChecksums;
};

}  // namespace net
