// The decorative world objects in a real game without a window, with a fixed seed and a speed
// factor of exactly 1: particles, flashes, casings, heads, helmets and limbs move, bounce and
// die as they should, and each recipe enters the game only at its detail level.
#include "weapons/effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "app_fixture.h"
#include "game/game.h"

namespace {

constexpr const char* kPlatinumOnly =
    "[Platinum]\nTemplate=Platinum\nName=Platinum Pistol\nHand=2,1\nFire=-8,-3\nAmmo=8\n[End]\n";

class EffectsTest : public testing::Test {
 protected:
  EffectsTest() : scoped(7) {
    scoped.Folder().WriteFile("Data/BotFiles/Bots.cfg", "bot\n{\n\tname=Ann\n}\n");
    scoped.Folder().WriteFile("Data/QFwep.wtb", kPlatinumOnly);
    game = std::make_unique<Game>(2, Game::kFreeForAll, App().NewGameSetUp(true));
    SetQuality(2);
    GameMap map;
    floor = map.addPlatform(-400, 0, 400, 40);
    map.spawnPoints.push_back({0, -12, 0});
    map.rebuildBounds();
    game->TakeMap(std::move(map));
    game->SetUpPlayers();
  }

  void SetQuality(int quality) {
    game->dynamicEffectsScaling = false;
    game->graphicsQuality = quality;
  }

  // Runs the object's frames until it dies or the count runs out; the frames it lived.
  static int Live(WorldObject& object, Game& game, int most) {
    int frames = 0;
    while (!object.IsDead() && frames < most) {
      object.Update(game);
      ++frames;
    }
    return frames;
  }

