/*
 * Recipes that build configured Particle objects for sparks, blood, smoke, flashes, respawn
 * sparkles, jetpack exhaust and neck blood, and hand each one to the game with AddWorldObject at
 * an effect level. Each recipe except the respawn sparkle starts from At, which sets position and
 * sprite on a fresh Particle. The recipe then sets speed, spin, fade, lifetime, scale and growth
 * from the game's random ranges, and fields left unset keep the Particle defaults. Sprayed turns a
 * shot direction into a random velocity within a cone, and BloodSprite picks one of the numbered
 * blood sprites. The loop recipes add count particles, so a count of zero or less adds none.
 */
#include "app/geometry.h"
#include "app/random.h"
#include "game/game.h"
#include "weapons/effects.h"

namespace {

// A velocity along the direction, turned by up to spread degrees either way.
WorldPoint Sprayed(Game& game, WorldPoint direction, float spread, float slowest, float fastest) {
  // With a unit direction the rolled speed sets the velocity's size, for example 0.5 to 2.5 for
  // bullet blood. The random turn then spreads it up to spread degrees either side of the
  // direction.
  const float speed = game.RandomRange(slowest, fastest);
  WorldPoint v;
  RotatePoint(direction.x * speed, direction.y * speed, game.RandomRange(-spread, spread), 0.0f, 0.0f, v.x, v.y);
  return v;
}

// Picks the sprite named bloods followed by the remainder of RandomInt() by 3.
int BloodSprite(Game& game) { return game.SpriteIndexFormatted("bloods%d", game.RandomInt() % 3); }

// Only position and sprite are set here; everything else keeps the Particle defaults, such as
// gravity 1, bounce 1, lifetime 100 and alpha 255.
std::unique_ptr<Particle> At(WorldPoint at, int sprite) {
  auto particle = std::make_unique<Particle>();
  particle->SetPosition(at);
  particle->SetSprite(sprite);
  return particle;
}

}  // namespace

void AddWallSparks(Game& game, WorldPoint at, int count) {
  for (int i = 0; i < count; ++i) {
    auto spark = At(at, game.SpriteIndex("spark"));
    spark->SetSize(2.0f, 2.0f);
    spark->SetBounce(1.0f);
    // With no gravity and full bounce, wall sparks fly straight and rebound without losing speed
    // until they fade. Each velocity axis is rolled on its own in -5..5.
    spark->SetGravity(0.0f);
    spark->SetVelocity({game.RandomRange(-5.0f, 5.0f), game.RandomRange(-5.0f, 5.0f)});
    spark->SetAngle(game.RandomRange(0.0f, 360.0f));
    spark->SetFade(game.RandomRange(20.0f, 35.0f));
    spark->SetSpin(game.RandomRange(-10.0f, 10.0f));
    spark->SetLifetime(game.RandomRange(10.0f, 15.0f));
    spark->SetScale(0.6f);
    game.AddWorldObject(std::move(spark), kEffectOrdinary);
  }
}

void AddHelmetSparks(Game& game, WorldPoint at, WorldPoint direction, int count) {
  for (int i = 0; i < count; ++i) {
    auto spark = At(at, game.SpriteIndex("spark"));
    spark->SetSize(5.0f, 5.0f);
    spark->SetBounce(0.3f);
    // Unlike wall sparks these fall, with gravity rolled per spark, and keep only 0.3 of their
    // bounce.
    spark->SetGravity(game.RandomRange(0.5f, 0.9f));
    // Glancing off the helmet: back the way the shot came, widely spread.
    spark->SetVelocity(Sprayed(game, {-direction.x, -direction.y}, 70.0f, 0.5f, 2.5f));
    spark->SetAngle(game.RandomRange(0.0f, 360.0f));
    spark->SetFade(game.RandomRange(20.0f, 35.0f));
    spark->SetSpin(game.RandomRange(-1.0f, 1.0f));
    spark->SetLifetime(game.RandomRange(10.0f, 15.0f));
    spark->SetScale(0.7f);
    game.AddWorldObject(std::move(spark), kEffectOrdinary);
  }
}

