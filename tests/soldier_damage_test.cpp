// Hurting and killing soldiers in a real game without a window: damage and armour, god
// mode, deaths by cause with their messages and frags, decapitation and bleeding, gibs and
// falling off the map. The speed factor is exactly 1.
#include "soldier/soldier_damage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app_fixture.h"
#include "game/game.h"
#include "weapons/effects.h"
#include "weapons/projectiles.h"

namespace {

// One bot profile; Start renames the bot slots afterwards.
constexpr const char* kBots = "bot\n{\n\tname=Ann\n}\n";
// Names for slots 1, 2 and 3, in that order.
constexpr const char* kBotNames[3] = {"Bob", "Cid", "Dan"};
// A weapon table holding a single pistol.
constexpr const char* kPlatinumOnly =
    "[Platinum]\nTemplate=Platinum\nName=Platinum Pistol\nHand=2,1\nFire=-8,-3\nAmmo=8\n[End]\n";

class SoldierDamageTest : public testing::Test {
 protected:
  // Files and preferences are written before any Game exists, so every Start sees them.
  SoldierDamageTest() {
    scoped.Folder().WriteFile("Data/BotFiles/Bots.cfg", kBots);
    scoped.Folder().WriteFile("Data/QFwep.wtb", kPlatinumOnly);
    // Every effect level is admitted, whatever the frame rate.
    scoped.App().Prefs().dynamicEffectsScaling = 0;
    scoped.App().Prefs().graphicsQuality = 2;
    // The player, in slot 0, appears as Zed in the messages below.
    scoped.App().SetPlayerName("Zed");
  }

  // Everyone alive on a wide floor, one spawn point per soldier.
  Game& Start(int clients, int mode) {
    // Assigning a new Game destroys the previous one, so each Start gives a fresh match; the loops
    // call it once per case.
    game = std::make_unique<Game>(clients, mode, App().NewGameSetUp(true));
    GameMap map;
    map.addPlatform(-400, 0, 400, 40);
    // Spawns sit 60 apart from x = -300, 12 above the floor; with 4 clients they are at -300,
    // -240, -180 and -120.
    for (int i = 0; i < clients; ++i) map.spawnPoints.push_back({-300.0f + 60.0f * i, -12.0f, 0});
    // Bounds are rebuilt after the geometry changes; the fall test reads them through Bounds().
    map.rebuildBounds();
    game->TakeMap(std::move(map));
    game->SetUpPlayers();
    for (int slot = 0; slot < clients; ++slot) {
      Soldier& soldier = game->SoldierAt(slot);
      game->Respawn(soldier);
      // After Respawn, the position is pinned to the slot's own spawn point. Slot 1 is named Bob,
      // 2 Cid and 3 Dan, and further slots wrap round.
      soldier.position = {-300.0f + 60.0f * slot, -12.0f};
      // Profiles come in a shuffled order; the names here are fixed.
      if (slot > 0) soldier.name = kBotNames[(slot - 1) % 3];
    }
    // Whatever the set-up added to the world is removed, so object counts start from zero.
    game->worldObjects.Clear();
    return *game;
  }

  // Chat lines are joined with newlines and empty ones skipped; with no lines the result is an
  // empty string.
  std::string Lines() const {
    std::string all;
    for (const std::string& line : game->chatLines)
      if (!line.empty()) all += line + "\n";
    return all;
  }

  int CountObjects() const { return static_cast<int>(game->worldObjects.Size()); }

