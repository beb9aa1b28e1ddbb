#pragma once

#include <array>

namespace content {

// One row per weapon: its table section, sprite, fire sound, and where on its picture
// the hand grips and the muzzle is (pixels from the picture's top-left corner). Pictures
// point left, the way an unmirrored soldier faces; the table's "Hand" and "Fire" offsets
// are derived from these points so that art and numbers cannot drift apart.
struct WeaponArt {
  const char* section;
  const char* sprite;
  const char* fireSound;  // empty for kinds that read no "FireSound"
  int width;
  int height;
  int gripX;
  int gripY;
  int muzzleX;
  int muzzleY;
};

inline constexpr std::array<WeaponArt, 10> kWeaponArt = {{
    {"Platinum", "wpn_platinum", "Platinum.wav", 12, 8, 8, 5, 0, 2},
    {"GL", "wpn_gl", "", 22, 10, 15, 7, 0, 3},
    {"M4", "wpn_m4", "M4.wav", 26, 9, 17, 6, 0, 2},
    {"SR", "wpn_sr", "Sniper.wav", 32, 9, 22, 6, 0, 4},
    {"RL", "wpn_rl", "", 30, 10, 17, 8, 0, 4},
    {"SG", "wpn_sg", "Shotgun.wav", 26, 8, 18, 5, 0, 2},
    {"Flamer", "wpn_flamer", "", 26, 11, 16, 8, 0, 3},
    {"Blaster", "wpn_blaster", "Blaster.wav", 20, 10, 13, 7, 0, 3},
    {"C4", "wpn_c4", "", 12, 10, 6, 7, 0, 4},
    {"Sapper", "wpn_sapper", "", 24, 10, 16, 7, 0, 3},
}};

// "Hand": where the picture's centre sits relative to the hand point.
inline constexpr int HandX(const WeaponArt& art) { return art.gripX - art.width / 2; }
inline constexpr int HandY(const WeaponArt& art) { return art.gripY - art.height / 2; }
// "Fire": the muzzle relative to the hand, along the aim (negative: ahead of the hand
// on the unmirrored, left-facing picture) and downwards.
inline constexpr int FireX(const WeaponArt& art) { return art.muzzleX - art.gripX; }
inline constexpr int FireY(const WeaponArt& art) { return art.muzzleY - art.gripY; }

}  // namespace content
