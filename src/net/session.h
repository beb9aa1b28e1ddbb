#pragma once
// One machine's side of a network game: the lobby, then lockstep play in which every machine
// puts each frame together from every human's input. The host sends its own input with its
// decisions for the frame (who leaves, the input delay) and passes each joiner's on to the
// others as it comes, so an input needs only half a round trip to reach the host or a joiner
// from the host. Inputs travel unreliably, each message repeating what the other side has not
// acknowledged, so a lost datagram costs nothing and play never waits on a retransmission.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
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
  // How many frames ahead inputs are submitted. The host adapts it to how early inputs arrive
  // both ways (its own at the joiners, theirs here), within a cap set by the round trips, and
  // its input for each frame carries the delay it was sent with; a joiner follows the newest.
  int InputDelay() const { return inputDelay; }

  // This machine's input for a frame (frames are submitted in order, from InputDelay() on).
  void SubmitInput(std::uint32_t frame, const PlayerInput& input);
  // Every human's input for the frame when it is known, with the humans who leave from it, the
  // same on every machine.
  bool TakeFrame(std::uint32_t frame, FrameSet& set);
  // Whether TakeFrame would give that frame now.
  bool FrameReady(std::uint32_t frame) const;
  // Sends what is new at once: the inputs submitted or arrived since the last send.
  void Flush();
  // The humans play waits for (bit n for slot n) while it cannot go on: those whose input for
  // the next frame is missing, and at a joiner lacking the host's, whomever the host waits for.
  std::uint32_t WaitingFor() const;
  // Joiner: frames this machine has played ahead of the host (behind when negative) since last
  // asked, judged by how early inputs arrive each way; it should slow down or catch up by that.
  int TakePaceShift() { return std::exchange(paceShift, 0); }
  // The world checksum after `frame` frames; a machine out of step with the host ends the game.
  void ReportChecksum(std::uint32_t frame, std::uint64_t checksum);
  // Why the game is over for everyone; empty while it goes on. Frames that arrived before the
  // end can still be taken.
  const std::string& EndReason() const { return endReason; }
  // Joiner: the frames the host played before it ended the game; more than any while it goes on.
  std::uint32_t EndFrame() const { return endFrame; }
  // A line to everyone.
  void Say(const std::string& text);
  // Host: sends the player of that name (in any case) out of the game; false when there is none.
  bool Kick(const std::string& name);
  // Leaves the game: the host ends it for everyone.
  void Leave();

  std::uint64_t BytesSent() const;
  std::uint64_t BytesReceived() const;

 private:
  // One slot's inputs from frame `first` on, in order; the host's own carry its decisions.
  struct Stream {
    std::uint32_t first = 0;
    std::deque<PlayerInput> inputs;
    std::deque<std::uint32_t> leaving;  // slot 0 only
    std::deque<std::int32_t> delays;    // slot 0 only
    std::uint32_t End() const { return first + static_cast<std::uint32_t>(inputs.size()); }
    bool Holds(std::uint32_t frame) const { return frame >= first && frame < End(); }
    void DropBefore(std::uint32_t frame);
  };
  Session(std::unique_ptr<platform::NetHost> host, bool hosting, const std::string& name, std::string where);
  void HandlePacket(int peer, const std::vector<std::uint8_t>& data);
  void HandleAtHost(int peer, int slot, Packet& packet);
  void HandleInputs(int slot, const Inputs& inputs);
  void HandleAtClient(Packet& packet);
  void HandleRelay(const Relay& relay);
  void PeerGone(int peer);
  // Host: the joiner in that slot goes, told why; the lobby forgets it, play gives it to a bot.
  void DropSlot(int slot, const std::string& toThem, const std::string& here);
  // The slot's player is gone: out of the lobby, or in play a bot from the first frame the host
  // has not sent its input for; the frames before that lacking the player's input get an empty one.
  void RemoveSlot(int slot);
  // Host: drops players whose input stopped.
  void CheckInputsArrive();
  // Sends each peer what it has not acknowledged when something is new or a resend is due.
  void SendUpdates();
  // Host: the inputs the slot's player lacks, reliably (all of them, before the game ends) or
  // not (as many as one message holds).
  void SendRelay(int slot, bool reliable);
  // The slots whose input for the frame is missing here.
  std::uint32_t MissingAt(std::uint32_t frame) const;
  // Host: the slots the next frame waits for, those still loading included.
  std::uint32_t MissingInputs() const;
  // The frame from the inputs held; MissingAt(frame) must be none.
  FrameSet Assemble(std::uint32_t frame) const;
  // Marks the frame taken: the leavers are gone, and the leads of a window are reported.
  void FrameTaken(const FrameSet& set);
  // Host: the input delay for the frames submitted from now, from the stalls and leads so far.
  void AdaptInputDelay(double now);
  // Host: play waited `frames` at `frame`, here or at a joiner: the delay grows by that.
  void Grow(int frames, std::uint32_t frame);
  // Host: the time an input takes on the slowest path between two humans, with `jitters` times
  // the worst line's jitter.
  double SlowestPathMs(int jitters) const;
  // Host: the most the input delay may grow to on the slowest connections.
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

  // Play: the next frame to be taken and every slot's inputs held for it and on.
  std::uint32_t nextFrame = 0;
  std::uint32_t firstInputFrame = 0;  // frames before this one need nobody's input
  std::vector<Stream> streams;
  std::uint32_t leftSlots = 0;   // humans gone as of the frames taken
  std::uint32_t endFrame = ~0u;  // joiner: the frames the host played before it ended the game
  std::map<std::uint32_t, std::uint64_t> ownChecksums;
  std::vector<double> chatAllowance;  // lines each slot may still say, refilled with time
  std::vector<double> chatCountedAt;
  std::vector<bool> floodTold;
  // Since when the next frame waits and for whom.
  double waitingSince = 0.0;
  std::uint32_t waitedFor = 0;
  // How early inputs arrive: the least lead (frames between an input's arrival and its frame)
  // of the current window of kLeadWindow frames taken, per slot, and of the last window.
  int leadFrames = 0;
  std::vector<int> leadNow;
  std::vector<int> leadSaid;

  // Joiner: the first of its own inputs the host lacks; what the host last said it waits for
  // and how early it said this machine's inputs arrive; the waits here after the first second
  // (how many, the last one's frame and length); the windows since the pace was last corrected;
  // when inputs were last sent, whether new ones are due, and the frames held as last told.
  std::uint32_t ownAcknowledged = 0;
  std::uint32_t hostWaitingFor = 0;
  int hostSaidLead = kUnknownLead;
  std::uint32_t waits = 0;
  std::uint32_t waitedAt = 0;
  std::uint32_t waitedFrames = 0;
  int windowsSincePace = 0;
  int paceShift = 0;
  bool inputsDue = false;
  double sentAt = 0.0;
  std::vector<std::uint32_t> heldSent;

  // Host: the humans the host has dropped who leave from the next frame it sends its input for;
  // joiners that have sent an input, their game begun; when each slot's input last arrived;
  // per slot the first frame of each slot's inputs it said it lacks, the input stream ends and
  // acknowledgement last sent to it, and when; the waits each joiner reported.
  std::uint32_t pendingLeaving = 0;
  std::uint32_t readySlots = 0;
  std::vector<double> lastInputAt;
  std::vector<std::vector<std::uint32_t>> heldBy;
  std::vector<std::vector<std::uint32_t>> sentEnd;
  std::vector<std::uint32_t> inputsHeldSent;
  std::vector<double> peerSentAt;
  std::vector<std::uint32_t> waitsSeen;
  // Host: adapting the input delay. The least lead in the current window, the frames in it and
  // whether play stalled; the windows in a row that could spare a frame.
  int windowLead = 0;
  int windowFrames = 0;
  bool windowStalled = false;
  int calmWindows = 0;
  int calmLead = 0;              // the least lead over those windows
  std::uint32_t grownUntil = 0;  // the first frame whose input was sent after the delay last grew
};

}  // namespace net
