/*
 * Sets up and fires bullet weapons. RatedWeapon reads a rate of fire and a fire sound from a
 * weapon definition, advances refire each tick, and allows a shot only when refire is ready,
 * CanFire agrees and ammo is left; TakeShot then records the shot, spends a round and restarts
 * refire. BulletWeapon adds damage and accuracy and runs each allowed pull as sound, shot
 * accounting, kick, then the weapon's own Shoot, which makes casing, flash, bullets and smoke. The
 * Platinum reloads an empty clip, the shotgun fires pellets, and the sniper rifle traces a laser
 * sight each tick for DrawCast.
 */
#include <cmath>
#include <cstdio>

#include "game/game.h"
#include "render/renderer.h"
#include "soldier/soldier.h"
#include "weapons/effects.h"
#include "weapons/projectiles.h"
#include "weapons/table_numbers.h"
#include "weapons/weapon_kinds.h"

namespace {

constexpr float kLaserReach = 90000.0f;

// field is left untouched when the key is missing or does not start with an integer, so the
// default stays; "12abc" still reads 12.
void ReadInt(const WeaponDefinition& definition, const char* key, int& field) {
  const std::string* value = definition.Find(key);
  int read = 0;
  if (value && std::sscanf(value->c_str(), "%d", &read) == 1) field = read;
}

void ReadFloat(const WeaponDefinition& definition, const char* key, float& field) {
  TableNumbers(definition, key, &field, 1);
}

// "health,armour"; a single number sets the health damage only.
void ReadPower(const WeaponDefinition& definition, float& health, float& armour) {
  float values[2] = {};
  // read is the count of numbers found; with none, both values keep their defaults.
  const int read = TableNumbers(definition, "Power", values, 2);
  if (read >= 1) health = values[0];
  if (read >= 2) armour = values[1];
}

// Spread draws the x and y directions separately, so a shot's speed varies a little too.
WorldPoint SpreadVelocity(Game& game, float angle, float spread, float speedX, float speedY) {
  // Each axis draws its own angle: with angle 0 and spread 5, ax of 3 and ay of -2 give (cos 3°
  // times speedX, sin -2° times speedY).
  const float ax = (angle + game.RandomRange(-spread, spread)) * kRadiansPerDegree;
  const float ay = (angle + game.RandomRange(-spread, spread)) * kRadiansPerDegree;
  return {std::cos(ax) * speedX, std::sin(ay) * speedY};
}

// Restarts the upper body's animation; used both for the firing kick and for the Platinum's
// reload.
void Kick(Soldier& soldier, int animation) { soldier.upperAnim.setAnimation(animation, kAnimNormal); }

void EjectShell(Game& game, const Soldier& soldier, bool shotgunLook, WorldPoint velocity) {
  // The casing's x speed is mirrored for a soldier facing right; it leaves from upper skeleton
  // vertex 4.
  if (soldier.facing == Soldier::kRight) velocity.x = -velocity.x;
  game.AddWorldObject(
      std::make_unique<ShellCasing>(shotgunLook, soldier.upperSkeleton.vertex(4), velocity, game.random),
      kEffectLuxury);
}

// Every bullet carries its shooter's slot as owner and the weapon kind for stats; knockChance is
// compared with a 0 to 100 draw on a helmeted head hit.
std::unique_ptr<Bullet> MakeBullet(const Soldier& soldier, int weapon, WorldPoint muzzle, WorldPoint velocity,
                                   float health, float armour, float knockChance) {
  auto bullet = std::make_unique<Bullet>(soldier.slot, muzzle, velocity);
  bullet->weapon = weapon;
  bullet->healthDamage = health;
  bullet->armourDamage = armour;
  bullet->helmetKnockChance = knockChance;
  return bullet;
}

// The shotgun's blast: a puff of smoke and a few fire sprites thrown along the shot.
void AddMuzzleBlast(Game& game, WorldPoint muzzle, float shotAngle) {
  AddExplosionSmoke(game, muzzle, 8, kEffectOrdinary);
  // Each fire sprite drifts slowly along the shot at 0.1 to 0.3 per unit of speed factor, spinning
  // and growing while it fades.
  const float q = shotAngle * kRadiansPerDegree;
  for (int i = 0; i < 3; ++i) {
    auto fire = std::make_unique<Particle>();
    fire->SetSprite(game.SpriteIndex("explosion1"));
    fire->SetCollides(false);
    fire->SetGravity(0.0f);
    fire->SetPosition({muzzle.x + game.RandomRange(-3.0f, 3.0f), muzzle.y + game.RandomRange(-3.0f, 3.0f)});
    const float speed = game.RandomRange(0.1f, 0.3f);
    fire->SetVelocity({std::cos(q) * speed, std::sin(q) * speed});
    fire->SetAngle(game.RandomRange(0.0f, 360.0f));
    fire->SetAlpha(255.0f);
    fire->SetFade(game.RandomRange(15.0f, 20.0f));
    fire->SetSpin(game.RandomRange(-1.0f, 1.0f));
    fire->SetLifetime(20.0f);
    fire->SetScale(0.18f);
    fire->SetGrowth(game.RandomRange(0.03f, 0.07f));
    game.AddWorldObject(std::move(fire), kEffectOrdinary);
  }
}

}  // namespace

