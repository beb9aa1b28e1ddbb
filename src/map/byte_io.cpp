/*
 * Packs and unpacks little-endian 32-bit fields and raw byte runs for the map file code.
 * ByteReader walks a cursor over a byte vector the caller keeps alive, and every read checks the
 * remaining length first, returning false without moving the cursor when it falls short.
 * ReadRemainingBytes fills such a vector from a file; ByteWriter appends fields to its own vector
 * and writes it out in one call.
 */
#include "map/byte_io.h"

bool ByteReader::readU32(uint32_t& value) {
  if (remaining() < 4) return false;
  const uint8_t* p = bytes_.data() + offset_;
  // Byte 0 is lowest: bytes 01 02 03 04 give 0x04030201.
  value = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
          static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
  offset_ += 4;
  return true;
}

bool ByteReader::readI32(int32_t& value) {
  uint32_t raw = 0;
  if (!readU32(raw)) return false;
  value = static_cast<int32_t>(raw);
  return true;
}

bool ByteReader::readF32(float& value) {
  uint32_t raw = 0;
  if (!readU32(raw)) return false;
  // Copies the bits unchanged, so a stored float comes back exactly, NaN patterns included.
  std::memcpy(&value, &raw, sizeof value);
  return true;
}

bool ByteReader::readString(std::string& text, size_t length) {
  if (remaining() < length) return false;
  text.assign(reinterpret_cast<const char*>(bytes_.data() + offset_), length);
  offset_ += length;
  return true;
}

bool ByteReader::skip(size_t count) {
  if (remaining() < count) return false;
  offset_ += count;
  return true;
}

bool ReadRemainingBytes(std::FILE* file, size_t limit, std::vector<uint8_t>& bytes) {
  bytes.clear();
  uint8_t chunk[16384];
  for (;;) {
    const size_t got = std::fread(chunk, 1, sizeof chunk, file);
    // Checked before appending, so a file larger than limit never grows the vector past limit.
    if (bytes.size() + got > limit) return false;
    bytes.insert(bytes.end(), chunk, chunk + got);
    // A short read means end of file or an error; ferror tells them apart.
    if (got < sizeof chunk) return std::ferror(file) == 0;
  }
}

void ByteWriter::u32(uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) data_.push_back(static_cast<uint8_t>(value >> shift));
}

void ByteWriter::f32(float value) {
  uint32_t raw = 0;
  std::memcpy(&raw, &value, sizeof raw);
  u32(raw);
}

bool ByteWriter::writeTo(std::FILE* file) const {
  return std::fwrite(data_.data(), 1, data_.size(), file) == data_.size();
}