void AddBulletBlood(Game& game, WorldPoint at, WorldPoint direction, int count, bool armoured) {
  for (int i = 0; i < count; ++i) {
    // When armour took the hit the drops become sparks; their motion stays the same.
    auto blood = At(at, armoured ? game.SpriteIndex("spark") : BloodSprite(game));
    blood->SetSize(5.0f, 5.0f);
    blood->SetBounce(0.3f);
    blood->SetGravity(game.RandomRange(0.5f, 0.9f));
    // Blood follows the bullet out of the body.
    blood->SetVelocity(Sprayed(game, direction, 30.0f, 0.5f, 2.5f));
    blood->SetAngle(game.RandomRange(0.0f, 360.0f));
    blood->SetFade(game.RandomRange(20.0f, 35.0f));
    blood->SetSpin(game.RandomRange(-12.0f, 12.0f));
    blood->SetLifetime(game.RandomRange(10.0f, 15.0f));
    blood->SetScale(0.65f);
    game.AddWorldObject(std::move(blood), kEffectOrdinary);
  }
}

void AddExplosionBlood(Game& game, WorldPoint at, int count, bool armoured) {
  for (int i = 0; i < count; ++i) {
    auto blood = At(at, armoured ? game.SpriteIndex("spark") : BloodSprite(game));
    blood->SetSize(2.0f, 2.0f);
    blood->SetBounce(0.3f);
    blood->SetGravity(game.RandomRange(0.5f, 0.9f));
    // Slow throws of at most 1.4 per axis, with a slower fade and a longer life than bullet blood.
    blood->SetVelocity({game.RandomRange(-1.4f, 1.4f), game.RandomRange(-1.4f, 1.4f)});
    blood->SetAngle(game.RandomRange(0.0f, 360.0f));
    blood->SetFade(game.RandomRange(7.0f, 10.0f));
    blood->SetSpin(game.RandomRange(-1.0f, 1.0f));
    blood->SetLifetime(game.RandomRange(15.0f, 20.0f));
    blood->SetScale(0.6f);
    game.AddWorldObject(std::move(blood), kEffectOrdinary);
  }
}

void AddGunSmoke(Game& game, WorldPoint at, WorldPoint velocity, float alpha, float fade, float scale) {
  auto smoke = At(at, game.SpriteIndex("smoke1"));
  // Gun smoke never collides; it drifts at the given velocity and grows each frame. It goes in at
  // the luxury level, while blast and exhaust smoke go in as core.
  smoke->SetCollides(false);
  smoke->SetGravity(0.0f);
  smoke->SetVelocity(velocity);
  smoke->SetAngle(game.RandomRange(0.0f, 360.0f));
  smoke->SetAlpha(alpha);
  smoke->SetFade(fade);
  smoke->SetSpin(game.RandomRange(-1.0f, 1.0f));
  smoke->SetLifetime(game.RandomRange(60.0f, 80.0f));
  smoke->SetScale(scale);
  smoke->SetGrowth(game.RandomRange(0.012f, 0.015f));
  game.AddWorldObject(std::move(smoke), kEffectLuxury);
}

void AddExplosionSmoke(Game& game, WorldPoint at, int count, int level) {
  for (int i = 0; i < count; ++i) {
    // Each puff is jittered up to 2 units from the blast point, so several puffs do not stack
    // exactly.
    auto smoke =
        At({at.x + game.RandomRange(-2.0f, 2.0f), at.y + game.RandomRange(-2.0f, 2.0f)}, game.SpriteIndex("smoke1"));
    smoke->SetCollides(false);
    smoke->SetGravity(0.0f);
    smoke->SetVelocity({game.RandomRange(-0.3f, 0.3f), game.RandomRange(-0.3f, 0.3f)});
    smoke->SetAngle(game.RandomRange(0.0f, 360.0f));
    smoke->SetAlpha(150.0f);
    smoke->SetFade(game.RandomRange(5.0f, 8.0f));
    smoke->SetSpin(game.RandomRange(-4.0f, 4.0f));
    smoke->SetLifetime(game.RandomRange(20.0f, 40.0f));
    smoke->SetScale(0.2f);
    smoke->SetGrowth(game.RandomRange(0.01f, 0.02f));
    // The caller chooses the level, and Explode passes core.
    game.AddWorldObject(std::move(smoke), level);
  }
}

void AddExplosionFlashes(Game& game, WorldPoint at, int count) {
  for (int i = 0; i < count; ++i) {
    // Flashes start at scale 0.1 and grow fast, 0.05 to 0.1 per frame, over a short 5 to 10 frame
    // life; no velocity is set.
    auto flash = At({at.x + game.RandomRange(-1.0f, 1.0f), at.y + game.RandomRange(-1.0f, 1.0f)},
                    game.SpriteIndex("explosion1"));
    flash->SetCollides(false);
    flash->SetGravity(0.0f);
    flash->SetAngle(game.RandomRange(0.0f, 360.0f));
    flash->SetFade(game.RandomRange(30.0f, 35.0f));
    flash->SetSpin(game.RandomRange(-8.0f, 8.0f));
    flash->SetLifetime(game.RandomRange(5.0f, 10.0f));
    flash->SetScale(0.1f);
    flash->SetGrowth(game.RandomRange(0.05f, 0.1f));
    game.AddWorldObject(std::move(flash), kEffectCore);
  }
}

