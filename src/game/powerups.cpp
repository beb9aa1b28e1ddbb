/*
 * Runs the powerups of a match frame by frame: an absent one counts back in, a present one is
 * taken by the nearest living soldier, and the pickup is applied to that soldier. ApplyPowerup
 * changes only the soldier and returns the sound and message, which UpdatePowerup hands to the
 * game. Each powerup's pulse value is stepped every frame. The pulse drives the powerup's alpha
 * and, for ammunition and jetpacks, its scale. The editor draws a still look, with a label when
 * the cursor is near.
 */
#include "game/powerups.h"

#include <algorithm>
#include <memory>

#include "app/geometry.h"
#include "game/game.h"
#include "soldier/soldier.h"
#include "weapons/weapon.h"
#include "weapons/weapon_table.h"

namespace {

// Gains per pickup. Health is capped by the taker's own maximum, and armour and jet fuel by the
// fixed maximums below.
constexpr float kHealthGain = 50.0f;
constexpr float kArmourGain = 50.0f;
constexpr float kMaxArmour = 100.0f;
constexpr float kJetFuelGain = 100.0f;
constexpr float kMaxJetFuel = 100.0f;
constexpr float kHealthBarTime = 50.0f;
constexpr float kWeaponMessageTime = 300.0f;

// The pulse moves by this much per speed-factor unit, between the low and the high value. At a
// speed factor of 1, a fresh powerup climbs from 0 to 200 in 67 frames.
constexpr float kPulseRate = 3.0f;
constexpr float kPulseHigh = 200.0f;
constexpr float kPulseLow = 130.0f;
// Ammunition and jetpacks breathe in size with the pulse.
constexpr float kBreathingScale = 0.7f / 180.0f;

constexpr const char* kPickupSound = "pickup.wav";
constexpr const char* kHealthSound = "PwrHealth.wav";

const WeaponDefinition* WeaponOf(const Powerup& powerup, const WeaponTable& table) {
  return table.WeaponDefinitionAt(table.FindWeapon(powerup.itemName));
}

// A weapon powerup uses the weapon's own sprite. An unknown weapon or kind gives -1, which keeps
// the powerup from being drawn.
int KindSprite(const Powerup& powerup, const WeaponTable& table, const WorldSprites& sprites) {
  switch (powerup.kind) {
    case Powerup::kAmmo:
      return sprites.ammoPowerup;
    case Powerup::kHealth:
      return sprites.healthPowerup;
    case Powerup::kArmour:
      return sprites.armourPowerup;
    case Powerup::kJetpack:
      return sprites.jetpackPowerup;
    case Powerup::kWeapon:
      if (const WeaponDefinition* definition = WeaponOf(powerup, table)) return WeaponSprite(*definition);
      return -1;
    default:
      return -1;
  }
}

std::uint8_t PulseAlpha(float pulse) { return static_cast<std::uint8_t>(std::clamp(pulse, 0.0f, 255.0f)); }

void StepPulse(Powerup& powerup, float sf) {
  if (powerup.pulseRising) {
    powerup.pulse += kPulseRate * sf;
    if (powerup.pulse > kPulseHigh) {
      powerup.pulse = kPulseHigh;
      // Armour fades in once and then stays.
      if (powerup.kind != Powerup::kArmour) powerup.pulseRising = false;
    }
  } else {
    // Falling: at the low value the pulse turns to rise again, so after the first climb it swings
    // between 130 and 200.
    powerup.pulse -= kPulseRate * sf;
    if (powerup.pulse < kPulseLow) {
      powerup.pulse = kPulseLow;
      powerup.pulseRising = true;
    }
  }
}

}  // namespace

