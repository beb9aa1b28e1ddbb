/*
 * Provides the frame-list edits, the playback step and the file form of one animation and of a set
 * of ten. advance moves a FrameCursor by speed times speed factor, stepping cur and next round the
 * list each time phase passes 1, and blends the two frames into the caller's pose. play loops when
 * nothing is queued and otherwise hands over to the queued animation when a one-shot ends. read
 * takes back write's records, replacing an animation only with a whole, finite record of at least
 * two frames.
 */
#include "anim/skeleton_animation.h"

#include <cmath>

template <class Pose>
void SkeletonAnimation<Pose>::reset() {
  frames.assign(2, Pose{});
}

template <class Pose>
bool SkeletonAnimation<Pose>::removeFrame(int index) {
  if (frames.size() <= 2 || index < 0 || index >= static_cast<int>(frames.size())) return false;
  frames.erase(frames.begin() + index);
  return true;
}

template <class Pose>
bool SkeletonAnimation<Pose>::stepCursor(FrameCursor& cursor) const {
  // With 3 frames (last = 2) the cursor goes (0,1) to (1,2) to (2,0), reporting a wrap on that
  // step, and then back to (0,1).
  const int32_t last = static_cast<int32_t>(frames.size()) - 1;
  if (cursor.next == last) {
    cursor.next = 0;
    cursor.cur = last;
    return true;
  }
  if (cursor.cur == last) {
    cursor.cur = 0;
    ++cursor.next;
  } else {
    ++cursor.cur;
    ++cursor.next;
  }
  return false;
}

template <class Pose>
bool SkeletonAnimation<Pose>::advance(Pose& pose, FrameCursor& cursor, bool loop,
                                      float speedFactor) const {
  const int32_t count = static_cast<int32_t>(frames.size());
  // A cursor left over from an animation with more frames starts again.
  if (cursor.cur < 0 || cursor.cur >= count || cursor.next < 0 || cursor.next >= count) {
    cursor = FrameCursor{};
  }

  cursor.phase += speedFactor * speed;
  if (!std::isfinite(cursor.phase)) cursor.phase = 0.0f;
  bool finished = false;
  if (cursor.phase > 1.0f) {
    if (loop) {
      // Whole laps leave the cursor where it was; dropping them keeps a huge phase from
      // stepping forever.
      if (cursor.phase > 1.0f + static_cast<float>(count)) {
        // Example: with 3 frames, a phase of 10.5 becomes 1 + fmod(9.5, 3) = 1.5, which means one
        // step and a phase of 0.5.
        cursor.phase = 1.0f + std::fmod(cursor.phase - 1.0f, static_cast<float>(count));
      }
      while (cursor.phase > 1.0f) {
        stepCursor(cursor);
        cursor.phase -= 1.0f;
      }
    } else {
      // Without looping, only one step is taken and the blend restarts from 0, whatever the
      // excess.
      finished = stepCursor(cursor);
      cursor.phase = 0.0f;
    }
  }
  pose.interpolate(frames[cursor.cur], frames[cursor.next], cursor.phase);
  return finished;
}

template <class Pose>
void SkeletonAnimation<Pose>::write(ByteWriter& out) const {
  out.f32(speed);
  out.u32(static_cast<uint32_t>(frames.size()));
  for (const Pose& frame : frames) frame.writeVertices(out);
}

template <class Pose>
bool SkeletonAnimationSet<Pose>::play(Pose& pose, AnimState& state, float speedFactor) const {
  // An out-of-range anim falls back to animation 0, looping, with a fresh cursor.
  if (state.anim < 0 || state.anim >= kAnimationsPerSet) state.setAnimation(0, -1);
  const bool finished =
      animations[state.anim].advance(pose, state.cursor, state.queued == -1, speedFactor);
  if (finished && state.queued != -1) state.setAnimation(state.queued, -1);
  return finished;
}

template <class Pose>
bool SkeletonAnimationSet<Pose>::write(std::FILE* file) const {
  ByteWriter out;
  // All ten records are built in memory before writeTo puts them in the file.
  for (const auto& animation : animations) animation.write(out);
  return out.writeTo(file);
}

namespace {

// Ten records of the largest allowed size fit well inside this.
constexpr size_t kMaxAnimationFileBytes = 8u << 20;

}  // namespace

template <class Pose>
AnimFileResult SkeletonAnimationSet<Pose>::read(std::FILE* file) {
  AnimFileResult result;
  // Only the first problem's message is kept, but every later problem still clears ok.
  auto problem = [&result](int index, const std::string& what) {
    if (result.ok) result.message = "animation " + std::to_string(index) + ": " + what;
    result.ok = false;
  };

  std::vector<uint8_t> bytes;
  if (!ReadRemainingBytes(file, kMaxAnimationFileBytes, bytes)) {
    result = {false, "file is unreadable or too large"};
    return result;
  }
  ByteReader in(bytes);
  // A file with fewer than ten records leaves the remaining animations as they were.
  for (int i = 0; i < kAnimationsPerSet && !in.atEnd(); ++i) {
    float speed = 0.0f;
    uint32_t count = 0;
    if (!in.readF32(speed) || !in.readU32(count)) {
      problem(i, "file ends inside the record header");
      break;
    }
    if (count > SkeletonAnimation<Pose>::kMaxFrames) {
      problem(i, "frame count " + std::to_string(count) + " is absurd");
      break;
    }
    // The product is taken in 64 bits, so it cannot overflow: 1000 lower-body frames need 48000
    // bytes.
    if (static_cast<uint64_t>(count) * Pose::kFileBytes > in.remaining()) {
      problem(i, "file ends inside its " + std::to_string(count) + " frames");
      break;
    }
    std::vector<Pose> frames(count);
    bool finite = std::isfinite(speed);
    for (Pose& frame : frames) {
      // The result is ignored because the size check above already covered all count frames.
      frame.readVertices(in);
      finite = finite && frame.isFinite();
    }
    // The record is whole, so the next one can still be read even when this one is unfit.
    if (count < 2) {
      problem(i, "fewer than 2 frames");
      continue;
    }
    if (!finite) {
      problem(i, "a value is not a number");
      continue;
    }
    // The animation changes only here, so a rejected record keeps its old frames and speed.
    animations[i].frames = std::move(frames);
    animations[i].speed = speed;
  }
  return result;
}

template class SkeletonAnimation<LowerSkeleton>;
template class SkeletonAnimation<UpperSkeleton>;
template class SkeletonAnimationSet<LowerSkeleton>;
template class SkeletonAnimationSet<UpperSkeleton>;
