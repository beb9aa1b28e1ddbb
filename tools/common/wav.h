#pragma once

#include <cstdint>
#include <vector>

namespace content {

constexpr int kSampleRate = 22050;

// 16-bit PCM RIFF WAVE; stereo samples are interleaved left, right.
std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples, int channels);

}  // namespace content
