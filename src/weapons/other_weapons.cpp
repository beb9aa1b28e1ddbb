/*
 * Builds weapon objects from kind codes and gives the projectile and beam kinds their firing.
 * Rated kinds follow one order: ReadyToShoot gates the shot, TakeShot spends it, the upper body
 * kicks, and a projectile built from the muzzle position and shot angle joins the world. The
 * sapper traces its beam at once and damages what it meets. The blaster's trigger only sets a
 * flag; its Tick traces the beam that DrawCast later draws. Along and TraceShot turn an angle in
 * degrees into a vector and a trace.
 */
#include <cmath>
#include <cstdio>

#include "game/game.h"
#include "render/renderer.h"
#include "soldier/soldier.h"
#include "weapons/projectiles.h"
#include "weapons/table_numbers.h"
#include "weapons/weapon_kinds.h"

namespace {

constexpr float kGrenadeSpeed = 3.0f;
constexpr float kChargeSpeed = 1.0f;
constexpr float kBeamReach = 90000.0f;

// An angle of 0 gives (speed, 0), and 90 gives about (0, speed).
WorldPoint Along(float angleDegrees, float speed) {
  const float q = angleDegrees * kRadiansPerDegree;
  return {std::cos(q) * speed, std::sin(q) * speed};
}

void Kick(Soldier& soldier) { soldier.upperAnim.setAnimation(kAnimKick, kAnimNormal); }

// The first platform face or soldier from the muzzle along the shot, up to reach.
TraceResult TraceShot(Game& game, const Soldier& soldier, WorldPoint muzzle, float reach) {
  const WorldPoint end = Along(ShotAngle(soldier), reach);
  TraceResult trace;
  game.Trace(muzzle.x, muzzle.y, muzzle.x + end.x, muzzle.y + end.y, trace, kTracePlatforms | kTraceSoldiers);
  return trace;
}

}  // namespace

// Any code outside the listed kinds, 0 included, gives the plain Weapon, so the result is never
// null; the caller still has to configure it.
std::unique_ptr<Weapon> MakeWeaponOfKind(int kind) {
  switch (kind) {
    case kPlatinum:
      return std::make_unique<PlatinumWeapon>();
    case kGrenadeLauncher:
      return std::make_unique<GrenadeLauncher>();
    case kM4:
      return std::make_unique<M4Weapon>();
    case kSniperRifle:
      return std::make_unique<SniperRifle>();
    case kRocketLauncher:
      return std::make_unique<RocketLauncher>();
    case kShotgun:
      return std::make_unique<Shotgun>();
    case kFlamer:
      return std::make_unique<Flamer>();
    case kBlaster:
      return std::make_unique<Blaster>();
    case kC4:
      return std::make_unique<C4Weapon>();
    case kSapper:
      return std::make_unique<Sapper>();
    default:
      return std::make_unique<Weapon>();
  }
}

void RocketLauncher::TriggerHeld(Soldier& soldier, Game& game) {
  if (!ReadyToShoot(soldier, game)) return;
  TakeShot(soldier, game);
  Kick(soldier);
  const float angle = ShotAngle(soldier);
  // A rocket starts at length 1 along the aim; its own update speeds it up.
  game.AddWorldObject(std::make_unique<Rocket>(soldier.slot, MuzzlePosition(soldier), Along(angle, 1.0f), angle),
                      kEffectCore);
}

void GrenadeLauncher::TriggerHeld(Soldier& soldier, Game& game) {
  if (!ReadyToShoot(soldier, game)) return;
  game.PlaySound("GrenFire.wav", false);
  TakeShot(soldier, game);
  Kick(soldier);
  game.AddWorldObject(std::make_unique<Grenade>(soldier.slot, MuzzlePosition(soldier),
                                                Along(ShotAngle(soldier), kGrenadeSpeed), game.random),
                      kEffectCore);
}

// Fires on the press rather than while held, so each press plants at most one charge.
void C4Weapon::TriggerPressed(Soldier& soldier, Game& game) {
  if (!ReadyToShoot(soldier, game)) return;
  TakeShot(soldier, game);
  Kick(soldier);
  game.AddWorldObject(
      std::make_unique<C4Charge>(game, soldier.slot, MuzzlePosition(soldier), Along(ShotAngle(soldier), kChargeSpeed)),
      kEffectCore);
}

void C4Weapon::SecondaryPressed(Soldier& soldier, Game& game) {
  // Anyone's charges in range go off, credited to whoever pressed.
  for (const auto& object : game.worldObjects.Objects()) {
    // Kind 9 is what C4Charge reports, which is what the cast below relies on; charges already
    // dead are skipped.
    if (object->Kind() != 9 || object->IsDead()) continue;
    auto* charge = static_cast<C4Charge*>(object.get());
    // Distance is measured from the carrier and must be under 250.
    if (!(Distance(charge->position.x, charge->position.y, soldier.position.x, soldier.position.y) < kDetonatorRange))
      continue;
    // Setting the owner before Kill makes the explosion that Kill sets off count for the soldier
    // who pressed.
    charge->owner = soldier.slot;
    charge->Kill();
  }
}

