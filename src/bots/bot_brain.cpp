#include "bots/bot_brain.h"

#include <cmath>

#include "app/geometry.h"
#include "app/random.h"
#include "bots/bot_skill.h"
#include "bots/bot_tactics.h"
#include "game/game.h"
#include "soldier/soldier.h"
#include "weapons/projectiles.h"
#include "weapons/weapon.h"
#include "weapons/weapon_table.h"

namespace {

constexpr int kRecheckFrames = 5;
// A team bot that met no enemy for this long stops lying in wait and goes looking.
constexpr float kRestlessTime = 300.0f;
// A target closer than this is too close to aim at.
constexpr float kMinSightDistance = 15.0f;
constexpr float kCampProbe = 150.0f;
// Platform edges: what can be reached by jumping or flying.
constexpr float kMaxJumpRise = 100.0f;
constexpr float kMaxJumpGap = 200.0f;
// A wall this much above the bot's centre is too high to jump.
constexpr float kWallTooHigh = 70.0f;
constexpr float kCoverHeight = 3.0f;
// Another soldier standing still this near is already lying in wait here.
constexpr float kCampCrowding = 75.0f;

int RandomDirection(Game& game) { return 1 + game.RandomInt() % 2; }
int Opposite(int direction) { return direction == Soldier::kLeft ? Soldier::kRight : Soldier::kLeft; }

bool Restless(const Soldier& bot) { return bot.bot.quietTime > kRestlessTime; }

// A team bot roams towards the enemy's side three times in four; a hurt skilled bot heads for
// health or armour it can walk to.
int RoamingDirection(const Soldier& bot, Game& game, const BotTraits& traits) {
  if (traits.mendBelow > 0.0f && bot.health < traits.mendBelow) {
    const int mending = DirectionToMending(bot, game);
    if (mending != Soldier::kNone) return mending;
  }
  if (!game.teamGame || !traits.seeksEnemySide) return RandomDirection(game);
  const int roll = game.RandomInt() % 4;
  const int enemySide = DirectionToEnemySide(bot, game);
  if (enemySide == Soldier::kNone) return 1 + roll % 2;
  return roll != 0 ? enemySide : Opposite(enemySide);
}
bool ChanceHits(Game& game, int percent) { return game.RandomInt() % 100 <= percent; }

int KindOf(const Soldier& bot) {
  const Weapon* weapon = bot.CurrentWeaponObject();
  return weapon ? weapon->Kind() : kPlainWeapon;
}

bool IsMoving(const Soldier& bot) { return bot.moveDirection != Soldier::kNone; }

void StandUp(Soldier& bot) {
  if (bot.crouched) bot.ToggleCrouch();
}

void StartJetBurst(Soldier& bot, Game& game) {
  if (bot.jetFuel > 0.0f) bot.bot.jetTimer = game.RandomRange(100.0f, 500.0f);
}

// The jetpack when there is fuel and a coin says so, else a jump.
void JetOrJump(Soldier& bot, Game& game) {
  if (bot.jetFuel > 0.0f && game.RandomInt() % 2 != 0)
    StartJetBurst(bot, game);
  else
    bot.Jump();
}

// The grenade launcher is never fired in a team game, where it would hurt the bot's team.
bool MayNotFire(int kind, const Game& game) { return kind == kGrenadeLauncher && game.teamGame; }

// Carrying a weapon it will not fire, the bot takes the next one it will, the pistol only when
// nothing else is left.
void TakeAWeaponItMayFire(Soldier& bot, const Game& game) {
  const int count = static_cast<int>(bot.weapons.size());
  for (int tries = 0; tries < count; ++tries) {
    bot.NextWeapon();
    const int kind = KindOf(bot);
    if (kind != kPlatinum && !MayNotFire(kind, game)) return;
  }
  for (int tries = 0; tries < count && KindOf(bot) != kPlatinum; ++tries) bot.NextWeapon();
}

// An empty weapon other than the pistol, which reloads, or the blaster, which hurts nobody.
bool Useless(const Weapon* weapon) {
  return !weapon || weapon->Kind() == kBlaster || (weapon->Ammo() == 0 && weapon->Kind() != kPlatinum);
}

// Whether the bot, as the level knows, could not hurt its target from here: with the weapon in
// hand, or at all, the target lying steeper than the arm bends. Two bots that stood still
// before each other so waited there for good.
bool CannotHurt(const Soldier& bot, const Soldier& target, float distanceX, const BotTraits& traits) {
  if (traits.stopsOnlyArmed && Useless(bot.CurrentWeaponObject())) return true;
  return traits.knowsItsArm && std::fabs(target.position.y - bot.position.y) >
                                   distanceX * std::tan(Soldier::kAimLimit * kRadiansPerDegree);
}

void LieInWait(Soldier& bot, Game& game, bool crouch, float maxTime) {
  for (const Soldier& other : game.soldiers) {
    if (&other == &bot || !other.alive || other.moveDirection != Soldier::kNone) continue;
    if (Distance(bot.position.x, bot.position.y, other.position.x, other.position.y) < kCampCrowding) return;
  }
  if (crouch) {
    if (!bot.crouched) bot.ToggleCrouch();
  } else {
    StandUp(bot);
  }
  BotState& state = bot.bot;
  state.botMode = BotState::kLyingInWait;
  state.decisionTimer = 0.0f;
  state.decisionInterval = game.RandomRange(100.0f, maxTime);
  bot.Move(Soldier::kNone);
  state.jetTimer = 0.0f;
}

void HandlePlatformEdge(Soldier& bot, Game& game) {
  const Platform* on = bot.standingOn;
  if (!on) return;
  const WorldRect& p0 = on->rect;
  const float x = bot.position.x;
  const bool atLeft = p0.x1 > x && bot.moveDirection == Soldier::kLeft;
  const bool atRight = p0.x2 < x && bot.moveDirection == Soldier::kRight;
  if (!atLeft && !atRight) return;

  bool canDrop = false;
  bool canJump = false;
  const float edge = atLeft ? p0.x1 : p0.x2;
  for (const Platform& platform : game.map.platforms) {
    const WorldRect& p = platform.rect;
    const bool lower = p0.y1 < p.y1;
    // A platform above the edge itself is no landing: a jump there meets its underside and
    // the bot drops back past the end.
    const bool overhead = p.y1 < p0.y1 && p.x1 < edge + Soldier::kHalfWidth && p.x2 > edge - Soldier::kHalfWidth;
    const bool reachable = !lower && !overhead && p0.y1 - p.y1 < kMaxJumpRise;
    if (atLeft) {
      if (lower && p.x1 < p0.x1 && p0.x1 < p.x2) canDrop = true;
      if (reachable && p.x1 < p0.x1 && p0.x1 - p.x2 < kMaxJumpGap) canJump = true;
    } else {
      if (lower && p.x1 < p0.x2 && p0.x2 < p.x2) canDrop = true;
      if (reachable && p.x2 > p0.x2 && p.x1 - p0.x2 < kMaxJumpGap) canJump = true;
    }
  }

  if (canDrop && canJump) {
    // Once it chose to drop it keeps dropping at such edges until it jumps for another reason.
    if (game.RandomInt() % 2 != 0) bot.jumpFlag = false;
    if (bot.jumpFlag) JetOrJump(bot, game);
  } else if (canDrop) {
    if (bot.jetFuel > 0.0f && game.RandomInt() % 2 != 0) StartJetBurst(bot, game);
  } else if (canJump) {
    JetOrJump(bot, game);
  } else {
    bot.Move(Opposite(bot.moveDirection));
  }
}

// A team bot heading for the enemy's side mostly climbs a wall it can instead of turning back,
// and flies over one too high when it has fuel: the coin flip that turns bots back at walls
// kept each team on its own half of maps with walls between them. Now and then it still lets
// the plain rule decide, so that a wall it cannot get over under a low roof does not hold it.
bool PushOverWall(Soldier& bot, Game& game, const Platform& wall) {
  if (game.RandomInt() % 4 == 0 || DirectionToEnemySide(bot, game) != bot.facing) return false;
  if (wall.rect.y1 + kWallTooHigh >= bot.position.y) {
    bot.Jump();
    return true;
  }
  if (bot.jetFuel <= 0.0f) return false;
  StartJetBurst(bot, game);
  return true;
}

void HandleWall(Soldier& bot, Game& game, const BotTraits& profile) {
  const Platform* wall = bot.wallPlatform;
  if (!bot.touchingWall || !bot.standingOn || !wall) return;
  if (game.teamGame && profile.seeksEnemySide && PushOverWall(bot, game, *wall)) return;
  const float y = bot.position.y;
  if (wall->rect.y1 + kWallTooHigh < y || game.RandomInt() % 2 != 0) {
    bot.Move(Opposite(bot.facing));
    if (game.teamGame && ChanceHits(game, profile.camp) && !Restless(bot)) LieInWait(bot, game, true, 500.0f);
  } else if (ChanceHits(game, profile.camp) && wall->rect.y1 + kCoverHeight < y) {
    // Standing behind it: the wall is cover.
    LieInWait(bot, game, false, 500.0f);
  } else {
    bot.Jump();
  }
}

void Navigate(Soldier& bot, Game& game, const BotTraits& profile, float sf) {
  BotState& state = bot.bot;
  if (state.jetTimer > 0.0f) {
    state.jetTimer -= sf;
    if (state.jetTimer < 0.0f) state.jetTimer = 0.0f;
    bot.SetJetting(true);
    if (bot.jetFuel <= 0.0f) state.jetTimer = 0.0f;
    if (bot.position.y < game.map.bounds.y1) state.jetTimer = 0.0f;
  }
  HandlePlatformEdge(bot, game);
  HandleWall(bot, game, profile);

  bot.randomJumpTimer -= sf;
  if (bot.randomJumpTimer <= 0.0f || (bot.hurt && IsMoving(bot))) {
    bot.randomJumpTimer = game.RandomRange(300.0f, 1500.0f);
    bot.Jump();
  }
  bot.hurt = false;
}

// Where a sniper looks: the neck, a smaller and deadlier mark than the centre.
WorldPoint SightPoint(const Soldier& bot, const Soldier& other) {
  if (KindOf(bot) == kSniperRifle) return other.lowerSkeleton.vertex(0);
  return other.position;
}

bool CanSee(const Game& game, WorldPoint from, WorldPoint to) {
  if (Distance(from.x, from.y, to.x, to.y) < kMinSightDistance) return false;
  return !game.IsSegmentBlocked(from.x, from.y, to.x, to.y);
}

// The scan looks at a few soldiers per frame, resuming where it stopped.
void FindTarget(Soldier& bot, Game& game, const BotTraits& traits) {
  BotState& state = bot.bot;
  const int count = game.SoldierCount();
  int budget = traits.scanBudget;
  for (int i = state.scanPos; i < count; ++i) {
    const Soldier& other = game.soldiers[i];
    if (&other == &bot || !other.alive) continue;
    if (bot.team != Game::kNoTeam && other.team == bot.team) continue;
    if (budget == 0) {
      state.scanPos = i;
      return;
    }
    --budget;
    if (!CanSee(game, bot.position, SightPoint(bot, other))) continue;
    const float d = Distance(bot.position.x, bot.position.y, other.position.x, other.position.y);
    const Soldier* best = state.bestCandidate >= 0 ? &game.soldiers[state.bestCandidate] : nullptr;
    if (!best || TargetCost(bot, other, d, traits) <
                     TargetCost(bot, *best,
                                Distance(bot.position.x, bot.position.y, best->position.x, best->position.y), traits))
      state.bestCandidate = i;
  }
  if (state.bestCandidate >= 0 && game.soldiers[state.bestCandidate].alive) {
    state.target = state.bestCandidate;
    state.recheckCountdown = traits.recheckFrames;
    state.reactionTimer = traits.reactionTime;
  }
  // A finished scan starts the next one afresh, so a candidate that died meanwhile cannot
  // hide everyone farther away.
  state.bestCandidate = -1;
  state.scanPos = 0;
}

// Swings the aim towards the target, ahead of it as far as the level leads; true when it faces
// it and the aim is within acc.
bool AimAt(Soldier& bot, const Soldier& target, const BotTraits& traits, float sf) {
  const Weapon* weapon = bot.CurrentWeaponObject();
  const int kind = weapon ? weapon->Kind() : kPlainWeapon;
  const bool sniper = kind == kSniperRifle;
  // A helmet stops a bullet whole: a sure shot goes for the body unless the head is bare.
  const bool atNeck = sniper && target.hasHead && !(traits.sureShots && target.hasHelmet);
  const WorldPoint aim = LeadPoint(kind, bot.position, atNeck ? target.lowerSkeleton.vertex(0) : target.position,
                                   target.velocity, traits.leadShare);
  const float x = bot.position.x, y = bot.position.y;

  float desired = 0.0f;
  if (bot.facing == Soldier::kRight && aim.x > x)
    desired = -std::atan((aim.y - y) / (aim.x - x)) / kRadiansPerDegree;
  else if (bot.facing == Soldier::kLeft && aim.x < x)
    desired = std::atan((aim.y - y) / (aim.x - x)) / kRadiansPerDegree;

  const bool precise = sniper && weapon->PreciseAim();
  if (bot.aimAngle < desired) {
    bot.AimUp(sf * traits.aimRate, precise);
    if (bot.aimAngle > desired) bot.aimAngle = desired;
  } else if (bot.aimAngle > desired) {
    bot.AimDown(sf * traits.aimRate, precise);
    if (bot.aimAngle < desired) bot.aimAngle = desired;
  }
  const bool facesIt = (bot.facing == Soldier::kLeft && aim.x < x) || (bot.facing == Soldier::kRight && aim.x > x);
  float slack = traits.acc;
  if (traits.sureShots) {
    // No wider than the body seen from here: a shot outside it misses.
    const float body =
        std::atan(Soldier::kHalfHeight / std::fmax(Distance(x, y, aim.x, aim.y), 1.0f)) / kRadiansPerDegree;
    if (body < slack) slack = body;
  }
  return facesIt && std::fabs(bot.aimAngle - desired) <= slack;
}

void Decide(Soldier& bot, Game& game, const BotTraits& profile) {
  BotState& state = bot.bot;
  state.decisionTimer = 0.0f;
  if (ChanceHits(game, profile.camp) && !game.teamGame) {
    const float probeX = bot.position.x + (bot.facing == Soldier::kLeft ? -kCampProbe : kCampProbe);
    if (!game.IsSegmentBlocked(bot.position.x, bot.position.y, probeX, bot.position.y))
      LieInWait(bot, game, true, 500.0f);
  } else {
    state.decisionInterval = game.RandomRange(50.0f, 200.0f) * profile.decisionPace;
    state.botMode = BotState::kRoaming;
    bot.Move(RoamingDirection(bot, game, profile));
    StandUp(bot);
  }
  // A bot that picks its weapons keeps the one it chose for its target.
  if (game.RandomInt() % 3 == 0 && !(profile.picksWeapons && state.target >= 0)) bot.NextWeapon();
}

void KeepTarget(Soldier& bot, Game& game, const BotTraits& traits) {
  BotState& state = bot.bot;
  state.bestCandidate = -1;
  state.scanPos = 0;
  const Soldier& target = game.soldiers[state.target];
  if (!target.alive) {
    state.target = -1;
    return;
  }
  if (--state.recheckCountdown > 0) return;
  state.recheckCountdown = traits.recheckFrames;
  if (!CanSee(game, bot.position, target.position)) {
    state.target = -1;
    return;
  }
  if (traits.picksWeapons)
    TakeWeaponForRange(bot, Distance(bot.position.x, bot.position.y, target.position.x, target.position.y), game);
  const float dx = target.position.x - bot.position.x;
  const float distanceX = std::fabs(dx);
  if (bot.standingOn && distanceX > 50.0f && distanceX < 150.0f && !CannotHurt(bot, target, distanceX, traits))
    bot.Move(Soldier::kNone);
  if (distanceX < bot.campBreakDistance && state.botMode == BotState::kLyingInWait) {
    state.decisionInterval = 0.0f;
    bot.Move(RandomDirection(game));
  }
  if (distanceX > 100.0f || !IsMoving(bot))
    bot.SetFacing(target.position.x > bot.position.x ? Soldier::kRight : Soldier::kLeft);
}

void Fight(Soldier& bot, Game& game, const BotTraits& profile, bool hurt, float sf) {
  BotState& state = bot.bot;
  const Soldier& target = game.soldiers[state.target];
  // A newly seen enemy is tracked at once but fired at only once the bot has taken it in.
  const bool reacted = state.reactionTimer <= 0.0f;
  if (!reacted) state.reactionTimer -= sf;
  if (profile.dodges) Dodge(bot, target, hurt, sf, game.random);
  const float d = Distance(bot.position.x, bot.position.y, target.position.x, target.position.y);
  Weapon* weapon = bot.CurrentWeaponObject();
  if (!weapon) return;
  const int kind = weapon->Kind();

  if (kind == kSniperRifle && bot.standingOn) {
    const WorldRect& p = bot.standingOn->rect;
    const bool nearEdge = bot.facing == Soldier::kLeft ? p.x1 > bot.position.x - 10.0f : p.x2 < bot.position.x + 10.0f;
    if (nearEdge && d > 400.0f && ChanceHits(game, profile.camp)) LieInWait(bot, game, true, 1200.0f);
  }
  if (kind == kC4) {
    if (d < 500.0f) {
      // Set off a charge lying near the target but far enough from the bot itself.
      for (const auto& object : game.worldObjects.Objects()) {
        if (object->Kind() != kC4) continue;
        const WorldPoint at = static_cast<const C4Charge&>(*object).position;
        const float fromBot = Distance(at.x, at.y, bot.position.x, bot.position.y);
        if (fromBot > 150.0f && fromBot < 250.0f &&
            Distance(at.x, at.y, target.position.x, target.position.y) < 150.0f) {
          weapon->SecondaryPressed(bot, game);
          break;
        }
      }
    } else {
      bot.NextWeapon();
      weapon = bot.CurrentWeaponObject();
      if (!weapon) return;
    }
  }
  const int aimingKind = weapon->Kind();
  const bool hurtsItself = profile.picksWeapons && WithinOwnSplash(aimingKind, d);
  const bool outOfReach = profile.knowsReach && d > ShotReach(aimingKind);
  if (aimingKind != kGrenadeLauncher && aimingKind != kC4 && AimAt(bot, target, profile, sf) && reacted &&
      !hurtsItself && !outOfReach && !(profile.sparesItself && OwnBodyInTheWay(bot, *weapon)) &&
      !(profile.sparesTeam && TeammateInLine(bot, target.position, game, aimingKind, profile.spareCone))) {
    if (aimingKind == kFlamer) {
      if (d < 200.0f) weapon->TriggerHeld(bot, game);
    } else if (aimingKind == kM4 || aimingKind == kSniperRifle) {
      weapon->TriggerHeld(bot, game);
    } else if (game.RandomRange(0.0f, 100.0f) <= profile.triggerChance) {
      weapon->TriggerHeld(bot, game);
      weapon->TriggerPressed(bot, game);
    }
  }
  if (aimingKind == kGrenadeLauncher) {
    if ((target.position.y < bot.position.y || d > 600.0f || d < 100.0f) && IsMoving(bot))
      bot.NextWeapon();
    else if (!game.teamGame)
      weapon->TriggerHeld(bot, game);
  }
  if (aimingKind == kC4) weapon->TriggerPressed(bot, game);
}

// Team bots lying in wait where no enemy comes move on after a while.
void KeepLookingForTheEnemy(Soldier& bot, float sf) {
  BotState& state = bot.bot;
  state.quietTime = state.target >= 0 ? 0.0f : state.quietTime + sf;
  if (state.botMode == BotState::kLyingInWait && Restless(bot)) state.decisionInterval = 0.0f;
}

void Idle(Soldier& bot, Game& game, float sf) {
  Weapon* weapon = bot.CurrentWeaponObject();
  const int kind = weapon ? weapon->Kind() : kPlainWeapon;
  if (kind == kGrenadeLauncher) {
    if (!game.teamGame) {
      if (bot.aimAngle < 20.0f) bot.AimUp(sf);
      weapon->TriggerHeld(bot, game);
    }
  } else if (kind == kC4) {
    if (sf > game.RandomRange(0.0f, 500.0f)) weapon->TriggerPressed(bot, game);
  } else if (bot.aimAngle > 10.0f) {
    bot.AimDown(sf);
    if (bot.aimAngle < 0.0f) bot.aimAngle = 0.0f;
  } else if (bot.aimAngle < 10.0f) {
    bot.AimUp(sf);
    if (bot.aimAngle > 0.0f) bot.aimAngle = 0.0f;
  }
}

}  // namespace

