/*
 * Self-updating effect objects: a fading muzzle flash, bouncing shell casings and helmets, and
 * tumbling limbs drawn as black lines. Each Update scales its steps by the game's SpeedFactor and
 * moves against the map, through MoveAgainstMap or a trace. It reacts to the face it hit and calls
 * Kill when the object should leave. Draw only reads the state that Update left. Starting spin
 * comes from the RandomGenerator given to the constructors, and every later random roll comes from
 * the game.
 */
#include <algorithm>
#include <cmath>

#include "app/geometry.h"
#include "app/random.h"
#include "game/game.h"
#include "render/renderer.h"
#include "weapons/effects.h"

namespace {

constexpr float kShellGravity = 0.07f;
constexpr float kShellRotationLimit = 500.0f;
constexpr float kShellRestingSpin = 0.05f;
constexpr float kLimbGravity = 0.8f;
constexpr Colour kLimbInk{0, 0, 0, 255};

// Extra vertical push from the platform landed on; a contact with no platform adds nothing.
float PlatformBounceY(const MapContact& contact) { return contact.platform ? contact.platform->bounce.y : 0.0f; }

bool Outside(const WorldRect& bounds, WorldPoint point) { return !bounds.contains(point.x, point.y); }

}  // namespace

void MuzzleFlash::Update(Game& game) {
  life -= game.SpeedFactor();
  // Removed only once life goes below zero, so a life of exactly 0 still gets one more draw.
  if (life < 0.0f) Kill();
}

void MuzzleFlash::Draw(const Game& game, Camera& camera) const {
  // Alpha is life times 50, capped at 255: the default life of 5 gives 250 and a life of 2 gives
  // 100, so the flash dims over its last frames.
  const auto alpha = static_cast<std::uint8_t>(std::min(255.0f, life * 50.0f));
  camera.DrawSprite(game.worldSprites.flash, position.x, position.y, scale, scale, alpha, rotation);
}

ShellCasing::ShellCasing(bool shotgunLook, WorldPoint at, WorldPoint v, RandomGenerator& random)
    : shotgun(shotgunLook), position(at), velocity(v), spin(random.Range(0.5f, 1.0f)) {}

void ShellCasing::Update(Game& game) {
  const float sf = game.SpeedFactor();
  velocity.y += kShellGravity * sf;
  // Collision box side: 6 for shotgun shells, 4 for the rest.
  const float box = shotgun ? 6.0f : 4.0f;
  const MapContact contact = MoveAgainstMap(game, position, velocity, sf, box, box);
  // Floor or ceiling hit: vertical speed reverses and is damped, horizontal speed drops to 40%,
  // and spin weakens with a random flip of direction. Spin only shrinks here, so a casing comes to
  // rest through repeated bounces.
  if (contact.side == kSideTop || contact.side == kSideBottom) {
    velocity.y = -velocity.y * game.RandomRange(0.4f, 0.7f);
    velocity.x *= 0.4f;
    spin *= game.RandomRange(0.5f, 1.0f);
    if (game.RandomInt() % 2 == 1) spin = -spin;
  } else if (contact.side == kSideLeft || contact.side == kSideRight) {
    velocity.x = -velocity.x;
  }
  rotation += sf * spin;

  // A casing spinning backwards never passes the rotation limit; one that has dropped out of
  // the world would otherwise fall for ever.
  const bool spunOut = rotation > kShellRotationLimit;
  // Worked case: a spin of 0.5 halved on each bounce goes 0.25, 0.125, 0.0625, 0.03125, so the
  // fourth such bounce kills it.
  const bool resting = spin > -kShellRestingSpin && spin < kShellRestingSpin;
  if (spunOut || resting || Outside(game.Bounds(), position)) Kill();
}

void ShellCasing::Draw(const Game& game, Camera& camera) const {
  const int sprite = shotgun ? game.worldSprites.shotgunShell : game.worldSprites.machineGunShell;
  const float scale = shotgun ? 0.75f : 1.0f;
  // Rotation is stored at a tenth of the drawn angle, so the 500 limit is 5000 drawn degrees.
  camera.DrawSprite(sprite, position.x, position.y, scale, scale, 255, rotation * 10.0f);
}

FlyingHelmet::FlyingHelmet(WorldPoint at, WorldPoint v, RandomGenerator& random)
    : position(at), velocity(v), spin(random.Range(-1.5f, 1.5f)) {}

