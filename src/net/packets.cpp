/*
 * Turns each kind of Packet into bytes and back. Each packet is a one-byte type tag, then its
 * fields: little-endian integers, length-prefixed text, zigzag varints for frame distances, and
 * run-length columns for per-frame values. EncodePacket picks the Put overload for the variant's
 * current type, and Put appends fields to a Writer, which cannot fail. DecodePacket reads the tag,
 * ReadBody reads the fields in the same order, then any leftover bytes are refused. The Reader
 * keeps the first failure, after which every read returns zero, and it refuses frame numbers too
 * far from the caller's frame. Put and ReadBody must change together, field for field.
 */
#include "net/packets.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "input/input.h"

namespace net {
namespace {

// The first byte of every packet; the order of the variant's types, from 1.
enum : std::uint8_t { kHello = 1, kLobby, kStart, kInputs, kRelay, kChecksum, kChat, kEnd };

// Mask of the low kActionCount bits; Reader::Input refuses any held-actions value with a bit
// outside it.
constexpr std::uint32_t kAllActions = (1u << kActionCount) - 1;
constexpr std::int32_t kMaxClients = 128;
// Highest graphics quality and bot skill a Start may carry; ReadBody accepts 0 through each.
constexpr std::int32_t kHighestQuality = 2;
constexpr std::int32_t kHighestBotSkill = 3;

class Writer {
 public:
  void U8(std::uint8_t value) { bytes.push_back(value); }
  void U32(std::uint32_t value) {
    // Least significant byte first: 0x01020304 becomes 04 03 02 01, the order Reader::U32
    // reassembles.
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
  }
  void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
  void U64(std::uint64_t value) {
    // Low half first, which Reader::U64 relies on.
    U32(static_cast<std::uint32_t>(value));
    U32(static_cast<std::uint32_t>(value >> 32));
  }
  // Small numbers either side of zero in a byte: zigzag, seven bits a byte.
  void Signed(std::int32_t value) {
    // Zigzag maps 0, -1, 1, -2 to 0, 1, 2, 3, so small negatives stay small. The right shift
    // spreads the sign bit over all 32 bits.
    std::uint32_t bits = (static_cast<std::uint32_t>(value) << 1) ^ static_cast<std::uint32_t>(value >> 31);
    // Seven bits per byte, with the high bit set while more follow. For example, 300 zigzags to
    // 600 and is written as 0xD8 0x04. A 32-bit value takes at most five bytes.
    for (; bits >= 0x80; bits >>= 7) U8(static_cast<std::uint8_t>(bits | 0x80));
    U8(static_cast<std::uint8_t>(bits));
  }
  void Text(const std::string& text) {
    // A u32 length, then the raw bytes with no terminator; Start's map contents go through here
    // too.
    U32(static_cast<std::uint32_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
  }
  void Input(const PlayerInput& input) {
    U32(input.heldActions);
    U8(static_cast<std::uint8_t>(input.commands.size()));
    bytes.insert(bytes.end(), input.commands.begin(), input.commands.end());
  }
  // A column of values as runs of equal ones, (length, value) each: inputs change seldom from
  // one frame to the next, so a message repeating a dozen frames costs little more than one.
  template <typename T, typename PutValue>
  void Runs(const std::vector<T>& column, PutValue put) {
    // Only runs are written, not the column's length: callers write that count first, because
    // Reader::Runs needs it. A column A A A B becomes (3,A)(1,B), and a run longer than 255 is
    // split so its length fits in a byte.
    for (std::size_t i = 0; i < column.size();) {
      std::size_t length = 1;
      while (i + length < column.size() && length < 255 && column[i + length] == column[i]) ++length;
      U8(static_cast<std::uint8_t>(length));
      put(column[i]);
      i += length;
    }
  }
  std::vector<std::uint8_t> bytes;
};

// Reads fields in order and keeps the first reason one did not read.
class Reader {
 public:
  // Keeps pointers into the caller's vector, so the vector must outlive the Reader and stay
  // unchanged.
  Reader(const std::vector<std::uint8_t>& bytes, std::uint32_t currentFrame)
      : at(bytes.data()), end(bytes.data() + bytes.size()), currentFrame(currentFrame) {}

  bool Failed() const { return !error.empty(); }
  const std::string& Error() const { return error; }
  bool AtEnd() const { return at == end; }
  void SkipRest() { at = end; }
  void Fail(const std::string& reason) {
    if (error.empty()) error = reason;
  }

