/*
 * Flamer puffs and the sapper's fading beam as world objects. Flame::Update moves a flame through
 * the platforms, then for each living soldier within reach slows it, burns the soldier while the
 * flame is still bright, emits smoke puffs and, on a kill, gibs the soldier and credits the owner.
 * After that loop the flame is pushed out of the map, aged, faded and grown. Both smoke helpers
 * start from one spinning, non-colliding particle. SapperBeam fades both ends of its line each
 * frame and dies when both reach zero.
 */
#include <algorithm>
#include <cmath>

#include "game/game.h"
#include "soldier/soldier.h"
#include "weapons/effects.h"
#include "weapons/projectiles.h"

namespace {

constexpr float kBurnReach = 16.0f;    // times the flame's scale
constexpr float kBurnDrag = 0.2f;      // taken off each velocity component in a soldier
constexpr float kBurnPerFrame = 0.2f;  // fixed: the flamer's power only switches burning on
constexpr float kBurningAlpha = 30.0f;
constexpr float kPuffInterval = 5.0f;
constexpr float kWallDamping = -0.3f;
constexpr float kGrowth = 0.05f;
constexpr int kBurnOutSmoke = 16;

// Shared base of both smoke kinds: the smoke1 sprite, no collision, a random start angle and a
// slow random spin; callers set the rest.
std::unique_ptr<Particle> Smoke(Game& game) {
  auto smoke = std::make_unique<Particle>();
  smoke->SetSprite(game.SpriteIndex("smoke1"));
  smoke->SetCollides(false);
  smoke->SetAngle(game.RandomRange(-360.0f, 360.0f));
  smoke->SetSpin(game.RandomRange(-2.0f, 2.0f));
  return smoke;
}

void AddBurningPuff(Game& game, const Soldier& soldier) {
  auto puff = Smoke(game);
  puff->SetPosition(
      {soldier.position.x + game.RandomRange(-3.0f, 3.0f), soldier.position.y + game.RandomRange(-8.0f, 8.0f)});
  puff->SetVelocity({game.RandomRange(-1.0f, 1.0f), game.RandomRange(-1.0f, 1.0f)});
  puff->SetGravity(game.RandomRange(-0.1f, 0.1f));
  puff->SetAlpha(150.0f);
  puff->SetFade(game.RandomRange(6.5f, 8.5f));
  puff->SetLifetime(game.RandomRange(80.0f, 100.0f));
  puff->SetScale(0.4f);
  puff->SetGrowth(game.RandomRange(0.02f, 0.03f));
  game.AddWorldObject(std::move(puff), kEffectCore);
}

void AddBurnOutSmoke(Game& game, WorldPoint at) {
  auto smoke = Smoke(game);
  smoke->SetPosition({at.x + game.RandomRange(-4.0f, 4.0f), at.y + game.RandomRange(-4.0f, 4.0f)});
  smoke->SetVelocity({game.RandomRange(-0.9f, 0.9f), game.RandomRange(-0.9f, 0.9f)});
  smoke->SetGravity(0.0f);
  smoke->SetAlpha(200.0f);
  smoke->SetFade(game.RandomRange(2.0f, 3.5f));
  smoke->SetLifetime(game.RandomRange(60.0f, 70.0f));
  smoke->SetScale(0.7f);
  smoke->SetGrowth(game.RandomRange(0.01f, 0.025f));
  game.AddWorldObject(std::move(smoke), kEffectLuxury);
}

}  // namespace

// Spin, start rotation, life (50 to 60 frames) and fade per frame are drawn from the given
// generator.
Flame::Flame(int owner, WorldPoint at, WorldPoint velocity, RandomGenerator& random)
    : owner(owner),
      position(at),
      velocity(velocity),
      spin(random.Range(-10.0f, 10.0f)),
      rotation(random.Range(0.0f, 360.0f)),
      life(random.Range(50.0f, 60.0f)),
      fade(random.Range(3.0f, 4.0f)) {}

