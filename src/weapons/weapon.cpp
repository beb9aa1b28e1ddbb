/*
 * Base behaviour that all weapon kinds share: reading the common table keys, drawing the sprite at
 * the hand, locating the muzzle and building a configured weapon from a table section.
 * CreateWeapon looks the section up, makes the object for its kind and runs Configure, which kinds
 * extend; the base event handlers do nothing.
 */
#include "weapons/weapon.h"

#include <cmath>
#include <cstdio>

#include "app/geometry.h"
#include "game/game.h"
#include "soldier/soldier.h"
#include "weapons/weapon_kinds.h"
#include "weapons/weapon_table.h"

namespace {

// "%d,%d" into a pair; a value that does not parse leaves what it could not read.
void ReadPair(const WeaponDefinition& definition, const char* key, WorldPoint& pair) {
  const std::string* value = definition.Find(key);
  if (!value) return;
  int x = 0, y = 0;
  // "12,4" sets both values; "7" sets only x and leaves y as it was; nothing readable leaves both.
  const int read = std::sscanf(value->c_str(), "%d,%d", &x, &y);
  if (read >= 1) pair.x = static_cast<float>(x);
  if (read >= 2) pair.y = static_cast<float>(y);
}

}  // namespace

void Weapon::Draw(int facing, float handX, float handY, float angle, Camera& camera) const {
  // Facing 1 mirrors the horizontal hand offset; the vertical one is always subtracted.
  const float x = facing == 1 ? handX - handOffset.x : handX + handOffset.x;
  const float y = handY - handOffset.y;
  camera.DrawSprite(sprite, x, y, 1.0f, 1.0f, 255, angle);
}

void Weapon::DrawCast(const Game&, Camera&) const {}

void Weapon::Configure(const WeaponDefinition& definition) {
  sectionName = definition.name;
  if (const std::string* name = definition.Find("Name")) displayName = *name;
  sprite = definition.sprite;
  ReadPair(definition, "Hand", handOffset);
  ReadPair(definition, "Fire", muzzleOffset);
  if (const std::string* value = definition.Find("Ammo")) {
    int count = 0;
    // An unreadable or absent Ammo keeps the previous full count, 0 for a fresh weapon, and ammo
    // is filled to it either way.
    if (std::sscanf(value->c_str(), "%d", &count) == 1) fullAmmo = count;
  }
  ammo = fullAmmo;
}

void Weapon::TriggerPressed(Soldier&, Game&) {}
void Weapon::TriggerReleased(Soldier&, Game&) {}
void Weapon::TriggerHeld(Soldier&, Game&) {}
void Weapon::Tick(Soldier&, Game&) {}
void Weapon::SecondaryPressed(Soldier&, Game&) {}
void Weapon::SecondaryReleased(Soldier&, Game&) {}
void Weapon::SecondaryHeld(Soldier&, Game&) {}

WorldPoint Weapon::MuzzlePosition(const Soldier& soldier) const {
  const WorldPoint& hand = soldier.upperSkeleton.vertex(3);
  // The offsets are authored for a soldier facing left; facing right turns them half round.
  const float angle =
      (soldier.facing == Soldier::kLeft ? soldier.aimAngle : soldier.aimAngle + 180.0f) * kRadiansPerDegree;
  // Only the x offset turns with the aim; the y offset is added unrotated. Offset (10, 2) at aim 0
  // lands at hand + (10, 2) facing left and hand + (-10, 2) facing right.
  return {hand.x + std::cos(angle) * muzzleOffset.x, hand.y + muzzleOffset.y + std::sin(angle) * muzzleOffset.x};
}

bool Weapon::CanFire(const Soldier& soldier, const Game& game) const {
  const WorldPoint muzzle = MuzzlePosition(soldier);
  return !game.IsPointInPlatform(muzzle.x, muzzle.y);
}

std::unique_ptr<Weapon> CreateWeapon(const WeaponTable& table, const std::string& sectionName, const LogSink& log) {
  const WeaponDefinition* definition = table.WeaponDefinitionAt(table.FindWeapon(sectionName));
  // Null comes from WeaponDefinitionAt for the looked-up index; the log sink is called only when
  // one is set.
  if (!definition) {
    if (log) log("No weapon \"" + sectionName + "\" in the weapon table");
    return nullptr;
  }
  auto weapon = MakeWeaponOfKind(definition->kind);
  weapon->Configure(*definition);
  return weapon;
}

int WeaponSprite(const WeaponDefinition& definition) { return definition.sprite; }
