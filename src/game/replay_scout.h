#pragma once
// A second copy of a replay's match that plays ahead of the viewer on a thread of its own,
// unseen and unheard, and keeps snapshots of it (marks) along the way: a jump anywhere starts
// from the nearest mark before it and plays only the rest.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "game/frame_input.h"

class Game;

class ReplayScout {
 public:
  struct Mark {
    std::size_t frame = 0;
    std::vector<std::uint8_t> snapshot;
  };
  // Plays one frame of the match on the owner's thread: a frame with console lines, which act
  // through the owner, is handed over rather than played on the scout's own thread.
  using StepHere = std::function<void(std::unique_ptr<Game>& match, const FrameInput& frame)>;

  // Marks beyond this many bytes in all are thinned to every other one, twice as far apart.
  static constexpr std::size_t kMarkBytesLimit = 128u << 20;
  static constexpr std::size_t kFirstMarkFrames = 160;

  // The match stands at the first mark's frame; `frames` are the replay's, and outlive the scout.
  ReplayScout(std::unique_ptr<Game> match, const std::vector<FrameInput>& frames, Mark first);
  ~ReplayScout();
  ReplayScout(const ReplayScout&) = delete;
  ReplayScout& operator=(const ReplayScout&) = delete;

  // The frames played so far: all of them once the replay (or the match) has ended.
  std::size_t Reached() const;
  // Plays a frame handed over, if the scout waits on one; the owner calls it every shown frame.
  void Tend(const StepHere& stepHere);
  // Returns once the scout has played up to `frame`, or as far as the replay goes.
  void WaitFor(std::size_t frame, const StepHere& stepHere);
  // A copy of the last mark at or before `frame`.
  Mark MarkAtOrBefore(std::size_t frame) const;

 private:
  void Run();
  // The snapshot due after playing `frame`, or none.
  std::vector<std::uint8_t> SnapshotAfter(std::size_t frame);
  // Counts `frame` as played and keeps its mark; the lock is held.
  void Played(std::size_t frame, std::vector<std::uint8_t> snapshot);

  std::unique_ptr<Game> match;
  const std::vector<FrameInput>& frames;
  mutable std::mutex mutex;
  std::condition_variable changed;
  std::vector<Mark> marks;
  std::size_t markBytes = 0;
  // Changed only by whoever plays the match, which is one thread at a time.
  std::size_t markFrames = kFirstMarkFrames;
  std::size_t next = 0;
  bool done = false;
  bool handedOver = false;
  bool stopping = false;
  // Last, so that it starts with everything above in place.
  std::thread worker;
};