  ScopedApplication scoped;
  std::unique_ptr<Game> game;
};

struct HealthCase {
  const char* what;
  float health;
  bool alive, god;
  int victim, attacker;
  float amount;
  float expectedHealth;
  bool expectedHurt, expectedAlive;
  float expectedBarTimer;
};

// Death comes below 1 health: exactly 1 survives a zero hit, 0.5 dies of it, and health is not
// clamped, so 20 - 25 leaves -5. The health bar timer is set to 50 only when the player, slot 0,
// is victim or attacker. God mode and a dead victim leave everything unchanged, hurt included.
TEST_F(SoldierDamageTest, DamageHealthHurtsKillsBelowOneAndSparesTheDeadAndTheGodly) {
  const HealthCase cases[] = {
      {"bot hurts bot", 100, true, false, 2, 1, 30, 70, true, true, 0},
      {"player hurts bot: bar shown", 100, true, false, 1, 0, 30, 70, true, true, 50},
      {"bot hurts player: bar shown", 100, true, false, 0, 1, 30, 70, true, true, 50},
      {"exactly 1 survives nothing", 1, true, false, 1, 2, 0, 1, true, true, 0},
      {"half a point dies of nothing", 0.5f, true, false, 1, 2, 0, 0.5f, true, false, 0},
      {"a lethal hit", 20, true, false, 1, 2, 25, -5, true, false, 0},
      {"god mode", 100, true, true, 1, 0, 500, 100, false, true, 0},
      {"already dead", 100, false, false, 1, 0, 50, 100, false, false, 0},
  };
  for (const HealthCase& c : cases) {
    Start(3, Game::kFreeForAll);
    Soldier& victim = game->SoldierAt(c.victim);
    victim.health = c.health;
    victim.alive = c.alive;
    victim.godMode = c.god;
    // hurt is cleared so each case sees only what this hit set.
    victim.hurt = false;
    victim.DamageHealth(*game, c.amount, c.attacker, kDeathShot);
    EXPECT_FLOAT_EQ(victim.health, c.expectedHealth) << c.what;
    EXPECT_EQ(victim.hurt, c.expectedHurt) << c.what;
    EXPECT_EQ(victim.alive, c.expectedAlive) << c.what;
    EXPECT_EQ(victim.healthBarTimer, c.expectedBarTimer) << c.what;
  }
}

// Armour takes the whole hit while health stays at 100; 30 - 20 = 10, with nothing spawned.
TEST_F(SoldierDamageTest, ArmourSoaksHitsAndItsLastPointBurstsIntoTwelveFragments) {
  Start(2, Game::kFreeForAll);
  Soldier& bot = game->SoldierAt(1);
  bot.armour = 30;
  bot.DamageArmour(*game, 20);
  EXPECT_FLOAT_EQ(bot.armour, 10);
  EXPECT_EQ(CountObjects(), 0);
  EXPECT_FLOAT_EQ(bot.health, 100);

  // God mode leaves armour untouched.
  bot.godMode = true;
  bot.DamageArmour(*game, 20);
  EXPECT_FLOAT_EQ(bot.armour, 10);
  bot.godMode = false;

  // 25 against 10 leaves exactly 0, not -15, and losing the last armour spawns 12 objects.
  bot.DamageArmour(*game, 25);
  EXPECT_EQ(bot.armour, 0.0f);
  EXPECT_EQ(CountObjects(), 12);
  // Without armour nothing more bursts.
  bot.DamageArmour(*game, 25);
  EXPECT_EQ(CountObjects(), 12);
}

struct DeathCase {
  const char* what;
  int mode;
  int killer;  // slot; the victim is slot 1 (red in a team game, like slot 3)
  int cause;
  const char* line;  // "" for none
  int victimFrags, redScore;
};

// A killer outside slots 0 to 3 is stored as -1 and brings no message. A suicide by any cause
// costs the victim a frag, and in a team game also a point of red's score. A suicide by bullet is
// the only one without a message.
TEST_F(SoldierDamageTest, DeathsSayWhatHappenedAndSuicidesCostAFrag) {
  const DeathCase cases[] = {
      {"shot by the player", Game::kFreeForAll, 0, kDeathShot, "# [ Bob got fragged by Zed ]\n", 0, 0},
      {"blown up", Game::kFreeForAll, 2, kDeathBlownUp, "# [ Bob's innards were rearranged by Cid ]\n", 0, 0},
      {"burnt", Game::kFreeForAll, 2, kDeathBurnt, "# [ Bob was incinerated by Cid ]\n", 0, 0},
      {"someone's jetpack", Game::kFreeForAll, 2, kDeathJetpack, "# [ Bob tried to catch Cid's jetpack ]\n", 0, 0},
      {"bled out", Game::kFreeForAll, 0, kDeathBledOut, "# [ Bob was decapitated by Zed ]\n", 0, 0},
      {"nobody to blame", Game::kFreeForAll, -1, kDeathShot, "", 0, 0},
      {"a slot that is no soldier", Game::kFreeForAll, 9, kDeathShot, "", 0, 0},
      {"own rocket", Game::kFreeForAll, 1, kDeathBlownUp, "# [ Bob blew himself up ]\n", -1, 0},
      {"own flames", Game::kTeamGame, 1, kDeathBurnt, "# [ Bob flame-grilled his own nuts ]\n", -1, -1},
      {"own fall", Game::kTeamGame, 1, kDeathFellOff, "# [ Bob missed his step ]\n", -1, -1},
      {"own jetpack", Game::kFreeForAll, 1, kDeathJetpack, "# [ Bob fell on his own jetpack ]\n", -1, 0},
      {"own bullet says nothing", Game::kFreeForAll, 1, kDeathShot, "", -1, 0},
  };
  for (const DeathCase& c : cases) {
    Start(4, c.mode);
    Soldier& victim = game->SoldierAt(1);
    // 200 is more than full health, so every case kills.
    victim.DamageHealth(*game, 200, c.killer, c.cause);
    EXPECT_FALSE(victim.alive) << c.what;
    EXPECT_EQ(victim.killedBy, c.killer >= 0 && c.killer < 4 ? c.killer : -1) << c.what;
    EXPECT_EQ(victim.deadTime, 0.0f) << c.what;
    EXPECT_EQ(Lines(), c.line) << c.what;
    EXPECT_EQ(victim.frags, c.victimFrags) << c.what;
    EXPECT_EQ(game->teamScores[Game::kRed], c.redScore) << c.what;
    // Dying credits nobody: the frag is the caller's to give.
    for (int slot : {0, 2, 3}) EXPECT_EQ(game->SoldierAt(slot).frags, 0) << c.what;
  }

  // Once the frag limit has been reached the scores stand, suicides included.
  Start(4, Game::kTeamGame);
  // After EndGame a suicide still prints its message, but the 30 frags and the team score stay as
  // they were.
  game->SoldierAt(1).frags = 30;
  game->EndGame();
  game->SoldierAt(1).DamageHealth(*game, 200, 1, kDeathFellOff);
  EXPECT_EQ(game->SoldierAt(1).frags, 30);
  EXPECT_EQ(game->teamScores[Game::kRed], 0);
  EXPECT_EQ(Lines(), "# [ Bob missed his step ]\n");
}

TEST_F(SoldierDamageTest, ThePlayersDeathEndsSlowMotionAndADeathThrowsTheJetpack) {
  Start(2, Game::kFreeForAll);
  Soldier& player = game->Player();
  player.slowMotion = true;
  scoped.App().Timer().SetTimeScale(0.25f);
  scoped.App().SetTimeScaleTarget(0.25f);
  player.jetFuel = 40;
  MatchEvents events;
  // Drains the events queued so far, so the later TakeEvents sees only what the death produced.
  game->TakeEvents(events);
  // The 150 damage kills the player. That turns slow motion off, queues a time scale target of
  // 1.0, and throws out the jetpack with its fuel emptied.
  player.DamageHealth(*game, 150, 1, kDeathShot);
  EXPECT_FALSE(player.slowMotion);
  // The owner is asked to glide time back towards full speed.
  game->TakeEvents(events);
  EXPECT_NE(std::find(events.begin(), events.end(), MatchEvent{MatchEvent::kTimeScaleTarget, "", 1.0f}), events.end());
  EXPECT_EQ(player.jetFuel, 0.0f);
  ASSERT_EQ(game->worldObjects.Size(), 1u);
  EXPECT_NE(dynamic_cast<DroppedJetpack*>(game->worldObjects.Objects().front().get()), nullptr);

  // Without a jetpack nothing is thrown.
  game->worldObjects.Clear();
  // The bot dies the same way, but its death throws nothing.
  game->SoldierAt(1).DamageHealth(*game, 150, 0, kDeathShot);
  EXPECT_TRUE(game->worldObjects.Empty());
}

TEST_F(SoldierDamageTest, AHeadlessSoldierBleedsToDeathAndItsAttackerGetsTheFrag) {
  Start(3, Game::kFreeForAll);
  Soldier& bot = game->SoldierAt(1);
  // Decapitation alone does not kill; slot 0 is kept as the attacker for the bleeding.
  bot.Decapitate(0);
  EXPECT_FALSE(bot.hasHead);
  EXPECT_TRUE(bot.alive);
  int frames = 0;
  // The 1000-frame cap keeps a soldier that never dies from hanging the test.
  while (bot.alive && frames < 1000) {
    bot.Bleed(*game);
    ++frames;
  }
  // 100 health at 0.25 a frame.
  EXPECT_EQ(frames, 400);
  // 400 frames of 0.25 take health from 100 to exactly 0, and the kill then counts as the
  // player's: one frag, lastVictim, the centre message and the decapitation line.
  EXPECT_EQ(bot.health, 0.0f);
  EXPECT_EQ(bot.killedBy, 0);
  EXPECT_EQ(game->Player().frags, 1);
  EXPECT_EQ(game->Player().lastVictim, 1);
  EXPECT_EQ(game->centreMessage, "You fragged Bob");
  EXPECT_EQ(Lines(), "# [ Bob was decapitated by Zed ]\n");
  // The player watched the health run out.
  EXPECT_EQ(bot.healthBarTimer, 50.0f);
}

TEST_F(SoldierDamageTest, BleedingWithoutAnAttackerCreditsNobodyAndGodModeOnlyDrips) {
  Start(3, Game::kTeamGame);
  Soldier& bot = game->SoldierAt(2);
  // With -1, nobody caused the decapitation, so the death credits no one and prints nothing.
  bot.Decapitate(-1);
  for (int i = 0; i < 400 && bot.alive; ++i) bot.Bleed(*game);
  EXPECT_FALSE(bot.alive);
  EXPECT_EQ(bot.killedBy, -1);
  EXPECT_EQ(Lines(), "");
  for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(game->SoldierAt(slot).frags, 0);
  EXPECT_EQ(bot.healthBarTimer, 0.0f) << "nobody is watching a bot bleed";

  Soldier& godly = game->SoldierAt(1);
  godly.godMode = true;
  godly.Decapitate(2);
  // Cleared so that only the drops dripped from here on are counted.
  game->worldObjects.Clear();
  for (int i = 0; i < 1000; ++i) godly.Bleed(*game);
  EXPECT_TRUE(godly.alive);
  EXPECT_EQ(godly.health, 100.0f);
  // A drop every 2 to 5 frames, from the first frame on.
  EXPECT_GE(CountObjects(), 1000 / 6);
  EXPECT_LE(CountObjects(), 1000 / 3 + 1);
}

TEST_F(SoldierDamageTest, ATeamMateBleedingOutCostsTheAttackerAFrag) {
  Start(4, Game::kTeamGame);
  // In a team game slots 0 and 2 are both blue, so bleeding out a team mate takes a frag from the
  // player and a point from blue.
  Soldier& mate = game->SoldierAt(2);  // blue, like the player
  mate.Decapitate(0);
  for (int i = 0; i < 400 && mate.alive; ++i) mate.Bleed(*game);
  EXPECT_FALSE(mate.alive);
  EXPECT_EQ(game->Player().frags, -1);
  EXPECT_EQ(game->teamScores[Game::kBlue], -1);
}

TEST_F(SoldierDamageTest, AGibScattersLimbsBloodHeadHelmetAndArmour) {
  Start(2, Game::kFreeForAll);
  Soldier& bot = game->SoldierAt(1);
  bot.Gib(*game, {0, 0}, false, false);
  // 9 lines cut in two, 18 drops of blood, the head and the helmet.
  EXPECT_EQ(CountObjects(), 18 + 18 + 2);

  game->worldObjects.Clear();
  bot.armour = 50;
  bot.hasHelmet = false;
  bot.Gib(*game, {0, 0}, false, false);
  // Armour adds its 12 fragments, and without a helmet only the head flies: 12 + 18 + 18 + 1.
  EXPECT_EQ(CountObjects(), 12 + 18 + 18 + 1);

  game->worldObjects.Clear();
  bot.armour = 0;
  bot.hasHead = false;
  bot.Gib(*game, {0, 0}, false, false);
  // With neither head nor armour, only the limb pieces and the blood remain: 36.
  EXPECT_EQ(CountObjects(), 18 + 18);
  EXPECT_FALSE(bot.hasHead) << "a gib changes neither head nor helmet";
}

TEST_F(SoldierDamageTest, GibPiecesFlyAwayFromADirectionalBlastOnlyOnAxesItIsFarEnoughAlong) {
  RandomGenerator random;
  struct SprayCase {
    const char* what;
    WorldPoint blast;
    bool directional;
    bool useX, useY;
  };
  const WorldPoint body{100, 50};
  // An axis is used only when the blast is far enough along it. 40 left or 30 above counts, 3 or 1
  // away does not, and 6.9 on both axes uses neither. A spray that is not directional uses no
  // axis.
  const SprayCase cases[] = {
      {"left and above", {60, 20}, true, true, true},  {"level with the body", {60, 47}, true, true, false},
      {"right below", {101, 90}, true, false, true},   {"6.9 away on both axes", {106.9f, 43.1f}, true, false, false},
      {"on the body", {100, 50}, false, false, false}, {"not directional", {60, 20}, false, false, false},
  };
  for (const SprayCase& c : cases) {
    const GibSpray spray(c.blast, body, c.directional, false);
    EXPECT_EQ(spray.useX, c.useX) << c.what;
    EXPECT_EQ(spray.useY, c.useY) << c.what;
    // On a used axis the piece flies away from the blast, so a blast left of the body gives
    // positive x, and x stays within 3.5. Without direction, x stays within 1.5.
    for (int i = 0; i < 50; ++i) {
      const WorldPoint v = spray.Draw(random);
      const WorldPoint armour = spray.DrawArmour(random);
      ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(armour.x) && std::isfinite(armour.y))
          << c.what;
      // Away from the blast on the axes it pushes along, within the plain spread otherwise.
      EXPECT_TRUE(!c.useX || ((v.x > 0) == (c.blast.x < body.x) && std::fabs(v.x) <= 3.5f)) << c.what;
      EXPECT_TRUE(!c.useY || (v.y > 0) == (c.blast.y < body.y)) << c.what;
      EXPECT_TRUE(c.directional || std::fabs(v.x) <= 1.5f) << c.what;
    }
  }
  // A strong blast without direction throws further up and down than sideways.
  const GibSpray strong({0, 0}, body, false, true);
  float widestX = 0, widestY = 0;
  for (int i = 0; i < 400; ++i) {
    const WorldPoint v = strong.Draw(random);
    widestX = std::fmax(widestX, std::fabs(v.x));
    widestY = std::fmax(widestY, std::fabs(v.y));
  }
  EXPECT_LE(widestX, 2.0f);
  EXPECT_GT(widestY, 2.0f);
  EXPECT_LE(widestY, 3.5f);
}