// Turns aim into a world angle in degrees: facing right, aim 30 gives 330; facing left, aim 30
// gives 210.
float ShotAngle(const Soldier& soldier) {
  return soldier.facing == Soldier::kRight ? 360.0f - soldier.aimAngle : soldier.aimAngle + 180.0f;
}

void RatedWeapon::Configure(const WeaponDefinition& definition) {
  // Base fields first; a missing ROF or FireSound keeps the current value.
  Weapon::Configure(definition);
  ReadInt(definition, "ROF", rof);
  if (const std::string* sound = definition.Find("FireSound")) fireSound = *sound;
}

// Refire advances by the speed factor, so the rate of fire follows the game's pace.
void RatedWeapon::Tick(Soldier&, Game& game) { AdvanceRefire(game.SpeedFactor()); }

bool RatedWeapon::ReadyToShoot(const Soldier& soldier, const Game& game) const {
  // With ammo 0 the trigger does nothing here, which is why PlatinumWeapon checks for an empty
  // clip before this.
  return RefireReady(static_cast<float>(rof)) && CanFire(soldier, game) && ammo > 0;
}

void RatedWeapon::TakeShot(const Soldier& soldier, Game& game) {
  // Recorded under the shooter's slot and this weapon's kind before the round is spent.
  game.stats.Shot(soldier.slot, Kind());
  ammo -= 1;
  RestartRefire();
}

void RatedWeapon::PlayFireSound(Game& game) const {
  // A section without a sound fires silently.
  if (!fireSound.empty()) game.PlaySound(fireSound, false);
}

void BulletWeapon::Configure(const WeaponDefinition& definition) {
  RatedWeapon::Configure(definition);
  // Power and Accuracy each keep their defaults when absent.
  ReadPower(definition, powerHealth, powerArmour);
  ReadFloat(definition, "Accuracy", accuracy);
}

void BulletWeapon::TriggerHeld(Soldier& soldier, Game& game) {
  // Every allowed pull plays the sound, spends the round and restarts refire before Shoot creates
  // the projectiles.
  if (!ReadyToShoot(soldier, game)) return;
  PlayFireSound(game);
  TakeShot(soldier, game);
  Kick(soldier, kAnimKick);
  Shoot(soldier, game, MuzzlePosition(soldier), ShotAngle(soldier));
}

void M4Weapon::Configure(const WeaponDefinition& definition) {
  BulletWeapon::Configure(definition);
  // Only the exact text True sets cannon; any other value, or none, clears it, even when
  // configured again.
  const std::string* value = definition.Find("Cannon");
  cannon = value && *value == "True";
}

