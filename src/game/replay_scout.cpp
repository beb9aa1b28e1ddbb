/*
 * Plays a replay's frames ahead of the viewer on a worker thread, keeping a snapshot every
 * markFrames frames so that a jump can start from a nearby mark. Run steps the match outside the
 * lock and records each frame through Played under it. A frame with a console line is handed over
 * instead, and the owner plays it in Tend, which WaitFor also calls while it waits.
 */
#include "game/replay_scout.h"

#include <algorithm>

#include "game/game.h"

namespace {

bool HasConsoleLine(const FrameInput& frame) {
  return std::any_of(frame.events.begin(), frame.events.end(),
                     [](const GameEvent& event) { return event.kind == GameEvent::kConsole; });
}

}  // namespace

ReplayScout::ReplayScout(std::unique_ptr<Game> match, const std::vector<FrameInput>& frames, Mark first)
    : match(std::move(match)), frames(frames), next(first.frame), done(first.frame >= frames.size()) {
  // The first mark's bytes count toward the limit. When the first mark stands at or past the last
  // frame, done is already set and the thread exits at once.
  markBytes = first.snapshot.size();
  marks.push_back(std::move(first));
  worker = std::thread([this] { Run(); });
}

ReplayScout::~ReplayScout() {
  {
    std::lock_guard<std::mutex> lock(mutex);
    stopping = true;
  }
  changed.notify_all();
  worker.join();
}

std::size_t ReplayScout::Reached() const {
  std::lock_guard<std::mutex> lock(mutex);
  return done ? frames.size() : next;
}

void ReplayScout::Run() {
  std::unique_lock<std::mutex> lock(mutex);
  while (!stopping && !done) {
    const std::size_t frame = next;
    if (HasConsoleLine(frames[frame])) {
      handedOver = true;
      changed.notify_all();
      // Sleeps until Tend has played the frame (which advances next) or the scout stops; continue
      // then checks both loop conditions again.
      changed.wait(lock, [this] { return stopping || !handedOver; });
      continue;
    }
    // The match is this thread's alone while it plays; the owner takes only copies of marks.
    lock.unlock();
    match->Step(frames[frame]);
    MatchEvents unheard;
    match->TakeEvents(unheard);
    std::vector<std::uint8_t> snapshot = SnapshotAfter(frame);
    lock.lock();
    Played(frame, std::move(snapshot));
  }
}

void ReplayScout::Tend(const StepHere& stepHere) {
  std::unique_lock<std::mutex> lock(mutex);
  if (!handedOver) return;
  const std::size_t frame = next;
  // The scout's thread waits until the frame is played.
  lock.unlock();
  stepHere(match, frames[frame]);
  std::vector<std::uint8_t> snapshot = SnapshotAfter(frame);
  lock.lock();
  handedOver = false;
  Played(frame, std::move(snapshot));
}

void ReplayScout::WaitFor(std::size_t frame, const StepHere& stepHere) {
  for (;;) {
    Tend(stepHere);
    std::unique_lock<std::mutex> lock(mutex);
    // Also wakes on a handover, so that the owner plays the console frame through Tend and then
    // waits again; otherwise both threads would wait on each other.
    changed.wait(lock, [this, frame] { return done || next >= frame || handedOver; });
    if (!handedOver) return;
  }
}

ReplayScout::Mark ReplayScout::MarkAtOrBefore(std::size_t frame) const {
  std::lock_guard<std::mutex> lock(mutex);
  const auto after = std::upper_bound(marks.begin(), marks.end(), frame,
                                      [](std::size_t f, const Mark& mark) { return f < mark.frame; });
  // A frame before every mark still gets the first mark.
  return after == marks.begin() ? marks.front() : *(after - 1);
}

std::vector<std::uint8_t> ReplayScout::SnapshotAfter(std::size_t frame) {
  std::vector<std::uint8_t> snapshot;
  // With markFrames 160, playing frame 159 yields a mark at frame 160.
  if ((frame + 1) % markFrames == 0) match->Save(snapshot);
  return snapshot;
}

void ReplayScout::Played(std::size_t frame, std::vector<std::uint8_t> snapshot) {
  next = frame + 1;
  if (!snapshot.empty()) {
    markBytes += snapshot.size();
    marks.push_back({next, std::move(snapshot)});
    if (markBytes > kMarkBytesLimit) {
      // Too many for the memory they take: every other one goes, the first always stays.
      std::vector<Mark> kept;
      markBytes = 0;
      // With marks at 160, 320, 480 and 640, markFrames becomes 320, so only 320 and 640 stay
      // besides the first mark.
      markFrames *= 2;
      for (Mark& mark : marks)
        if (mark.frame % markFrames == 0 || &mark == &marks.front()) {
          markBytes += mark.snapshot.size();
          kept.push_back(std::move(mark));
        }
      marks = std::move(kept);
    }
  }
  // A match that ended early stops the scout where it ended.
  done = next >= frames.size() || match->IsShowingResults() || match->IsFinished();
  changed.notify_all();
}
