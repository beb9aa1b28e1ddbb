#pragma once
#include <cstdint>

#include "app/random.h"
#include "map/geometry.h"
#include "render/renderer.h"
#include "weapons/weapon_table.h"
#include "weapons/world_object.h"

class Game;
class Soldier;

// The blast shared by everything that explodes. Soldiers in the open within the radius are
// hurt by radius - distance (their armour by the armour amount instead) and credited to the
// owner.
struct ExplosionKind {
  float radius;
  bool armourFallsOff;  // armour takes (radius - distance) * 0.75; otherwise armourAmount
  float armourAmount;
  int deathCause;
  bool loud;  // sound, shake and the big cloud; the explosive bullet is quiet
  float shakeBelowWorld;
  float shakeInWorld;
  int weapon;  // the weapon kind its hits count for; 0 for none
};

constexpr ExplosionKind kBulletBlast{40.0f, false, 10.0f, 0, false, 0.0f, 0.0f, kM4};
constexpr ExplosionKind kRocketBlast{120.0f, true, 0.0f, 1, true, 5.0f, 5.0f, kRocketLauncher};
constexpr ExplosionKind kGrenadeBlast{150.0f, true, 0.0f, 1, true, 20.0f, 5.0f, kGrenadeLauncher};
constexpr ExplosionKind kChargeBlast{150.0f, true, 0.0f, 1, true, 20.0f, 5.0f, kC4};
constexpr ExplosionKind kJetpackBlast{150.0f, true, 0.0f, 4, true, 20.0f, 10.0f, kPlainWeapon};

// How fast shots leave the muzzle, per frame; a shotgun pellet's speed is random between its
// two bounds on each axis. A rocket starts at 1 and gains kRocketThrust of its speed a frame.
constexpr float kM4Speed = 21.0f;
constexpr float kPlatinumSpeed = 20.0f;
constexpr float kSniperSpeed = 300.0f;
constexpr float kPelletLeastSpeed = 23.0f;
constexpr float kPelletMostSpeed = 32.0f;
constexpr float kFlameSpeed = 3.0f;
constexpr float kRocketThrust = 0.05f;
// How long shots fly before they are spent, in frames; a pellet's life is random between its bounds.
constexpr float kBulletLife = 60.0f;
constexpr float kPelletLeastLife = 3.0f;
constexpr float kPelletMostLife = 9.0f;

void Explode(Game& game, WorldPoint at, int owner, const ExplosionKind& kind);

// The one soldier an owner index names, or null for -1 and indexes the game does not have.
Soldier* OwnerSoldier(Game& game, int owner);

// A fast shot drawn as a tracer line; it stops at the first platform or soldier it meets.
class Bullet : public WorldObject {
 public:
  Bullet() = default;
  Bullet(int owner, WorldPoint at, WorldPoint velocity) : owner(owner), position(at), velocity(velocity) {}
  void Update(Game& game) override;
  void Draw(const Game& game, Camera& camera) const override;
  ObjectTag Tag() const override { return ObjectTag::kBullet; }
  void Transfer(StateArchive& archive) override;

  int owner = -1;
  int weapon = kPlainWeapon;  // the kind that fired it, for the statistics
  bool explosive = false;
  float helmetKnockChance = 25.0f;  // percent
  float ricochetChance = 0.0f;      // percent
  float healthDamage = 11.0f;
  float armourDamage = 11.0f;
  float life = kBulletLife;
  WorldPoint position;
  WorldPoint velocity;
  int bloodCount = 3;
};

// Accelerates along its direction until it meets something, then explodes.
class Rocket : public WorldObject {
 public:
  Rocket(int owner, WorldPoint at, WorldPoint direction, float rotation)
      : owner(owner), position(at), direction(direction), rotation(rotation) {}
  Rocket() = default;
  void Update(Game& game) override;
  void Draw(const Game& game, Camera& camera) const override;
  ObjectTag Tag() const override { return ObjectTag::kRocket; }
  void Transfer(StateArchive& archive) override;

  int owner = -1;
  WorldPoint position;
  WorldPoint direction;  // the velocity: starts at length 1 and grows
  float age = 0.0f;
  float rotation = 0.0f;
  float smokeTimer = 0.0f;
  // The exhaust's flicker this frame: its step draws it from the match's generator.
  float exhaustScale = 0.0f;
  float exhaustAngle = 0.0f;
};

