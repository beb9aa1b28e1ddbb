/*
 * Explosives and their shared blast. Explode plays sound and shake for loud blasts, adds smoke and
 * flashes, and damages each living soldier that has a clear line to the blast point and stands
 * inside the radius. The rocket flies straight with compounding speed and detonates on hitting a
 * platform or a soldier. The grenade and the dropped jetpack share BounceOnFuse and its Bounce
 * rule, and explode when their fuse runs out or they fall below the world. The C4 charge sticks to
 * the first face it touches and explodes from its Kill override, so each path in this file that
 * kills it sets off the blast.
 */
#include <cmath>

#include "game/game.h"
#include "soldier/soldier.h"
#include "weapons/effects.h"
#include "weapons/projectiles.h"

namespace {

constexpr float kBounceDamping = 0.65f;
constexpr float kRollDamping = 0.8f;
constexpr float kRestSpeedY = 0.2f;
constexpr float kRestSpeedX = 0.1f;
constexpr float kBoxSize = 4.0f;
constexpr float kSpinToDegrees = 8.0f;
constexpr float kRocketFuse = 200.0f;
constexpr float kRocketSmokeSpacing = 10.0f;
constexpr float kRocketExhaustOffset = 6.0f;
constexpr int kExplosionParticles = 3;

// The grenade's bounce, shared by the dropped jetpack.
void Bounce(Game& game, const MapContact& contact, WorldPoint& velocity, float& spin) {
  switch (contact.side) {
    case kSideTop:
      // Landing on top: vertical speed flips, is damped to 65% and gains any platform bounce,
      // while rolling speed drops to 80%. Example: landing at 0.25 down and 0.1 across gives
      // 0.1625 and 0.08, both under the rest limits, so it stops.
      velocity.y = -(velocity.y * kBounceDamping) + (contact.platform ? contact.platform->bounce.y : 0.0f);
      velocity.x *= kRollDamping;
      if (std::fabs(velocity.y) < kRestSpeedY && std::fabs(velocity.x) < kRestSpeedX) {
        velocity = {0.0f, 0.0f};
        spin = 0.0f;
      } else {
        spin *= game.RandomRange(0.6f, 1.2f);
        if (game.RandomInt() % 2 == 1) spin = -spin;
      }
      break;
    case kSideBottom:
      // Hitting a face from below kills the upward speed; spin is left as it is.
      velocity.y = 0.0f;
      break;
    case kSideLeft:
    case kSideRight:
      velocity.x = -velocity.x;
      break;
    // kSideNone and any other side leave the motion alone.
    default:
      break;
  }
}

// Greater y is lower in the world, so only the bottom edge y2 is tested.
bool BelowWorld(const Game& game, WorldPoint at) { return at.y > game.Bounds().y2; }

// One frame of a bouncing bomb (the grenade, a thrown jetpack): it falls, bounces and spins;
// true once its fuse has run out or it has fallen off the world.
bool BounceOnFuse(Game& game, WorldPoint& position, WorldPoint& velocity, float& spin, float& age, float& rotation,
                  float fuse) {
  const float sf = game.SpeedFactor();
  ApplyGravity(velocity, 1.0f, sf);
  Bounce(game, MoveAgainstMap(game, position, velocity, sf, kBoxSize, kBoxSize), velocity, spin);
  age += sf;
  // Age and rotation grow in SpeedFactor-scaled steps; on a true result the caller detonates and
  // kills the object.
  rotation += sf * spin * kSpinToDegrees;
  return age > fuse || BelowWorld(game, position);
}

}  // namespace

