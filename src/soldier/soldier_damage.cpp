/*
 * Turns damage into a soldier's death and its remains: health and armour loss lead to Die, and Gib
 * or ArmourBurst add limbs, blood, head, helmet and armour fragments to the game as world objects.
 * A GibSpray is built once per burst from the blast point and the body's position, and every piece
 * of that burst draws its velocity from it, so they share one direction. Bleed, called repeatedly
 * on a headless soldier, drains health and ends in Gib followed by Die; FallOff does both at once.
 * Die never credits a frag itself; Bleed does that through CreditFrag before calling it.
 */
#include "soldier/soldier_damage.h"

#include <cmath>
#include <memory>
#include <utility>

#include "app/random.h"
#include "bots/bot_chat.h"
#include "game/game.h"
#include "soldier/soldier.h"
#include "weapons/effects.h"
#include "weapons/projectiles.h"

namespace {

// The pieces a body falls apart into: the five body lines, then the four arm lines.
constexpr int kBodyLines[5][2] = {{0, 1}, {1, 2}, {2, 4}, {1, 3}, {3, 5}};
// Pairs of upper-skeleton vertices; with the five body lines, each cut in two, a Gib makes 18
// limbs.
constexpr int kArmLines[4][2] = {{0, 1}, {0, 2}, {1, 3}, {2, 4}};

// Value the health bar timer is reset to; HealthBarAlpha keeps the bar opaque until the timer
// drops below 30.
constexpr float kHealthBarTime = 50.0f;
// Health lost per Bleed call, scaled by the game's SpeedFactor: at factor 1, 50 health lasts 200
// calls.
constexpr float kBleedRate = 0.25f;
constexpr int kGibBlood = 18;
constexpr int kArmourFragments = 12;

// Slots run 0..SoldierCount()-1; -1 or any other value fails.
bool ValidSlot(const Game& game, int slot) { return slot >= 0 && slot < game.SoldierCount(); }

// Cuts the segment a-b at a random point into two limbs, each flying off on its own.
void AddLimbs(Game& game, WorldPoint a, WorldPoint b, const GibSpray& spray) {
  WorldPoint cut;
  // A fraction drawn from 0.2 to 0.8 places the cut between a and b.
  PointAt(a.x, a.y, b.x, b.y, game.RandomRange(0.2f, 0.8f), cut.x, cut.y);
  for (const auto& [from, to] : {std::pair{a, cut}, std::pair{cut, b}}) {
    const WorldPoint mid{(from.x + to.x) / 2.0f, (from.y + to.y) / 2.0f};
    // A limb is given by its centre and the half-vector back to its start: from (0,0) to a cut at
    // (4,0) gives mid (2,0) and half (-2,0).
    const WorldPoint half{from.x - mid.x, from.y - mid.y};
    // Each half draws its own velocity from the shared spray, so the two move independently.
    game.AddWorldObject(std::make_unique<Limb>(mid, half, spray.Draw(game.random), game.random), kEffectCore);
  }
}

}  // namespace

GibSpray::GibSpray(WorldPoint blast, WorldPoint body, bool directionalBlast, bool strongBlast) : strong(strongBlast) {
  const float distance = Distance(blast.x, blast.y, body.x, body.y);
  // A blast right on the body has no direction to push in; it scatters the pieces evenly.
  directional = directionalBlast && distance > 0.0f;
  // Unit vector: blast (0,0) and body (10,3) give a distance of about 10.44 and a direction of
  // about (0.958, 0.287).
  if (directional) direction = {(body.x - blast.x) / distance, (body.y - blast.y) / distance};
  // An axis follows the direction only where the blast is at least kAxisThreshold away on it: in
  // that example useX is true (10 ≥ 7) and useY false (3 < 7).
  useX = directional && std::fabs(blast.x - body.x) >= kAxisThreshold;
  useY = directional && std::fabs(blast.y - body.y) >= kAxisThreshold;
}

WorldPoint GibSpray::Draw(RandomGenerator& random) const {
  if (directional) {
    // With useX, the x speed is 0.25..3.5 times direction.x, so it always points away from the
    // blast; without it, a free spread of -3.5..3.5. In the example vx lies about 0.24..3.35 and
    // vy anywhere in -3.5..3.5.
    const float vx = useX ? random.Range(0.25f, 3.5f) * direction.x : random.Range(-3.5f, 3.5f);
    const float vy = useY ? random.Range(1.0f, 3.5f) * direction.y : random.Range(-3.5f, 3.5f);
    return {vx, vy};
  }
  // A strong blast throws up to 3.5 vertically but only 2 sideways; a weak one keeps both within
  // 1.5.
  if (strong) {
    const float vx = random.Range(-2.0f, 2.0f);
    return {vx, random.Range(-3.5f, 3.5f)};
  }
  const float vx = random.Range(-1.5f, 1.5f);
  return {vx, random.Range(-1.5f, 1.5f)};
}