void AddRespawnSparkle(Game& game, WorldPoint spawnPoint) {
  auto sparkle = std::make_unique<Particle>();
  sparkle->SetSprite(game.SpriteIndex("respawn"));
  sparkle->SetCollides(false);
  sparkle->SetGravity(0.0f);
  // Negative y drifts it upward, since gravity elsewhere in this code adds to velocity.y.
  sparkle->SetVelocity({game.RandomRange(-0.2f, 0.2f), -0.2f});
  // Scattered up to 32 units either way from the spawn point; each call makes one sparkle.
  sparkle->SetPosition(
      {spawnPoint.x + game.RandomRange(-32.0f, 32.0f), spawnPoint.y + game.RandomRange(-32.0f, 32.0f)});
  sparkle->SetAngle(game.RandomRange(-360.0f, 360.0f));
  sparkle->SetAlpha(200.0f);
  sparkle->SetFade(5.0f);
  sparkle->SetSpin(game.RandomRange(-8.0f, 8.0f));
  sparkle->SetLifetime(80.0f);
  sparkle->SetScale(0.5f);
  sparkle->SetGrowth(0.08f);
  game.AddWorldObject(std::move(sparkle), kEffectCore);
}

void AddExhaustPuff(Game& game, WorldPoint exhaust) {
  // The flame starts 4 units below the exhaust point, and both puffs move down at 0.75 per frame
  // with a slight sideways drift.
  auto flame = At({exhaust.x, exhaust.y + 4.0f}, game.worldSprites.flame);
  flame->SetCollides(false);
  flame->SetGravity(0.0f);
  flame->SetVelocity({game.RandomRange(-0.2f, 0.2f), 0.75f});
  flame->SetAngle(game.RandomRange(-360.0f, 360.0f));
  flame->SetAlpha(255.0f);
  flame->SetFade(10.0f);
  flame->SetSpin(game.RandomRange(-8.0f, 8.0f));
  flame->SetLifetime(10.0f);
  flame->SetScale(0.4f);
  flame->SetGrowth(game.RandomRange(0.04f, 0.05f));
  game.AddWorldObject(std::move(flame), kEffectCore);

  auto smoke = At(exhaust, game.SpriteIndex("smoke1"));
  smoke->SetCollides(false);
  smoke->SetGravity(0.0f);
  smoke->SetVelocity({game.RandomRange(-0.2f, 0.2f), 0.75f});
  smoke->SetAngle(game.RandomRange(-360.0f, 360.0f));
  smoke->SetAlpha(200.0f);
  smoke->SetFade(6.0f);
  smoke->SetSpin(game.RandomRange(-4.0f, 4.0f));
  smoke->SetLifetime(25.0f);
  smoke->SetScale(0.3f);
  smoke->SetGrowth(game.RandomRange(0.04f, 0.05f));
  game.AddWorldObject(std::move(smoke), kEffectCore);
}

void AddNeckBlood(Game& game, WorldPoint neck) {
  auto drop = At(neck, BloodSprite(game));
  drop->SetCollides(false);
  drop->SetSize(5.0f, 5.0f);
  drop->SetBounce(0.3f);
  drop->SetGravity(game.RandomRange(1.0f, 1.5f));
  // Thrown upward at 0.8 to 1.5, with gravity of 1.0 to 1.5 pulling it back, so each drop arcs out
  // of the neck.
  drop->SetVelocity({game.RandomRange(-0.5f, 0.5f), game.RandomRange(-1.5f, -0.8f)});
  drop->SetAngle(game.RandomRange(0.0f, 360.0f));
  drop->SetAlpha(255.0f);
  drop->SetFade(game.RandomRange(5.0f, 10.0f));
  drop->SetSpin(game.RandomRange(-12.0f, 12.0f));
  drop->SetLifetime(game.RandomRange(30.0f, 60.0f));
  drop->SetScale(0.5f);
  drop->SetGrowth(0.003f);
  game.AddWorldObject(std::move(drop), kEffectLuxury);
}