void Explode(Game& game, WorldPoint at, int owner, const ExplosionKind& kind) {
  // Only loud blasts make sound and shake; a blast point below the world uses its own shake
  // strength.
  if (kind.loud) {
    game.PlaySound("Explode.wav", false);
    game.RequestShake(BelowWorld(game, at) ? kind.shakeBelowWorld : kind.shakeInWorld);
  }
  // Loud blasts add 8 smoke puffs and quiet ones 2, always at core level, with 3 flashes either
  // way.
  AddExplosionSmoke(game, at, kind.loud ? 8 : 2, kEffectCore);
  AddExplosionFlashes(game, at, 3);

  for (int slot = 0; slot < game.SoldierCount(); ++slot) {
    Soldier& soldier = game.SoldierAt(slot);
    if (!soldier.alive) continue;
    TraceResult trace;
    game.Trace(at.x, at.y, soldier.position.x, soldier.position.y, trace, kTracePlatforms);
    // Only a trace that reaches the soldier with nothing in between counts, as a t of exactly 1.
    if (trace.t != 1.0f) continue;  // behind cover
    const float dist = Distance(at.x, at.y, soldier.position.x, soldier.position.y);
    // Written as a negated test, so a NaN distance is skipped too.
    if (!(dist < kind.radius)) continue;

    game.stats.Hit(owner, slot, kind.weapon);
    const bool armoured = soldier.armour > 0.0f;
    // Damage falls off linearly: radius 100 at distance 40 gives 60 health damage, or 45 armour
    // damage when the kind scales armour; otherwise armour takes the fixed kind.armourAmount. An
    // armoured soldier takes no health damage in this call.
    if (armoured)
      soldier.DamageArmour(game, kind.armourFallsOff ? (kind.radius - dist) * 0.75f : kind.armourAmount);
    else
      soldier.DamageHealth(game, kind.radius - dist, owner, kind.deathCause);

    if (!soldier.alive) {
      // The small blast throws the body up when it went off right beside it, else sideways.
      const bool beside = std::fabs(at.x - soldier.position.x) < 7.0f;
      const bool directional = kind.loud || !beside;
      // Loud blasts always gib directionally and strongly. A quiet blast beside the body gives a
      // strong, non-directional gib, and one further off gives a weak directional gib.
      const bool strong = kind.loud || beside;
      soldier.Gib(game, at, directional, strong);
      // The frag is credited only when owner maps to a soldier.
      if (Soldier* killer = OwnerSoldier(game, owner)) game.CreditFrag(*killer, soldier);
    } else {
      AddExplosionBlood(game, soldier.position, kExplosionParticles, armoured);
    }
  }
}

void Rocket::Update(Game& game) {
  const float sf = game.SpeedFactor();
  // Thrust grows the direction by a fraction of itself each step, so speed compounds; this frame's
  // step is the grown direction times SpeedFactor.
  direction.x += direction.x * kRocketThrust * sf;
  direction.y += direction.y * kRocketThrust * sf;
  const WorldPoint target{position.x + direction.x * sf, position.y + direction.y * sf};
  TraceResult trace;
  // The trace stops at the first platform or soldier on the path; moved is the distance actually
  // covered and feeds the smoke trail.
  game.Trace(position.x, position.y, target.x, target.y, trace, kTracePlatforms | kTraceSoldiers);
  const float moved = Distance(position.x, position.y, trace.point.x, trace.point.y);
  position = trace.point;

  if (trace.platform || trace.soldier) {
    // Back off the face so that the blast's cover test starts on the open side.
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // A soldier hit has no platform side, so it falls to the default case and backs off along the
    // flight direction.
    switch (trace.platform ? trace.side : kSideNone) {
      case kSideLeft:
        position.x -= 0.1f;
        break;
      case kSideRight:
        position.x += 0.1f;
        break;
      case kSideTop:
        position.y -= 0.1f;
        break;
      case kSideBottom:
        position.y += 0.1f;
        break;
      default:
        if (length > 0.0f) {
          position.x -= direction.x / length * 0.1f;
          position.y -= direction.y / length * 0.1f;
        }
        break;
    }
    // Pushing age past the fuse makes the check below detonate on this same frame.
    age = kRocketFuse + 1.0f;
  } else {
    smokeTimer += moved;
    // A puff is added each time more than 10 units have been travelled since the last; the counter
    // resets to zero, dropping the remainder.
    if (smokeTimer > kRocketSmokeSpacing) {
      auto smoke = std::make_unique<Particle>();
      smoke->SetSprite(game.SpriteIndex("smoke1"));
      smoke->SetCollides(false);
      smoke->SetGravity(0.0f);
      smoke->SetPosition(position);
      smoke->SetAngle(game.RandomRange(-360.0f, 360.0f));
      smoke->SetAlpha(150.0f);
      smoke->SetFade(game.RandomRange(3.0f, 5.0f));
      smoke->SetSpin(game.RandomRange(-4.0f, 4.0f));
      smoke->SetLifetime(game.RandomRange(40.0f, 60.0f));
      smoke->SetScale(0.3f);
      smoke->SetGrowth(game.RandomRange(0.02f, 0.05f));
      game.AddWorldObject(std::move(smoke), kEffectCore);
      smokeTimer = 0.0f;
    }
    // A rocket that missed everything would speed up for ever; it ends at the world's edge.
    const WorldRect& world = game.Bounds();
    if (!world.contains(position.x, position.y)) {
      Kill();
      return;
    }
  }

  if (age > kRocketFuse) {
    Explode(game, position, owner, kRocketBlast);
    Kill();
    return;
  }
  const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  if (length > 0.0f) {
    // The exhaust flame's size and angle are rolled again each frame, and Draw uses them.
    exhaustScale = game.RandomRange(0.4f, 0.6f);
    exhaustAngle = game.RandomRange(0.0f, 360.0f);
  }
}

