#include "app/application.h"
#include "app/geometry.h"
#include "app/random.h"
#include "game/game.h"
#include "weapons/effects.h"

namespace {

// A velocity along the direction, turned by up to spread degrees either way.
WorldPoint Sprayed(WorldPoint direction, float spread, float slowest, float fastest) {
  const float speed = RandomRange(slowest, fastest);
  WorldPoint v;
  RotatePoint(direction.x * speed, direction.y * speed, RandomRange(-spread, spread), 0.0f, 0.0f, v.x, v.y);
  return v;
}

int BloodSprite() { return App().SpriteIndexFormatted("bloods%d", RandomInt() % 3); }

std::unique_ptr<Particle> At(WorldPoint at, int sprite) {
  auto particle = std::make_unique<Particle>();
  particle->SetPosition(at);
  particle->SetSprite(sprite);
  return particle;
}

}  // namespace

void AddWallSparks(Game& game, WorldPoint at, int count) {
  for (int i = 0; i < count; ++i) {
    auto spark = At(at, App().SpriteIndex("spark"));
    spark->SetSize(2.0f, 2.0f);
    spark->SetBounce(1.0f);
    spark->SetGravity(0.0f);
    spark->SetVelocity({RandomRange(-5.0f, 5.0f), RandomRange(-5.0f, 5.0f)});
    spark->SetAngle(RandomRange(0.0f, 360.0f));
    spark->SetFade(RandomRange(20.0f, 35.0f));
    spark->SetSpin(RandomRange(-10.0f, 10.0f));
    spark->SetLifetime(RandomRange(10.0f, 15.0f));
    spark->SetScale(0.6f);
    game.AddWorldObject(std::move(spark), kEffectOrdinary);
  }
}

void AddHelmetSparks(Game& game, WorldPoint at, WorldPoint direction, int count) {
  for (int i = 0; i < count; ++i) {
    auto spark = At(at, App().SpriteIndex("spark"));
    spark->SetSize(5.0f, 5.0f);
    spark->SetBounce(0.3f);
    spark->SetGravity(RandomRange(0.5f, 0.9f));
    // Glancing off the helmet: back the way the shot came, widely spread.
    spark->SetVelocity(Sprayed({-direction.x, -direction.y}, 70.0f, 0.5f, 2.5f));
    spark->SetAngle(RandomRange(0.0f, 360.0f));
    spark->SetFade(RandomRange(20.0f, 35.0f));
    spark->SetSpin(RandomRange(-1.0f, 1.0f));
    spark->SetLifetime(RandomRange(10.0f, 15.0f));
    spark->SetScale(0.7f);
    game.AddWorldObject(std::move(spark), kEffectOrdinary);
  }
}

void AddBulletBlood(Game& game, WorldPoint at, WorldPoint direction, int count, bool armoured) {
  for (int i = 0; i < count; ++i) {
    auto blood = At(at, armoured ? App().SpriteIndex("spark") : BloodSprite());
    blood->SetSize(5.0f, 5.0f);
    blood->SetBounce(0.3f);
    blood->SetGravity(RandomRange(0.5f, 0.9f));
    // Blood follows the bullet out of the body.
    blood->SetVelocity(Sprayed(direction, 30.0f, 0.5f, 2.5f));
    blood->SetAngle(RandomRange(0.0f, 360.0f));
    blood->SetFade(RandomRange(20.0f, 35.0f));
    blood->SetSpin(RandomRange(-12.0f, 12.0f));
    blood->SetLifetime(RandomRange(10.0f, 15.0f));
    blood->SetScale(0.65f);
    game.AddWorldObject(std::move(blood), kEffectOrdinary);
  }
}

void AddExplosionBlood(Game& game, WorldPoint at, int count, bool armoured) {
  for (int i = 0; i < count; ++i) {
    auto blood = At(at, armoured ? App().SpriteIndex("spark") : BloodSprite());
    blood->SetSize(2.0f, 2.0f);
    blood->SetBounce(0.3f);
    blood->SetGravity(RandomRange(0.5f, 0.9f));
    blood->SetVelocity({RandomRange(-1.4f, 1.4f), RandomRange(-1.4f, 1.4f)});
    blood->SetAngle(RandomRange(0.0f, 360.0f));
    blood->SetFade(RandomRange(7.0f, 10.0f));
    blood->SetSpin(RandomRange(-1.0f, 1.0f));
    blood->SetLifetime(RandomRange(15.0f, 20.0f));
    blood->SetScale(0.6f);
    game.AddWorldObject(std::move(blood), kEffectOrdinary);
  }
}

void AddGunSmoke(Game& game, WorldPoint at, WorldPoint velocity, float alpha, float fade, float scale) {
  auto smoke = At(at, App().SpriteIndex("smoke1"));
  smoke->SetCollides(false);
  smoke->SetGravity(0.0f);
  smoke->SetVelocity(velocity);
  smoke->SetAngle(RandomRange(0.0f, 360.0f));
  smoke->SetAlpha(alpha);
  smoke->SetFade(fade);
  smoke->SetSpin(RandomRange(-1.0f, 1.0f));
  smoke->SetLifetime(RandomRange(60.0f, 80.0f));
  smoke->SetScale(scale);
  smoke->SetGrowth(RandomRange(0.012f, 0.015f));
  game.AddWorldObject(std::move(smoke), kEffectLuxury);
}

