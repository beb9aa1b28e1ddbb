#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "map/geometry.h"
#include "map/powerup.h"

class Camera;
class Game;
class Soldier;
class Weapon;
class WeaponTable;
struct WorldSprites;

// A living soldier closer than this takes a present powerup.
constexpr float kPowerupReach = 30.0f;
// Time a taken powerup stays away.
constexpr float kPowerupRespawnTime = 500.0f;
// In the editor the label shows while the cursor is closer than this.
constexpr float kPowerupLabelDistance = 30.0f;

// What taking a powerup asks of the game besides changing the taker.
struct PickupEffects {
  const char* sound = nullptr;  // a file in the sound folder, played once; null for none
  std::string message;          // a centre message; empty for none
};

// How a powerup is drawn: its sprite centred on its position at this scale and alpha.
struct PowerupLook {
  bool drawn = false;
  int sprite = 0;
  float scale = 1.0f;
  std::uint8_t alpha = 255;
};

// One game frame: an absent powerup counts down to appearing; a present one is taken by the
// nearest living soldier within reach and pulses. The taker's slot, or -1.
int UpdatePowerup(Powerup& powerup, Game& game);
// A present powerup as it looks in play.
void DrawPowerup(const Powerup& powerup, const Game& game, Camera& camera);
// The editor's view of a powerup, present or not; cursor is the pointer's world position.
void DrawPowerupInEditor(const Powerup& powerup, Game& game, WorldPoint cursor);

// The slot of the living soldier that takes the powerup now, or -1: the nearest within reach,
// the lower slot on equal distances.
int FindPowerupTaker(const Powerup& powerup, const std::vector<Soldier>& soldiers);
// Changes the taker as the kind says; what the game should play and show is returned.
PickupEffects ApplyPowerup(const Powerup& powerup, Soldier& taker, const WeaponTable& table);
// Whether the powerup can be taken at all: a weapon powerup must name a weapon the table has.
bool IsTakeable(const Powerup& powerup, const WeaponTable& table);

// Fills every carried weapon.
void RefillAmmo(Soldier& soldier);
// Refills a carried weapon of that section (null returned), or appends a new one and returns
// it; the starting pistol in hand is swapped for the new weapon.
Weapon* GiveWeapon(Soldier& soldier, const WeaponTable& table, const std::string& sectionName);

// In play: pulsing as the kind says. In the editor: still, alpha 200.
PowerupLook InGameLook(const Powerup& powerup, const WeaponTable& table, const WorldSprites& sprites);
PowerupLook EditorLook(const Powerup& powerup, const WeaponTable& table, const WorldSprites& sprites);
// The editor's name for the powerup: its kind, or the weapon's "Name" for a weapon powerup.
std::string PowerupLabel(const Powerup& powerup, const WeaponTable& table);
