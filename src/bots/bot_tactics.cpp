#include "bots/bot_tactics.h"

#include <cmath>
#include <limits>

#include "app/geometry.h"
#include "app/random.h"
#include "bots/bot_skill.h"
#include "game/collision.h"
#include "game/game.h"
#include "soldier/soldier.h"
#include "weapons/projectiles.h"
#include "weapons/weapon.h"
#include "weapons/weapon_kinds.h"
#include "weapons/weapon_table.h"

namespace {

// A pellet flies at the middle of its speeds on average.
constexpr float kPelletSpeed = (kPelletLeastSpeed + kPelletMostSpeed) / 2.0f;
// A blast reaches this far beyond its radius, counting the bot's own body.
constexpr float kSplashMargin = 20.0f;
// Powerups farther than these are not worth the walk.
constexpr float kMendingReachX = 700.0f;
constexpr float kMendingReachY = 40.0f;
// Closer than this to the enemy's spawn points the bot is on their side already.
constexpr float kOnEnemySide = 150.0f;
// A teammate this near the line of fire, counted from its centre, stands in the way.
constexpr float kLineOfFireMargin = 14.0f;
// The stretch of a new shot's path that may cross the shooter's own body.
constexpr float kOwnBodyStretch = 40.0f;
// A shot that misses flies on; beyond this past its target a teammate is out of its way.
constexpr float kMissedShotFlight = 800.0f;
// Time between dodging jumps while facing an armed target.
constexpr float kLeastDodgeWait = 40.0f;
constexpr float kMostDodgeWait = 120.0f;

// How far from where it bursts a shot of the kind hurts, counting the body; 0 for shots that
// do not burst.
float BlastReach(int kind) {
  switch (kind) {
    case kRocketLauncher:
      return kRocketBlast.radius + kSplashMargin;
    case kGrenadeLauncher:
      return kGrenadeBlast.radius + kSplashMargin;
    default:
      return 0.0f;
  }
}

// The whole path a shot may take: the line to the target widened by the cone as it goes, on
// past the target as far as a missed shot flies, and the blast around the target.
bool TeammateInPath(const Soldier& bot, WorldPoint to, const Game& game, int kind, float cone) {
  const float dx = to.x - bot.position.x, dy = to.y - bot.position.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  if (length <= 0.0f) return false;
  const float end = std::fmax(length, std::fmin(ShotReach(kind), length + kMissedShotFlight));
  const float widening = std::tan(cone * kRadiansPerDegree);
  const float blast = BlastReach(kind);
  for (const Soldier& other : game.soldiers) {
    if (&other == &bot || !other.alive || other.team != bot.team) continue;
    if (Distance(other.position.x, other.position.y, to.x, to.y) < blast) return true;
    const float ox = other.position.x - bot.position.x, oy = other.position.y - bot.position.y;
    const float along = (ox * dx + oy * dy) / length;
    if (along <= 0.0f || along >= end) continue;
    if (std::fabs(ox * dy - oy * dx) / length < kLineOfFireMargin + along * widening) return true;
  }
  return false;
}

}  // namespace

float FlightTime(int kind, float distance) {
  switch (kind) {
    case kPlatinum:
      return distance / kPlatinumSpeed;
    case kM4:
      return distance / kM4Speed;
    case kShotgun:
      return distance / kPelletSpeed;
    case kFlamer:
      return distance / kFlameSpeed;
    case kRocketLauncher:
      // The rocket's path after n frames is the sum of (1 + gain)^k for k = 1 … n.
      return std::log(1.0f + kRocketThrust * distance / (1.0f + kRocketThrust)) / std::log(1.0f + kRocketThrust);
    default:
      return 0.0f;
  }
}

WorldPoint LeadPoint(int kind, WorldPoint from, WorldPoint aim, WorldPoint velocity, float share) {
  if (share <= 0.0f) return aim;
  // Twice: the led point is farther or nearer than the target, and so is the flight.
  WorldPoint led = aim;
  for (int pass = 0; pass < 2; ++pass) {
    const float t = FlightTime(kind, Distance(from.x, from.y, led.x, led.y)) * share;
    led = {aim.x + velocity.x * t, aim.y + velocity.y * t};
  }
  return led;
}

float TargetCost(const Soldier& bot, const Soldier& enemy, float distance, const BotTraits& traits) {
  if (!traits.picksTargets) return distance;
  float cost = distance;
  // A wounded enemy falls sooner; the one shooting at the bot is the danger.
  if (enemy.maxHealth > 0.0f) cost *= 0.5f + 0.5f * std::fmin(enemy.health / enemy.maxHealth, 1.0f);
  if (enemy.slot == bot.lastAttacker) cost *= 0.5f;
  return cost;
}

float RangeFit(int kind, float distance, const Game& game) {
  switch (kind) {
    case kPlatinum:
      return 4.0f;
    case kM4:
      return distance < 700.0f ? 8.0f : 6.0f;
    case kSniperRifle:
      // Its slow rate of fire loses fights at close quarters.
      return distance > 300.0f ? 9.0f : 5.0f;
    case kRocketLauncher:
      return WithinOwnSplash(kind, distance) ? 0.0f : 8.5f;
    case kShotgun:
      return distance < 120.0f ? 9.5f : distance < 250.0f ? 7.0f : 2.0f;
    case kFlamer:
      return distance < 170.0f ? 10.0f : 0.0f;
    case kSapper:
      return 3.0f;
    case kC4:
      return 1.0f;
    case kGrenadeLauncher:
      // Its lob lands within its own blast; in a team game it hurts the team.
      return game.teamGame ? 0.0f : 0.5f;
    default:
      // The blaster hurts nobody.
      return 0.1f;
  }
}

