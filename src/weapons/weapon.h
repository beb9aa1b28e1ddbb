#pragma once
#include <memory>
#include <string>

#include "app/log.h"
#include "map/geometry.h"

class Camera;
class Game;
class Soldier;
class StateArchive;
class WeaponTable;
struct WeaponDefinition;

// A gun a soldier carries, configured from one section of the weapon table. The kinds
// answer the events they need; the plain Weapon only draws.
class Weapon {
 public:
  // The refire timer of a fresh weapon: the first shot is never held back.
  static constexpr float kReadyToFire = 99999.0f;

  virtual ~Weapon() = default;
  // The sprite centred at the grip; angle in degrees, already mirrored by the soldier.
  void Draw(int facing, float handX, float handY, float angle, Camera& camera) const;
  // What the weapon casts into the world as its last Tick left it (a laser sight, a beam);
  // drawn after its carrier.
  virtual void DrawCast(const Game& game, Camera& camera) const;
  // Reads the keys every kind shares: Name, Sprite, Hand, Fire, Ammo.
  virtual void Configure(const WeaponDefinition& definition);
  virtual void TriggerPressed(Soldier& soldier, Game& game);
  virtual void TriggerReleased(Soldier& soldier, Game& game);
  virtual void TriggerHeld(Soldier& soldier, Game& game);
  // Every frame, for every weapon the soldier carries.
  virtual void Tick(Soldier& soldier, Game& game);
  virtual void SecondaryPressed(Soldier& soldier, Game& game);
  virtual void SecondaryReleased(Soldier& soldier, Game& game);
  virtual void SecondaryHeld(Soldier& soldier, Game& game);
  virtual int Kind() const { return 0; }
  virtual bool PreciseAim() const { return false; }
  // What changes in play, written or read back; the rest comes from the table. Overrides
  // pass through their base first.
  virtual void Transfer(StateArchive& archive);

  void Refill() { ammo = fullAmmo; }
  const std::string& SectionName() const { return sectionName; }
  const std::string& DisplayName() const { return displayName; }
  int Ammo() const { return ammo; }
  int FullAmmo() const { return fullAmmo; }
  WorldPoint HandOffset() const { return handOffset; }
  WorldPoint MuzzleOffset() const { return muzzleOffset; }
  int Sprite() const { return sprite; }

  // Where shots leave: from the soldier's weapon hand along its aim.
  WorldPoint MuzzlePosition(const Soldier& soldier) const;
  // False while the muzzle is inside a platform.
  bool CanFire(const Soldier& soldier, const Game& game) const;

 protected:
  // The rate of fire of the kinds that read "ROF": time passes in Tick, and a shot is
  // allowed only once more than rof units have passed since the last one.
  void AdvanceRefire(float speedFactor) { refireTimer += speedFactor; }
  bool RefireReady(float rof) const { return refireTimer > rof; }
  void RestartRefire() { refireTimer = 0.0f; }

  std::string displayName;
  int ammo = 0;
  int fullAmmo = 0;
  std::string sectionName;
  WorldPoint handOffset;
  WorldPoint muzzleOffset;
  int sprite = 0;
  float refireTimer = kReadyToFire;
};

// A fresh, configured weapon of the named section; null (and logged) when the table has
// no such section.
std::unique_ptr<Weapon> CreateWeapon(const WeaponTable& table, const std::string& sectionName, const LogSink& log = {});
// The sprite named by the definition's "Sprite" value, as resolved by its table.
int WeaponSprite(const WeaponDefinition& definition);
