#pragma once
// WAV files made in memory for the sound tests.
#include <cstdint>
#include <string>
#include <vector>

inline std::string Le16(int value) { return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)}; }

inline std::string Le32(std::uint32_t value) {
  return Le16(static_cast<int>(value & 0xFFFF)) + Le16(static_cast<int>(value >> 16));
}

inline std::string Chunk(const std::string& tag, const std::string& body) {
  return tag + Le32(static_cast<std::uint32_t>(body.size())) + body + (body.size() % 2 ? std::string(1, '\0') : "");
}

inline std::string FormatBody(int tag, int channels, int rate, int bits) {
  const int blockAlign = channels * bits / 8;
  return Le16(tag) + Le16(channels) + Le32(rate) + Le32(rate * blockAlign) + Le16(blockAlign) + Le16(bits);
}

inline std::string Riff(const std::string& chunks) {
  return "RIFF" + Le32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

// A PCM file: the format chunk, then the data chunk.
inline std::string MakeWav(int channels, int rate, int bits, const std::string& data) {
  return Riff(Chunk("fmt ", FormatBody(1, channels, rate, bits)) + Chunk("data", data));
}

// 16-bit samples as little-endian bytes.
inline std::string Samples16(const std::vector<int>& samples) {
  std::string bytes;
  for (int sample : samples) bytes += Le16(sample);
  return bytes;
}

// frames of stereo 16-bit sound at the device rate, every sample the same value.
inline std::string ConstantWav(int frames, int value) {
  return MakeWav(2, 22050, 16, Samples16(std::vector<int>(static_cast<std::size_t>(frames) * 2, value)));
}