int UpdatePowerup(Powerup& powerup, Game& game) {
  const float sf = game.SpeedFactor();
  // While absent, the timer counts down. On the frame it runs out, the powerup reappears at pulse
  // 0, and it cannot be taken until the next frame. At a speed factor of 1 that is after 501
  // frames.
  if (!powerup.present) {
    powerup.respawnTimer -= sf;
    if (powerup.respawnTimer < 0.0f) {
      powerup.respawnTimer = 0.0f;
      powerup.present = true;
      powerup.pulse = 0.0f;
      powerup.pulseRising = true;
    }
    return -1;
  }

  const int taker = IsTakeable(powerup, game.weaponTable) ? FindPowerupTaker(powerup, game.soldiers) : -1;
  if (taker >= 0) {
    const PickupEffects effects = ApplyPowerup(powerup, game.soldiers[taker], game.weaponTable);
    if (effects.sound) game.PlaySound(effects.sound, false);
    if (!effects.message.empty()) game.ShowCentreMessage(effects.message, kWeaponMessageTime);
    // The respawn timer restarts on every take; the pulse restarts only when the powerup
    // reappears.
    powerup.present = false;
    powerup.respawnTimer = kPowerupRespawnTime;
  }

  StepPulse(powerup, sf);
  return taker;
}

void DrawPowerup(const Powerup& powerup, const Game& game, Camera& camera) {
  const PowerupLook look = InGameLook(powerup, game.weaponTable, game.worldSprites);
  if (look.drawn)
    camera.DrawSprite(look.sprite, powerup.position.x, powerup.position.y, look.scale, look.scale, look.alpha, 0.0f);
}

void DrawPowerupInEditor(const Powerup& powerup, Game& game, WorldPoint cursor) {
  const PowerupLook look = EditorLook(powerup, game.weaponTable, game.worldSprites);
  if (!look.drawn) return;
  const float x = powerup.position.x;
  const float y = powerup.position.y;
  game.camera.DrawSprite(look.sprite, x, y, look.scale, look.scale, look.alpha, 0.0f);
  // The label's rectangle is 10 units wide and sits 15 to 25 units above the powerup. The text
  // goes through "%s", so a weapon name holding '%' is printed as it stands.
  if (Distance(cursor.x, cursor.y, x, y) < kPowerupLabelDistance) {
    const TextRect rect{static_cast<int>(x - 5), static_cast<int>(y - 25), static_cast<int>(x + 5),
                        static_cast<int>(y - 15)};
    game.camera.PrintInRect(game.SmallFont(), rect, Colour(0, 0, 0, 100), "%s",
                            PowerupLabel(powerup, game.weaponTable).c_str());
  }
}

int FindPowerupTaker(const Powerup& powerup, const std::vector<Soldier>& soldiers) {
  int taker = -1;
  // Because the search starts at the reach, a soldier exactly at kPowerupReach is not close
  // enough. The strict comparison keeps the lower slot on a tie.
  float nearest = kPowerupReach;
  for (int slot = 0; slot < static_cast<int>(soldiers.size()); ++slot) {
    const Soldier& soldier = soldiers[slot];
    if (!soldier.alive) continue;
    const float d = Distance(powerup.position.x, powerup.position.y, soldier.position.x, soldier.position.y);
    if (d < nearest) {
      nearest = d;
      taker = slot;
    }
  }
  return taker;
}

bool IsTakeable(const Powerup& powerup, const WeaponTable& table) {
  // A weapon powerup naming no weapon is never drawn; taking it would be a sound out of thin air.
  return powerup.kind != Powerup::kWeapon || WeaponOf(powerup, table) != nullptr;
}

PickupEffects ApplyPowerup(const Powerup& powerup, Soldier& taker, const WeaponTable& table) {
  PickupEffects effects;
  // Slot 0 counts as the player. Only it gets the health bar, the health sound, and the weapon
  // sound and message. The jetpack sound is returned for any taker.
  const bool player = taker.slot == 0;
  switch (powerup.kind) {
    case Powerup::kAmmo:
      RefillAmmo(taker);
      break;
    case Powerup::kHealth:
      // Example: 80 health with a maximum of 100 becomes 100, not 130.
      taker.health = std::min(taker.health + kHealthGain, taker.maxHealth);
      if (player) {
        taker.healthBarTimer = kHealthBarTime;
        effects.sound = kHealthSound;
      }
      break;
    case Powerup::kArmour:
      taker.armour = std::min(taker.armour + kArmourGain, kMaxArmour);
      break;
    case Powerup::kWeapon: {
      const Weapon* weapon = GiveWeapon(taker, table, powerup.itemName);
      if (player) {
        effects.sound = kPickupSound;
        // GiveWeapon returns null when it only refilled a carried weapon, so that pickup plays the
        // sound but shows no message.
        if (weapon) effects.message = "You got the " + weapon->DisplayName();
      }
      break;
    }
    case Powerup::kJetpack:
      taker.jetFuel = std::min(taker.jetFuel + kJetFuelGain, kMaxJetFuel);
      effects.sound = kPickupSound;
      break;
    default:
      break;
  }
  return effects;
}