void M4Weapon::Shoot(Soldier& soldier, Game& game, WorldPoint muzzle, float shotAngle) {
  EjectShell(game, soldier, false, {game.RandomRange(0.2f, 0.45f), game.RandomRange(-1.0f, -2.0f)});
  game.AddWorldObject(std::make_unique<MuzzleFlash>(muzzle, shotAngle), kEffectOrdinary);
  // An M4 round knocks a helmet off on a draw up to 20, and it explodes where it stops when cannon
  // is set.
  auto bullet = MakeBullet(soldier, Kind(), muzzle, SpreadVelocity(game, shotAngle, accuracy, kM4Speed, kM4Speed),
                           powerHealth, powerArmour, 20.0f);
  bullet->explosive = cannon;
  game.AddWorldObject(std::move(bullet), kEffectCore);
  AddGunSmoke(game, muzzle, {game.RandomRange(-0.1f, 0.1f), game.RandomRange(-0.5f, -0.45f)}, 150.0f,
              game.RandomRange(3.0f, 5.0f), 0.2f);
}

void PlatinumWeapon::TriggerHeld(Soldier& soldier, Game& game) {
  // An empty clip is refilled as soon as the next shot would have been allowed.
  if (RefireReady(static_cast<float>(rof)) && ammo == 0) {
    Reload(soldier, game);
    return;
  }
  BulletWeapon::TriggerHeld(soldier, game);
}

void PlatinumWeapon::SecondaryPressed(Soldier& soldier, Game& game) { Reload(soldier, game); }

void PlatinumWeapon::Reload(Soldier& soldier, Game& game) {
  // Only an empty clip reloads, so the secondary button does nothing while rounds remain.
  if (ammo != 0) return;
  game.PlaySound("PlatRld.wav", false);
  // The clip is full at once; the wait lies only in the refire timer being set back to
  // -kReloadDelay.
  refireTimer = -kReloadDelay;
  Kick(soldier, kAnimReloadPlatinum);
  ammo = kClip;
}

void PlatinumWeapon::Shoot(Soldier& soldier, Game& game, WorldPoint muzzle, float shotAngle) {
  EjectShell(game, soldier, false, {game.RandomRange(0.18f, 0.45f), game.RandomRange(-1.0f, -1.9f)});
  game.AddWorldObject(std::make_unique<MuzzleFlash>(muzzle, shotAngle), kEffectOrdinary);
  game.AddWorldObject(
      MakeBullet(soldier, Kind(), muzzle, SpreadVelocity(game, shotAngle, accuracy, kPlatinumSpeed, kPlatinumSpeed),
                 powerHealth, powerArmour, 50.0f),
      kEffectCore);
  // Heavier smoke than the M4's, with no drift.
  AddGunSmoke(game, muzzle, {0.0f, 0.0f}, 250.0f, game.RandomRange(7.0f, 8.0f), 0.3f);
}

void Shotgun::Configure(const WeaponDefinition& definition) {
  BulletWeapon::Configure(definition);
  ReadFloat(definition, "Spread", spread);
  ReadInt(definition, "NumPellets", numPellets);
}

void Shotgun::Shoot(Soldier& soldier, Game& game, WorldPoint muzzle, float shotAngle) {
  EjectShell(game, soldier, true, {game.RandomRange(0.2f, 0.45f), game.RandomRange(-1.0f, -2.0f)});
  // Each pellet draws its own two angles and its own x and y speeds, so the spread is uneven in
  // both direction and reach; with numPellets 0 or less no pellets fly, but the shell and blast
  // still appear.
  for (int i = 0; i < numPellets; ++i) {
    const float ax = (shotAngle + game.RandomRange(-spread, spread)) * kRadiansPerDegree;
    const float ay = (shotAngle + game.RandomRange(-spread, spread)) * kRadiansPerDegree;
    const float speedX = game.RandomRange(kPelletLeastSpeed, kPelletMostSpeed);
    const float speedY = game.RandomRange(kPelletLeastSpeed, kPelletMostSpeed);
    auto pellet = MakeBullet(soldier, Kind(), muzzle, {std::cos(ax) * speedX, std::sin(ay) * speedY}, powerHealth,
                             powerArmour, 8.0f);
    // A random life replaces the bullet's own, so pellets vanish at varied ranges.
    pellet->life = game.RandomRange(kPelletLeastLife, kPelletMostLife);
    game.AddWorldObject(std::move(pellet), kEffectCore);
  }
  AddMuzzleBlast(game, muzzle, shotAngle);
}

