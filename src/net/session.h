#pragma once
// One machine's side of a network game: the lobby, then lockstep play in which the host
// gathers every human's input for a frame and hands the whole set to everyone. Inputs and
// frames travel unreliably, each message repeating what the other side has not acknowledged,
// so a lost datagram costs nothing and play never waits on a retransmission.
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
  // A player whose input stops for this long in play is dropped and played by a bot; a peer
  // whose reliable messages go unanswered this long, and at least kLostMs or several tries,
  // has left. Several tries: on a line losing one datagram in ten, a few losses in a row
  // must not end the game.
  static constexpr int kTimeoutMs = 3000;
  static constexpr int kLostMs = 10000;
  // Unacknowledged inputs and frames go again after this long when nothing new carries them:
  // in play something new goes every frame, so this is for stalls, longer than two frames.
  static constexpr int kResendMs = 30;
  // A connection attempt must complete within this long: a flood of attempts that never
  // complete holds the places no longer than this. A real joiner's next try comes later.
  static constexpr int kHandshakeMs = 1000;
  // Room for connections beyond the players, so attempts that never complete do not fill it.
  static constexpr int kConnectionRoom = 4 * kMaxPlayers;
  // Chat: each player may say this many lines at once, and one more a second after that.
  static constexpr int kChatBurst = 3;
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
  // How many frames ahead inputs are submitted, as of the last frame taken. The host adapts it
  // to how early the joiners' inputs arrive, within a cap set by the round trips, and every
  // frame carries the delay from that frame on, so every machine changes it at the same frame.
  int InputDelay() const { return inputDelay; }

  // This machine's input for a frame (frames are submitted in order, from InputDelay() on).
  void SubmitInput(std::uint32_t frame, const PlayerInput& input);
  // Every human's input for the frame when it is known, with the humans who leave from it. The
  // host decides the frame here; it goes to everyone with the next Flush or Poll.
  bool TakeFrame(std::uint32_t frame, FrameSet& set);
  // Whether TakeFrame would give that frame now.
  bool FrameReady(std::uint32_t frame) const;
  // Sends what is new at once: the inputs submitted and the frames taken since the last send.
  void Flush();
  // The humans play waits for (bit n for slot n) while it cannot go on: at the host those whose
  // input for the next frame is missing; at a joiner those the host said, or the host itself.
  std::uint32_t WaitingFor() const;
  // The world checksum after `frame` frames; a machine out of step with the host ends the game.
  void ReportChecksum(std::uint32_t frame, std::uint64_t checksum);
  // Why the game is over for everyone; empty while it goes on. Frames that arrived before the
  // end can still be taken.
  const std::string& EndReason() const { return endReason; }
  // A line to everyone.
  void Say(const std::string& text);
  // Host: sends the player of that name (in any case) out of the game; false when there is none.
  bool Kick(const std::string& name);
  // Leaves the game: the host ends it for everyone.
  void Leave();

  std::uint64_t BytesSent() const;
  std::uint64_t BytesReceived() const;

 private:
  Session(std::unique_ptr<platform::NetHost> host, bool hosting, const std::string& name, std::string where);
  void HandlePacket(int peer, const std::vector<std::uint8_t>& data);
  void HandleAtHost(int peer, int slot, Packet& packet);
  void HandleAtClient(Packet& packet);
  void PeerGone(int peer);
  // Host: the joiner in that slot goes, told why; the lobby forgets it, play gives it to a bot.
  void DropSlot(int slot, const std::string& toThem, const std::string& here);
  // The slot's player is gone: out of the lobby, or a bot from the next frame in play.
  void RemoveSlot(int slot);
  // Host: drops players whose input stopped.
  void CheckInputsArrive();
  // Sends each peer what it has not acknowledged when something is new or a resend is due.
  void SendUpdates();
  // Host: the frames the slot's player has not acknowledged, reliably (all of them, before the
  // game ends) or not (as many as one message holds).
  void SendFrames(int slot, bool reliable);
  // Host: the first frame whose input from the slot is still missing.
  std::uint32_t InputsHeld(int slot) const;
  // Host: the slots whose input for the next frame is missing.
  std::uint32_t MissingInputs() const;
  // Host: the input delay for the frame being taken, from the stalls and leads seen so far.
  void AdaptInputDelay(double now);
  // Host: the most the input delay may grow to on the slowest connection.
  int InputDelayCap() const;
  // Takes one line from the speaker's allowance; false when it is spent.
  bool MaySay(int slot);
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
  std::string where;       // the host's address and port, as the joiner named them
  bool connected = false;  // the joiner's connection was made

  // Play: the next frame to be taken, the inputs gathered for frames not taken yet (host), the
  // frames the host sent and not taken yet (joiner).
  std::uint32_t nextFrame = 0;
  std::uint32_t firstInputFrame = 0;  // frames before this one need nobody's input
  std::map<std::uint32_t, std::vector<std::optional<PlayerInput>>> gathered;
  std::deque<FrameSet> received;
  std::uint32_t leftSlots = 0;     // humans gone, whose input is no longer waited for
  std::uint32_t leavingSlots = 0;  // gone since the last frame taken: they leave from the next
  std::uint32_t readySlots = 0;    // host: joiners that have sent, their game begun
  std::map<std::uint32_t, std::uint64_t> ownChecksums;
  std::vector<double> lastInputAt;    // host: when each slot's input last arrived, steady seconds
  std::vector<double> chatAllowance;  // lines each slot may still say, refilled with time
  std::vector<double> chatCountedAt;
  std::vector<bool> floodTold;

  // Joiner: the inputs the host has not acknowledged, from frame unacknowledgedFrom; what the
  // host last said it waits for; the frames held as last told to the host.
  std::deque<PlayerInput> unacknowledged;
  std::uint32_t unacknowledgedFrom = 0;
  std::uint32_t hostWaitingFor = 0;
  std::uint32_t framesHeldSent = 0;
  bool inputsDue = false;
  double sentAt = 0.0;

  // Host: the frames taken from historyFrom on, kept until every joiner has them; per slot the
  // frames the joiner holds, the frames and input acknowledgement last sent to it, and when.
  std::deque<FrameSet> history;
  std::uint32_t historyFrom = 0;
  std::vector<std::uint32_t> framesHeld;
  std::vector<std::uint32_t> framesSent;
  std::vector<std::uint32_t> inputsHeldSent;
  std::vector<double> peerSentAt;
  // Host: adapting the input delay. Since when the next frame waits and for whom; the least
  // lead (frames between an input's arrival and its frame) in the current window, the frames in
  // it and whether play stalled; the windows in a row that could spare a frame.
  double waitingSince = 0.0;
  std::uint32_t waitedFor = 0;
  int windowLead = 0;
  int windowFrames = 0;
  bool windowStalled = false;
  int calmWindows = 0;
  int calmLead = 0;              // the least lead over those windows
  std::uint32_t grownUntil = 0;  // the first frame whose input was sent after the delay last grew
};

}  // namespace net