  std::uint8_t U8(const char* what) {
    if (!Take(1, what)) return 0;
    // Take has already advanced `at`, so the byte just taken is the one behind it.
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
    // Two statements fix the order: the operands of | could otherwise be read high half first.
    const std::uint64_t low = U32(what);
    return low | static_cast<std::uint64_t>(U32(what)) << 32;
  }
  // Written by Writer::Signed, in its one shortest form.
  std::int32_t Signed(const char* what) {
    std::uint32_t bits = 0;
    for (int shift = 0;; shift += 7) {
      const std::uint8_t byte = U8(what);
      if (Failed()) return 0;
      // The fifth byte may carry only the top four bits. Anything above 0x0f would overflow 32
      // bits or ask for a sixth byte.
      if (shift == 28 && byte > 0x0f) {
        Fail(std::string(what) + " is too large");
        return 0;
      }
      bits |= static_cast<std::uint32_t>(byte & 0x7f) << shift;
      if ((byte & 0x80) == 0) {
        // A zero final byte after others, such as 0x80 0x00 for 0, is padding; refusing it leaves
        // one encoding per value.
        if (byte == 0 && shift > 0) Fail(std::string(what) + " is written longer than it needs");
        break;
      }
    }
    // Undoes the zigzag: bits 3 give 1 ^ 0xFFFFFFFF, which is -2.
    return static_cast<std::int32_t>((bits >> 1) ^ (0u - (bits & 1)));
  }
  // A frame number written as its distance from another.
  std::uint32_t FrameFrom(std::uint32_t base) {
    // Unsigned wrap-around makes negative distances work: base 100 with distance -3 gives 97.
    const std::uint32_t frame = base + static_cast<std::uint32_t>(Signed("a frame's distance"));
    CheckFrame(frame);
    return frame;
  }
  bool Flag(const char* what) {
    const std::uint8_t value = U8(what);
    if (value > 1) Fail(std::string(what) + " is neither on nor off");
    return value == 1;
  }
  // Returns the value even when it is out of range; DecodePacket discards everything once anything
  // has failed.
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
    // The limit is checked before Take, so a claimed huge length fails without allocating; Take
    // then checks that the bytes are really there.
    if (length > limit) {
      Fail(std::string(what) + " claims " + std::to_string(length) + " bytes, more than allowed");
      return {};
    }
    if (!Take(length, what)) return {};
    return std::string(reinterpret_cast<const char*>(at - length), length);
  }
  // A name or a reason: text players may see.
  std::string Text(const char* what, std::size_t limit) {
    std::string text = Bytes(what, limit);
    // Names and reasons must be non-empty printable ASCII without '%'. Chat lines, read by Line,
    // may hold '%'.
    if (!Failed() && (text.empty() || !IsAcceptableText(text, limit)))
      Fail(std::string(what) + " is empty, unprintable or holds '%'");
    return text;
  }
  // A chat line: any printable text.
  std::string Line(const char* what, std::size_t limit) {
    std::string text = Bytes(what, limit);
    if (!Failed() && (text.empty() || !IsPrintableText(text, limit))) Fail(std::string(what) + " is empty or unprintable");
    return text;
  }
  std::uint32_t Frame() {
    const std::uint32_t frame = U32("the frame number");
    CheckFrame(frame);
    return frame;
  }
  void CheckFrame(std::uint32_t frame) {
    // The distance is measured in either direction without wrapping: with currentFrame 1000, frame
    // 550 is 450 away and is refused.
    const std::uint32_t distance = frame > currentFrame ? frame - currentFrame : currentFrame - frame;
    if (!Failed() && distance > kFrameWindow)
      Fail("frame " + std::to_string(frame) + " is too far from frame " + std::to_string(currentFrame));
  }
  // Runs written by Writer::Runs, whose lengths must add up to count exactly.
  template <typename T, typename GetValue>
  std::vector<T> Runs(std::size_t count, GetValue get) {
    std::vector<T> column;
    while (column.size() < count && !Failed()) {
      const std::uint8_t length = U8("a run's length");
      // A zero length or one past count fails. For count 4, (3,A)(2,B) overshoots and is refused.
      if (!Failed() && (length == 0 || column.size() + length > count)) Fail("the runs do not add up");
      T value = get();
      if (!Failed()) column.insert(column.end(), length, value);
    }
    return column;
  }
  PlayerInput Input() {
    PlayerInput input;
    input.heldActions = U32("the held actions");
    // Commands are read only while the count is within kMaxCommandsPerFrame, and each must lie
    // between kFirePrimary and kPrevWeapon inclusive.
    if (!Failed() && (input.heldActions & ~kAllActions) != 0) Fail("an unknown action is held");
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
    // Compares the bytes remaining with count rather than forming at + count, which could point
    // past the end.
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
  // A one-byte count; ReadBody requires 1 to kMaxPlayers, and yourSlot below it.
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
  // Each flag is one byte, 0 or 1, the only values Reader::Flag accepts.
  out.U8(start.dynamicEffectsScaling);
  out.U8(start.botChat);
  out.I32(start.botSkill);
  out.I32(start.inputDelay);
}

// Frame numbers besides `first` as distances from it: a byte or two each.
void Put(Writer& out, const Inputs& inputs) {
  out.U8(kInputs);
  out.U32(inputs.first);
  out.U8(static_cast<std::uint8_t>(inputs.held.size()));
  // A slot's held frame as its distance from first: with first 500, held 498 is -2, written as the
  // single byte 3.
  for (const std::uint32_t held : inputs.held) out.Signed(static_cast<std::int32_t>(held - inputs.first));
  out.U8(static_cast<std::uint8_t>(inputs.lead));
  out.U8(static_cast<std::uint8_t>(inputs.waits));
  // The waited frame and length go only with a nonzero wait count, the same condition ReadBody
  // tests.
  if (inputs.waits != 0) {
    out.Signed(static_cast<std::int32_t>(inputs.waitedAt - inputs.first));
    out.U8(static_cast<std::uint8_t>(inputs.waitedFrames));
  }
  // The column's length comes before its runs, as Reader::Runs needs it.
  out.U8(static_cast<std::uint8_t>(inputs.inputs.size()));
  out.Runs(inputs.inputs, [&out](const PlayerInput& input) { out.Input(input); });
}

// Each slot's inputs as runs; the host's decisions beside its own, as runs too.
void Put(Writer& out, const Relay& relay) {
  out.U8(kRelay);
  out.U32(relay.inputsHeld);
  out.U8(static_cast<std::uint8_t>(relay.waitingFor));
  out.U8(static_cast<std::uint8_t>(relay.lead));
  out.U8(static_cast<std::uint8_t>(relay.runs.size()));
  // Leaving masks and delays travel as one byte each; ReadBody reads them back as bytes.
  const auto putByte = [&out](auto value) { out.U8(static_cast<std::uint8_t>(value)); };
  for (const InputRun& run : relay.runs) {
    out.U8(static_cast<std::uint8_t>(run.slot));
    out.Signed(static_cast<std::int32_t>(run.first - relay.inputsHeld));
    out.U8(static_cast<std::uint8_t>(run.inputs.size()));
    out.Runs(run.inputs, [&out](const PlayerInput& input) { out.Input(input); });
    // Only the host's slot carries the leaving and delay columns, matching ReadBody's slot == 0
    // test.
    if (run.slot != 0) continue;
    out.Runs(run.leaving, putByte);
    out.Runs(run.delays, putByte);
  }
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
  out.U32(end.frames);
}

// Always returns a value, which the caller must ignore if `in` has failed.
Packet ReadBody(Reader& in, std::uint8_t type) {
  switch (type) {
    case kHello: {
      Hello hello;
      hello.version = in.U32("the protocol version");
      // Another version's hello may say more or less: the version alone is enough to answer it.
      if (!in.Failed() && hello.version != kProtocolVersion) {
        // Marks the rest as read, so the check for trailing bytes passes and the version can be
        // answered.
        in.SkipRest();
        return hello;
      }
      hello.name = in.Text("the name", kMaxNameBytes);
      return hello;
    }
    case kLobby: {
      Lobby lobby;
      lobby.yourSlot = in.U32("the slot");
      const std::uint8_t count = in.U8("the player count");
      if (!in.Failed() && (count < 1 || count > kMaxPlayers)) in.Fail(std::to_string(count) + " players");
      // yourSlot must name one of the listed players.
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
      // The map file name may not contain '/' or '\'.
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
    case kInputs: {
      Inputs inputs;
      inputs.first = in.Frame();
      const std::uint8_t slots = in.U8("the slot count");
      if (!in.Failed() && slots > kMaxPlayers) in.Fail(std::to_string(slots) + " slots");
      for (std::uint8_t slot = 0; slot < slots && !in.Failed(); ++slot)
        inputs.held.push_back(in.FrameFrom(inputs.first));
      // The byte is taken as signed, so 0x7F is kUnknownLead and 0xFB is -5.
      inputs.lead = static_cast<std::int8_t>(in.U8("the lead"));
      inputs.waits = in.U8("the waits");
      if (inputs.waits != 0) {
        inputs.waitedAt = inputs.first + static_cast<std::uint32_t>(in.Signed("the frame waited at"));
        inputs.waitedFrames = in.U8("the frames waited");
      }
      const std::uint8_t count = in.U8("the input count");
      if (!in.Failed() && count > kMaxFramesPerMessage) in.Fail(std::to_string(count) + " inputs in one message");
      inputs.inputs = in.Runs<PlayerInput>(count, [&in] { return in.Input(); });
      return inputs;
    }
    case kRelay: {
      Relay relay;
      relay.inputsHeld = in.Frame();
      relay.waitingFor = in.U8("the players waited for");
      relay.lead = static_cast<std::int8_t>(in.U8("the lead"));
      const std::uint8_t count = in.U8("the run count");
      for (std::uint8_t i = 0; i < count && !in.Failed(); ++i) {
        InputRun run;
        run.slot = in.U8("the slot");
        // Slots must be below kMaxPlayers and strictly increasing, so no slot comes twice.
        if (!in.Failed() && run.slot >= static_cast<std::uint32_t>(kMaxPlayers))
          in.Fail("slot " + std::to_string(run.slot));
        if (!in.Failed() && !relay.runs.empty() && run.slot <= relay.runs.back().slot)
          in.Fail("the slots are out of order");
        run.first = in.FrameFrom(relay.inputsHeld);
        const std::uint8_t inputs = in.U8("the input count");
        if (!in.Failed() && inputs > kMaxFramesPerMessage) in.Fail(std::to_string(inputs) + " inputs in one message");
        run.inputs = in.Runs<PlayerInput>(inputs, [&in] { return in.Input(); });
        if (run.slot == 0) {
          run.leaving = in.Runs<std::uint32_t>(inputs, [&in] { return std::uint32_t{in.U8("the leaving players")}; });
          // Bit 0 is the host: a host run may not say that the host leaves.
          if (!in.Failed() &&
              std::any_of(run.leaving.begin(), run.leaving.end(), [](std::uint32_t mask) { return (mask & 1u) != 0; }))
            in.Fail("the host leaves");
          run.delays = in.Runs<std::int32_t>(inputs, [&in] { return std::int32_t{in.U8("the input delay")}; });
          if (!in.Failed() && std::any_of(run.delays.begin(), run.delays.end(), [](std::int32_t delay) {
                return delay < kMinInputDelay || delay > kMaxInputDelay;
              }))
            in.Fail("the input delay is out of range");
        }
        relay.runs.push_back(std::move(run));
      }
      return relay;
    }
    case kChecksum: {
      Checksum checksum;
      checksum.frame = in.Frame();
      checksum.checksum = in.U64("the checksum");
      return checksum;
    }
    case kChat: {
      Chat chat;
      // Written as a u32 and read through I32: the same four bytes.
      chat.slot = static_cast<std::uint32_t>(in.Ranged("the speaker", 0, kMaxPlayers - 1));
      chat.text = in.Line("the line", kMaxChatBytes);
      return chat;
    }
    case kEnd: {
      End end;
      end.reason = in.Text("the reason", kMaxReasonBytes);
      end.frames = in.U32("the frames played");
      return end;
    }
    default:
      in.Fail("unknown packet type " + std::to_string(type));
      // End{} is only a placeholder; the failure is already recorded.
      return End{};
  }
}

}  // namespace

std::vector<std::uint8_t> EncodePacket(const Packet& packet) {
  Writer out;
  // Overload resolution picks the Put for the body's type.
  std::visit([&out](const auto& body) { Put(out, body); }, packet);
  return std::move(out.bytes);
}

bool DecodePacket(const std::vector<std::uint8_t>& bytes, std::uint32_t currentFrame, Packet& packet,
                  std::string& reason) {
  Reader in(bytes, currentFrame);
  // An empty buffer fails here; the later unknown-type failure cannot replace this first reason.
  const std::uint8_t type = in.U8("the packet type");
  Packet read = ReadBody(in, type);
  // A body followed by extra bytes is refused.
  if (!in.Failed() && !in.AtEnd()) in.Fail("bytes follow the packet");
  // On failure `packet` is left as it was and only `reason` is set.
  if (in.Failed()) {
    reason = in.Error();
    return false;
  }
  packet = std::move(read);
  return true;
}

bool IsPrintableText(const std::string& text, std::size_t limit) {
  if (text.size() > limit) return false;
  for (const char c : text)
    if (c < ' ' || c > '~') return false;
  return true;
}

bool IsAcceptableText(const std::string& text, std::size_t limit) {
  // Adds to the printable check only that there is no '%'.
  return IsPrintableText(text, limit) && text.find('%') == std::string::npos;
}

}  // namespace net
