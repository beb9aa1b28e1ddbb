/*
 * The constructor binds a front socket, where the joiner sends, and a back socket on a free port
 * for talking to the host, then starts a worker thread running Run until the destructor sets stop.
 * Run polls both sockets, drops each datagram with the set chance and queues the rest by their due
 * time. Due datagrams go joiner to host through the back socket, and host to joiner through the
 * front socket. The passed and dropped counters are atomics, read from other threads.
 */
#include "udp_relay.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

namespace {

// Binds to the loopback address only; port 0 lets the kernel choose. On any failure the socket is
// closed and -1 returned.
int Bound(std::uint16_t port) {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

struct Held {
  bool toHost;
  std::vector<char> bytes;
};

}  // namespace

UdpRelay::UdpRelay(std::uint16_t frontPort, std::uint16_t hostPort, const LineConditions& conditions)
    : conditions(conditions), oneWayMs(conditions.oneWayMs) {
  front = Bound(frontPort);
  // The host sees the relay's back port as its peer, so its replies come back through the relay.
  back = Bound(0);
  host.sin_family = AF_INET;
  host.sin_port = htons(hostPort);
  host.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (Ok()) worker = std::thread([this] { Run(); });
}

UdpRelay::~UdpRelay() {
  // The worker checks stop each round, and with poll's 1 ms timeout the join waits only about one
  // round.
  stop = true;
  if (worker.joinable()) worker.join();
  if (front >= 0) close(front);
  if (back >= 0) close(back);
}

std::uint16_t UdpRelay::FrontPort() const {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (front < 0 || getsockname(front, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
  return ntohs(address.sin_port);
}

void UdpRelay::Run() {
  using Clock = std::chrono::steady_clock;
  // Seeding from the conditions makes loss and jitter repeat for a given seed.
  std::mt19937 generator(conditions.seed);
  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_int_distribution<int> jitter(-conditions.jitterMs, conditions.jitterMs);
  // Jitter reorders datagrams as a real line may; held in the order they are due.
  std::multimap<Clock::time_point, Held> held;
  sockaddr_in joiner{};
  char buffer[65536];
  // Each datagram from the front records its sender in joiner; replies go to the last sender, so
  // one joiner is served.
  const auto take = [&](int fd, bool toHost) {
    socklen_t length = sizeof joiner;
    const ssize_t size = toHost ? recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&joiner), &length)
                                : recv(fd, buffer, sizeof buffer, 0);
    if (size <= 0) return;
    if (percent(generator) < conditions.lossPercent) {
      ++dropped;
      return;
    }
    // Negative delays are clamped: one way 5 with jitter -8 gives 0, so the datagram is sent in
    // the same round. oneWayMs is read per datagram, so SetOneWayMs affects only later ones.
    const int delay = std::max(0, oneWayMs + jitter(generator));
    held.emplace(Clock::now() + std::chrono::milliseconds(delay), Held{toHost, {buffer, buffer + size}});
  };
  while (!stop) {
    pollfd fds[2] = {{front, POLLIN, 0}, {back, POLLIN, 0}};
    // The short timeout lets held datagrams leave close to their due time even when nothing
    // arrives.
    poll(fds, 2, 1);
    if (fds[0].revents & POLLIN) take(front, true);
    if (fds[1].revents & POLLIN) take(back, false);
    // Datagrams with the same due time leave in arrival order, since the multimap places equal
    // keys after those already present.
    while (!held.empty() && held.begin()->first <= Clock::now()) {
      const Held& out = held.begin()->second;
      if (out.toHost)
        sendto(back, out.bytes.data(), out.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&host), sizeof host);
      else
        sendto(front, out.bytes.data(), out.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&joiner), sizeof joiner);
      ++passed;
      held.erase(held.begin());
    }
  }
}