void RefillAmmo(Soldier& soldier) {
  for (const auto& weapon : soldier.weapons) weapon->Refill();
}

Weapon* GiveWeapon(Soldier& soldier, const WeaponTable& table, const std::string& sectionName) {
  // A weapon already carried under the same section name is refilled, and no second copy is added.
  for (const auto& weapon : soldier.weapons) {
    if (weapon->SectionName() == sectionName) {
      weapon->Refill();
      return nullptr;
    }
  }
  std::unique_ptr<Weapon> created = CreateWeapon(table, sectionName);
  if (!created) return nullptr;

  // The kind is read from the table, so that the pistol is recognised whatever class made it.
  const Weapon* current = soldier.CurrentWeaponObject();
  const WeaponDefinition* currentDefinition =
      current ? table.WeaponDefinitionAt(table.FindWeapon(current->SectionName())) : nullptr;
  const bool holdingPistol =
      current && (current->Kind() == kPlatinum || (currentDefinition && currentDefinition->kind == kPlatinum));

  Weapon* weapon = created.get();
  soldier.weapons.push_back(std::move(created));
  // An unarmed soldier takes what it picked up into its hand as well.
  if (holdingPistol || !current) soldier.currentWeapon = static_cast<int>(soldier.weapons.size()) - 1;
  return weapon;
}

PowerupLook InGameLook(const Powerup& powerup, const WeaponTable& table, const WorldSprites& sprites) {
  PowerupLook look;
  look.sprite = KindSprite(powerup, table, sprites);
  look.drawn = look.sprite >= 0;
  switch (powerup.kind) {
    case Powerup::kHealth:
      look.scale = 1.0f;
      look.alpha = 200;
      break;
    case Powerup::kArmour:
      look.scale = 1.25f;
      // Armour's pulse stays at 200 after its first climb, so its alpha settles there.
      look.alpha = PulseAlpha(powerup.pulse);
      break;
    case Powerup::kWeapon:
      look.scale = 0.8f;
      look.alpha = 230;
      break;
    default:  // ammunition and jetpack
      // The scale follows the pulse: about 0.78 at the high value of 200 and about 0.51 at the low
      // value of 130.
      look.scale = powerup.pulse * kBreathingScale;
      look.alpha = PulseAlpha(powerup.pulse);
      break;
  }
  return look;
}

PowerupLook EditorLook(const Powerup& powerup, const WeaponTable& table, const WorldSprites& sprites) {
  PowerupLook look;
  look.sprite = KindSprite(powerup, table, sprites);
  look.drawn = look.sprite >= 0;
  // The pulse is not used here, so the editor view stays still whatever the powerup's state.
  look.scale = powerup.kind == Powerup::kArmour ? 1.25f : 1.0f;
  look.alpha = 200;
  return look;
}

std::string PowerupLabel(const Powerup& powerup, const WeaponTable& table) {
  switch (powerup.kind) {
    case Powerup::kAmmo:
      return "Ammo";
    case Powerup::kHealth:
      return "Health";
    case Powerup::kArmour:
      return "Armour";
    case Powerup::kJetpack:
      return "Jetpack";
    case Powerup::kWeapon:
      if (const WeaponDefinition* definition = WeaponOf(powerup, table))
        if (const std::string* name = definition->Find("Name")) return *name;
      return "";
    default:
      return "";
  }
}