void FlyingHelmet::Update(Game& game) {
  const float sf = game.SpeedFactor();
  ApplyGravity(velocity, 1.0f, sf);
  const MapContact contact = MoveAgainstMap(game, position, velocity, sf, 8.0f, 8.0f);
  if (contact.side == kSideTop || contact.side == kSideBottom) {
    velocity.y = -velocity.y * game.RandomRange(0.4f, 0.6f);
    velocity.x *= game.RandomRange(0.5f, 0.8f);
    spin *= game.RandomRange(0.8f, 1.0f);
    // Once a bounce leaves the horizontal speed under 0.05 either way, spin and vertical speed are
    // zeroed; a top contact can still add a platform's bounce afterwards.
    if (velocity.x > -0.05f && velocity.x < 0.05f) {
      spin = 0.0f;
      velocity.y = 0.0f;
    }
    if (contact.side == kSideTop) velocity.y += PlatformBounceY(contact);
  } else if (contact.side == kSideLeft || contact.side == kSideRight) {
    velocity.x = -velocity.x;
  }
  age += sf;
  rotation += sf * spin * 10.0f;

  if (age > kLifetime) Kill();
}

void FlyingHelmet::Draw(const Game& game, Camera& camera) const {
  // Full alpha until age 150, then one step lower per unit of age: at age 300 it is 105, and near
  // the 400 lifetime it is about 5. The clamp keeps the cast inside 0..255.
  const float alpha = age <= kFadeStart ? 255.0f : 255.0f - (age - kFadeStart);
  camera.DrawSprite(game.worldSprites.helmet, position.x, position.y, 1.0f, 1.0f,
                    static_cast<std::uint8_t>(std::clamp(alpha, 0.0f, 255.0f)), rotation);
}

Limb::Limb(WorldPoint mid, WorldPoint halfExtent, WorldPoint v, RandomGenerator& random)
    : position(mid), half(halfExtent), velocity(v), spin(random.Range(-10.0f, 10.0f)) {}

void Limb::Update(Game& game) {
  const float sf = game.SpeedFactor();
  ApplyGravity(velocity, kLimbGravity, sf);
  TraceResult trace;
  // A platform-only trace stops a fast limb at the first surface, so it does not pass through it.
  game.Trace(position.x, position.y, position.x + velocity.x * sf, position.y + velocity.y * sf, trace,
             kTracePlatforms);
  position = trace.point;
  // A limb that has left the world still finishes this frame's step.
  if (Outside(game.Bounds(), position)) Kill();

  // Then pushed out of any overlap with a 4 by 4 box; the returned side says which face it
  // touched.
  const MapContact contact = PushOutOfMap(game, position, 4.0f, 4.0f);
  if (contact.side != kSideNone) {
    spin = game.RandomRange(-10.0f, 10.0f);
    // Slow vertical speed scales the new spin down and gives it the sign of velocity.y; at
    // velocity.y 0.5 a roll of 8 becomes 4.
    if (std::fabs(velocity.y) < 1.0f) spin *= velocity.y;
    // A nearly still limb is removed, and otherwise one contact in three (RandomInt() % 3 == 1)
    // removes it. Either way the bounce below is still applied this frame.
    if (std::fabs(velocity.y) < 0.1f && std::fabs(velocity.x) < 0.1f)
      Kill();
    else if (game.RandomInt() % 3 == 1)
      Kill();
    if (contact.side == kSideTop) {
      velocity.y = -velocity.y * game.RandomRange(0.6f, 0.8f);
      velocity.x *= game.RandomRange(0.8f, 0.9f);
      velocity.y += PlatformBounceY(contact);
    } else if (contact.side == kSideBottom) {
      velocity.y = 0.0f;
    } else {
      velocity.x = -velocity.x * game.RandomRange(0.7f, 1.0f);
    }
  }
  rotation += sf * spin;
}

void Limb::Draw(const Game&, Camera& camera) const {
  Renderer* renderer = camera.GetRenderer();
  // Without a renderer nothing is drawn; smoothing is switched on for this one line and off again
  // after it.
  if (!renderer) return;
  WorldPoint a, b;
  Ends(a, b);
  renderer->SetLineSmoothing(true);
  camera.DrawLine(a.x, a.y, b.x, b.y, kLimbInk, kLimbInk);
  renderer->SetLineSmoothing(false);
}

// Both ends come from the same half offset, once as given and once negated, each turned by the
// limb's rotation about its midpoint through RotatePoint.
void Limb::Ends(WorldPoint& a, WorldPoint& b) const {
  RotatePoint(half.x, half.y, rotation, position.x, position.y, a.x, a.y);
  RotatePoint(-half.x, -half.y, rotation, position.x, position.y, b.x, b.y);
}
