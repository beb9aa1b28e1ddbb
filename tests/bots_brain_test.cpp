// The bot brain on small fixture maps, driven frame by frame with the soldiers held in
// place: edges, camping, target search and aiming. Then real bots on a shipped map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app_fixture.h"
#include "bots/bot_brain.h"
#include "game/game.h"
#include "weapons/projectiles.h"
#include "weapons/weapon.h"
#include "weapons/weapon_table.h"

namespace {

constexpr const char* kPlatinumOnly =
    "[Platinum]\nTemplate=Platinum\nName=Platinum Pistol\nHand=2,1\nFire=-8,-3\nAmmo=8\n[End]\n";

// A weapon of any kind that remembers the aim of every shot.
class RecordingWeapon : public Weapon {
 public:
  explicit RecordingWeapon(int kind, int rounds = 100) : kind(kind) {
    fullAmmo = 100;
    ammo = rounds;
  }
  int Kind() const override { return kind; }
  void TriggerHeld(Soldier& soldier, Game&) override { shotAngles.push_back(soldier.aimAngle); }
  void TriggerPressed(Soldier&, Game&) override { ++presses; }
  void SecondaryPressed(Soldier&, Game&) override { ++secondaryPresses; }

  int kind;
  std::vector<float> shotAngles;
  int presses = 0;
  int secondaryPresses = 0;
};

class BotBrainTest : public testing::Test {
 protected:
  // platforms: x1, y1, x2, y2 each; the bot is soldier 1, the player soldier 0.
  void Start(const std::vector<WorldRect>& platforms, int camp = 0, float acc = 5.0f, int clients = 2,
             int mode = Game::kFreeForAll) {
    char bots[160];
    std::snprintf(bots, sizeof bots, "bot\n{\nname=Brainy\ncamp=%d\nacc=%g\n}\n", camp, acc);
    scoped.Folder().WriteFile("Data/BotFiles/Bots.cfg", bots);
    scoped.Folder().WriteFile("Data/QFwep.wtb", kPlatinumOnly);
    // As in a run of games, each game's generator goes on where the last one stopped.
    if (game) scoped.App().Random().Seed(game->random.State());
    game = std::make_unique<Game>(clients, mode, App().NewGameSetUp(true));
    GameMap map;
    for (const WorldRect& r : platforms) map.addPlatform(r.x1, r.y1, r.x2, r.y2);
    map.rebuildBounds();
    game->TakeMap(std::move(map));
    game->SetUpPlayers();
    game->botChat = false;
  }

  const Platform* PlatformAt(int index) { return &*std::next(game->map.platforms.begin(), index); }

  // A living bot at rest where the test puts it, with no decision or random jump due.
  Soldier& PlaceBot(int slot, WorldPoint at, const Platform* on, int moving, int facing) {
    Soldier& s = game->SoldierAt(slot);
    s.alive = true;
    s.position = at;
    s.standingOn = on;
    s.moveDirection = moving;
    s.facing = facing;
    s.bot.decisionInterval = 1e9f;
    s.randomJumpTimer = 1e9f;
    // Upright, from the neck to the feet, the arms held out on the side it faces.
    for (int i = 0; i < LowerSkeleton::kVertexCount; ++i) s.lowerSkeleton.vertex(i) = {at.x, at.y - 10.0f + 5.5f * i};
    const float hand = facing == Soldier::kLeft ? -10.0f : 10.0f;
    for (int i = 0; i < UpperSkeleton::kVertexCount; ++i) s.upperSkeleton.vertex(i) = {at.x + hand, at.y - 6.0f};
    return s;
  }

  RecordingWeapon& Arm(Soldier& s, int kind) {
    s.weapons.clear();
    s.weapons.push_back(std::make_unique<RecordingWeapon>(kind));
    s.currentWeapon = 0;
    return static_cast<RecordingWeapon&>(*s.weapons[0]);
  }

