#pragma once
#include <memory>
#include <string>

#include "map/geometry.h"
#include "weapons/weapon.h"
#include "weapons/weapon_table.h"

// The object of a kind code (0 and unknown codes give the plain Weapon), not yet configured.
std::unique_ptr<Weapon> MakeWeaponOfKind(int kind);

// The rate of fire and firing sound most kinds read. Time since the last shot grows in Tick.
class RatedWeapon : public Weapon {
 public:
  // Used when a section forgets its "ROF": a steady automatic rate, never every frame.
  static constexpr int kDefaultRof = 10;

  void Configure(const WeaponDefinition& definition) override;
  void Tick(Soldier& soldier, Game& game) override;

  int Rof() const { return rof; }
  const std::string& FireSound() const { return fireSound; }

 protected:
  // The shared preconditions: rate of fire, a muzzle in the open, ammunition left.
  bool ReadyToShoot(const Soldier& soldier, const Game& game) const;
  // Takes one round, restarts the rate-of-fire clock and counts the shot for the statistics.
  void TakeShot(const Soldier& soldier, Game& game);
  void PlayFireSound(Game& game) const;

  int rof = kDefaultRof;
  std::string fireSound;
};

// The bullet guns share their firing: sound, kick, casing, flash, bullets and smoke, each
// with its own numbers.
class BulletWeapon : public RatedWeapon {
 public:
  void Configure(const WeaponDefinition& definition) override;
  void TriggerHeld(Soldier& soldier, Game& game) override;

  float PowerHealth() const { return powerHealth; }
  float PowerArmour() const { return powerArmour; }
  float Accuracy() const { return accuracy; }

 protected:
  BulletWeapon(float health, float armour, float spreadDegrees)
      : powerHealth(health), powerArmour(armour), accuracy(spreadDegrees) {}
  // What happens once the shot is taken; the muzzle and shot angle are given.
  virtual void Shoot(Soldier& soldier, Game& game, WorldPoint muzzle, float shotAngle) = 0;

  float powerHealth;
  float powerArmour;
  float accuracy;
};

class M4Weapon : public BulletWeapon {
 public:
  M4Weapon() : BulletWeapon(11.0f, 11.0f, 3.0f) {}
  void Configure(const WeaponDefinition& definition) override;
  int Kind() const override { return kM4; }
  bool Cannon() const { return cannon; }

 protected:
  void Shoot(Soldier& soldier, Game& game, WorldPoint muzzle, float shotAngle) override;

 private:
  bool cannon = false;
};

// The starting pistol: it reloads a fixed clip of 8 when empty.
class PlatinumWeapon : public BulletWeapon {
 public:
  static constexpr int kClip = 8;
  static constexpr float kReloadDelay = 30.0f;

  PlatinumWeapon() : BulletWeapon(20.0f, 20.0f, 4.0f) {}
  void TriggerHeld(Soldier& soldier, Game& game) override;
  void SecondaryPressed(Soldier& soldier, Game& game) override;
  int Kind() const override { return kPlatinum; }

 protected:
  void Shoot(Soldier& soldier, Game& game, WorldPoint muzzle, float shotAngle) override;

 private:
  void Reload(Soldier& soldier, Game& game);
};

class Shotgun : public BulletWeapon {
 public:
  Shotgun() : BulletWeapon(7.5f, 2.5f, 0.0f) {}
  void Configure(const WeaponDefinition& definition) override;
  int Kind() const override { return kShotgun; }
  float Spread() const { return spread; }
  int NumPellets() const { return numPellets; }

 protected:
  void Shoot(Soldier& soldier, Game& game, WorldPoint muzzle, float shotAngle) override;

 private:
  float spread = 12.0f;
  int numPellets = 11;
};

// A fast, hard-hitting rifle with a laser sight whose spot the camera follows while the
// steady aim is on.
class SniperRifle : public BulletWeapon {
 public:
  SniperRifle() : BulletWeapon(50.0f, 50.0f, 1.0f) {}
  void Tick(Soldier& soldier, Game& game) override;
  void DrawCast(const Game& game, Camera& camera) const override;
  void SecondaryPressed(Soldier& soldier, Game& game) override;
  int Kind() const override { return kSniperRifle; }
  bool PreciseAim() const override { return laserOn; }
  void Transfer(StateArchive& archive) override;
  WorldPoint TargetPoint() const { return targetPoint; }

 protected:
  void Shoot(Soldier& soldier, Game& game, WorldPoint muzzle, float shotAngle) override;

 private:
  bool laserOn = false;
  WorldPoint targetPoint;
  // The sight as the last Tick cast it: from the muzzle to where the line stops, the spot
  // turned at random each frame. Only the weapon in hand casts one.
  bool sightCast = false;
  WorldPoint sightFrom;
  WorldPoint sightTo;
  float spotAngle = 0.0f;
};

class RocketLauncher : public RatedWeapon {
 public:
  void TriggerHeld(Soldier& soldier, Game& game) override;
  int Kind() const override { return kRocketLauncher; }
};

class GrenadeLauncher : public RatedWeapon {
 public:
  void TriggerHeld(Soldier& soldier, Game& game) override;
  int Kind() const override { return kGrenadeLauncher; }
};

// Plants sticky charges on a press and sets off every charge near its carrier with the
// secondary action.
class C4Weapon : public RatedWeapon {
 public:
  static constexpr float kDetonatorRange = 250.0f;

  void TriggerPressed(Soldier& soldier, Game& game) override;
  void SecondaryPressed(Soldier& soldier, Game& game) override;
  int Kind() const override { return kC4; }
};

class Flamer : public RatedWeapon {
 public:
  void Configure(const WeaponDefinition& definition) override;
  void TriggerHeld(Soldier& soldier, Game& game) override;
  int Kind() const override { return kFlamer; }
  float Power() const { return power; }

 private:
  float power = 1.5f;
  float accuracy = 3.0f;
};

// A beam that halves the health of whoever it touches, draining ammunition while held.
class Sapper : public Weapon {
 public:
  static constexpr float kRange = 999.0f;

  void TriggerHeld(Soldier& soldier, Game& game) override;
  void Tick(Soldier& soldier, Game& game) override;
  int Kind() const override { return kSapper; }
  void Transfer(StateArchive& archive) override;

 private:
  float drainTimer = 1.0f;
};

// Draws a harmless beam while the trigger is held; it uses no ammunition.
class Blaster : public Weapon {
 public:
  void Configure(const WeaponDefinition& definition) override;
  void TriggerHeld(Soldier& soldier, Game& game) override;
  void Tick(Soldier& soldier, Game& game) override;
  void DrawCast(const Game& game, Camera& camera) const override;
  int Kind() const override { return kBlaster; }
  bool TriggerHeldThisFrame() const { return triggerHeld; }
  void Transfer(StateArchive& archive) override;

 private:
  std::string fireSound;
  float accuracy = 4.0f;
  bool triggerHeld = false;
  // The beam as the last Tick cast it, with its two widths.
  bool beamCast = false;
  WorldPoint beamFrom;
  WorldPoint beamTo;
  float outerWidth = 0.0f;
  float innerWidth = 0.0f;
};

// The angle shots leave at: the aim mirrored for a soldier facing right.
float ShotAngle(const Soldier& soldier);