void AddExplosionSmoke(Game& game, WorldPoint at, int count, int level) {
  for (int i = 0; i < count; ++i) {
    auto smoke = At({at.x + RandomRange(-2.0f, 2.0f), at.y + RandomRange(-2.0f, 2.0f)}, App().SpriteIndex("smoke1"));
    smoke->SetCollides(false);
    smoke->SetGravity(0.0f);
    smoke->SetVelocity({RandomRange(-0.3f, 0.3f), RandomRange(-0.3f, 0.3f)});
    smoke->SetAngle(RandomRange(0.0f, 360.0f));
    smoke->SetAlpha(150.0f);
    smoke->SetFade(RandomRange(5.0f, 8.0f));
    smoke->SetSpin(RandomRange(-4.0f, 4.0f));
    smoke->SetLifetime(RandomRange(20.0f, 40.0f));
    smoke->SetScale(0.2f);
    smoke->SetGrowth(RandomRange(0.01f, 0.02f));
    game.AddWorldObject(std::move(smoke), level);
  }
}

void AddExplosionFlashes(Game& game, WorldPoint at, int count) {
  for (int i = 0; i < count; ++i) {
    auto flash =
        At({at.x + RandomRange(-1.0f, 1.0f), at.y + RandomRange(-1.0f, 1.0f)}, App().SpriteIndex("explosion1"));
    flash->SetCollides(false);
    flash->SetGravity(0.0f);
    flash->SetAngle(RandomRange(0.0f, 360.0f));
    flash->SetFade(RandomRange(30.0f, 35.0f));
    flash->SetSpin(RandomRange(-8.0f, 8.0f));
    flash->SetLifetime(RandomRange(5.0f, 10.0f));
    flash->SetScale(0.1f);
    flash->SetGrowth(RandomRange(0.05f, 0.1f));
    game.AddWorldObject(std::move(flash), kEffectCore);
  }
}

void AddRespawnSparkle(Game& game, WorldPoint spawnPoint) {
  auto sparkle = std::make_unique<Particle>();
  sparkle->SetSprite(App().SpriteIndex("respawn"));
  sparkle->SetCollides(false);
  sparkle->SetGravity(0.0f);
  sparkle->SetVelocity({RandomRange(-0.2f, 0.2f), -0.2f});
  sparkle->SetPosition({spawnPoint.x + RandomRange(-32.0f, 32.0f), spawnPoint.y + RandomRange(-32.0f, 32.0f)});
  sparkle->SetAngle(RandomRange(-360.0f, 360.0f));
  sparkle->SetAlpha(200.0f);
  sparkle->SetFade(5.0f);
  sparkle->SetSpin(RandomRange(-8.0f, 8.0f));
  sparkle->SetLifetime(80.0f);
  sparkle->SetScale(0.5f);
  sparkle->SetGrowth(0.08f);
  game.AddWorldObject(std::move(sparkle), kEffectCore);
}

void AddExhaustPuff(Game& game, WorldPoint exhaust) {
  auto flame = At({exhaust.x, exhaust.y + 4.0f}, game.worldSprites.flame);
  flame->SetCollides(false);
  flame->SetGravity(0.0f);
  flame->SetVelocity({RandomRange(-0.2f, 0.2f), 0.75f});
  flame->SetAngle(RandomRange(-360.0f, 360.0f));
  flame->SetAlpha(255.0f);
  flame->SetFade(10.0f);
  flame->SetSpin(RandomRange(-8.0f, 8.0f));
  flame->SetLifetime(10.0f);
  flame->SetScale(0.4f);
  flame->SetGrowth(RandomRange(0.04f, 0.05f));
  game.AddWorldObject(std::move(flame), kEffectCore);

  auto smoke = At(exhaust, App().SpriteIndex("smoke1"));
  smoke->SetCollides(false);
  smoke->SetGravity(0.0f);
  smoke->SetVelocity({RandomRange(-0.2f, 0.2f), 0.75f});
  smoke->SetAngle(RandomRange(-360.0f, 360.0f));
  smoke->SetAlpha(200.0f);
  smoke->SetFade(6.0f);
  smoke->SetSpin(RandomRange(-4.0f, 4.0f));
  smoke->SetLifetime(25.0f);
  smoke->SetScale(0.3f);
  smoke->SetGrowth(RandomRange(0.04f, 0.05f));
  game.AddWorldObject(std::move(smoke), kEffectCore);
}

void AddNeckBlood(Game& game, WorldPoint neck) {
  auto drop = At(neck, BloodSprite());
  drop->SetCollides(false);
  drop->SetSize(5.0f, 5.0f);
  drop->SetBounce(0.3f);
  drop->SetGravity(RandomRange(1.0f, 1.5f));
  drop->SetVelocity({RandomRange(-0.5f, 0.5f), RandomRange(-1.5f, -0.8f)});
  drop->SetAngle(RandomRange(0.0f, 360.0f));
  drop->SetAlpha(255.0f);
  drop->SetFade(RandomRange(5.0f, 10.0f));
  drop->SetSpin(RandomRange(-12.0f, 12.0f));
  drop->SetLifetime(RandomRange(30.0f, 60.0f));
  drop->SetScale(0.5f);
  drop->SetGrowth(0.003f);
  game.AddWorldObject(std::move(drop), kEffectLuxury);
}