void SniperRifle::Shoot(Soldier& soldier, Game& game, WorldPoint muzzle, float shotAngle) {
  EjectShell(game, soldier, false, {game.RandomRange(0.2f, 0.45f), game.RandomRange(-1.0f, -2.0f)});
  auto flash = std::make_unique<MuzzleFlash>(muzzle, shotAngle);
  flash->SetScale(2.0f);
  game.AddWorldObject(std::move(flash), kEffectOrdinary);
  auto bullet =
      MakeBullet(soldier, Kind(), muzzle, SpreadVelocity(game, shotAngle, accuracy, kSniperSpeed, kSniperSpeed),
                 powerHealth, powerArmour, 100.0f);
  // Sniper hits use 8 blood drops and a knock chance of 100.
  bullet->bloodCount = 8;
  game.AddWorldObject(std::move(bullet), kEffectCore);
  AddGunSmoke(game, muzzle, {game.RandomRange(-0.5f, 0.5f), game.RandomRange(-0.5f, -0.25f)}, 150.0f,
              game.RandomRange(3.0f, 5.0f), 0.2f);
}

void SniperRifle::SecondaryPressed(Soldier&, Game&) { laserOn = !laserOn; }

void SniperRifle::Tick(Soldier& soldier, Game& game) {
  RatedWeapon::Tick(soldier, game);
  // The sight is cast only while this rifle is the soldier's current weapon; otherwise DrawCast
  // draws nothing.
  sightCast = soldier.CurrentWeaponObject() == this;
  if (!sightCast) return;
  const WorldPoint muzzle = MuzzlePosition(soldier);
  const float q = ShotAngle(soldier) * kRadiansPerDegree;
  TraceResult trace;
  // The trace runs kLaserReach along the shot angle and stops at the first platform or soldier.
  game.Trace(muzzle.x, muzzle.y, muzzle.x + std::cos(q) * kLaserReach, muzzle.y + std::sin(q) * kLaserReach, trace,
             kTracePlatforms | kTraceSoldiers);
  // targetPoint falls back to the muzzle when nothing was hit, while sightTo keeps the trace's end
  // point either way.
  targetPoint = (trace.platform || trace.soldier) ? trace.point : muzzle;
  sightFrom = muzzle;
  sightTo = trace.point;
  // A fresh angle each tick makes the spot sprite turn at random.
  spotAngle = game.RandomRange(0.0f, 360.0f);
}

void SniperRifle::DrawCast(const Game& game, Camera& camera) const {
  if (!sightCast) return;
  if (Renderer* renderer = camera.GetRenderer()) {
    // Smoothing and width are set for the faint red line, then set back to off and 1.
    renderer->SetLineSmoothing(true);
    renderer->SetLineWidth(1.0f);
    camera.DrawLine(sightFrom.x, sightFrom.y, sightTo.x, sightTo.y, Colour(255, 0, 0, 20), Colour(255, 0, 0, 20));
    renderer->SetLineSmoothing(false);
    renderer->SetLineWidth(1.0f);
  }
  // The spot is drawn at sightTo even without a renderer, which only the line needs.
  camera.DrawSprite(game.SpriteIndex("laserspot"), sightTo.x, sightTo.y, 1.0f, 1.0f, 255, spotAngle);
}
