/*
 * The out-of-line parts of StateArchive and PlatformNumbering. Writing copies into a vector
 * through put and grows it on demand. Reading copies from input; on the first bad count, number or
 * early end it records the reason and moves input to end, so every later read comes up short and
 * yields zeros. PlatformNumbering turns platform pointers into their positions in the map's list
 * and back.
 */
#include "map/state_archive.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "map/platform.h"

// Numbers are copied as raw memory, so the stated little-endian byte order holds only on such
// machines.
static_assert(std::endian::native == std::endian::little, "snapshots are little-endian bytes in memory order");

void StateArchive::Fail(const std::string& reason) {
  // Only the first reason is kept. Moving input to end makes every later read fail short and zero
  // its target.
  if (error.empty()) error = reason;
  input = end;
}

void StateArchive::TakeShort(void* into, std::size_t size) {
  Fail("it ends too early");
  std::memset(into, 0, size);
}

void StateArchive::Grow(std::size_t size) {
  // Zeroes only what is added; a vector used again for the next save has its room already.
  const std::size_t used = static_cast<std::size_t>(put - output->data());
  const std::size_t now = output->size();
  // Grows by at least the current size, the request or 4096, whichever is largest: an empty vector
  // asking for 4 bytes becomes 4096, and a full 4096-byte one becomes 8192.
  output->resize(now + std::max({size, now, std::size_t{4096}}));
  // resize may move the data, so put and putEnd are rebuilt from the saved offset.
  put = output->data() + used;
  putEnd = output->data() + output->size();
}

void StateArchive::PutBytes(const void* from, std::size_t size) {
  if (static_cast<std::size_t>(putEnd - put) < size) Grow(size);
  if (size > 0) std::memcpy(put, from, size);
  put += size;
}

void StateArchive::Bytes(void* data, std::size_t size) {
  if (!reading) return PutBytes(data, size);
  if (static_cast<std::size_t>(end - input) < size) return TakeShort(data, size);
  std::memcpy(data, input, size);
  input += size;
}

void StateArchive::Floats(float* values, std::size_t count) {
  Bytes(values, count * sizeof(float));
  if (!reading) return;
  // Checked after the bulk copy; each bad value becomes 0 and fails the archive.
  for (std::size_t i = 0; i < count; ++i)
    if (!(std::fabs(values[i]) <= kMaxMagnitude)) FailNumber(values[i]);
}

static_assert(sizeof(WorldPoint) == 2 * sizeof(float), "a point is its two numbers, nothing between");

void StateArchive::Points(WorldPoint* points, std::size_t count) {
  Bytes(points, count * sizeof(WorldPoint));
  if (!reading) return;
  for (std::size_t i = 0; i < count; ++i) {
    if (!(std::fabs(points[i].x) <= kMaxMagnitude)) FailNumber(points[i].x);
    if (!(std::fabs(points[i].y) <= kMaxMagnitude)) FailNumber(points[i].y);
  }
}

void StateArchive::FailFlag() { Fail("a flag is neither 0 nor 1"); }

void StateArchive::FailNumber(float& value) {
  Fail("a number is not finite or far too large");
  value = 0.0f;
}

void StateArchive::OutOfRange(std::int32_t& value, std::int32_t low, const char* what) {
  Fail(std::string(what) + " is out of range");
  value = low;
}

void StateArchive::OutOfRange(float& value, float low, const char* what) {
  Fail(std::string(what) + " is out of range");
  value = low;
}

void StateArchive::Field(std::string& text) {
  // On a bad length Count fails and returns 0, so the text becomes empty.
  const std::size_t length = Count(text.size(), kMaxString, 1, "a text");
  if (!Reading()) return PutBytes(text.data(), length);
  // Count has made sure the bytes are there.
  text.assign(reinterpret_cast<const char*>(input), length);
  input += length;
}

std::string_view StateArchive::Text(std::string_view current) {
  const std::size_t length = Count(current.size(), kMaxString, 1, "a text");
  if (!Reading()) {
    PutBytes(current.data(), length);
    return current;
  }
  // The view points into the reader's input bytes and is valid only while they are.
  const std::string_view text(reinterpret_cast<const char*>(input), length);
  input += length;
  return text;
}

std::size_t StateArchive::Count(std::size_t count, std::size_t max, std::size_t minBytes, const char* what) {
  std::uint32_t stored = static_cast<std::uint32_t>(count);
  Field(stored);
  if (!Reading()) return count;
  // Each element needs at least minBytes, and never less than 1, of what is left. A stored count
  // of 5000 with minBytes 4 fails unless 20000 bytes remain, and a count above max fails
  // regardless.
  if (stored > max || stored * std::max<std::size_t>(minBytes, 1) > BytesLeft()) {
    Fail(std::string("it counts more ") + what + " than it can hold");
    return 0;
  }
  return stored;
}

PlatformNumbering::PlatformNumbering(const std::list<Platform>& platforms) {
  byNumber.reserve(platforms.size());
  for (const Platform& platform : platforms) {
    // Numbers are list positions, so the third platform is 2.
    byAddress.emplace_back(&platform, static_cast<std::int32_t>(byNumber.size()));
    byNumber.push_back(&platform);
  }
  // Sorted by address so that Field can find a pointer's number by binary search.
  std::sort(byAddress.begin(), byAddress.end());
}

void PlatformNumbering::Field(StateArchive& archive, const Platform*& platform) const {
  std::int32_t number = -1;
  if (!archive.Reading() && platform) {
    const auto found = std::lower_bound(byAddress.begin(), byAddress.end(), std::make_pair(platform, std::int32_t{0}));
    // A pointer that is not in the list is written as -1, the same as null.
    if (found != byAddress.end() && found->first == platform) number = found->second;
  }
  archive.Bounded(number, -1, static_cast<std::int32_t>(byNumber.size()) - 1, "a platform");
  // Reading maps -1 to null. A number outside [-1, size - 1] has already been reset to -1 by
  // Bounded.
  if (archive.Reading()) platform = number < 0 ? nullptr : byNumber[number];
}
