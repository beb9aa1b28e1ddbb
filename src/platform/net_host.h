#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct _ENetHost;

namespace platform {

// What a poll of the network brings: a peer came or went, or a packet arrived from one.
struct NetEvent {
  enum class Kind { kNone, kConnected, kDisconnected, kReceived };
  Kind kind = Kind::kNone;
  int peer = -1;  // stable while the peer is connected; reused once it has gone
  std::vector<std::uint8_t> data;
};

// A UDP endpoint with connections, reliable ordered and unreliable packets: a listening host,
// or a client with the one peer it connected to (peer 0). Everything is sent on poll or flush.
class NetHost {
 public:
  ~NetHost();
  NetHost(const NetHost&) = delete;
  NetHost& operator=(const NetHost&) = delete;

  // Listens on the port of the given address ("127.0.0.1", or "" for every address) for at
  // most maxPeers connections; null with the reason when the port cannot be had.
  static std::unique_ptr<NetHost> Listen(const std::string& address, std::uint16_t port, int maxPeers,
                                         std::string& error);
  // Starts connecting to a host; the connection is made when a kConnected event comes, or
  // given up with a kDisconnected event after timeoutMs.
  static std::unique_ptr<NetHost> Connect(const std::string& address, std::uint16_t port, std::string& error,
                                          int timeoutMs = 5000);

  // Queues a packet for a connected peer; false when there is no such peer.
  bool Send(int peer, const std::vector<std::uint8_t>& data, bool reliable);
  // Sends what is queued and gives the next event, waiting at most timeoutMs for one.
  NetEvent Poll(int timeoutMs);
  void Flush();
  // Asks the peer to go; a kDisconnected event follows. Now drops it at once without waiting.
  void Disconnect(int peer, bool now = false);
  // Asks every peer to go once everything queued for it has arrived, and waits at most
  // timeoutMs for them all to have gone; events other than their going are dropped.
  void DisconnectAll(int timeoutMs);
  bool IsConnected(int peer) const;
  // The peer's smoothed round trip in milliseconds, and how much it varies.
  int RoundTripMs(int peer) const;
  int RoundTripVarianceMs(int peer) const;
  // A peer whose reliable packets go unanswered for at least minimumMs, through several
  // retries, or for maximumMs in any case, is dropped with a kDisconnected event.
  void SetTimeout(int peer, int minimumMs, int maximumMs);
  // A connection attempt not completed within this long is forgotten, so half-open and forged
  // attempts cannot hold the places real players need for long (0 leaves ENet's own limit,
  // some 30 s).
  void SetHandshakeTimeout(int milliseconds) { handshakeMs = milliseconds; }
  std::uint64_t BytesSent() const;
  std::uint64_t BytesReceived() const;
  std::uint16_t Port() const;

 private:
  explicit NetHost(_ENetHost* host) : host(host) {}
  void ForgetStaleHandshakes();
  _ENetHost* host;
  int handshakeMs = 0;
};

}  // namespace platform