  ScopedApplication scoped;
  std::unique_ptr<Game> game;
};

TEST_F(BotBrainTest, AtAPlatformEndTheBotJumpsDropsOrTurnsBack) {
  struct Case {
    const char* what;
    WorldRect other;
    bool atLeftEnd;
    float velocityY;  // -4.5 after a jump
    int direction;    // afterwards
  } cases[] = {
      {"gap of 150 at the same height", {150, 0, 300, 40}, false, -4.5f, Soldier::kRight},
      {"gap of 150, 90 higher", {150, -90, 300, -50}, false, -4.5f, Soldier::kRight},
      {"gap of 150, 110 higher", {150, -110, 300, -70}, false, 0.0f, Soldier::kLeft},
      {"gap of 250", {250, 0, 400, 40}, false, 0.0f, Soldier::kLeft},
      {"lower platform under the end: walks off", {-50, 100, 200, 140}, false, 0.0f, Soldier::kRight},
      // A bridge over the end is in the way of a jump, not a place to land.
      {"bridge 60 higher over the end", {-40, -60, 200, -36}, false, 0.0f, Soldier::kLeft},
      {"bridge 60 higher, 5 past the end", {5, -60, 200, -36}, false, 0.0f, Soldier::kLeft},
      {"ledge 60 higher, 30 past the end", {30, -60, 200, -36}, false, -4.5f, Soldier::kRight},
      {"left end under a bridge", {-300, -60, -60, -36}, true, 0.0f, Soldier::kRight},
      {"left end, gap of 150", {-400, 0, -250, 40}, true, -4.5f, Soldier::kLeft},
      {"left end, nothing near", {-700, 0, -450, 40}, true, 0.0f, Soldier::kRight},
  };
  for (const Case& c : cases) {
    Start({{-100, 0, 0, 40}, c.other});
    const int moving = c.atLeftEnd ? Soldier::kLeft : Soldier::kRight;
    Soldier& bot = PlaceBot(1, {c.atLeftEnd ? -102.0f : 2.0f, -12}, PlatformAt(0), moving, moving);
    BotThink(bot, *game);
    EXPECT_EQ(bot.velocity.y, c.velocityY) << c.what;
    EXPECT_EQ(bot.moveDirection, c.direction) << c.what;
    EXPECT_EQ(bot.bot.jetTimer, 0.0f) << c.what;  // no fuel, no jet burst
  }
}

TEST_F(BotBrainTest, WithFuelTheBotFliesOffPlatformEnds) {
  const WorldRect below{-50, 100, 200, 140}, ledge{150, -60, 300, -36};
  struct Case {
    const char* what;
    std::vector<WorldRect> others;
  } cases[] = {
      {"a lower platform under the end", {below}},
      {"a ledge to jump to", {ledge}},
      {"both", {below, ledge}},
  };
  for (const Case& c : cases) {
    int bursts = 0;
    const int attempts = 80;
    for (int attempt = 0; attempt < attempts; ++attempt) {
      std::vector<WorldRect> platforms = {{-100, 0, 0, 40}};
      platforms.insert(platforms.end(), c.others.begin(), c.others.end());
      Start(platforms);
      Soldier& bot = PlaceBot(1, {2, -12}, PlatformAt(0), Soldier::kRight, Soldier::kRight);
      bot.jetFuel = 80.0f;
      BotThink(bot, *game);
      if (bot.bot.jetTimer == 0.0f) continue;
      ++bursts;
      EXPECT_GE(bot.bot.jetTimer, 100.0f) << c.what;
      EXPECT_LE(bot.bot.jetTimer, 500.0f) << c.what;
      EXPECT_EQ(bot.velocity.y, 0.0f) << c.what << ": a burst instead of a jump";
      // From the next frame on the bot holds Jet while the burst lasts.
      BotThink(bot, *game);
      EXPECT_TRUE(bot.jetting) << c.what;
    }
    // A coin decides (two in a row where it may also drop), so neither always nor never.
    EXPECT_GT(bursts, attempts / 10) << c.what;
    EXPECT_LT(bursts, attempts * 9 / 10) << c.what;
  }
}

TEST_F(BotBrainTest, AJetBurstEndsWithoutFuelOrAboveTheMap) {
  Start({{-300, 0, 300, 40}});
  Soldier& bot = PlaceBot(1, {0, -12}, PlatformAt(0), Soldier::kRight, Soldier::kRight);
  bot.jetFuel = 50.0f;
  bot.bot.jetTimer = 100.0f;
  BotThink(bot, *game);
  EXPECT_TRUE(bot.jetting);
  EXPECT_EQ(bot.bot.jetTimer, 99.0f);

  bot.jetFuel = 0.0f;
  BotThink(bot, *game);
  EXPECT_EQ(bot.bot.jetTimer, 0.0f);

  bot.jetFuel = 50.0f;
  bot.bot.jetTimer = 100.0f;
  bot.position.y = game->map.bounds.y1 - 1.0f;
  bot.standingOn = nullptr;
  BotThink(bot, *game);
  EXPECT_EQ(bot.bot.jetTimer, 0.0f);
}

TEST_F(BotBrainTest, AtAWallTheBotTurnsAwayTakesCoverOrJumps) {
  struct Case {
    const char* what;
    float wallTop;  // the bot's centre is at y = -12
    int mode;
  } cases[] = {
      {"high wall", -100, Game::kFreeForAll},
      {"high wall in a team game", -100, Game::kTeamGame},
      {"low wall", -30, Game::kFreeForAll},
  };
  for (const Case& c : cases) {
    bool turned = false, tookCover = false;
    for (int attempt = 0; attempt < 40; ++attempt) {
      Start({{-300, 0, 300, 40}, {-40, c.wallTop, -8, 0}}, 100, 5.0f, 2, c.mode);
      Soldier& bot = PlaceBot(1, {0, -12}, PlatformAt(0), Soldier::kLeft, Soldier::kLeft);
      bot.touchingWall = true;
      bot.wallPlatform = PlatformAt(1);
      BotThink(bot, *game);
      EXPECT_FALSE(bot.touchingWall) << c.what;
      if (bot.facing == Soldier::kRight) {
        turned = true;
        // Camping at walls is the team game's: there it lies in wait, crouched, facing away.
        const bool lies = c.mode == Game::kTeamGame;
        EXPECT_EQ(bot.bot.botMode == BotState::kLyingInWait, lies) << c.what;
        EXPECT_EQ(bot.crouched, lies) << c.what;
        EXPECT_EQ(bot.moveDirection, lies ? Soldier::kNone : Soldier::kRight) << c.what;
      } else {
        // Only a wall it could see over is cover: it stands behind it and waits.
        tookCover = true;
        EXPECT_EQ(c.wallTop, -30.0f) << c.what;
        EXPECT_EQ(bot.bot.botMode, BotState::kLyingInWait) << c.what;
        EXPECT_FALSE(bot.crouched) << c.what;
        EXPECT_EQ(bot.moveDirection, Soldier::kNone) << c.what;
      }
    }
    EXPECT_TRUE(turned) << c.what;
    EXPECT_EQ(tookCover, c.wallTop == -30.0f) << c.what;
  }
}

TEST_F(BotBrainTest, AHurtBotJumpsWhileMovingAndOnItsRandomTimer) {
  Start({{-300, 0, 300, 40}});
  Soldier& bot = PlaceBot(1, {0, -12}, PlatformAt(0), Soldier::kNone, Soldier::kLeft);
  bot.hurt = true;
  bot.moveDirection = Soldier::kNone;
  // Standing still a hurt bot does not jump (and the flag is used up); moving, it does.
  game->SoldierAt(0).alive = true;  // a target in view keeps it from wandering off
  game->SoldierAt(0).position = {-100, -12};
  bot.bot.target = 0;
  bot.bot.recheckCountdown = 100;
  BotThink(bot, *game);
  EXPECT_EQ(bot.velocity.y, 0.0f);
  EXPECT_FALSE(bot.hurt);
  bot.moveDirection = Soldier::kLeft;
  bot.hurt = true;
  BotThink(bot, *game);
  EXPECT_EQ(bot.velocity.y, Soldier::kJumpVelocity);
  EXPECT_GE(bot.randomJumpTimer, 300.0f);
  EXPECT_LE(bot.randomJumpTimer, 1500.0f);

  bot.velocity.y = 0.0f;
  bot.randomJumpTimer = 1.0f;
  BotThink(bot, *game);
  EXPECT_EQ(bot.velocity.y, Soldier::kJumpVelocity);
}

TEST_F(BotBrainTest, ADecisionWithCamp100LiesInWaitWhereverThatMakesSense) {
  struct Case {
    const char* what;
    int mode;
    bool wallAhead;
    bool stillSoldierNear;
    bool lies;
  } cases[] = {
      {"open floor", Game::kFreeForAll, false, false, true},
      {"wall within 150 ahead", Game::kFreeForAll, true, false, false},
      {"team game", Game::kTeamGame, false, false, false},
      {"someone already waits there", Game::kFreeForAll, false, true, false},
  };
  for (const Case& c : cases) {
    std::vector<WorldRect> platforms = {{-300, 0, 300, 40}};
    if (c.wallAhead) platforms.push_back({-100, -60, -80, 0});
    Start(platforms, 100, 5.0f, 3, c.mode);
    Soldier& bot = PlaceBot(1, {0, -12}, PlatformAt(0), Soldier::kLeft, Soldier::kLeft);
    bot.bot.decisionInterval = 0.0f;
    bot.bot.decisionTimer = 0.0f;
    if (c.stillSoldierNear) PlaceBot(2, {40, -12}, PlatformAt(0), Soldier::kNone, Soldier::kLeft);
    BotThink(bot, *game);
    EXPECT_EQ(bot.bot.botMode == BotState::kLyingInWait, c.lies) << c.what;
    EXPECT_EQ(bot.crouched, c.lies) << c.what;
    if (c.lies) {
      EXPECT_EQ(bot.moveDirection, Soldier::kNone) << c.what;
      EXPECT_GE(bot.bot.decisionInterval, 100.0f) << c.what;
      EXPECT_LE(bot.bot.decisionInterval, 500.0f) << c.what;
    }
  }
}

TEST_F(BotBrainTest, TheScanTestsTwoSoldiersAFrameAndTakesTheNearestVisibleEnemy) {
  struct Case {
    const char* what;
    bool nearOneHidden;
    int target;
  } cases[] = {{"the near one behind a wall", true, 0}, {"the near one in sight", false, 4}};
  for (const Case& c : cases) {
    // A wall at x = 100 hides whoever stands beyond it from the bot at x = 0.
    Start({{-900, 0, 900, 40}, {100, -300, 120, 0}}, 0, 5.0f, 6);
    Soldier& bot = PlaceBot(5, {0, -12}, PlatformAt(0), Soldier::kRight, Soldier::kRight);
    PlaceBot(0, {-600, -12}, PlatformAt(0), Soldier::kNone, Soldier::kLeft);
    for (int slot = 1; slot <= 3; ++slot) PlaceBot(slot, {300.0f + slot * 40, -12}, PlatformAt(0), 0, 1);
    PlaceBot(4, {c.nearOneHidden ? 200.0f : -200.0f, -12}, PlatformAt(0), Soldier::kNone, Soldier::kLeft);

    BotThink(bot, *game);  // soldiers 0 and 1
    EXPECT_EQ(bot.bot.target, -1) << c.what;
    BotThink(bot, *game);  // 2 and 3
    EXPECT_EQ(bot.bot.target, -1) << c.what;
    BotThink(bot, *game);  // 4, and the scan is complete
    EXPECT_EQ(bot.bot.target, c.target) << c.what;
  }
}

TEST_F(BotBrainTest, TheSkillSetsHowFastTheAimSwingsAndHowCloseItMustBeToFire) {
  // acc 4 as read; the target 45 degrees up to the right.
  const struct {
    BotSkill skill;
    float degreesPerFrame;
    float slack;
  } cases[] = {
      {BotSkill::kEasy, 0.35f, 10}, {BotSkill::kNormal, 1, 4}, {BotSkill::kHard, 1, 2}, {BotSkill::kInsane, 4, 1}};
  for (const auto& c : cases) {
    const char* level = BotSkillName(c.skill);
    Start({{-300, 0, 300, 40}}, 0, 4.0f);
    game->SetBotSkill(c.skill);
    Soldier& bot = PlaceBot(1, {0, -12}, PlatformAt(0), Soldier::kNone, Soldier::kRight);
    PlaceBot(0, {200, -212}, nullptr, Soldier::kNone, Soldier::kLeft);
    RecordingWeapon& m4 = Arm(bot, kM4);
    // Every level takes more than one frame's swing to get there, whichever way it first set off.
    float swing = 0.0f;
    for (int frame = 0; frame < 150; ++frame) {
      const float before = bot.aimAngle;
      BotThink(bot, *game);
      swing = std::max(swing, bot.aimAngle - before);
    }
    EXPECT_NEAR(swing, c.degreesPerFrame, 1e-3f) << level;
    ASSERT_FALSE(m4.shotAngles.empty()) << level;
    // The first shot comes as soon as the aim is within the level's slack, unless the level is
    // still taking the target in then (Easy's aim is there before its first shot).
    if (c.skill != BotSkill::kEasy) {
      EXPECT_LT(m4.shotAngles.front(), 45.0f - c.slack + c.degreesPerFrame) << level;
    }
    for (const float angle : m4.shotAngles) EXPECT_LE(std::fabs(angle - 45.0f), c.slack + 1e-3f) << level;
  }
}

TEST_F(BotBrainTest, TheBotTurnsToItsTargetAndFiresOnlyWithinItsAccuracy) {
  // The target stands 200 to the right and 200 higher: the exact aim is 45 degrees up.
  for (const float acc : {0.0f, 5.0f, 20.0f}) {
    Start({{-300, 0, 300, 40}}, 0, acc);
    Soldier& bot = PlaceBot(1, {0, -12}, PlatformAt(0), Soldier::kNone, Soldier::kLeft);
    PlaceBot(0, {200, -212}, nullptr, Soldier::kNone, Soldier::kLeft);
    RecordingWeapon& m4 = Arm(bot, kM4);

    bool facedAway = false;
    for (int frame = 0; frame < 120; ++frame) {
      const bool away = bot.facing == Soldier::kLeft;
      const std::size_t shots = m4.shotAngles.size();
      BotThink(bot, *game);
      // No shot in a frame that began facing away, unless the brain turned it first.
      if (away && bot.facing == Soldier::kLeft) {
        EXPECT_EQ(m4.shotAngles.size(), shots) << acc;
      }
      facedAway = facedAway || away;
    }
    EXPECT_TRUE(facedAway);
    EXPECT_EQ(bot.facing, Soldier::kRight) << acc;
    EXPECT_EQ(bot.bot.target, 0) << acc;
    ASSERT_FALSE(m4.shotAngles.empty()) << acc;
    for (const float angle : m4.shotAngles) EXPECT_LE(std::fabs(angle - 45.0f), acc + 1e-3f) << acc;
    // The aim swung up one degree a frame and stopped on the target.
    EXPECT_NEAR(bot.aimAngle, 45.0f, 1e-3f) << acc;
  }
}

TEST_F(BotBrainTest, TheScanPassesOverTeammatesInATeamGame) {
  // Slots 1 and 3 are red, 0 and 2 blue. The red bot's nearest soldier is its teammate.
  Start({{-900, 0, 900, 40}}, 0, 5.0f, 4, Game::kTeamGame);
  Soldier& bot = PlaceBot(1, {0, -12}, PlatformAt(0), Soldier::kNone, Soldier::kRight);
  PlaceBot(0, {-500, -12}, PlatformAt(0), Soldier::kNone, Soldier::kLeft);
  PlaceBot(2, {300, -12}, PlatformAt(0), Soldier::kNone, Soldier::kLeft);
  PlaceBot(3, {60, -12}, PlatformAt(0), Soldier::kNone, Soldier::kLeft);
  // Teammates take nothing from the budget: both enemies are tested in the first frame.
  BotThink(bot, *game);
  EXPECT_EQ(bot.bot.target, 2);
}

TEST_F(BotBrainTest, AGrenadeLauncherIsFiredOnlyOutsideTeamGames) {
  struct Case {
    const char* what;
    int mode;
    std::vector<int> carried;  // the first in hand
    int holds;                 // kind in hand afterwards
    bool fires;
  } cases[] = {
      {"free-for-all", Game::kFreeForAll, {kGrenadeLauncher, kPlatinum, kM4}, kGrenadeLauncher, true},
      {"team game: the next weapon", Game::kTeamGame, {kGrenadeLauncher, kPlatinum, kM4}, kM4, false},
      {"team game: the pistol, when nothing else", Game::kTeamGame, {kPlatinum, kGrenadeLauncher}, kPlatinum, false},
  };
  for (const Case& c : cases) {
    Start({{-900, 0, 900, 40}}, 0, 5.0f, 2, c.mode);
    Soldier& bot = PlaceBot(1, {0, -12}, PlatformAt(0), Soldier::kRight, Soldier::kRight);
    bot.weapons.clear();
    for (int kind : c.carried) bot.weapons.push_back(std::make_unique<RecordingWeapon>(kind));
    bot.currentWeapon = c.carried[0] == kPlatinum ? 1 : 0;
    for (int frame = 0; frame < 50; ++frame) {
      BotThink(bot, *game);
      EXPECT_EQ(bot.CurrentWeaponObject()->Kind(), c.holds) << c.what;
    }
    std::size_t launcherShots = 0;
    for (const auto& weapon : bot.weapons)
      if (weapon->Kind() == kGrenadeLauncher) launcherShots += static_cast<RecordingWeapon&>(*weapon).shotAngles.size();
    EXPECT_EQ(launcherShots > 0, c.fires) << c.what;
  }
}

TEST_F(BotBrainTest, LevelsButNormalStopToFightOnlyWhereTheirShotsCanHurt) {
  // The bot walks towards a target 100 to the right, on the floor or on a ledge above. Within
  // 150 a bot stops to fight, except where it could never hurt the target: with an empty
  // weapon, with the blaster, or (Hard and Insane) below a target steeper than its arm bends
  // (60 degrees). Two bots so placed stood facing each other for good.
  const struct {
    BotSkill skill;
    float height;
    int kind;
    int rounds;
    bool walks;
  } cases[] = {{BotSkill::kEasy, 300, kM4, 30, false},       {BotSkill::kHard, 300, kM4, 30, true},
               {BotSkill::kInsane, 300, kM4, 30, true},      {BotSkill::kNormal, 300, kM4, 30, false},
               {BotSkill::kHard, 150, kM4, 30, false},       {BotSkill::kEasy, 0, kGrenadeLauncher, 0, true},
               {BotSkill::kEasy, 0, kBlaster, 100, true},    {BotSkill::kInsane, 0, kSapper, 0, true},
               {BotSkill::kNormal, 0, kBlaster, 100, false}, {BotSkill::kEasy, 0, kPlatinum, 0, false},
               {BotSkill::kEasy, 0, kM4, 30, false}};
  for (const auto& c : cases) {
    Start({{-300, 0, 300, 40}, {100, -c.height, 200, 20 - c.height}});
    game->SetBotSkill(c.skill);
    Soldier& bot = PlaceBot(1, {0, -12}, PlatformAt(0), Soldier::kRight, Soldier::kRight);
    PlaceBot(0, {101, -12 - c.height}, PlatformAt(c.height > 0 ? 1 : 0), Soldier::kNone, Soldier::kLeft);
    bot.weapons.clear();
    bot.weapons.push_back(std::make_unique<RecordingWeapon>(c.kind, c.rounds));
    bot.currentWeapon = 0;
    for (int frame = 0; frame < 30; ++frame) BotThink(bot, *game);
    const std::string what = std::string(BotSkillName(c.skill)) + " " + std::to_string(c.height) + " kind " +
                             std::to_string(c.kind) + " rounds " + std::to_string(c.rounds);
    EXPECT_EQ(bot.bot.target, 0) << what;
    EXPECT_EQ(bot.moveDirection != Soldier::kNone, c.walks) << what;
  }
}

TEST_F(BotBrainTest, AC4BotSetsOffAChargeNearItsTargetAndLaysChargesAtRandomWithout) {
  // The bot at (0, -12), its target at (300, -12); one charge where the case puts it.
  struct Case {
    const char* what;
    WorldPoint charge;
    bool detonates;
  } cases[] = {
      {"200 from the bot, 100 from the target", {200, -12}, true},
      {"too near the bot", {120, -12}, false},
      {"beyond 250 from the bot", {260, -12}, false},
      {"219 from the bot but 205 from the target", {160, -162}, false},
  };
  for (const Case& c : cases) {
    Start({{-900, 0, 900, 40}});
    Soldier& bot = PlaceBot(1, {0, -12}, PlatformAt(0), Soldier::kNone, Soldier::kRight);
    bot.bot.target = 0;
    bot.bot.recheckCountdown = 100;
    PlaceBot(0, {300, -12}, PlatformAt(0), Soldier::kNone, Soldier::kLeft);
    RecordingWeapon& c4 = Arm(bot, kC4);
    game->worldObjects.Add(std::make_unique<C4Charge>(*game, 1, c.charge, WorldPoint{0, 0}), true);
    BotThink(bot, *game);
    EXPECT_EQ(c4.secondaryPresses, c.detonates ? 1 : 0) << c.what;
    EXPECT_EQ(c4.presses, 1) << c.what;  // and lays another
  }

  // A target 500 or more away: the bot switches to its next weapon.
  Start({{-900, 0, 900, 40}});
  Soldier& bot = PlaceBot(1, {0, -12}, PlatformAt(0), Soldier::kNone, Soldier::kRight);
  PlaceBot(0, {500, -12}, PlatformAt(0), Soldier::kNone, Soldier::kLeft);
  bot.bot.target = 0;
  bot.bot.recheckCountdown = 100;
  Arm(bot, kC4);
  bot.weapons.push_back(std::make_unique<RecordingWeapon>(kM4));
  BotThink(bot, *game);
  EXPECT_EQ(bot.currentWeapon, 1);

  // Without a target it lays a charge about once in 500 frames.
  game->SoldierAt(0).alive = false;
  bot.bot.target = -1;
  RecordingWeapon& c4 = Arm(bot, kC4);
  for (int frame = 0; frame < 20000; ++frame) BotThink(bot, *game);
  EXPECT_GT(c4.presses, 20);
  EXPECT_LT(c4.presses, 60);
}

}  // namespace

