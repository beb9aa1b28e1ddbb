#pragma once

#include <functional>
#include <string>
#include <vector>

#include "synth.h"

namespace content {

struct SoundRecipe {
  std::string fileName;
  int copies;  // how many may sound at once: rapid-fire guns need several
  std::function<Signal()> make;
};

std::vector<SoundRecipe> EffectSounds();
std::vector<SoundRecipe> MusicPieces();

}  // namespace content