WorldPoint GibSpray::DrawArmour(RandomGenerator& random) const {
  if (directional) {
    // Armour ignores useX and useY: both axes are scaled by the direction, so fragments never move
    // towards the blast on either axis.
    const float vx = random.Range(0.5f, 2.5f) * direction.x;
    return {vx, random.Range(1.5f, 3.5f) * direction.y};
  }
  return Draw(random);
}

void Soldier::DamageHealth(Game& game, float amount, int attacker, int cause) {
  // Dead or god-mode soldiers take no damage and are not marked hurt.
  if (!alive || godMode) return;
  hurt = true;
  health -= amount;
  // The player watches the health bar of whoever it hurts, and its own.
  if (attacker == 0 || slot == 0) healthBarTimer = kHealthBarTime;
  // Death comes below 1, not at 0, so 0.5 health left is already fatal; Die itself turns an
  // invalid attacker into -1.
  if (health < 1.0f) Die(game, attacker, cause);
}

void Soldier::DamageArmour(Game& game, float amount) {
  // Because an empty armour returns here, the burst below happens only once, on the hit that
  // empties it.
  if (!alive || godMode || armour <= 0.0f) return;
  armour -= amount;
  if (armour <= 0.0f) {
    armour = 0.0f;
    // With directional false the point is never used; the fragments take the plain random spread.
    ArmourBurst(game, {1.0f, 1.0f}, false, false);
  }
}

void Soldier::Decapitate(int attacker) {
  hasHead = false;
  // Zero makes the first Bleed call drop neck blood as soon as the game clock moves.
  bleedTimer = 0.0f;
  // Bleed later credits the kill to this attacker.
  lastAttacker = attacker;
}

void Soldier::Gib(Game& game, WorldPoint blast, bool directional, bool strong) {
  // Armour still worn bursts first, thrown by the same blast as the body.
  if (armour > 0.0f) ArmourBurst(game, blast, directional, strong);
  game.PlaySound("Gib1.wav", false);
  const GibSpray spray(blast, position, directional, strong);

  for (const auto& line : kBodyLines)
    AddLimbs(game, lowerSkeleton.vertex(line[0]), lowerSkeleton.vertex(line[1]), spray);
  for (const auto& line : kArmLines)
    AddLimbs(game, upperSkeleton.vertex(line[0]), upperSkeleton.vertex(line[1]), spray);

  for (int i = 0; i < kGibBlood; ++i) {
    auto blood = std::make_unique<Particle>();
    blood->SetSprite(game.SpriteIndexFormatted("bloods%d", game.RandomInt() % 3));
    blood->SetSize(2.0f, 2.0f);
    blood->SetGravity(game.RandomRange(0.5f, 0.9f));
    blood->SetBounce(0.3f);
    blood->SetVelocity(spray.Draw(game.random));
    blood->SetPosition({position.x, position.y + game.RandomRange(-5.0f, 5.0f)});
    blood->SetAngle(game.RandomRange(0.0f, 360.0f));
    blood->SetAlpha(255.0f);
    blood->SetFade(game.RandomRange(5.0f, 8.0f));
    blood->SetSpin(game.RandomRange(-1.0f, 1.0f));
    blood->SetLifetime(game.RandomRange(30.0f, 50.0f));
    blood->SetScale(0.5f);
    blood->SetGrowth(0.015f);
    game.AddWorldObject(std::move(blood), kEffectOrdinary);
  }

  // A headless soldier throws no head, and so no helmet either.
  if (!hasHead) return;
  const WorldPoint neck = lowerSkeleton.vertex(0);
  auto head = std::make_unique<SeveredHead>();
  head->SetSprite(game.SpriteIndex("Head"));
  head->SetGravity(0.3f);
  head->SetSize(8.0f, 8.0f);
  head->SetVelocity(spray.Draw(game.random));
  head->SetBounce(0.75f);
  head->SetPosition(neck);
  head->SetAlpha(255.0f);
  head->SetFade(game.RandomRange(0.05f, 0.09f));
  head->SetLifetime(370.0f);
  head->SetScale(1.0f);
  game.AddWorldObject(std::move(head), kEffectCore);
  if (hasHelmet)
    game.AddWorldObject(std::make_unique<FlyingHelmet>(neck, spray.Draw(game.random), game.random), kEffectCore);
}

