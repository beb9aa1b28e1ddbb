#pragma once

#include <cstdint>
#include <string>

#include "map/geometry.h"

// A pick-up placed in a map. Only kind, position and itemName are stored in the map
// file; the rest starts from these values whenever a map is read.
struct Powerup {
  enum Kind : int32_t { kAmmo = 0, kHealth = 1, kArmour = 2, kWeapon = 3, kJetpack = 4 };

  float pulse = 0.0f;
  bool pulseRising = true;
  float respawnTimer = 100.0f;
  bool present = false;
  WorldPoint position{400.0f, 200.0f};
  int32_t kind = kHealth;
  std::string itemName = "None";  // for kWeapon, the weapon table section
};
