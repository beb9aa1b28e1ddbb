#pragma once
#include <cstdint>

#include "app/random.h"
#include "map/geometry.h"
#include "weapons/world_object.h"

class Game;

// A sprite that moves, spins, grows and fades for a while: sparks, blood, smoke and
// explosion sprites. The creator sets the fields it needs before handing it to the game.
class Particle : public WorldObject {
 public:
  void Update(Game& game) override;
  void Draw(const Game& game, Camera& camera) const override;
  ObjectTag Tag() const override { return ObjectTag::kParticle; }
  void Transfer(StateArchive& archive) override;

  void SetCollides(bool on) { collides = on; }
  void SetPosition(WorldPoint at) { position = at; }
  void SetVelocity(WorldPoint v) { velocity = v; }
  void SetAngle(float degrees) { angle = degrees; }
  void SetSpin(float degreesPerFrame) { spin = degreesPerFrame; }
  void SetGravity(float factor) { gravity = factor; }
  void SetBounce(float factor) { bounce = factor; }
  void SetSize(float width, float height) { size = {width, height}; }
  void SetLifetime(float frames) { lifetime = frames; }
  void SetScale(float value) { scale = value; }
  void SetGrowth(float perFrame) { growth = perFrame; }
  void SetAlpha(float value) { alpha = value; }
  void SetFade(float perFrame) { fade = perFrame; }
  void SetSprite(int id) { sprite = id; }

  bool Collides() const { return collides; }
  WorldPoint Position() const { return position; }
  WorldPoint Velocity() const { return velocity; }
  float Age() const { return age; }
  float Angle() const { return angle; }
  float Spin() const { return spin; }
  float Gravity() const { return gravity; }
  float Bounce() const { return bounce; }
  WorldPoint Size() const { return size; }
  float Lifetime() const { return lifetime; }
  float Scale() const { return scale; }
  float Alpha() const { return alpha; }
  float Fade() const { return fade; }
  int Sprite() const { return sprite; }

 protected:
  // Age, growth, fade and spin for one frame.
  void Grow(float speedFactor);

  bool collides = true;
  WorldPoint position;
  WorldPoint velocity;
  float age = 0.0f;
  float angle = 0.0f;
  float spin = 0.0f;
  float gravity = 1.0f;
  float bounce = 1.0f;
  WorldPoint size{1.0f, 1.0f};
  float lifetime = 100.0f;
  float scale = 1.0f;
  float growth = 0.0f;
  float alpha = 255.0f;
  float fade = 0.0f;
  int sprite = 0;
  // The angle it shows this frame, set by its step.
  float shownAngle = 0.0f;
};

// A soldier's head after it came off. It can land back on a headless soldier's neck, and
// bursts into blood when its time is up.
class SeveredHead : public Particle {
 public:
  static constexpr float kReattachDistance = 16.0f;
  static constexpr float kReattachAge = 20.0f;

  void Update(Game& game) override;
  ObjectTag Tag() const override { return ObjectTag::kSeveredHead; }
};

// The flash at a muzzle for a few frames.
class MuzzleFlash : public WorldObject {
 public:
  MuzzleFlash() = default;
  MuzzleFlash(WorldPoint at, float rotationDegrees) : position(at), rotation(rotationDegrees) {}
  void Update(Game& game) override;
  void Draw(const Game& game, Camera& camera) const override;
  ObjectTag Tag() const override { return ObjectTag::kMuzzleFlash; }
  void Transfer(StateArchive& archive) override;

  void SetScale(float value) { scale = value; }
  float Life() const { return life; }

 private:
  float life = 5.0f;
  WorldPoint position;
  float rotation = 0.0f;
  float scale = 1.0f;
};

// An ejected casing that bounces until it lies still or has spun out.
class ShellCasing : public WorldObject {
 public:
  ShellCasing() = default;
  ShellCasing(bool shotgunLook, WorldPoint at, WorldPoint velocity, RandomGenerator& random);
  void Update(Game& game) override;
  void Draw(const Game& game, Camera& camera) const override;
  ObjectTag Tag() const override { return ObjectTag::kShellCasing; }
  void Transfer(StateArchive& archive) override;

  WorldPoint Position() const { return position; }
  float Rotation() const { return rotation; }
  void SetSpin(float value) { spin = value; }

 private:
  bool shotgun = false;
  WorldPoint position;
  WorldPoint velocity;
  float rotation = 0.0f;
  float spin = 0.0f;
};

// A helmet knocked off a head; it bounces, settles and fades.
class FlyingHelmet : public WorldObject {
 public:
  static constexpr float kLifetime = 400.0f;
  static constexpr float kFadeStart = 150.0f;

  FlyingHelmet() = default;
  FlyingHelmet(WorldPoint at, WorldPoint velocity, RandomGenerator& random);
  void Update(Game& game) override;
  void Draw(const Game& game, Camera& camera) const override;
  ObjectTag Tag() const override { return ObjectTag::kFlyingHelmet; }
  void Transfer(StateArchive& archive) override;

  WorldPoint Position() const { return position; }
  WorldPoint Velocity() const { return velocity; }

 private:
  WorldPoint position;
  WorldPoint velocity;
  float age = 0.0f;
  float spin = 0.0f;
  float rotation = 0.0f;
};

// One piece of a gibbed soldier's skeleton: a line given by its midpoint and the offset from
// the midpoint to one end.
class Limb : public WorldObject {
 public:
  Limb() = default;
  Limb(WorldPoint mid, WorldPoint halfExtent, WorldPoint velocity, RandomGenerator& random);
  void Update(Game& game) override;
  void Draw(const Game& game, Camera& camera) const override;
  ObjectTag Tag() const override { return ObjectTag::kLimb; }
  void Transfer(StateArchive& archive) override;

  WorldPoint Position() const { return position; }
  WorldPoint Velocity() const { return velocity; }
  // The two ends as drawn.
  void Ends(WorldPoint& a, WorldPoint& b) const;

 private:
  WorldPoint position;
  WorldPoint half;
  WorldPoint velocity;
  float spin = 0.0f;
  float rotation = 0.0f;
};

// The recipes other parts of the game ask for. Each adds its particles at its own effect
// level; direction is a unit vector along the travelling shot.
void AddWallSparks(Game& game, WorldPoint at, int count);
void AddHelmetSparks(Game& game, WorldPoint at, WorldPoint direction, int count);
// armoured: armour took the hit, so sparks fly instead of blood.
void AddBulletBlood(Game& game, WorldPoint at, WorldPoint direction, int count, bool armoured);
void AddExplosionBlood(Game& game, WorldPoint at, int count, bool armoured);
// Gun smoke at a muzzle; the weapon gives the velocity, starting alpha, fade and scale.
void AddGunSmoke(Game& game, WorldPoint at, WorldPoint velocity, float alpha, float fade, float scale);
// The smoke and the "explosion1" flashes around a blast point; the flashes are core effects,
// so a blast shows even when luxuries are dropped. The shotgun's blast reuses the smoke.
void AddExplosionSmoke(Game& game, WorldPoint at, int count, int level);
void AddExplosionFlashes(Game& game, WorldPoint at, int count);
// The sparkle where a soldier comes back into the game.
void AddRespawnSparkle(Game& game, WorldPoint spawnPoint);
// One flame and one smoke puff from a jetpack's exhaust.
void AddExhaustPuff(Game& game, WorldPoint exhaust);
// A drop of blood from a headless neck.
void AddNeckBlood(Game& game, WorldPoint neck);
