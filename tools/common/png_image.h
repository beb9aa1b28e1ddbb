#pragma once

#include <cstdint>
#include <vector>

#include "tga.h"

namespace content {

// A PNG file of the pixels, with their transparency; empty when libpng refuses them.
std::vector<std::uint8_t> EncodePng(const Pixels& pixels);

}  // namespace content