void Flame::Update(Game& game) {
  const float sf = game.SpeedFactor();
  TraceResult trace;
  game.Trace(position.x, position.y, position.x + velocity.x * sf, position.y + velocity.y * sf, trace,
             kTracePlatforms);
  position = trace.point;

  for (int slot = 0; slot < game.SoldierCount(); ++slot) {
    Soldier& soldier = game.SoldierAt(slot);
    if (!soldier.alive) continue;
    if (!(Distance(position.x, position.y, soldier.position.x, soldier.position.y) < kBurnReach * scale)) continue;
    // Each soldier in reach slows the flame again: a positive component loses 0.2 times the speed
    // factor and any other component gains it.
    velocity.x += velocity.x > 0.0f ? -kBurnDrag * sf : kBurnDrag * sf;
    velocity.y += velocity.y > 0.0f ? -kBurnDrag * sf : kBurnDrag * sf;
    // A flame with zero damage only slows; any other value burns at the fixed kBurnPerFrame.
    if (damage == 0.0f) continue;
    if (alpha > kBurningAlpha) {
      // The hit is counted once per flame and never against the owner, but the owner still takes
      // the burn below.
      if (!burntSomeone && slot != owner) {
        game.stats.Hit(owner, slot, kFlamer);
        burntSomeone = true;
      }
      soldier.DamageHealth(game, kBurnPerFrame * sf, owner, 2);
    }
    // One timer per flame, run down once for each soldier in reach, so more soldiers in reach make
    // puffs come more often.
    smokeTimer -= sf;
    if (smokeTimer <= 0.0f) {
      smokeTimer = kPuffInterval;
      AddBurningPuff(game, soldier);
    }
    // A soldier alive at the top of the loop and dead now died in this pass: gibbed with no push,
    // credited to the owner if that slot holds a soldier, and marked by 16 smoke clouds at the
    // flame.
    if (!soldier.alive) {
      soldier.Gib(game, {0.0f, 0.0f}, false, false);
      if (Soldier* killer = OwnerSoldier(game, owner)) game.CreditFrag(*killer, soldier);
      for (int i = 0; i < kBurnOutSmoke; ++i) AddBurnOutSmoke(game, position);
    }
  }

  // Half the side of the box kept out of the map: at scale 0.35, h is 3.92 and the box is 7.84
  // units square.
  const float h = scale * 32.0f * 0.7f * 0.5f;
  const MapContact contact = PushOutOfMap(game, position, 2.0f * h, 2.0f * h);
  // Touching a face reverses the velocity across it and keeps 30%: 3 becomes -0.9.
  if (contact.side == kSideTop || contact.side == kSideBottom) velocity.y *= kWallDamping;
  if (contact.side == kSideLeft || contact.side == kSideRight) velocity.x *= kWallDamping;

  age += sf;
  rotation += sf * spin;
  // Age ends the flame before it fades or grows this frame.
  if (age > life) {
    Kill();
    return;
  }
  // Burning stops once alpha is 30 or less; with fade 4 that comes after about 56 frames.
  alpha -= sf * fade;
  if (alpha < 0.0f) {
    alpha = 0.0f;
    Kill();
  }
  scale += sf * kGrowth;
}

void Flame::Draw(const Game& game, Camera& camera) const {
  camera.DrawSprite(game.worldSprites.flame, position.x, position.y, scale, scale, static_cast<std::uint8_t>(alpha),
                    rotation);
}

void SapperBeam::Update(Game& game) {
  const float step = fade * game.SpeedFactor();
  startAlpha = std::max(0.0f, startAlpha - step);
  endAlpha = std::max(0.0f, endAlpha - step);
  if (startAlpha == 0.0f && endAlpha == 0.0f) Kill();
}

void SapperBeam::Draw(const Game&, Camera& camera) const {
  camera.DrawLine(from.x, from.y, to.x, to.y,
                  Colour(colour.r, colour.g, colour.b, static_cast<std::uint8_t>(startAlpha)),
                  Colour(colour.r, colour.g, colour.b, static_cast<std::uint8_t>(endAlpha)));
}
