// The relay as a program of its own, for benchmarks that run real game processes:
//   udp_relay FRONT_PORT HOST_PORT ONE_WAY_MS JITTER_MS LOSS_PERCENT [SEED]
// It relays until it is stopped by a signal.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "udp_relay.h"

namespace {
volatile std::sig_atomic_t stopped = 0;
void Stop(int) { stopped = 1; }
}  // namespace

int main(int argc, char** argv) {
  if (argc != 6 && argc != 7) {
    std::fprintf(stderr, "usage: udp_relay FRONT_PORT HOST_PORT ONE_WAY_MS JITTER_MS LOSS_PERCENT [SEED]\n");
    return 2;
  }
  LineConditions conditions;
  conditions.oneWayMs = std::atoi(argv[3]);
  conditions.jitterMs = std::atoi(argv[4]);
  conditions.lossPercent = std::atoi(argv[5]);
  if (argc == 7) conditions.seed = static_cast<std::uint32_t>(std::strtoul(argv[6], nullptr, 10));
  UdpRelay relay(static_cast<std::uint16_t>(std::atoi(argv[1])), static_cast<std::uint16_t>(std::atoi(argv[2])),
                 conditions);
  if (!relay.Ok()) {
    std::fprintf(stderr, "udp_relay: port %s cannot be had\n", argv[1]);
    return 1;
  }
  std::signal(SIGTERM, Stop);
  std::signal(SIGINT, Stop);
  while (!stopped) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::printf("%llu passed, %llu dropped\n", static_cast<unsigned long long>(relay.Passed()),
              static_cast<unsigned long long>(relay.Dropped()));
  return 0;
}
