#pragma once
#include "app/random.h"
#include "map/geometry.h"

// The velocities of the pieces a blast throws from a body: away from the blast point when
// it is directional, else a random spread, wider for a strong blast. Each Draw is one piece.
struct GibSpray {
  // On an axis where the blast is closer than this, the pieces scatter instead.
  static constexpr float kAxisThreshold = 7.0f;

  GibSpray(WorldPoint blast, WorldPoint body, bool directional, bool strong);
  // A limb, a blood drop, the head or the helmet.
  WorldPoint Draw(RandomGenerator& random) const;
  // An armour fragment, which a directional blast always throws away from it.
  WorldPoint DrawArmour(RandomGenerator& random) const;

  WorldPoint direction;  // unit vector from the blast to the body when directional
  bool directional = false;
  bool strong = false;
  bool useX = false;
  bool useY = false;
};