void Flamer::Configure(const WeaponDefinition& definition) {
  RatedWeapon::Configure(definition);
  TableNumbers(definition, "Power", &power, 1);
  TableNumbers(definition, "Accuracy", &accuracy, 1);
}

void Flamer::TriggerHeld(Soldier& soldier, Game& game) {
  // The sound request comes before the rate check, so it keeps running between shots whenever
  // there is ammunition and the muzzle is clear.
  if (ammo > 0 && CanFire(soldier, game)) game.RequestFlamerSound();
  if (!ReadyToShoot(soldier, game)) return;
  TakeShot(soldier, game);
  const float angle = ShotAngle(soldier);
  // X and Y take separate random offsets: angle 0 with offsets 2 and -1 gives about (3.0, -0.05)
  // before the soldier's vertical velocity is added.
  const float ax = (angle + game.RandomRange(-accuracy, accuracy)) * kRadiansPerDegree;
  const float ay = (angle + game.RandomRange(-accuracy, accuracy)) * kRadiansPerDegree;
  auto flame = std::make_unique<Flame>(
      soldier.slot, MuzzlePosition(soldier),
      WorldPoint{std::cos(ax) * kFlameSpeed, std::sin(ay) * kFlameSpeed + soldier.velocity.y}, game.random);
  // Flame::Update only tests this for zero; its burn per frame is fixed.
  flame->damage = power;
  game.AddWorldObject(std::move(flame), kEffectCore);
}

void Sapper::TriggerHeld(Soldier& soldier, Game& game) {
  if (!CanFire(soldier, game) || ammo <= 0) return;
  // The timer starts at 1, so at speed factor 1 every held frame costs one round and counts one
  // shot.
  drainTimer -= game.SpeedFactor();
  if (!(drainTimer > 0.0f)) {
    game.stats.Shot(soldier.slot, kSapper);
    ammo -= 1;
    drainTimer = 1.0f;
  }
  const WorldPoint muzzle = MuzzlePosition(soldier);
  const TraceResult trace = TraceShot(game, soldier, muzzle, kRange);
  Colour colour(0, 255, 0);
  // Each frame the beam touches a soldier counts another hit and another halving.
  if (Soldier* victim = trace.soldier) {
    colour = Colour(255, 0, 0);
    game.stats.Hit(soldier.slot, victim->slot, kSapper);
    // Half the whole health: it wears a soldier down but never finishes one off.
    victim->DamageHealth(game, static_cast<float>(static_cast<int>(victim->health) / 2), soldier.slot, 0);
  }
  auto beam = std::make_unique<SapperBeam>(muzzle, trace.point, colour);
  beam->startAlpha = 100.0f;
  beam->endAlpha = 100.0f;
  // From 100 at 15 per update, the beam is gone after seven updates at speed factor 1.
  beam->fade = 15.0f;
  game.AddWorldObject(std::move(beam), kEffectCore);
}

void Sapper::Tick(Soldier&, Game& game) { AdvanceRefire(game.SpeedFactor()); }

void Blaster::Configure(const WeaponDefinition& definition) {
  Weapon::Configure(definition);
  if (const std::string* sound = definition.Find("FireSound")) fireSound = *sound;
  TableNumbers(definition, "Accuracy", &accuracy, 1);
}

// Only a flag: the beam is cast at the next Tick only if this ran since the previous one.
void Blaster::TriggerHeld(Soldier&, Game&) { triggerHeld = true; }

void Blaster::Tick(Soldier& soldier, Game& game) {
  // beamCast keeps this frame's flag for DrawCast before the flag is cleared below.
  beamCast = triggerHeld;
  if (!triggerHeld) return;
  const WorldPoint muzzle = MuzzlePosition(soldier);
  const TraceResult trace = TraceShot(game, soldier, muzzle, kBeamReach);
  beamFrom = muzzle;
  beamTo = trace.point;
  // The widths come from the match's generator in its step, whether or not the beam is
  // shown: a headless run must take the same numbers as one with a window.
  outerWidth = game.RandomRange(2.0f, 3.0f) + 2.0f;
  // The inner width falls in 2 to 3, against 4 to 5 for the outer.
  innerWidth = game.RandomRange(1.0f, 2.0f) + 1.0f;
  triggerHeld = false;
}

void Blaster::DrawCast(const Game&, Camera& camera) const {
  Renderer* renderer = camera.GetRenderer();
  // Without a renderer nothing is drawn; width and smoothing are put back afterwards so later
  // lines are drawn plain.
  if (!beamCast || !renderer) return;
  renderer->SetLineSmoothing(true);
  renderer->SetLineWidth(outerWidth);
  camera.DrawLine(beamFrom.x, beamFrom.y, beamTo.x, beamTo.y, Colour(0, 0, 255, 40), Colour(0, 0, 255, 40));
  renderer->SetLineWidth(innerWidth);
  camera.DrawLine(beamFrom.x, beamFrom.y, beamTo.x, beamTo.y, Colour(255, 255, 255, 150), Colour(255, 255, 255, 150));
  renderer->SetLineSmoothing(false);
  renderer->SetLineWidth(1.0f);
}
