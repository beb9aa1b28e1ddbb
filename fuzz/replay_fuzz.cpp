// Replay files (.qfr): the checked reader, what the replay list shows of a file it accepted, and
// the writer, which must give back the same bytes when its own output is read again.
#include <cstdlib>
#include <vector>

#include "fuzz_support.h"
#include "game/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  Replay replay;
  std::string error;
  if (!DecodeReplay(bytes, replay, error)) return 0;
  ReplaySummary(replay);
  ClockText(ReplaySeconds(replay));
  // Compared as bytes: a stored NaN never equals itself as a float.
  const std::vector<std::uint8_t> encoded = EncodeReplay(replay);
  Replay again;
  if (!DecodeReplay(encoded, again, error) || EncodeReplay(again) != encoded) std::abort();
  return 0;
}
