#pragma once

#include <string>
#include <utility>
#include <vector>

#include "canvas.h"

namespace content {

using NamedSprite = std::pair<std::string, Canvas>;

// Palette shared by the drawings: dark ink reads at 1:1 on the white world.
inline constexpr Colour kInk = Rgb(18, 18, 22);
inline constexpr Colour kSteel = Rgb(62, 66, 74);
inline constexpr Colour kSteelLight = Rgb(118, 124, 136);
inline constexpr Colour kWood = Rgb(112, 70, 38);
inline constexpr Colour kOlive = Rgb(88, 100, 56);

// Smooth pseudo-random field in [0, 1]; the same seed always gives the same picture.
double ValueNoise(double x, double y, int seed);

std::vector<NamedSprite> EffectSprites();
std::vector<NamedSprite> ItemSprites();     // pick-ups, projectiles, shells
std::vector<NamedSprite> SoldierSprites();  // head, helmet, jetpack; the editors' marks
std::vector<NamedSprite> WeaponSprites();

}  // namespace content
