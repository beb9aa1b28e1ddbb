// Network packets: the one reader of everything a peer sends, at a frame where the window
// can be crossed both ways.
#include <string>
#include <variant>
#include <vector>

#include "net/packets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  net::Packet packet;
  std::string reason;
  if (!net::DecodePacket(bytes, 1000, packet, reason)) return 0;
  // Another version's hello is read for its version alone, whatever follows it.
  const net::Hello* hello = std::get_if<net::Hello>(&packet);
  if (hello && hello->version != net::kProtocolVersion) return 0;
  if (net::EncodePacket(packet) != bytes) __builtin_trap();
  return 0;
}
