#pragma once
// A UDP relay on the loopback address standing for a real connection between a joiner (who
// sends to the relay's front port) and a host: each datagram is held for a one-way delay with
// jitter, or lost. The kernel here has no netem; this does the same for one pair of machines.
#include <netinet/in.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

struct LineConditions {
  int oneWayMs = 0;   // half the round trip the line adds
  int jitterMs = 0;   // each datagram's delay varies by up to this much either way
  int lossPercent = 0;
  std::uint32_t seed = 1;
};

class UdpRelay {
 public:
  // Starts relaying at once (front port 0: any free one); false from Ok() when a port could not
  // be had.
  UdpRelay(std::uint16_t frontPort, std::uint16_t hostPort, const LineConditions& conditions);
  ~UdpRelay();
  UdpRelay(const UdpRelay&) = delete;
  UdpRelay& operator=(const UdpRelay&) = delete;
  bool Ok() const { return front >= 0 && back >= 0; }
  std::uint16_t FrontPort() const;
  // The line gets slower or faster from now on.
  void SetOneWayMs(int milliseconds) { oneWayMs = milliseconds; }
  // Datagrams passed on and dropped so far, both ways.
  std::uint64_t Passed() const { return passed; }
  std::uint64_t Dropped() const { return dropped; }

 private:
  void Run();

  LineConditions conditions;
  std::atomic<int> oneWayMs;
  int front = -1;
  int back = -1;
  sockaddr_in host{};
  std::atomic<bool> stop{false};
  std::atomic<std::uint64_t> passed{0};
  std::atomic<std::uint64_t> dropped{0};
  std::thread worker;
};
