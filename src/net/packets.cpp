#include "net/packets.h"

#include <cstring>
#include <type_traits>

#include "input/input.h"

namespace net {
namespace {

// The first byte of every packet; the order of the variant's types, from 1.
enum : std::uint8_t { kHello = 1, kLobby, kStart, kInput, kFrameSet, kChecksum, kChat, kEnd };

constexpr std::uint32_t kAllActions = (1u << kActionCount) - 1;
constexpr std::int32_t kMaxClients = 128;
constexpr std::int32_t kHighestQuality = 2;
constexpr std::int32_t kHighestBotSkill = 3;

class Writer {
 public:
  void U8(std::uint8_t value) { bytes.push_back(value); }
  void U32(std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
  }
  void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
  void U64(std::uint64_t value) {
    U32(static_cast<std::uint32_t>(value));
    U32(static_cast<std::uint32_t>(value >> 32));
  }
  void Text(const std::string& text) {
    U32(static_cast<std::uint32_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
  }
  void Input(const PlayerInput& input) {
    U32(input.heldActions);
    U8(static_cast<std::uint8_t>(input.commands.size()));
    bytes.insert(bytes.end(), input.commands.begin(), input.commands.end());
  }
  std::vector<std::uint8_t> bytes;
};

// Reads fields in order and keeps the first reason one did not read.
class Reader {
 public:
  Reader(const std::vector<std::uint8_t>& bytes, std::uint32_t currentFrame)
      : at(bytes.data()), end(bytes.data() + bytes.size()), currentFrame(currentFrame) {}

  bool Failed() const { return !error.empty(); }
  const std::string& Error() const { return error; }
  bool AtEnd() const { return at == end; }
  void Fail(const std::string& reason) {
    if (error.empty()) error = reason;
  }

  std::uint8_t U8(const char* what) {
    if (!Take(1, what)) return 0;
    return at[-1];
  }
  std::uint32_t U32(const char* what) {
    if (!Take(4, what)) return 0;
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(at[i - 4]) << (8 * i);
    return value;
  }
  std::int32_t I32(const char* what) { return static_cast<std::int32_t>(U32(what)); }
  std::uint64_t U64(const char* what) {
    const std::uint64_t low = U32(what);
    return low | static_cast<std::uint64_t>(U32(what)) << 32;
  }
  bool Flag(const char* what) {
    const std::uint8_t value = U8(what);
    if (value > 1) Fail(std::string(what) + " is neither on nor off");
    return value == 1;
  }
  std::int32_t Ranged(const char* what, std::int32_t low, std::int32_t high) {
    const std::int32_t value = I32(what);
    if (!Failed() && (value < low || value > high))
      Fail(std::string(what) + " " + std::to_string(value) + " is out of range");
    return value;
  }
  // Bytes counted by a u32 before them: checked against the limit and what remains first.
  std::string Bytes(const char* what, std::size_t limit) {
    const std::uint32_t length = U32(what);
    if (Failed()) return {};
    if (length > limit) {
      Fail(std::string(what) + " claims " + std::to_string(length) + " bytes, more than allowed");
      return {};
    }
    if (!Take(length, what)) return {};
    return std::string(reinterpret_cast<const char*>(at - length), length);
  }
  // A name, a chat line or a reason: text players may see.
  std::string Text(const char* what, std::size_t limit) {
    std::string text = Bytes(what, limit);
    if (!Failed() && (text.empty() || !IsAcceptableText(text, limit)))
      Fail(std::string(what) + " is empty, unprintable or holds '%'");
    return text;
  }
  std::uint32_t Frame() {
    const std::uint32_t frame = U32("the frame number");
    const std::uint32_t distance = frame > currentFrame ? frame - currentFrame : currentFrame - frame;
    if (!Failed() && distance > kFrameWindow)
      Fail("frame " + std::to_string(frame) + " is too far from frame " + std::to_string(currentFrame));
    return frame;
  }
  PlayerInput Input() {
    PlayerInput input;
    input.heldActions = U32("the held actions");
    if (!Failed() && (input.heldActions & ~kAllActions) != 0) Fail("held actions name no action");
    const std::uint8_t count = U8("the command count");
    if (!Failed() && count > kMaxCommandsPerFrame) Fail(std::to_string(count) + " commands in one frame");
    for (std::uint8_t i = 0; i < count && !Failed(); ++i) {
      const std::uint8_t code = U8("a command");
      if (!Failed() && (code < command::kFirePrimary || code > command::kPrevWeapon))
        Fail("command " + std::to_string(code) + " is not a play command");
      input.commands.push_back(code);
    }
    return input;
  }

 private:
  bool Take(std::size_t count, const char* what) {
    if (Failed()) return false;
    if (static_cast<std::size_t>(end - at) < count) {
      Fail(std::string("the packet ends inside ") + what);
      return false;
    }
    at += count;
    return true;
  }

