/*
 * Wraps an ENet host as either a listening server or a one-peer client. Listen and Connect each
 * start ENet with enet_initialize and undo it on every failure path; the destructor pairs the
 * successful case with enet_deinitialize. A peer is named by its index in the host's peer array:
 * Poll reports that index, and Send, Disconnect and the queries check it against peerCount. The
 * limit from SetHandshakeTimeout takes effect only through Poll.
 */
#include "platform/net_host.h"

#include <enet/enet.h>

namespace platform {
namespace {

// Both ends must create the same number of channels, so the count goes to enet_host_create and to
// enet_host_connect.
constexpr std::size_t kChannels = 2;  // 0 reliable and ordered, 1 unreliable
constexpr int kReliableChannel = 0;
constexpr int kUnreliableChannel = 1;

// An empty name keeps ENET_HOST_ANY, so a listener binds every interface. Otherwise a numeric
// address is tried first, and a host-name lookup only when that fails.
bool Resolve(const std::string& name, std::uint16_t port, ENetAddress& address, std::string& error) {
  address.host = ENET_HOST_ANY;
  address.port = port;
  if (name.empty() || enet_address_set_host_ip(&address, name.c_str()) == 0) return true;
  if (enet_address_set_host(&address, name.c_str()) == 0) return true;
  error = "the address is unknown";
  return false;
}

}  // namespace

// The final enet_deinitialize balances the enet_initialize of whichever factory built this host,
// and the flush sends anything still queued before the host is destroyed.
NetHost::~NetHost() {
  if (!host) return;
  // Tells connected peers at once rather than leaving them to time out.
  for (std::size_t i = 0; i < host->peerCount; ++i)
    if (host->peers[i].state == ENET_PEER_STATE_CONNECTED) enet_peer_disconnect_now(&host->peers[i], 0);
  enet_host_flush(host);
  enet_host_destroy(host);
  enet_deinitialize();
}

std::unique_ptr<NetHost> NetHost::Listen(const std::string& address, std::uint16_t port, int maxPeers,
                                         std::string& error) {
  if (enet_initialize() != 0) {
    error = "the network cannot start";
    return nullptr;
  }
  ENetAddress bound;
  if (!Resolve(address, port, bound, error)) {
    enet_deinitialize();
    return nullptr;
  }
  ENetHost* host = enet_host_create(&bound, static_cast<std::size_t>(maxPeers), kChannels, 0, 0);
  if (!host) {
    enet_deinitialize();
    error = "port " + std::to_string(port) + " cannot be used";
    return nullptr;
  }
  return std::unique_ptr<NetHost>(new NetHost(host));
}

std::unique_ptr<NetHost> NetHost::Connect(const std::string& address, std::uint16_t port, std::string& error,
                                          int timeoutMs) {
  if (enet_initialize() != 0) {
    error = "the network cannot start";
    return nullptr;
  }
  ENetAddress target;
  // An empty address never reaches Resolve, so it gets its own message, but only when error
  // arrives empty.
  if (address.empty() || !Resolve(address, port, target, error)) {
    if (error.empty()) error = "no address given";
    enet_deinitialize();
    return nullptr;
  }
  // With no bound address this is a client, and its single peer slot makes the connection peer 0.
  ENetHost* host = enet_host_create(nullptr, 1, kChannels, 0, 0);
  if (!host) {
    enet_deinitialize();
    error = "the network cannot start";
    return nullptr;
  }
  ENetPeer* peer = enet_host_connect(host, &target, kChannels, 0);
  if (!peer) {
    enet_host_destroy(host);
    enet_deinitialize();
    error = "cannot connect to " + address;
    return nullptr;
  }
  // The same value serves as minimum and maximum, so the attempt is given up after timeoutMs; the
  // 0 keeps ENet's default retry count.
  const auto limit = static_cast<enet_uint32>(timeoutMs);
  enet_peer_timeout(peer, 0, limit, limit);
  return std::unique_ptr<NetHost>(new NetHost(host));
}

// If enet_peer_send fails, the packet is still ours and is destroyed; if it succeeds, ENet owns
// it. Unreliable packets are unsequenced, so they may arrive in any order.
bool NetHost::Send(int peer, const std::vector<std::uint8_t>& data, bool reliable) {
  if (!IsConnected(peer)) return false;
  ENetPacket* packet =
      enet_packet_create(data.data(), data.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
  if (!packet) return false;
  if (enet_peer_send(&host->peers[peer], reliable ? kReliableChannel : kUnreliableChannel, packet) != 0) {
    enet_packet_destroy(packet);
    return false;
  }
  return true;
}

// Only half-open peers are touched, and only when their maximum differs, so each attempt is set
// once rather than on every poll. Does nothing when handshakeMs is 0 or less.
void NetHost::ForgetStaleHandshakes() {
  if (handshakeMs <= 0) return;
  const auto limit = static_cast<enet_uint32>(handshakeMs);
  for (std::size_t i = 0; i < host->peerCount; ++i) {
    ENetPeer& peer = host->peers[i];
    const bool halfOpen = peer.state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT ||
                          peer.state == ENET_PEER_STATE_CONNECTION_PENDING ||
                          peer.state == ENET_PEER_STATE_CONNECTION_SUCCEEDED;
    if (halfOpen && peer.timeoutMaximum != limit) enet_peer_timeout(&peer, 0, limit, limit);
  }
}

NetEvent NetHost::Poll(int timeoutMs) {
  NetEvent result;
  ENetEvent event;
  ForgetStaleHandshakes();
  // A timeout of zero or less polls without waiting; a negative result from ENet is treated like
  // no event.
  const int serviced = enet_host_service(host, &event, static_cast<enet_uint32>(timeoutMs > 0 ? timeoutMs : 0));
  // Attempts that arrived just now get the short limit before their first retry.
  ForgetStaleHandshakes();
  if (serviced <= 0) return result;
  result.peer = static_cast<int>(event.peer - host->peers);
  switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT:
      // ENet drops unreliable packets on its own when the round trip wavers, taking jitter for
      // congestion; the game sends little and repeats what matters, so it keeps them all.
      enet_peer_throttle_configure(event.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_SCALE, 0);
      result.kind = NetEvent::Kind::kConnected;
      break;
    case ENET_EVENT_TYPE_DISCONNECT:
      result.kind = NetEvent::Kind::kDisconnected;
      break;
    case ENET_EVENT_TYPE_RECEIVE:
      result.kind = NetEvent::Kind::kReceived;
      // The bytes are copied out before the packet is destroyed, so the event owns its data.
      result.data.assign(event.packet->data, event.packet->data + event.packet->dataLength);
      enet_packet_destroy(event.packet);
      break;
    default:
      break;
  }
  return result;
}

void NetHost::Flush() { enet_host_flush(host); }

// Indexes outside the peer array are ignored. A later disconnect waits until the packets already
// queued for the peer have gone out.
void NetHost::Disconnect(int peer, bool now) {
  if (peer < 0 || static_cast<std::size_t>(peer) >= host->peerCount) return;
  if (now)
    enet_peer_disconnect_now(&host->peers[peer], 0);
  else
    enet_peer_disconnect_later(&host->peers[peer], 0);
}

void NetHost::DisconnectAll(int timeoutMs) {
  // Counts every slot not yet fully disconnected, so peers still connecting or already closing
  // also keep the loop waiting.
  const auto connected = [this] {
    int count = 0;
    for (std::size_t i = 0; i < host->peerCount; ++i)
      if (host->peers[i].state != ENET_PEER_STATE_DISCONNECTED) ++count;
    return count;
  };
  for (std::size_t i = 0; i < host->peerCount; ++i)
    if (host->peers[i].state == ENET_PEER_STATE_CONNECTED) enet_peer_disconnect_later(&host->peers[i], 0);
  // enet_time_get counts milliseconds in 32 bits and wraps, so the loop tests the signed
  // difference, which stays right across the wrap: a deadline of 5 against a current time of
  // 0xFFFFFFF0 gives 21.
  const enet_uint32 deadline = enet_time_get() + static_cast<enet_uint32>(timeoutMs);
  ENetEvent event;
  while (connected() > 0 && static_cast<std::int32_t>(deadline - enet_time_get()) > 0) {
    // Services in 10 ms slices. Received packets must still be destroyed here or their memory
    // would leak; other events carry nothing to free.
    if (enet_host_service(host, &event, 10) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE)
      enet_packet_destroy(event.packet);
  }
}

bool NetHost::IsConnected(int peer) const {
  return peer >= 0 && static_cast<std::size_t>(peer) < host->peerCount &&
         host->peers[peer].state == ENET_PEER_STATE_CONNECTED;
}

int NetHost::RoundTripMs(int peer) const {
  if (peer < 0 || static_cast<std::size_t>(peer) >= host->peerCount) return 0;
  return static_cast<int>(host->peers[peer].roundTripTime);
}

int NetHost::RoundTripVarianceMs(int peer) const {
  if (peer < 0 || static_cast<std::size_t>(peer) >= host->peerCount) return 0;
  return static_cast<int>(host->peers[peer].roundTripTimeVariance);
}

void NetHost::SetTimeout(int peer, int minimumMs, int maximumMs) {
  if (peer < 0 || static_cast<std::size_t>(peer) >= host->peerCount) return;
  enet_peer_timeout(&host->peers[peer], 0, static_cast<enet_uint32>(minimumMs), static_cast<enet_uint32>(maximumMs));
}

std::uint64_t NetHost::BytesSent() const { return host->totalSentData; }
std::uint64_t NetHost::BytesReceived() const { return host->totalReceivedData; }
std::uint16_t NetHost::Port() const { return host->address.port; }

}  // namespace platform
