#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "map/geometry.h"

struct Platform;

// One pass over a match's changing state that either writes it to bytes or reads it back, so
// each type names its fields once, in one Transfer, for both directions. Reading checks every
// count against the bytes left and refuses values no match could hold; the first reason is
// kept and every later read yields zeros, so a damaged input can do no more than fail.
class StateArchive {
 public:
  // Longer strings are no names or chat lines the game makes.
  static constexpr std::size_t kMaxString = 4096;

  // Writing: fields are written over out from its start, and out holds exactly what was
  // written after Finish (or once the archive is gone); the bytes it held before only lend
  // their room. The play part alone leaves out what only shows, so its bytes are alike on
  // every machine however each one shows the match.
  enum class Part { kWhole, kPlay };
  explicit StateArchive(std::vector<std::uint8_t>& out, Part part = Part::kWhole)
      : output(&out), put(out.data()), putEnd(out.data() + out.size()), playOnly(part == Part::kPlay) {}
  // Reading: the bytes must outlive the archive.
  StateArchive(const std::uint8_t* data, std::size_t size) : input(data), end(data + size), reading(true) {}
  ~StateArchive() { Finish(); }
  StateArchive(const StateArchive&) = delete;
  StateArchive& operator=(const StateArchive&) = delete;

  // Writing: cuts out to what has been written.
  void Finish() {
    if (output) output->resize(static_cast<std::size_t>(put - output->data()));
  }

  bool Reading() const { return reading; }
  bool Failed() const { return !error.empty(); }
  const std::string& Error() const { return error; }
  void Fail(const std::string& reason);
  std::size_t BytesLeft() const { return reading ? static_cast<std::size_t>(end - input) : 0; }

  [[gnu::always_inline]] void Field(bool& value) {
    std::uint8_t byte = value ? 1 : 0;
    if (!reading) return Put(byte);
    Take(byte);
    if (byte > 1) FailFlag();
    value = byte == 1;
  }
  [[gnu::always_inline]] void Field(std::int32_t& value) { Plain(value); }
  [[gnu::always_inline]] void Field(std::uint32_t& value) { Plain(value); }
  [[gnu::always_inline]] void Field(std::uint64_t& value) { Plain(value); }
  // Reading refuses infinities, NaN and anything beyond a billion either way: no position,
  // timer, speed or count of a match comes near, and every such number fits an int.
  static constexpr float kMaxMagnitude = 1e9f;
  [[gnu::always_inline]] void Field(float& value) {
    if (!reading) return Put(value);
    Take(value);
    // NaN fails the comparison too.
    if (!(std::fabs(value) <= kMaxMagnitude)) FailNumber(value);
  }
  void Field(std::string& text);
  [[gnu::always_inline]] void Field(WorldPoint& point) {
    Field(point.x);
    Field(point.y);
  }
  [[gnu::always_inline]] void Field(WorldRect& rect) {
    Field(rect.x1);
    Field(rect.y1);
    Field(rect.x2);
    Field(rect.y2);
  }
  template <class T, std::size_t N>
  void Field(std::array<T, N>& values) {
    for (T& value : values) Field(value);
  }
  // Runs of numbers go in one copy, with the same bytes as one field after another.
  template <std::size_t N>
  void Field(std::array<std::int32_t, N>& values) {
    Bytes(values.data(), sizeof values);
  }
  template <std::size_t N>
  void Field(std::array<float, N>& values) {
    Floats(values.data(), N);
  }
  void Floats(float* values, std::size_t count);
  void Points(WorldPoint* points, std::size_t count);
  template <class T, std::size_t N>
  void Field(T (&values)[N]) {
    for (T& value : values) Field(value);
  }
  // Written from current; read, the text is left in the input bytes, so comparing it with
  // what is already there costs no copy.
  std::string_view Text(std::string_view current);
  // A number that must lie in [low, high] when read, such as a slot or -1 for none.
  [[gnu::always_inline]] void Bounded(std::int32_t& value, std::int32_t low, std::int32_t high, const char* what) {
    Field(value);
    if (reading && (value < low || value > high)) OutOfRange(value, low, what);
  }
  [[gnu::always_inline]] void Bounded(float& value, float low, float high, const char* what) {
    Field(value);
    if (reading && !(value >= low && value <= high)) OutOfRange(value, low, what);
  }
  // What only shows (a sprite, the chat lines, a machine's own keys and messages): kept in a
  // snapshot, no part of what plays.
  template <class T>
  void Shown(T& value) {
    if (!playOnly) Field(value);
  }
  void ShownBounded(std::int32_t& value, std::int32_t low, std::int32_t high, const char* what) {
    if (!playOnly) Bounded(value, low, high, what);
  }
  // A soldier's slot, or -1 for none, among the match's slotCount.
  void SetSlotCount(std::int32_t count) { slotCount = count; }
  [[gnu::always_inline]] void Slot(std::int32_t& slot) { Bounded(slot, -1, slotCount - 1, "a soldier's slot"); }
  // The size of a list that follows: written as it is; read, it must be at most max and each
  // element needs at least minBytes of what is left, so nothing is allocated for a lie.
  std::size_t Count(std::size_t count, std::size_t max, std::size_t minBytes, const char* what);
  // A list of values with their own Field, at most max long.
  template <class T>
  void Field(std::vector<T>& values, std::size_t max, const char* what) {
    values.resize(Count(values.size(), max, 1, what));
    for (T& value : values) Field(value);
  }

 private:
  // Numbers go as their bytes in memory order. The small paths are forced inline: a match is
  // tens of thousands of fields, and a call for each costs more than the copy.
  template <class T>
  [[gnu::always_inline]] void Plain(T& value) {
    if (reading)
      Take(value);
    else
      Put(value);
  }
  template <class T>
  [[gnu::always_inline]] void Take(T& value) {
    if (static_cast<std::size_t>(end - input) < sizeof value) return TakeShort(&value, sizeof value);
    std::memcpy(&value, input, sizeof value);
    input += sizeof value;
  }
  template <class T>
  [[gnu::always_inline]] void Put(const T& value) {
    if (static_cast<std::size_t>(putEnd - put) < sizeof value) Grow(sizeof value);
    std::memcpy(put, &value, sizeof value);
    put += sizeof value;
  }
  void PutBytes(const void* from, std::size_t size);
  void Bytes(void* data, std::size_t size);
  void TakeShort(void* into, std::size_t size);
  void Grow(std::size_t size);
  void FailFlag();
  void FailNumber(float& value);
  void OutOfRange(std::int32_t& value, std::int32_t low, const char* what);
  void OutOfRange(float& value, float low, const char* what);

  std::vector<std::uint8_t>* output = nullptr;
  std::uint8_t* put = nullptr;
  std::uint8_t* putEnd = nullptr;
  const std::uint8_t* input = nullptr;
  const std::uint8_t* end = nullptr;
  std::string error;
  std::int32_t slotCount = 0;
  bool reading = false;
  bool playOnly = false;
};

// Platforms in a snapshot are their places in the map's list, -1 for none.
class PlatformNumbering {
 public:
  explicit PlatformNumbering(const std::list<Platform>& platforms);
  void Field(StateArchive& archive, const Platform*& platform) const;

 private:
  std::vector<const Platform*> byNumber;
  std::vector<std::pair<const Platform*, std::int32_t>> byAddress;  // sorted by address
};