  const std::uint8_t* at;
  const std::uint8_t* end;
  std::uint32_t currentFrame;
  std::string error;
};

void Put(Writer& out, const Hello& hello) {
  out.U8(kHello);
  out.U32(hello.version);
  out.Text(hello.name);
}

void Put(Writer& out, const Lobby& lobby) {
  out.U8(kLobby);
  out.U32(lobby.yourSlot);
  out.U8(static_cast<std::uint8_t>(lobby.players.size()));
  for (const LobbyPlayer& player : lobby.players) {
    out.Text(player.name);
    out.I32(player.team);
  }
}

void Put(Writer& out, const Start& start) {
  out.U8(kStart);
  out.Text(start.mapFile);
  out.Text(start.mapBytes);
  out.I32(start.mode);
  out.I32(start.maxClients);
  out.I32(start.fragLimit);
  out.U32(start.generatorState);
  out.I32(start.graphicsQuality);
  out.U8(start.dynamicEffectsScaling);
  out.U8(start.botChat);
  out.I32(start.botSkill);
  out.I32(start.inputDelay);
}

void Put(Writer& out, const Input& input) {
  out.U8(kInput);
  out.U32(input.frame);
  out.Input(input.input);
}

void Put(Writer& out, const FrameSet& set) {
  out.U8(kFrameSet);
  out.U32(set.frame);
  out.U8(static_cast<std::uint8_t>(set.inputs.size()));
  for (const PlayerInput& input : set.inputs) out.Input(input);
  out.U32(set.leaving);
}

void Put(Writer& out, const Checksum& checksum) {
  out.U8(kChecksum);
  out.U32(checksum.frame);
  out.U64(checksum.checksum);
}

void Put(Writer& out, const Chat& chat) {
  out.U8(kChat);
  out.U32(chat.slot);
  out.Text(chat.text);
}

void Put(Writer& out, const End& end) {
  out.U8(kEnd);
  out.Text(end.reason);
}

Packet ReadBody(Reader& in, std::uint8_t type) {
  switch (type) {
    case kHello: {
      Hello hello;
      hello.version = in.U32("the protocol version");
      if (!in.Failed() && hello.version != kProtocolVersion)
        in.Fail("protocol version " + std::to_string(hello.version) + ", this program speaks version " +
                std::to_string(kProtocolVersion));
      hello.name = in.Text("the name", kMaxNameBytes);
      return hello;
    }
    case kLobby: {
      Lobby lobby;
      lobby.yourSlot = in.U32("the slot");
      const std::uint8_t count = in.U8("the player count");
      if (!in.Failed() && (count < 1 || count > kMaxPlayers)) in.Fail(std::to_string(count) + " players");
      if (!in.Failed() && lobby.yourSlot >= count) in.Fail("the slot is not one of the players'");
      for (std::uint8_t i = 0; i < count && !in.Failed(); ++i) {
        LobbyPlayer player;
        player.name = in.Text("a name", kMaxNameBytes);
        player.team = in.Ranged("a team", 0, 2);
        lobby.players.push_back(std::move(player));
      }
      return lobby;
    }
    case kStart: {
      Start start;
      start.mapFile = in.Text("the map's file name", kMaxMapFileBytes);
      if (!in.Failed() && start.mapFile.find_first_of("/\\") != std::string::npos)
        in.Fail("the map's file name names a folder");
      start.mapBytes = in.Bytes("the map", kMaxMapBytes);
      if (!in.Failed() && start.mapBytes.empty()) in.Fail("the map is empty");
      start.mode = in.Ranged("the mode", 1, 2);
      start.maxClients = in.Ranged("the client count", 1, kMaxClients);
      start.fragLimit = in.Ranged("the frag limit", 1, kMaxFragLimit);
      start.generatorState = in.U32("the generator");
      start.graphicsQuality = in.Ranged("the graphics quality", 0, kHighestQuality);
      start.dynamicEffectsScaling = in.Flag("effects scaling");
      start.botChat = in.Flag("bot chat");
      start.botSkill = in.Ranged("the bot skill", 0, kHighestBotSkill);
      start.inputDelay = in.Ranged("the input delay", kMinInputDelay, kMaxInputDelay);
      return start;
    }
    case kInput: {
      Input input;
      input.frame = in.Frame();
      input.input = in.Input();
      return input;
    }
    case kFrameSet: {
      FrameSet set;
      set.frame = in.Frame();
      const std::uint8_t count = in.U8("the input count");
      if (!in.Failed() && (count < 1 || count > kMaxPlayers)) in.Fail(std::to_string(count) + " inputs in a frame");
      for (std::uint8_t i = 0; i < count && !in.Failed(); ++i) set.inputs.push_back(in.Input());
      set.leaving = in.U32("the leaving players");
      if (!in.Failed() && set.leaving >> count != 0) in.Fail("a player who is not there leaves");
      return set;
    }
    case kChecksum: {
      Checksum checksum;
      checksum.frame = in.Frame();
      checksum.checksum = in.U64("the checksum");
      return checksum;
    }
    case kChat: {
      Chat chat;
      chat.slot = static_cast<std::uint32_t>(in.Ranged("the speaker", 0, kMaxPlayers - 1));
      chat.text = in.Text("the line", kMaxChatBytes);
      return chat;
    }
    case kEnd: {
      End end;
      end.reason = in.Text("the reason", kMaxReasonBytes);
      return end;
    }
    default:
      in.Fail("unknown packet type " + std::to_string(type));
      return End{};
  }
}

}  // namespace

std::vector<std::uint8_t> EncodePacket(const Packet& packet) {
  Writer out;
  std::visit([&out](const auto& body) { Put(out, body); }, packet);
  return std::move(out.bytes);
}

bool DecodePacket(const std::vector<std::uint8_t>& bytes, std::uint32_t currentFrame, Packet& packet,
                  std::string& reason) {
  Reader in(bytes, currentFrame);
  const std::uint8_t type = in.U8("the packet type");
  Packet read = ReadBody(in, type);
  if (!in.Failed() && !in.AtEnd()) in.Fail("bytes follow the packet");
  if (in.Failed()) {
    reason = in.Error();
    return false;
  }
  packet = std::move(read);
  return true;
}

bool IsAcceptableText(const std::string& text, std::size_t limit) {
  if (text.size() > limit) return false;
  for (const char c : text)
    if (c < ' ' || c > '~' || c == '%') return false;
  return true;
}

}  // namespace net