  ScopedApplication scoped;
  std::unique_ptr<Game> game;
  Platform* floor = nullptr;
};

TEST_F(EffectsTest, AParticleFallsFadesGrowsSpinsAndDiesAfterItsLifetime) {
  Particle p;
  p.SetCollides(false);
  p.SetPosition({0, -300});
  p.SetVelocity({1, 0});
  p.SetGravity(2);
  p.SetLifetime(10);
  p.SetFade(30);
  p.SetGrowth(0.1f);
  p.SetSpin(3);
  for (int i = 0; i < 4; ++i) p.Update(*game);
  // Gravity 0.07 x 2 a frame, added before each move.
  EXPECT_FLOAT_EQ(p.Velocity().y, 4 * 0.14f);
  EXPECT_FLOAT_EQ(p.Position().y, -300 + 0.14f * (1 + 2 + 3 + 4));
  EXPECT_FLOAT_EQ(p.Position().x, 4);
  EXPECT_FLOAT_EQ(p.Alpha(), 255 - 120);
  EXPECT_FLOAT_EQ(p.Scale(), 1.4f);
  EXPECT_FLOAT_EQ(p.Angle(), 12);
  // Age 10 is not past a lifetime of 10; the eleventh frame is.
  EXPECT_EQ(4 + Live(p, *game, 100), 11);
  EXPECT_EQ(p.Alpha(), 0.0f) << "alpha stops at 0 while the particle lives on";
}

TEST_F(EffectsTest, WithoutFadeAParticleStaysOpaqueToTheEnd) {
  Particle p;
  p.SetCollides(false);
  p.SetGravity(0);
  p.SetLifetime(50);
  Live(p, *game, 50);
  EXPECT_FALSE(p.IsDead());
  EXPECT_EQ(p.Alpha(), 255.0f);
}

TEST_F(EffectsTest, CollidingParticlesBounceOffTheFloorWhileOthersPassThrough) {
  Particle bouncing;
  bouncing.SetPosition({0, -10});
  bouncing.SetVelocity({2, 12});
  bouncing.SetGravity(0);
  bouncing.SetBounce(0.5f);
  bouncing.SetSize(2, 2);
  bouncing.Update(*game);
  // Stopped at the floor's top and sent back up, slowed both ways.
  EXPECT_FLOAT_EQ(bouncing.Position().y, -1.0f);
  EXPECT_FLOAT_EQ(bouncing.Velocity().y, -6);
  EXPECT_FLOAT_EQ(bouncing.Velocity().x, 1);

  Particle ghost;
  ghost.SetCollides(false);
  ghost.SetPosition({0, -10});
  ghost.SetVelocity({0, 6});
  ghost.SetGravity(0);
  for (int i = 0; i < 10; ++i) ghost.Update(*game);
  EXPECT_FLOAT_EQ(ghost.Position().y, 50);
  EXPECT_FLOAT_EQ(ghost.Velocity().y, 6);
}

TEST_F(EffectsTest, AMuzzleFlashShowsForFiveFrames) {
  MuzzleFlash flash({0, -50}, 30);
  EXPECT_EQ(Live(flash, *game, 100), 6);  // the sixth update finds it spent
}

TEST_F(EffectsTest, AShellDiesWhenItHasSpunPast500OrComeToRestOrLeftTheWorld) {
  ShellCasing spinning(false, {0, -200}, {0.3f, -1}, game->random);
  spinning.SetSpin(100);
  EXPECT_EQ(Live(spinning, *game, 100), 6);

  // Dropped onto the floor, it bounces until its spin has all but gone.
  ShellCasing dropped(true, {0, -20}, {0.3f, -1}, game->random);
  EXPECT_LT(Live(dropped, *game, 5000), 5000);
  EXPECT_GT(dropped.Position().y, -10);
  EXPECT_LT(dropped.Position().y, 0);

  // Spinning backwards it never passes 500; below the world it goes all the same.
  ShellCasing lost(false, {500, 0}, {0, 5}, game->random);
  lost.SetSpin(-1);
  EXPECT_LT(Live(lost, *game, 5000), 5000);
  EXPECT_GT(lost.Position().y, game->Bounds().y2);
}

TEST_F(EffectsTest, ASeveredHeadGoesBackOnAHeadlessNeckOnlyAfterTwentyFrames) {
  Soldier& bot = game->SoldierAt(1);
  game->Respawn(bot);
  for (int i = 0; i < 3; ++i) game->RunFrame();  // standing and posed
  bot.Decapitate(0);
  const WorldPoint neck = bot.lowerSkeleton.vertex(0);

  SeveredHead head;
  head.SetGravity(0);
  head.SetSize(8, 8);
  head.SetLifetime(370);
  head.SetPosition({neck.x + 5, neck.y});
  for (int i = 0; i < 21; ++i) head.Update(*game);
  EXPECT_FALSE(bot.hasHead);
  EXPECT_FALSE(head.IsDead());
  head.Update(*game);  // age 21 is past 20
  EXPECT_TRUE(bot.hasHead);
  EXPECT_EQ(bot.lastAttacker, -1);
  EXPECT_TRUE(head.IsDead());
}

TEST_F(EffectsTest, AHeadBurstsIntoBloodWhenItsTimeIsUp) {
  SeveredHead head;
  head.SetCollides(false);
  head.SetGravity(0);
  head.SetLifetime(5);
  head.SetPosition({0, -100});
  game->worldObjects.Clear();
  EXPECT_EQ(Live(head, *game, 100), 6);
  EXPECT_EQ(game->worldObjects.Size(), 10u);
}

TEST_F(EffectsTest, AHelmetSettlesOnTheFloorAndIsGoneAfter400Frames) {
  FlyingHelmet helmet({0, -30}, {1.5f, -2}, game->random);
  for (int i = 0; i < 300; ++i) helmet.Update(*game);
  EXPECT_NEAR(helmet.Position().y, -4, 0.5f);
  EXPECT_EQ(helmet.Velocity().y, 0.0f);
  EXPECT_FALSE(helmet.IsDead());
  EXPECT_EQ(300 + Live(helmet, *game, 1000), 401);
}

TEST_F(EffectsTest, ALimbFliesTurningAndDiesOnLandingOrOutsideTheWorld) {
  Limb inAir({0, -200}, {3, 0}, {0, -1}, game->random);
  inAir.Update(*game);
  EXPECT_FALSE(inAir.IsDead());
  WorldPoint a, b;
  inAir.Ends(a, b);
  // Its length stays whatever way it has turned.
  EXPECT_NEAR(Distance(a.x, a.y, b.x, b.y), 6.0f, 1e-4f);

  Limb gone({0, game->Bounds().y2 - 1}, {3, 0}, {0, 3}, game->random);
  gone.Update(*game);
  EXPECT_TRUE(gone.IsDead());

  // On the floor a limb sooner or later stops or vanishes.
  Limb landing({0, -10}, {3, 0}, {0.5f, 2}, game->random);
  EXPECT_LT(Live(landing, *game, 2000), 2000);
}

struct RecipeCase {
  const char* what;
  int level;
  std::function<void(Game&)> make;
};

TEST_F(EffectsTest, EachRecipeEntersTheGameOnlyAtItsDetailLevel) {
  const WorldPoint at{0, -50}, right{1, 0};
  const RecipeCase cases[] = {
      {"wall sparks", 1, [&](Game& g) { AddWallSparks(g, at, 3); }},
      {"helmet sparks", 1, [&](Game& g) { AddHelmetSparks(g, at, right, 4); }},
      {"bullet blood", 1, [&](Game& g) { AddBulletBlood(g, at, right, 5, false); }},
      {"explosion blood", 1, [&](Game& g) { AddExplosionBlood(g, at, 3, true); }},
      {"gun smoke", 2,
       [&](Game& g) {
         AddGunSmoke(g, at, {0, -0.5f}, 150, 4, 0.2f);
       }},
      {"explosion smoke", 0, [&](Game& g) { AddExplosionSmoke(g, at, 8, kEffectCore); }},
      {"explosion flashes", 0, [&](Game& g) { AddExplosionFlashes(g, at, 3); }},
      {"respawn sparkle", 0, [&](Game& g) { AddRespawnSparkle(g, at); }},
      {"exhaust puff", 0, [&](Game& g) { AddExhaustPuff(g, at); }},
      {"neck blood", 2, [&](Game& g) { AddNeckBlood(g, at); }},
  };
  for (const RecipeCase& c : cases) {
    for (int quality = 0; quality <= 2; ++quality) {
      SetQuality(quality);
      game->worldObjects.Clear();
      c.make(*game);
      EXPECT_EQ(game->worldObjects.Size() > 0, quality >= c.level) << c.what << " at quality " << quality;
    }
  }
}

TEST_F(EffectsTest, TheSameSeedGivesTheSameSpray) {
  auto spray = [&](unsigned seed) {
    game->random.Seed(seed);
    game->worldObjects.Clear();
    AddWallSparks(*game, {0, -50}, 3);
    for (int i = 0; i < 5; ++i) game->UpdateWorldObjects();
    std::vector<float> state;
    for (const auto& object : game->worldObjects.Objects()) {
      const auto& p = static_cast<const Particle&>(*object);
      state.insert(state.end(), {p.Position().x, p.Position().y, p.Alpha(), p.Angle()});
    }
    return state;
  };
  const std::vector<float> first = spray(11);
  EXPECT_EQ(first.size(), 12u);
  EXPECT_EQ(spray(11), first);
  EXPECT_NE(spray(12), first);
}

}  // namespace
