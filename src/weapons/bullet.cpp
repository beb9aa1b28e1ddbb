/*
 * Moves a bullet each frame by its velocity scaled by the game's speed factor, traces that step
 * against platforms and soldiers, and settles what it hit. A platform either ricochets the bullet
 * or stops it in sparks; a soldier takes a helmet, head, armour or health hit, with blood, gibs
 * and frag credit. A dead explosive bullet blasts where it stopped, and its life counts down to
 * removal. Draw shows a tracer trailing behind it.
 */
#include <cmath>

#include "game/game.h"
#include "soldier/soldier.h"
#include "weapons/effects.h"
#include "weapons/projectiles.h"

namespace {

constexpr float kTracerLength = 14.0f;
constexpr int kWallSparks = 3;
constexpr int kHelmetSparks = 4;
constexpr int kHeadshotBlood = 16;

// A zero vector stays zero instead of dividing by zero, so a stopped bullet gets a zero-length
// tracer and sprays with no direction.
WorldPoint Normalised(WorldPoint v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y);
  if (length == 0.0f) return {0.0f, 0.0f};
  return {v.x / length, v.y / length};
}

void SendHeadFlying(Game& game, const Soldier& victim, WorldPoint direction) {
  auto head = std::make_unique<SeveredHead>();
  head->SetSprite(game.SpriteIndex("Head"));
  head->SetCollides(true);
  head->SetGravity(0.3f);
  head->SetSize(8.0f, 8.0f);
  // Thrown along the bullet at twice its unit direction with a little jitter; the vertical speed
  // is always between -2.5 and -1.5, the opposite sign to its gravity.
  head->SetVelocity({direction.x * 2.0f + game.RandomRange(-0.5f, 0.5f), game.RandomRange(-2.5f, -1.5f)});
  head->SetBounce(0.75f);
  head->SetPosition(victim.lowerSkeleton.vertex(0));
  head->SetAlpha(255.0f);
  head->SetFade(game.RandomRange(0.05f, 0.09f));
  head->SetLifetime(370.0f);
  head->SetScale(1.0f);
  game.AddWorldObject(std::move(head), kEffectCore);
}

}  // namespace

// Null for an owner outside the soldier slots, such as a negative one.
Soldier* OwnerSoldier(Game& game, int owner) {
  if (owner < 0 || owner >= game.SoldierCount()) return nullptr;
  return &game.SoldierAt(owner);
}

void Bullet::Update(Game& game) {
  const float sf = game.SpeedFactor();
  life -= sf;

  // The whole step is traced rather than simply moved, so whatever lies between the old and new
  // positions is hit; position ends at the trace's stopping point.
  const WorldPoint target{position.x + velocity.x * sf, position.y + velocity.y * sf};
  TraceResult trace;
  game.Trace(position.x, position.y, target.x, target.y, trace, kTracePlatforms | kTraceSoldiers);
  position = trace.point;

  if (trace.platform) {
    // A left or right face reverses x, any other face reverses y; with ricochetChance 30 the
    // bullet bounces when the 0 to 100 draw is under 30.
    const bool sideFace = trace.side == kSideLeft || trace.side == kSideRight;
    if (game.RandomRange(0.0f, 100.0f) < ricochetChance) {
      if (sideFace)
        velocity.x = -velocity.x;
      else
        velocity.y = -velocity.y;
    } else {
      AddWallSparks(game, position, kWallSparks);
      Kill();
    }
  } else if (Soldier* victim = trace.soldier) {
    game.stats.Hit(owner, victim->slot, weapon);
    const WorldPoint d = Normalised(velocity);
    bool helmetHit = false;
    if (trace.head && victim->hasHead) {
      if (victim->hasHelmet) {
        helmetHit = true;
        AddHelmetSparks(game, position, d, kHelmetSparks);
        // At or under the knock chance the helmet flies off; the sniper's 100 knocks it off on any
        // draw up to 100.
        if (game.RandomRange(0.0f, 100.0f) <= helmetKnockChance) {
          game.AddWorldObject(std::make_unique<FlyingHelmet>(position, WorldPoint{2.0f * d.x, 0.0f}, game.random),
                              kEffectCore);
          victim->SetHelmet(false);
        }
        Kill();
      } else {
        Kill();
        AddBulletBlood(game, position, d, kHeadshotBlood, false);
        SendHeadFlying(game, *victim, d);
        victim->Decapitate(owner);
      }
    }
    // Armour takes the hit whole while it lasts; a helmet already stopped the bullet.
    const bool armoured = victim->armour > 0.0f;
    // armoured is read before any damage, so a hit that empties the armour still spatters blood as
    // an armoured one.
    Kill();
    if (!helmetHit) {
      if (armoured) {
        victim->DamageArmour(game, armourDamage);
      } else {
        // The hit sound plays only when RandomInt() leaves 2 modulo 4.
        if (game.RandomInt() % 4 == 2) game.PlaySound("HitMan.wav", false);
        victim->DamageHealth(game, healthDamage, owner, 0);
      }
    }
    // A living victim bleeds unless the helmet stopped the bullet; a dead one is gibbed at the
    // hit, and the owner is credited only if it is a soldier slot.
    if (victim->alive) {
      if (!helmetHit) AddBulletBlood(game, position, d, bloodCount, armoured);
    } else {
      victim->Gib(game, position, true, false);
      if (Soldier* killer = OwnerSoldier(game, owner)) game.CreditFrag(*killer, *victim);
    }
  }

  // Explodes only when the bullet was killed by a hit this frame; the life check comes after, so a
  // bullet that merely runs out does not blast.
  if (dead && explosive) Explode(game, position, owner, kBulletBlast);

  if (life < 0.0f) Kill();
}

void Bullet::Draw(const Game&, Camera& camera) const {
  // The tracer runs kTracerLength back against the flight, fading from opaque orange to fully
  // transparent.
  const WorldPoint d = Normalised(velocity);
  camera.DrawLine(position.x, position.y, position.x - d.x * kTracerLength, position.y - d.y * kTracerLength,
                  Colour(255, 180, 0, 255), Colour(200, 200, 0, 0));
}
