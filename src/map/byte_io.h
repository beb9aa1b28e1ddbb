#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Little-endian packed fields over an in-memory copy of a file, so every count can be
// checked against the bytes that remain before anything is allocated for it.
class ByteReader {
 public:
  explicit ByteReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

  size_t remaining() const { return bytes_.size() - offset_; }
  bool atEnd() const { return offset_ == bytes_.size(); }
  size_t offset() const { return offset_; }

  bool readU32(uint32_t& value);
  bool readI32(int32_t& value);
  bool readF32(float& value);
  bool readString(std::string& text, size_t length);
  bool skip(size_t count);

 private:
  const std::vector<uint8_t>& bytes_;
  size_t offset_ = 0;
};

// Reads from the file's current position to its end, at most limit bytes; false when
// the file holds more than that or a read error occurs.
bool ReadRemainingBytes(std::FILE* file, size_t limit, std::vector<uint8_t>& bytes);

// Collects packed little-endian fields for one fwrite.
class ByteWriter {
 public:
  void u32(uint32_t value);
  void i32(int32_t value) { u32(static_cast<uint32_t>(value)); }
  void f32(float value);
  void bytes(const std::string& text) { data_.insert(data_.end(), text.begin(), text.end()); }
  const std::vector<uint8_t>& data() const { return data_; }
  bool writeTo(std::FILE* file) const;

 private:
  std::vector<uint8_t> data_;
};
