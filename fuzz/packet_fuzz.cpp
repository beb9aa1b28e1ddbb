// Network packets: the one reader of everything a peer sends, at a frame where the window
// can be crossed both ways. Whatever it reads must write back to bytes that read the same
// (not always the same bytes: runs of one value may come split, and another version's hello
// is read for its version alone).
#include <string>
#include <variant>
#include <vector>

#include "net/packets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  net::Packet packet;
  std::string reason;
  if (!net::DecodePacket(bytes, 1000, packet, reason)) return 0;
  const net::Hello* hello = std::get_if<net::Hello>(&packet);
  if (hello && hello->version != net::kProtocolVersion) return 0;
  net::Packet again;
  if (!net::DecodePacket(net::EncodePacket(packet), 1000, again, reason) || !(again == packet)) __builtin_trap();
  return 0;
}
