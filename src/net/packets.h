#pragma once
// What the machines of a network game say to each other, and the one checked reader of it.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace net {

constexpr std::uint32_t kProtocolVersion = 3;
constexpr std::uint16_t kDefaultPort = 24680;
constexpr int kMaxPlayers = 8;
constexpr std::size_t kMaxNameBytes = 23;
constexpr std::size_t kMaxChatBytes = 100;
constexpr std::size_t kMaxReasonBytes = 200;
constexpr std::size_t kMaxMapFileBytes = 64;
constexpr std::size_t kMaxMapBytes = 16u << 20;
constexpr std::size_t kMaxCommandsPerFrame = 16;
// Frame numbers further than this from the reader's own frame are refused.
constexpr std::uint32_t kFrameWindow = 400;
constexpr std::int32_t kMaxFragLimit = 9999;
constexpr int kMinInputDelay = 2;
// The delay follows the connection; past this (800 ms) the line is too slow to play on.
constexpr int kMaxInputDelay = 64;
// One message carries at most this many inputs of one player; later ones wait for the next.
constexpr std::size_t kMaxFramesPerMessage = 120;
// How early inputs arrive, in frames, as the machines tell each other; kUnknownLead when nothing
// was measured.
constexpr std::int32_t kUnknownLead = 127;
constexpr std::int32_t kLeastLead = -128;

// One human's share of one frame: the actions held, and the play commands pressed in order.
struct PlayerInput {
  std::uint32_t heldActions = 0;
  std::vector<std::uint8_t> commands;
  bool operator==(const PlayerInput&) const = default;
};

// A joining player introduces itself. A hello of another protocol version carries the version
// alone: whatever follows it is not read.
struct Hello {
  std::uint32_t version = kProtocolVersion;
  std::string name;
  bool operator==(const Hello&) const = default;
};

struct LobbyPlayer {
  std::string name;
  std::int32_t team = 0;
  bool operator==(const LobbyPlayer&) const = default;
};

// Everyone in the lobby, by slot; yourSlot is the receiver's own.
struct Lobby {
  std::uint32_t yourSlot = 0;
  std::vector<LobbyPlayer> players;
  bool operator==(const Lobby&) const = default;
};

// The host starts the game: everything every machine needs to make the same one.
struct Start {
  std::string mapFile;
  std::string mapBytes;
  std::int32_t mode = 1;
  std::int32_t maxClients = 2;
  std::int32_t fragLimit = 30;
  std::uint32_t generatorState = 1;
  std::int32_t graphicsQuality = 2;
  bool dynamicEffectsScaling = false;
  bool botChat = true;
  std::int32_t botSkill = 1;
  std::int32_t inputDelay = kMinInputDelay;
  bool operator==(const Start&) const = default;
};

// The host's word on one frame: every human's input by slot, the humans who leave the game
// (bit n for slot n) and play on as bots from this frame, and the input delay from this frame on.
// Every machine puts it together from the inputs it holds, the same everywhere.
struct FrameSet {
  std::uint32_t frame = 0;
  std::vector<PlayerInput> inputs;
  std::uint32_t leaving = 0;
  std::int32_t inputDelay = kMinInputDelay;
  bool operator==(const FrameSet&) const = default;
};

// One slot's inputs for frames `first` on. The host's own (slot 0) carry its decisions for each
// frame: the humans who leave from it, and the input delay.
struct InputRun {
  std::uint32_t slot = 0;
  std::uint32_t first = 0;
  std::vector<PlayerInput> inputs;
  std::vector<std::uint32_t> leaving;  // slot 0 only, one for each input
  std::vector<std::int32_t> delays;    // slot 0 only, one for each input
  bool operator==(const InputRun&) const = default;
};

// A joining player's inputs from frame `first` on that the host has not acknowledged; for each
// slot the first frame whose input it lacks; how early the host's inputs arrived here (the least
// lead in frames over the last while) and, for a while after play waited here, that wait: its
// number (counting 1 to 255 round, 0 for none), the frame and the frames waited. Sent
// unreliably, every one again until it is acknowledged, so that a lost datagram is made good by
// the next.
struct Inputs {
  std::vector<std::uint32_t> held;
  std::int32_t lead = kUnknownLead;
  std::uint32_t waits = 0;
  std::uint32_t waitedAt = 0;
  std::uint32_t waitedFrames = 0;
  std::uint32_t first = 0;
  std::vector<PlayerInput> inputs;
  bool operator==(const Inputs&) const = default;
};

// The host to one joiner: the first frame whose input it still lacks from it, the humans the host
// waits for (bit n for slot n) when it cannot go on, how early the joiner's inputs arrive (the
// least lead over the last while), and the other humans' inputs it has not acknowledged, the
// host's own first, each as it came. Unreliable like Inputs.
struct Relay {
  std::uint32_t inputsHeld = 0;
  std::uint32_t waitingFor = 0;
  std::int32_t lead = kUnknownLead;
  std::vector<InputRun> runs;
  bool operator==(const Relay&) const = default;
};

// The world checksum after a frame.
struct Checksum {
  std::uint32_t frame = 0;
  std::uint64_t checksum = 0;
  bool operator==(const Checksum&) const = default;
};

// A line said by a player (slot); shown, never run.
struct Chat {
  std::uint32_t slot = 0;
  std::string text;
  bool operator==(const Chat&) const = default;
};

// The game is over for everyone, with the reason shown, after the frames the host played.
struct End {
  std::string reason;
  std::uint32_t frames = 0;
  bool operator==(const End&) const = default;
};

using Packet = std::variant<Hello, Lobby, Start, Inputs, Relay, Checksum, Chat, End>;

std::vector<std::uint8_t> EncodePacket(const Packet& packet);
// Reads one packet; false with the reason when it is not one this program sends. Sizes,
// counts, slots, codes and texts are checked, and frame numbers must lie within
// kFrameWindow of currentFrame.
bool DecodePacket(const std::vector<std::uint8_t>& bytes, std::uint32_t currentFrame, Packet& packet,
                  std::string& reason);

// A chat line as players may send it: printable ASCII within the limit.
bool IsPrintableText(const std::string& text, std::size_t limit);
// A name or a reason: printable, within the limit, and with no '%' that could be taken for a
// format where names are shown.
bool IsAcceptableText(const std::string& text, std::size_t limit);

}  // namespace net