namespace {

// The levels' own skills. Each case sets the level before the first frame of thinking.

TEST_F(BotBrainTest, ANewlySeenEnemyIsFiredAtAfterTheLevelsReactionTime) {
  const struct {
    BotSkill skill;
    int firstShotFrame;
  } cases[] = {{BotSkill::kEasy, 120}, {BotSkill::kNormal, 0}, {BotSkill::kHard, 30}, {BotSkill::kInsane, 0}};
  for (const auto& c : cases) {
    Start({{-300, 0, 300, 40}});
    game->SetBotSkill(c.skill);
    // Running towards the target, so that no random turn delays the first shot.
    Soldier& bot = PlaceBot(1, {0, -12}, PlatformAt(0), Soldier::kRight, Soldier::kRight);
    PlaceBot(0, {200, -12}, PlatformAt(0), Soldier::kNone, Soldier::kLeft);
    RecordingWeapon& m4 = Arm(bot, kM4);  // already aimed: level with the target
    int first = -1;
    for (int frame = 0; frame < 150 && first < 0; ++frame) {
      BotThink(bot, *game);
      if (!m4.shotAngles.empty()) first = frame;
    }
    EXPECT_EQ(first, c.firstShotFrame) << BotSkillName(c.skill);
  }
}

TEST_F(BotBrainTest, RocketsLeadATargetCrossingAheadAsFarAsTheLevelLeads) {
  // The target runs right at 1.8 a frame, 300 to the right and 100 up: the exact aim is 18.4
  // degrees. A rocket takes 63 frames to meet it 112 farther on, at 13.6 degrees; Hard leads
  // it by half of its flight, to 15.8 degrees. acc 1 as read.
  const float exact = std::atan(100.0f / 300.0f) / kRadiansPerDegree;
  const struct {
    BotSkill skill;
    float least, most;  // the shots' angles
  } cases[] = {{BotSkill::kEasy, exact - 2.6f, exact + 0.1f},
               {BotSkill::kNormal, exact - 1.1f, exact + 0.1f},
               {BotSkill::kHard, 15.2f, 16.4f},
               {BotSkill::kInsane, 13.3f, 14.0f}};
  for (const auto& c : cases) {
    Start({{-300, 0, 300, 40}}, 0, 1.0f);
    game->SetBotSkill(c.skill);
    Soldier& bot = PlaceBot(1, {0, -12}, PlatformAt(0), Soldier::kNone, Soldier::kRight);
    Soldier& target = PlaceBot(0, {300, -112}, nullptr, Soldier::kRight, Soldier::kRight);
    target.velocity = {Soldier::kRunSpeed, 0};
    RecordingWeapon& rockets = Arm(bot, kRocketLauncher);
    for (int frame = 0; frame < 400; ++frame) BotThink(bot, *game);
    ASSERT_FALSE(rockets.shotAngles.empty()) << BotSkillName(c.skill);
    for (const float angle : rockets.shotAngles) {
      EXPECT_GE(angle, c.least) << BotSkillName(c.skill);
      EXPECT_LE(angle, c.most) << BotSkillName(c.skill);
    }
  }
}

TEST_F(BotBrainTest, InsaneBotsJumpOutOfTheLineOfFireOfATargetFacingThem) {
  const struct {
    BotSkill skill;
    bool hurt;
    bool jumps;
  } cases[] = {{BotSkill::kNormal, true, false}, {BotSkill::kEasy, true, false}, {BotSkill::kHard, true, false},
               {BotSkill::kInsane, true, true},  {BotSkill::kInsane, false, true}};
  for (const auto& c : cases) {
    Start({{-300, 0, 300, 40}});
    game->SetBotSkill(c.skill);
    // Standing still, so the plain rule (a hurt bot jumps while moving) does not apply.
    Soldier& bot = PlaceBot(1, {0, -12}, PlatformAt(0), Soldier::kNone, Soldier::kRight);
    PlaceBot(0, {120, -12}, PlatformAt(0), Soldier::kNone, Soldier::kLeft);
    Arm(bot, kM4);
    bot.hurt = c.hurt;
    BotThink(bot, *game);
    EXPECT_EQ(bot.velocity.y < 0.0f, c.jumps) << BotSkillName(c.skill) << " hurt " << c.hurt;
  }
  // Nor does it jump while the target looks the other way.
  Start({{-300, 0, 300, 40}});
  game->SetBotSkill(BotSkill::kInsane);
  Soldier& bot = PlaceBot(1, {0, -12}, PlatformAt(0), Soldier::kNone, Soldier::kRight);
  PlaceBot(0, {120, -12}, PlatformAt(0), Soldier::kNone, Soldier::kRight);
  Arm(bot, kM4);
  BotThink(bot, *game);
  EXPECT_EQ(bot.velocity.y, 0.0f);
}

TEST_F(BotBrainTest, InsaneBotsTakeTheWoundedAttackerBeforeTheNearest) {
  for (const BotSkill skill : {BotSkill::kNormal, BotSkill::kHard, BotSkill::kInsane}) {
    Start({{-900, 0, 900, 40}}, 0, 5.0f, 3);
    game->SetBotSkill(skill);
    Soldier& bot = PlaceBot(1, {0, -12}, PlatformAt(0), Soldier::kNone, Soldier::kRight);
    PlaceBot(0, {150, -12}, PlatformAt(0), Soldier::kNone, Soldier::kLeft);
    Soldier& attacker = PlaceBot(2, {-250, -12}, PlatformAt(0), Soldier::kNone, Soldier::kRight);
    attacker.health = 30.0f;
    bot.lastAttacker = 2;
    BotThink(bot, *game);
    BotThink(bot, *game);
    EXPECT_EQ(bot.bot.target, skill == BotSkill::kInsane ? 2 : 0) << BotSkillName(skill);
  }
}

TEST_F(BotBrainTest, SkilledBotsFightWithTheWeaponForTheRangeAndNeverInTheirOwnBlast) {
  const struct {
    BotSkill skill;
    float distance;
    int kind;  // in hand once the target is checked
  } cases[] = {{BotSkill::kHard, 80, kShotgun},     {BotSkill::kHard, 250, kRocketLauncher},
               {BotSkill::kInsane, 500, kSniperRifle}, {BotSkill::kNormal, 80, kPlatinum},
               {BotSkill::kNormal, 500, kPlatinum}};
  for (const auto& c : cases) {
    Start({{-900, 0, 900, 40}});
    game->SetBotSkill(c.skill);
    Soldier& bot = PlaceBot(1, {0, -12}, PlatformAt(0), Soldier::kNone, Soldier::kRight);
    PlaceBot(0, {c.distance, -12}, PlatformAt(0), Soldier::kNone, Soldier::kLeft);
    bot.weapons.clear();
    for (const int kind : {kPlatinum, kRocketLauncher, kShotgun, kSniperRifle})
      bot.weapons.push_back(std::make_unique<RecordingWeapon>(kind));
    bot.currentWeapon = 0;
    // Normal leaves the pistol for the next weapon at once; the rest of its choices are chance.
    for (int frame = 0; frame < 6; ++frame) BotThink(bot, *game);
    if (c.skill == BotSkill::kNormal)
      EXPECT_EQ(bot.CurrentWeaponObject()->Kind(), kRocketLauncher) << c.distance;
    else
      EXPECT_EQ(bot.CurrentWeaponObject()->Kind(), c.kind) << BotSkillName(c.skill) << " " << c.distance;
  }
  // Holding nothing but rockets, a skilled bot holds its fire at a target inside the blast.
  for (const BotSkill skill : {BotSkill::kNormal, BotSkill::kHard}) {
    Start({{-900, 0, 900, 40}});
    game->SetBotSkill(skill);
    Soldier& bot = PlaceBot(1, {0, -12}, PlatformAt(0), Soldier::kNone, Soldier::kRight);
    PlaceBot(0, {100, -12}, PlatformAt(0), Soldier::kNone, Soldier::kRight);
    RecordingWeapon& rockets = Arm(bot, kRocketLauncher);
    for (int frame = 0; frame < 200; ++frame) BotThink(bot, *game);
    EXPECT_EQ(rockets.shotAngles.empty(), skill == BotSkill::kHard) << BotSkillName(skill);
  }
}

TEST_F(BotBrainTest, TheHarderTheLevelTheSoonerItStopsFiringAtATargetGoneBehindAWall) {
  const struct {
    BotSkill skill;
    int mostShots;  // after the target stepped behind the wall, whatever the moment
  } cases[] = {{BotSkill::kInsane, 1}, {BotSkill::kHard, 1}, {BotSkill::kNormal, 4}, {BotSkill::kEasy, 9}};
  for (const auto& c : cases) {
    int most = 0;
    for (int moment = 0; moment < 10; ++moment) {
      // A wall from x = 150 to 170 hides whoever stands beyond it.
      Start({{-900, 0, 900, 40}, {150, -300, 170, 0}});
      game->SetBotSkill(c.skill);
      Soldier& bot = PlaceBot(1, {0, -12}, PlatformAt(0), Soldier::kNone, Soldier::kRight);
      Soldier& target = PlaceBot(0, {120, -12}, PlatformAt(0), Soldier::kNone, Soldier::kRight);
      RecordingWeapon& m4 = Arm(bot, kM4);
      for (int frame = 0; frame < 150 + moment; ++frame) BotThink(bot, *game);
      ASSERT_FALSE(m4.shotAngles.empty()) << BotSkillName(c.skill);
      target.position.x = 220;
      const std::size_t before = m4.shotAngles.size();
      for (int frame = 0; frame < 20; ++frame) BotThink(bot, *game);
      most = std::max(most, static_cast<int>(m4.shotAngles.size() - before));
    }
    EXPECT_EQ(most, c.mostShots) << BotSkillName(c.skill);
  }
}

TEST_F(BotBrainTest, APistolAimedAtItsTargetIsFiredAsOftenAsTheLevelPullsTheTrigger) {
  // Shots of 2000 frames after the first, out of 1999; Easy pulls the trigger on about one
  // frame in twenty, Normal one in ten, Hard three in twenty and Insane on every frame.
  const struct {
    BotSkill skill;
    int least, most;
  } cases[] = {{BotSkill::kEasy, 60, 140},
               {BotSkill::kNormal, 150, 250},
               {BotSkill::kHard, 240, 360},
               {BotSkill::kInsane, 1999, 1999}};
  for (const auto& c : cases) {
    Start({{-300, 0, 300, 40}});
    game->SetBotSkill(c.skill);
    Soldier& bot = PlaceBot(1, {0, -12}, PlatformAt(0), Soldier::kNone, Soldier::kRight);
    PlaceBot(0, {200, -12}, PlatformAt(0), Soldier::kNone, Soldier::kLeft);
    RecordingWeapon& pistol = Arm(bot, kPlatinum);
    for (int frame = 0; frame < 300 && pistol.shotAngles.empty(); ++frame) BotThink(bot, *game);
    ASSERT_FALSE(pistol.shotAngles.empty()) << BotSkillName(c.skill);
    for (int frame = 1; frame < 2000; ++frame) BotThink(bot, *game);
    const int shots = static_cast<int>(pistol.shotAngles.size()) - 1;
    EXPECT_GE(shots, c.least) << BotSkillName(c.skill);
    EXPECT_LE(shots, c.most) << BotSkillName(c.skill);
  }
}

TEST_F(BotBrainTest, SkilledTeamBotsHoldFireWhileATeammateStandsInTheLineOfFire) {
  // Slots 1 and 3 are red, 0 and 2 blue: the red bot at 0 fights the blue soldier at 300,
  // with its teammate between them or beside the line (above it, or behind the bot). Insane
  // also keeps clear the path a missed shot flies on past the target, widening by a few
  // degrees, and a rocket's blast around the target.
  const struct {
    BotSkill skill;
    WorldPoint teammate;
    bool fires;
    int kind = kM4;
  } cases[] = {{BotSkill::kNormal, {150, -12}, true},
               {BotSkill::kEasy, {150, -12}, true},
               {BotSkill::kHard, {150, -12}, false},
               {BotSkill::kInsane, {150, -12}, false},
               {BotSkill::kHard, {150, -50}, true},
               {BotSkill::kInsane, {-150, -12}, true},
               // Past the target, where a shot that misses flies on.
               {BotSkill::kHard, {500, -12}, true},
               {BotSkill::kInsane, {500, -12}, false},
               {BotSkill::kInsane, {800, -50}, false},
               {BotSkill::kInsane, {800, -120}, true},
               // Beside the target: out of a bullet's way, within a rocket's blast.
               {BotSkill::kInsane, {300, -100}, true},
               {BotSkill::kInsane, {300, -100}, false, kRocketLauncher}};
  for (const auto& c : cases) {
    Start({{-900, 0, 900, 40}}, 0, 5.0f, 4, Game::kTeamGame);
    game->SetBotSkill(c.skill);
    Soldier& bot = PlaceBot(1, {0, -12}, PlatformAt(0), Soldier::kNone, Soldier::kRight);
    PlaceBot(0, {300, -12}, PlatformAt(0), Soldier::kNone, Soldier::kLeft);
    PlaceBot(2, {-850, -400}, nullptr, Soldier::kNone, Soldier::kLeft).alive = false;
    PlaceBot(3, c.teammate, nullptr, Soldier::kNone, Soldier::kLeft);
    RecordingWeapon& weapon = Arm(bot, c.kind);
    for (int frame = 0; frame < 200; ++frame) BotThink(bot, *game);
    EXPECT_EQ(bot.bot.target, 0) << BotSkillName(c.skill);
    EXPECT_EQ(!weapon.shotAngles.empty(), c.fires)
        << BotSkillName(c.skill) << " kind " << c.kind << " teammate at " << c.teammate.x << ", " << c.teammate.y;
  }
}

TEST_F(BotBrainTest, SkilledBotsHoldFireWhileTheTargetIsBeyondTheirShotsReach) {
  // A bullet is spent after flying 60 frames: a pistol's reaches 1200, a carbine's 1260.
  const struct {
    BotSkill skill;
    int kind;
    float distance;
    bool fires;
  } cases[] = {{BotSkill::kHard, kM4, 1200, true},          {BotSkill::kHard, kM4, 1320, false},
               {BotSkill::kInsane, kPlatinum, 1250, false}, {BotSkill::kInsane, kRocketLauncher, 1320, true},
               {BotSkill::kNormal, kM4, 1320, true},        {BotSkill::kEasy, kM4, 1320, true}};
  for (const auto& c : cases) {
    Start({{-1500, 0, 1500, 40}});
    game->SetBotSkill(c.skill);
    Soldier& bot = PlaceBot(1, {-700, -12}, PlatformAt(0), Soldier::kNone, Soldier::kRight);
    PlaceBot(0, {-700 + c.distance, -12}, PlatformAt(0), Soldier::kNone, Soldier::kLeft);
    RecordingWeapon& weapon = Arm(bot, c.kind);
    for (int frame = 0; frame < 400; ++frame) BotThink(bot, *game);
    EXPECT_EQ(bot.bot.target, 0) << BotSkillName(c.skill);
    EXPECT_EQ(!weapon.shotAngles.empty(), c.fires)
        << BotSkillName(c.skill) << " kind " << c.kind << " at " << c.distance;
  }
}

TEST_F(BotBrainTest, SkilledBotsHoldFireWhileTheirOwnBodyIsInTheWay) {
  // The bot faces its target on the left; its hand is on the near side, or still on the far
  // side as in the frame it turned round, where the shot would cross its own body.
  const struct {
    BotSkill skill;
    float handX;
    bool fires;
  } cases[] = {{BotSkill::kHard, -10, true},
               {BotSkill::kHard, 10, false},
               {BotSkill::kInsane, 10, false},
               {BotSkill::kNormal, 10, true},
               {BotSkill::kEasy, 10, true}};
  for (const auto& c : cases) {
    Start({{-900, 0, 900, 40}});
    game->SetBotSkill(c.skill);
    Soldier& bot = PlaceBot(1, {0, -12}, PlatformAt(0), Soldier::kNone, Soldier::kLeft);
    PlaceBot(0, {-300, -12}, PlatformAt(0), Soldier::kNone, Soldier::kRight);
    for (int i = 0; i < UpperSkeleton::kVertexCount; ++i) bot.upperSkeleton.vertex(i) = {c.handX, -18};
    RecordingWeapon& m4 = Arm(bot, kM4);
    for (int frame = 0; frame < 200; ++frame) BotThink(bot, *game);
    EXPECT_EQ(bot.bot.target, 0) << BotSkillName(c.skill);
    EXPECT_EQ(!m4.shotAngles.empty(), c.fires) << BotSkillName(c.skill) << " hand at " << c.handX;
  }
}

TEST_F(BotBrainTest, InsaneBotsFireOnlyWhileTheShotWouldMeetTheBody) {
  // acc 12 as read: Insane's slack is 3 degrees, but the body 900 away is 0.76 degrees high
  // each side of the centre. The aim swings 4 degrees a frame from 41 below, passing 1 below.
  Start({{-1000, 0, 1000, 40}}, 0, 12.0f);
  game->SetBotSkill(BotSkill::kInsane);
  Soldier& bot = PlaceBot(1, {0, -12}, PlatformAt(0), Soldier::kNone, Soldier::kRight);
  PlaceBot(0, {900, -12}, PlatformAt(0), Soldier::kNone, Soldier::kLeft);
  RecordingWeapon& m4 = Arm(bot, kM4);
  bot.aimAngle = -41.0f;
  for (int frame = 0; frame < 40; ++frame) BotThink(bot, *game);
  ASSERT_FALSE(m4.shotAngles.empty());
  const float body = std::atan(Soldier::kHalfHeight / 900.0f) / kRadiansPerDegree;
  for (const float angle : m4.shotAngles) EXPECT_LE(std::fabs(angle), body);
}

TEST_F(BotBrainTest, AHurtSkilledBotHeadsForHealthItCanWalkTo) {
  for (const BotSkill skill : {BotSkill::kNormal, BotSkill::kInsane}) {
    Start({{-900, 0, 900, 40}}, -1, 5.0f, 2);  // never lies in wait
    game->SetBotSkill(skill);
    Powerup health;
    health.kind = Powerup::kHealth;
    health.present = true;
    health.position = {-400, -12};
    game->map.powerups.push_back(health);
    Soldier& bot = PlaceBot(1, {0, -12}, PlatformAt(0), Soldier::kRight, Soldier::kRight);
    bot.health = 30.0f;
    int left = 0;
    for (int decision = 0; decision < 40; ++decision) {
      bot.bot.decisionInterval = 0.0f;
      bot.position = {0, -12};
      BotThink(bot, *game);
      left += bot.moveDirection == Soldier::kLeft ? 1 : 0;
    }
    if (skill == BotSkill::kNormal) {
      EXPECT_LT(left, 35) << "Normal roams at random";
    } else {
      EXPECT_EQ(left, 40);
    }
  }
}

TEST_F(BotBrainTest, TeamBotsRoamTowardsTheEnemyAndStopWaitingWhereNobodyComes) {
  Start({{-900, 0, 900, 40}}, 0, 5.0f, 2, Game::kTeamGame);
  // Slot 1 is red; blue enters on the right.
  game->map.spawnPoints = {{-800, -12, Game::kRed}, {800, -12, Game::kBlue}};
  Soldier& bot = PlaceBot(1, {0, -12}, PlatformAt(0), Soldier::kRight, Soldier::kRight);
  game->SoldierAt(0).alive = false;
  int right = 0;
  for (int decision = 0; decision < 200; ++decision) {
    bot.bot.decisionInterval = 0.0f;
    bot.position = {0, -12};
    BotThink(bot, *game);
    right += bot.moveDirection == Soldier::kRight ? 1 : 0;
  }
  EXPECT_GT(right, 130);
  EXPECT_LT(right, 170);

  // Lying in wait with nobody in sight ends once the bot has been alone long enough.
  bot.bot.quietTime = 0.0f;
  bot.bot.botMode = BotState::kLyingInWait;
  bot.bot.decisionTimer = 0.0f;
  bot.bot.decisionInterval = 1e9f;
  int frames = 0;
  while (bot.bot.botMode == BotState::kLyingInWait && frames < 1000) {
    bot.position = {0, -12};
    BotThink(bot, *game);
    ++frames;
  }
  EXPECT_GT(frames, 250);
  EXPECT_LT(frames, 350);
}

std::string ShippedFile(const std::string& relative) {
  std::FILE* file = std::fopen((std::string(QF_SOURCE_DIR) + "/Data/" + relative).c_str(), "rb");
  std::string bytes;
  if (!file) return bytes;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
  std::fclose(file);
  return bytes;
}

TEST(BotsOnAShippedMap, BotsRoamAwayFromWhereTheyEnteredWithinAFewHundredFrames) {
  ScopedApplication scoped(7);
  for (const char* file : {"BotFiles/Bots.cfg", "BotFiles/Chat.cfg", "BotFiles/Response.cfg", "QFwep.wtb",
                           "LDefault.qfv", "UDefault.qfv", "Maps/dm1.qfm"})
    scoped.Folder().WriteFile(std::string("Data/") + file, ShippedFile(file));

  Game game(6, Game::kFreeForAll, App().NewGameSetUp(true));
  GameMap map;
  std::FILE* file = std::fopen("Data/Maps/dm1.qfm", "rb");
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(map.read(file));
  std::fclose(file);
  game.TakeMap(std::move(map));
  game.SetUpPlayers();
  ASSERT_GT(game.botProfiles.Count(), 0);

  // Everybody enters 300 units after the start. Then each bot's farthest distance from where
  // it entered, over all its lives: a bot shot early is judged by its next life.
  for (int frame = 0; frame < 300; ++frame) game.RunFrame();
  std::vector<WorldPoint> entered(6);
  std::vector<bool> wasAlive(6, false);
  std::vector<float> farthest(6, 0.0f);
  for (int frame = 0; frame < 800; ++frame) {
    game.RunFrame();
    for (int slot = 0; slot < 6; ++slot) {
      const Soldier& s = game.SoldierAt(slot);
      if (s.alive && !wasAlive[slot]) entered[slot] = s.position;
      wasAlive[slot] = s.alive;
      if (s.alive)
        farthest[slot] =
            std::max(farthest[slot], std::hypot(s.position.x - entered[slot].x, s.position.y - entered[slot].y));
    }
  }
  // A bot in a duel stands its ground (it stops when its target is 50 to 150 away), so one
  // may spend the whole run fighting near where it came in; the others must have gone more than 50 away.
  int roamed = 0;
  for (int slot = 1; slot < 6; ++slot) roamed += farthest[slot] > 50.0f ? 1 : 0;
  EXPECT_GE(roamed, 4);
  // The player, given no input, only falls to the ground where it entered.
  EXPECT_LT(std::fabs(game.SoldierAt(0).position.x - entered[0].x), 1.0f);
}

}  // namespace