void ResetBot(Soldier& bot, Game& game) {
  BotState& state = bot.bot;
  state.botMode = BotState::kRoaming;
  bot.Move(RandomDirection(game));
  state.decisionInterval = game.RandomRange(0.0f, 300.0f);
  state.decisionTimer = 0.0f;
  state.target = -1;
  state.bestCandidate = -1;
  state.scanPos = 0;
  state.recheckCountdown = kRecheckFrames;
  state.jetTimer = 0.0f;
  state.reactionTimer = 0.0f;
  state.dodgeTimer = 0.0f;
  state.quietTime = 0.0f;
}

void BotThink(Soldier& bot, Game& game) {
  if (game.IsHuman(bot.slot)) return;
  // A bot without a profile (no bot file) plays as a careless one that never camps.
  BotProfile fallback;
  fallback.camp = -1;
  fallback.acc = 5.0f;
  const bool hasProfile = bot.botProfile >= 0 && bot.botProfile < game.botProfiles.Count();
  const BotTraits profile = ScaledTraits(hasProfile ? game.botProfiles.ProfileAt(bot.botProfile) : fallback,
                                         game.BotSkillOf(bot.team), game.botRules);
  const float sf = game.SpeedFactor();
  BotState& state = bot.bot;

  state.decisionTimer += sf;
  // Navigating forgets the hurt; a dodging bot still answers it.
  const bool hurt = bot.hurt;
  Navigate(bot, game, profile, sf);
  if (state.decisionTimer > state.decisionInterval) Decide(bot, game, profile);

  if (state.target >= 0 && state.target < game.SoldierCount()) {
    KeepTarget(bot, game, profile);
  } else {
    state.target = -1;
    FindTarget(bot, game, profile);
    if (state.botMode != BotState::kLyingInWait && !IsMoving(bot)) bot.Move(RandomDirection(game));
  }
  if (game.teamGame && profile.seeksEnemySide) KeepLookingForTheEnemy(bot, sf);

  if (KindOf(bot) == kPlatinum) bot.NextWeapon();
  if (MayNotFire(KindOf(bot), game)) TakeAWeaponItMayFire(bot, game);

  if (state.target >= 0)
    Fight(bot, game, profile, hurt, sf);
  else
    Idle(bot, game, sf);

  if (Weapon* weapon = bot.CurrentWeaponObject(); weapon && weapon->Ammo() == 0) {
    if (weapon->Kind() == kPlatinum)
      weapon->SecondaryPressed(bot, game);
    else if (weapon->Kind() == kM4 || weapon->Kind() == kFlamer)
      bot.NextWeapon();
  }
  bot.touchingWall = false;
  bot.wallPlatform = nullptr;
}