// Bounces on the platforms and explodes when its fuse runs out or it falls off the world.
class Grenade : public WorldObject {
 public:
  static constexpr float kFuse = 200.0f;

  Grenade() = default;
  Grenade(int owner, WorldPoint at, WorldPoint velocity, RandomGenerator& random);
  void Update(Game& game) override;
  void Draw(const Game& game, Camera& camera) const override;
  ObjectTag Tag() const override { return ObjectTag::kGrenade; }
  void Transfer(StateArchive& archive) override;
  int Kind() const override { return 2; }

  int owner = -1;
  WorldPoint position;
  WorldPoint velocity;
  float age = 0.0f;
  float spin = 0.0f;
  float rotation = 0.0f;
};

// Sticks to the first face it touches and waits for its detonator; killing it sets it off.
class C4Charge : public WorldObject {
 public:
  static constexpr float kLifetime = 2000.0f;

  // The charge remembers the game it lives in, so that a Kill from anywhere can blow it up.
  C4Charge(Game& game, int owner, WorldPoint at, WorldPoint velocity);
  // A blank charge for a snapshot to fill.
  explicit C4Charge(Game& game) : game(game) {}
  void Update(Game& game) override;
  void Draw(const Game& game, Camera& camera) const override;
  ObjectTag Tag() const override { return ObjectTag::kC4Charge; }
  void Transfer(StateArchive& archive) override;
  // Explodes once, then is dead like any other object.
  void Kill() override;
  int Kind() const override { return 9; }

  int owner = -1;
  float gravityFactor = 1.0f;
  WorldPoint position;
  WorldPoint velocity;
  float age = 0.0f;
  float spin = 0.0f;
  float rotation = 0.0f;

 private:
  Game& game;
};

// A jetpack thrown off a soldier: it bounces like a grenade and explodes like one.
class DroppedJetpack : public WorldObject {
 public:
  static constexpr float kFuse = 200.0f;

  DroppedJetpack() = default;
  DroppedJetpack(int owner, WorldPoint at, WorldPoint velocity, RandomGenerator& random);
  void Update(Game& game) override;
  void Draw(const Game& game, Camera& camera) const override;
  ObjectTag Tag() const override { return ObjectTag::kDroppedJetpack; }
  void Transfer(StateArchive& archive) override;

  int owner = -1;
  WorldPoint position;
  WorldPoint velocity;
  float age = 0.0f;
  float spin = 0.0f;
  float rotation = 0.0f;
};

// A burning puff from the flamer: it drifts, grows and fades, and burns soldiers it touches.
class Flame : public WorldObject {
 public:
  Flame() = default;
  Flame(int owner, WorldPoint at, WorldPoint velocity, RandomGenerator& random);
  void Update(Game& game) override;
  void Draw(const Game& game, Camera& camera) const override;
  ObjectTag Tag() const override { return ObjectTag::kFlame; }
  void Transfer(StateArchive& archive) override;

  int owner = -1;
  WorldPoint position;
  WorldPoint velocity;
  float age = 0.0f;
  float spin = 0.0f;
  float rotation = 0.0f;
  float damage = 1.5f;
  float life = 0.0f;
  float fade = 0.0f;
  float alpha = 255.0f;
  float scale = 0.35f;
  float smokeTimer = 0.0f;
  bool burntSomeone = false;  // counts one hit per flame
};

// The sapper's shot: a line that fades out in a few frames.
class SapperBeam : public WorldObject {
 public:
  SapperBeam() = default;
  SapperBeam(WorldPoint from, WorldPoint to, Colour colour) : from(from), to(to), colour(colour) {}
  void Update(Game& game) override;
  void Draw(const Game& game, Camera& camera) const override;
  ObjectTag Tag() const override { return ObjectTag::kSapperBeam; }
  void Transfer(StateArchive& archive) override;

  WorldPoint from;
  WorldPoint to;
  Colour colour;
  float startAlpha = 255.0f;
  float endAlpha = 255.0f;
  float fade = 7.0f;
};

// A jetpack thrown off the soldier in slot owner, starting at the given point at rest.
void AddDroppedJetpack(Game& game, int owner, WorldPoint from);