void Rocket::Draw(const Game& game, Camera& camera) const {
  camera.DrawSprite(game.worldSprites.rocket, position.x, position.y, 1.0f, 1.0f, 200, rotation + 180.0f);
  const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  // The flame sits 6 units behind the rocket, along the reversed flight direction; a zero
  // direction skips it, so nothing divides by zero.
  if (length > 0.0f)
    camera.DrawSprite(game.SpriteIndex("explosion1"), position.x - direction.x / length * kRocketExhaustOffset,
                      position.y - direction.y / length * kRocketExhaustOffset, exhaustScale, exhaustScale, 150,
                      exhaustAngle);
}

Grenade::Grenade(int owner, WorldPoint at, WorldPoint velocity, RandomGenerator& random)
    : owner(owner), position(at), velocity(velocity), spin(random.Range(0.5f, 1.0f)) {}

void Grenade::Update(Game& game) {
  // Nothing more happens until the fuse runs out or the grenade drops below the world.
  if (!BounceOnFuse(game, position, velocity, spin, age, rotation, kFuse)) return;
  Explode(game, position, owner, kGrenadeBlast);
  Kill();
}

void Grenade::Draw(const Game& game, Camera& camera) const {
  camera.DrawSprite(game.worldSprites.grenade, position.x, position.y, 1.0f, 1.0f, 255, rotation);
}

C4Charge::C4Charge(Game& game, int owner, WorldPoint at, WorldPoint velocity)
    : owner(owner), position(at), velocity(velocity), spin(game.RandomRange(0.5f, 1.0f)), game(game) {}

void C4Charge::Update(Game& world) {
  const float sf = game.SpeedFactor();
  ApplyGravity(velocity, gravityFactor, sf);
  const MapContact contact = MoveAgainstMap(world, position, velocity, sf, kBoxSize, kBoxSize);
  // The first contact sticks it: gravity is switched off for good, motion and spin stop, and the
  // rotation is set from the face touched.
  if (contact.side != kSideNone) {
    gravityFactor = 0.0f;
    velocity = {0.0f, 0.0f};
    spin = 0.0f;
    // Lies flat on the face it stuck to.
    switch (contact.side) {
      case kSideLeft:
        rotation = 270.0f;
        break;
      case kSideTop:
        rotation = 0.0f;
        break;
      case kSideRight:
        rotation = 90.0f;
        break;
      // A bottom contact or any other side gives 180.
      default:
        rotation = 180.0f;
        break;
    }
  }
  age += sf;
  rotation += sf * spin * kSpinToDegrees;
  // Both limits go through Kill, which explodes the charge.
  if (age > kLifetime || BelowWorld(world, position)) Kill();
}

void C4Charge::Draw(const Game& world, Camera& camera) const {
  camera.DrawSprite(world.worldSprites.c4Charge, position.x, position.y, 1.0f, 1.0f, 255, rotation);
}

void C4Charge::Kill() {
  // The detonator and the charge's own timer may both kill it in one frame; it blows once.
  if (dead) return;
  dead = true;
  Explode(game, position, owner, kChargeBlast);
}

DroppedJetpack::DroppedJetpack(int owner, WorldPoint at, WorldPoint velocity, RandomGenerator& random)
    : owner(owner), position(at), velocity(velocity), spin(random.Range(0.5f, 1.0f)) {}

void DroppedJetpack::Update(Game& game) {
  if (!BounceOnFuse(game, position, velocity, spin, age, rotation, kFuse)) return;
  Explode(game, position, owner, kJetpackBlast);
  Kill();
}

void DroppedJetpack::Draw(const Game& game, Camera& camera) const {
  camera.DrawSprite(game.worldSprites.jetpack, position.x, position.y, 1.0f, 1.0f, 255, rotation);
}

void AddDroppedJetpack(Game& game, int owner, WorldPoint from) {
  // The jetpack starts at rest, so it drops from where it was released; its spin comes from the
  // game's random generator.
  game.AddWorldObject(std::make_unique<DroppedJetpack>(owner, from, WorldPoint{0.0f, 0.0f}, game.random), kEffectCore);
}