void TakeWeaponForRange(Soldier& bot, float distance, const Game& game) {
  const int count = static_cast<int>(bot.weapons.size());
  if (count < 2 || bot.currentWeapon < 0) return;
  int best = bot.currentWeapon;
  float bestFit = -1.0f;
  for (int i = 0; i < count; ++i) {
    const Weapon& weapon = *bot.weapons[i];
    // An empty pistol reloads; any other empty weapon is no use.
    if (weapon.Ammo() == 0 && weapon.Kind() != kPlatinum) continue;
    const float fit = RangeFit(weapon.Kind(), distance, game);
    if (fit > bestFit) {
      bestFit = fit;
      best = i;
    }
  }
  // Through the same control a player has: the next weapon, as often as it takes.
  while (bot.currentWeapon != best) bot.NextWeapon();
}

float ShotReach(int kind) {
  switch (kind) {
    case kPlatinum:
      return kPlatinumSpeed * kBulletLife;
    case kM4:
      return kM4Speed * kBulletLife;
    case kSniperRifle:
      return kSniperSpeed * kBulletLife;
    case kShotgun:
      return kPelletMostSpeed * kPelletMostLife;
    default:
      return std::numeric_limits<float>::infinity();
  }
}

bool TeammateInLine(const Soldier& bot, WorldPoint to, const Game& game, int kind, float cone) {
  if (!game.teamGame) return false;
  if (cone > 0.0f) return TeammateInPath(bot, to, game, kind, cone);
  const float dx = to.x - bot.position.x, dy = to.y - bot.position.y;
  const float length2 = dx * dx + dy * dy;
  if (length2 <= 0.0f) return false;
  for (const Soldier& other : game.soldiers) {
    if (&other == &bot || !other.alive || other.team != bot.team) continue;
    const float ox = other.position.x - bot.position.x, oy = other.position.y - bot.position.y;
    const float t = (ox * dx + oy * dy) / length2;
    if (t <= 0.0f || t >= 1.0f) continue;
    if (std::fabs(ox * dy - oy * dx) < kLineOfFireMargin * std::sqrt(length2)) return true;
  }
  return false;
}

bool OwnBodyInTheWay(Soldier& bot, const Weapon& weapon) {
  const WorldPoint muzzle = weapon.MuzzlePosition(bot);
  const float q = ShotAngle(bot) * kRadiansPerDegree;
  SoldierHit hit;
  bot.HitTest(muzzle.x, muzzle.y, muzzle.x + std::cos(q) * kOwnBodyStretch, muzzle.y + std::sin(q) * kOwnBodyStretch,
              hit);
  return hit.soldier != nullptr;
}

bool WithinOwnSplash(int kind, float distance) { return distance < BlastReach(kind); }

void Dodge(Soldier& bot, const Soldier& target, bool hurt, float sf, RandomGenerator& random) {
  float& wait = bot.bot.dodgeTimer;
  wait -= sf;
  const bool facesBot = (target.facing == Soldier::kRight) == (bot.position.x > target.position.x);
  if (!hurt && (wait > 0.0f || !facesBot)) return;
  wait = random.Range(kLeastDodgeWait, kMostDodgeWait);
  if (bot.crouched) bot.ToggleCrouch();
  bot.Jump();
}

int DirectionToMending(const Soldier& bot, const Game& game) {
  const Powerup* nearest = nullptr;
  float nearestX = kMendingReachX;
  for (const Powerup& powerup : game.map.powerups) {
    if (!powerup.present || (powerup.kind != Powerup::kHealth && powerup.kind != Powerup::kArmour)) continue;
    const float dx = std::fabs(powerup.position.x - bot.position.x);
    if (dx < nearestX && std::fabs(powerup.position.y - bot.position.y) < kMendingReachY) {
      nearest = &powerup;
      nearestX = dx;
    }
  }
  if (!nearest) return Soldier::kNone;
  return nearest->position.x < bot.position.x ? Soldier::kLeft : Soldier::kRight;
}

int DirectionToEnemySide(const Soldier& bot, const Game& game) {
  if (bot.team != Game::kRed && bot.team != Game::kBlue) return Soldier::kNone;
  const int enemy = bot.team == Game::kRed ? Game::kBlue : Game::kRed;
  float sumX = 0.0f;
  int count = 0;
  for (const SpawnPoint& spawn : game.map.spawnPoints) {
    if (spawn.team != enemy) continue;
    sumX += spawn.x;
    ++count;
  }
  if (count == 0) return Soldier::kNone;
  const float sideX = sumX / static_cast<float>(count);
  if (std::fabs(sideX - bot.position.x) < kOnEnemySide) return Soldier::kNone;
  return sideX < bot.position.x ? Soldier::kLeft : Soldier::kRight;
}