TEST_F(SoldierDamageTest, FallingOffTheMapInAGameFrameGibsAndCostsAFrag) {
  Start(1, Game::kFreeForAll);
  Soldier& player = game->Player();
  player.frags = 3;
  player.slowMotion = true;
  // One unit below the map's bottom bound.
  player.position = {0, game->Bounds().y2 + 1};
  // One game frame kills the player by the fall. killedBy is the player's own slot, frags drop
  // from 3 to 2, slow motion ends, and the centre message keeps its welcome text.
  game->RunFrame();
  EXPECT_FALSE(player.alive);
  EXPECT_EQ(player.killedBy, 0);
  EXPECT_EQ(player.frags, 2);
  EXPECT_FALSE(player.slowMotion);
  EXPECT_EQ(Lines(), "# [ Zed missed his step ]\n");
  EXPECT_EQ(game->centreMessage, "Welcome to Quillfray II") << "no frag message for a fall";
  // The legs went in their first update, being below the world already; the other limbs
  // follow as they fall out of it and the blood runs its course, while the head and the
  // helmet tumble on until their own time is up.
  EXPECT_GE(CountObjects(), 18 + 2);
  // Right after the frame, between 20 and 37 objects remain, fewer than a full gib's 38.
  EXPECT_LT(CountObjects(), 18 + 18 + 2);
  // After 250 more frames only the head and the helmet remain.
  for (int i = 0; i < 250; ++i) game->RunFrame();
  EXPECT_EQ(CountObjects(), 2);
}

}  // namespace