void Soldier::ArmourBurst(Game& game, WorldPoint blast, bool directional, bool strong) {
  const GibSpray spray(blast, position, directional, strong);
  for (int i = 0; i < kArmourFragments; ++i) {
    auto fragment = std::make_unique<Particle>();
    fragment->SetSprite(game.SpriteIndexFormatted("af%d", game.RandomInt() % 4));
    fragment->SetGravity(0.8f);
    fragment->SetBounce(0.8f);
    fragment->SetSize(6.0f, 6.0f);
    fragment->SetPosition({position.x + game.RandomRange(-1.0f, 1.0f), position.y + game.RandomRange(-7.0f, 7.0f)});
    fragment->SetVelocity(spray.DrawArmour(game.random));
    fragment->SetAngle(game.RandomRange(0.0f, 360.0f));
    fragment->SetAlpha(255.0f);
    fragment->SetFade(game.RandomRange(1.0f, 1.2f));
    fragment->SetSpin(game.RandomRange(-2.0f, 2.0f));
    fragment->SetLifetime(game.RandomRange(180.0f, 285.0f));
    fragment->SetScale(1.0f);
    game.AddWorldObject(std::move(fragment), kEffectOrdinary);
  }
}

void Soldier::Die(Game& game, int killer, int cause) {
  // Slow motion belongs to the player's soldier; its death restores normal time.
  if (slot == 0 && slowMotion) {
    slowMotion = false;
    game.SetTimeScaleTarget(1.0f);
  }
  // Only a soldier of this game can be blamed.
  if (!ValidSlot(game, killer)) killer = -1;
  killedBy = killer;
  alive = false;
  deadTime = 0.0f;
  game.stats.Died(slot, killer, cause);
  game.PlaySound("die4.wav", false);
  if (const auto thrown = DropJetpack()) AddDroppedJetpack(game, slot, *thrown);

  // With no valid killer there is no announcement, chat event or score change.
  if (killer == -1) return;
  game.AnnounceDeath(*this, killer, cause);
  // Killing oneself, as FallOff always does, costs a frag and, in a team game, one team point.
  if (killer == slot) {
    RaiseChatEvent(game, *this, kChatSuicide);
    // Once the game is decided the scores stand, as they do for frags.
    if (game.endCountdown != Game::kGameRunning || game.showingResults) return;
    frags -= 1;
    if (game.teamGame && team >= 0 && team <= 2) game.teamScores[team] -= 1;
  } else {
    // The killer's frag is credited by whoever dealt the blow.
    RaiseChatEvent(game, *this, kChatDeath);
  }
}

void Soldier::Bleed(Game& game) {
  if (!alive || hasHead) return;
  // Bleeding keeps the bar up for the player or for the player's victim.
  if (slot == 0 || lastAttacker == 0) healthBarTimer = kHealthBarTime;
  // Drops come at the pace of the game's clock, slowed down with it.
  bleedTimer -= game.TimeScale();
  if (bleedTimer < 0.0f) {
    // The next drop comes 2 to 5 units of scaled time later.
    bleedTimer = game.RandomRange(2.0f, 5.0f);
    AddNeckBlood(game, lowerSkeleton.vertex(0));
  }
  // God mode keeps the blood but loses no health.
  if (godMode) return;

  health -= game.SpeedFactor() * kBleedRate;
  if (health > 0.0f) return;
  health = 0.0f;
  // Gib runs before Die, while the soldier still counts as alive, with an undirected weak spray.
  Gib(game, {0.0f, 0.0f}, false, false);
  int killer = -1;
  // Only a valid last attacker gets the frag; otherwise the death has no killer.
  if (ValidSlot(game, lastAttacker)) {
    Soldier& attacker = game.SoldierAt(lastAttacker);
    killer = attacker.slot;
    game.CreditFrag(attacker, *this);
  }
  Die(game, killer, kDeathBledOut);
}

void Soldier::FallOff(Game& game) {
  // A strong undirected spray, then Die with the soldier's own slot, so the fall counts as a
  // suicide.
  Gib(game, position, false, true);
  Die(game, slot, kDeathFellOff);
}
