// Projectiles in a small world: bullets meeting soldiers and platforms, grenades bouncing,
// charges sticking, blasts hurting by distance behind cover, flames burning and the sapper.
#include <gtest/gtest.h>

#include <cmath>

#include "app_fixture.h"
#include "game/game.h"
#include "soldier/soldier.h"
#include "weapons/effects.h"
#include "weapons/projectiles.h"
#include "weapons/weapon_kinds.h"

namespace {

template <class Kind>
int CountOf(Game& game) {
  int count = 0;
  for (const auto& object : game.worldObjects.Objects())
    if (dynamic_cast<const Kind*>(object.get()) && !object->IsDead()) count += 1;
  return count;
}

template <class Kind>
Kind* FirstOf(Game& game) {
  for (const auto& object : game.worldObjects.Objects())
    if (auto* found = dynamic_cast<Kind*>(object.get())) return found;
  return nullptr;
}

// A floor from x 0 to 1000 with its top at y 400, a wall standing on it at x 600..620 up to
// y 200, and soldiers in slots 1 and 2 standing on the floor out of the way (dead until placed).
class Projectiles : public testing::Test {
 protected:
  Projectiles() {
    game.dynamicEffectsScaling = false;
    game.graphicsQuality = 2;
    game.map.addPlatform(0, 400, 1000, 450);
    game.map.addPlatform(600, 200, 620, 400);
    game.map.rebuildBounds();
    game.soldiers.resize(3);
    for (int i = 0; i < 3; ++i) {
      game.soldiers[i].slot = i;
      game.soldiers[i].alive = false;
    }
  }

  // A standing figure centred at (x, y): neck 10 above, hip 2 below, legs spread.
  Soldier& Place(int slot, float x, float y) {
    Soldier& soldier = game.soldiers[slot];
    soldier.alive = true;
    soldier.health = 100.0f;
    soldier.armour = 0.0f;
    soldier.hasHead = true;
    soldier.hasHelmet = true;
    soldier.position = {x, y};
    const WorldPoint pose[6] = {{x, y - 10},    {x, y + 2},      {x - 3, y + 7},
                                {x + 3, y + 7}, {x - 5, y + 12}, {x + 5, y + 12}};
    for (int i = 0; i < 6; ++i) soldier.lowerSkeleton.vertex(i) = pose[i];
    return soldier;
  }

  // Runs the world object pass until the list holds no object of the kind, at most n frames.
  template <class Kind>
  int FramesUntilGone(int n) {
    for (int frame = 1; frame <= n; ++frame) {
      game.UpdateWorldObjects();
      if (CountOf<Kind>(game) == 0) return frame;
    }
    return -1;
  }

  ScopedApplication scoped;
  Game game{1, Game::kFreeForAll, App().NewGameSetUp(true)};
};

TEST_F(Projectiles, ABulletHurtsTheSoldierItMeetsThroughArmourOrHealthAndBleedsIt) {
  Soldier& target = Place(1, 300, 380);
  auto shoot = [&](float y) {
    auto bullet = std::make_unique<Bullet>(2, WorldPoint{200, y}, WorldPoint{21, 0});
    bullet->healthDamage = 9;
    bullet->armourDamage = 3;
    game.AddWorldObject(std::move(bullet), kEffectCore);
    return FramesUntilGone<Bullet>(10);
  };

  EXPECT_EQ(shoot(376), 5);  // 100 units at 21 a frame: met in the fifth frame
  EXPECT_FLOAT_EQ(target.health, 91);
  EXPECT_TRUE(target.hurt);
  EXPECT_EQ(CountOf<Particle>(game), 3);  // blood at the hit

  target.armour = 10;
  shoot(376);
  EXPECT_FLOAT_EQ(target.armour, 7);
  EXPECT_FLOAT_EQ(target.health, 91);

  // A shot that dies of old age before reaching anyone.
  auto spent = std::make_unique<Bullet>(2, WorldPoint{200, 376}, WorldPoint{21, 0});
  spent->life = 2;
  game.AddWorldObject(std::move(spent), kEffectCore);
  EXPECT_EQ(FramesUntilGone<Bullet>(10), 3);
  EXPECT_FLOAT_EQ(target.armour, 7);

  // The killing shot gibs the body and credits the shooter.
  Place(2, 100, 380);
  target.armour = 0;
  target.health = 5;
  shoot(376);
  EXPECT_FALSE(target.alive);
  EXPECT_EQ(target.killedBy, 2);
  EXPECT_EQ(game.soldiers[2].frags, 1);
  EXPECT_GT(CountOf<Limb>(game), 0);
}

TEST_F(Projectiles, HeadshotsKnockHelmetsOffByChanceAndTakeBareHeads) {
  Soldier& target = Place(1, 300, 380);  // head box from y 362 to 371
  auto shoot = [&](float knockChance) {
    auto bullet = std::make_unique<Bullet>(2, WorldPoint{200, 366}, WorldPoint{21, 0});
    bullet->helmetKnockChance = knockChance;
    game.AddWorldObject(std::move(bullet), kEffectCore);
    FramesUntilGone<Bullet>(10);
  };

  shoot(-1);  // the draw is never below 0: the helmet stays, and stops the bullet
  EXPECT_TRUE(target.hasHelmet);
  EXPECT_FLOAT_EQ(target.health, 100);
  EXPECT_EQ(CountOf<FlyingHelmet>(game), 0);

  shoot(100);
  EXPECT_FALSE(target.hasHelmet);
  EXPECT_FLOAT_EQ(target.health, 100);
  EXPECT_EQ(CountOf<FlyingHelmet>(game), 1);

  game.soldiers[2].alive = false;
  shoot(100);  // bare head: off it comes, credited to the shooter, and the body is hit too
  EXPECT_FALSE(target.hasHead);
  EXPECT_TRUE(target.alive);
  EXPECT_EQ(target.lastAttacker, 2);
  EXPECT_FLOAT_EQ(target.health, 89);
  EXPECT_EQ(CountOf<SeveredHead>(game), 1);

  // With the head gone the same line passes over the neck.
  shoot(100);
  EXPECT_FLOAT_EQ(target.health, 89);
}

TEST_F(Projectiles, BulletsStopAtWallsWithSparksOrRicochet) {
  // Held here rather than in the world, which deletes a spent bullet: its last position stays readable.
  Bullet stopped(-1, WorldPoint{560, 300}, WorldPoint{21, 0});
  stopped.Update(game);
  stopped.Update(game);
  EXPECT_EQ(stopped.position, (WorldPoint{600, 300}));  // stopped on the wall's left face
  EXPECT_TRUE(stopped.IsDead());
  EXPECT_EQ(CountOf<Particle>(game), 3);

  auto bouncer = std::make_unique<Bullet>(-1, WorldPoint{560, 300}, WorldPoint{21, 5});
  bouncer->ricochetChance = 101;  // every draw is below it
  Bullet* shot = bouncer.get();
  game.AddWorldObject(std::move(bouncer), kEffectCore);
  game.UpdateWorldObjects();
  game.UpdateWorldObjects();
  ASSERT_EQ(CountOf<Bullet>(game), 1);
  EXPECT_EQ(shot->velocity, (WorldPoint{-21, 5}));
  // Down into the floor's top face: the vertical part turns.
  shot->position = {300, 390};
  shot->velocity = {1, 21};
  game.UpdateWorldObjects();
  EXPECT_EQ(shot->velocity, (WorldPoint{1, -21}));
}

TEST_F(Projectiles, BlastsFallOffWithDistanceAndSpareSoldiersInCoverOrOutOfReach) {
  Soldier& near = Place(0, 330, 380);
  Soldier& far = Place(1, 390, 380);
  Soldier& covered = Place(2, 640, 380);  // behind the wall from a blast at x 580
  Explode(game, {300, 380}, -1, kRocketBlast);
  EXPECT_FLOAT_EQ(near.health, 10);  // 100 - (120 - 30)
  EXPECT_FLOAT_EQ(far.health, 70);   // 100 - (120 - 90)
  EXPECT_FLOAT_EQ(covered.health, 100);

  Place(0, 580 - 120, 380);  // exactly at the radius
  Place(1, 500, 380);        // 80 away, in armour: it takes (120 - 80) * 0.75
  game.soldiers[1].armour = 50;
  Place(2, 640, 380);
  Explode(game, {580, 380}, -1, kRocketBlast);
  EXPECT_FLOAT_EQ(game.soldiers[0].health, 100);
  EXPECT_FLOAT_EQ(game.soldiers[1].armour, 20);
  EXPECT_FLOAT_EQ(game.soldiers[1].health, 100);
  EXPECT_FLOAT_EQ(game.soldiers[2].health, 100);
  EXPECT_GE(game.cameraShake, 5.0f);
}

TEST_F(Projectiles, ARocketExplodesWhereItMeetsAWallAndCreditsItsOwner) {
  Place(0, 100, 380);
  Soldier& victim = Place(1, 560, 380);
  victim.health = 20;
  game.AddWorldObject(std::make_unique<Rocket>(0, WorldPoint{520, 300}, WorldPoint{1, 0}, 0.0f), kEffectCore);
  const int frames = FramesUntilGone<Rocket>(200);
  EXPECT_GT(frames, 10);  // it speeds up from one unit a frame
  EXPECT_LT(frames, 60);
  EXPECT_FALSE(victim.alive);  // 72 from the blast: 48 damage
  EXPECT_EQ(victim.killedBy, 0);
  EXPECT_EQ(game.soldiers[0].frags, 1);

  // One that meets nothing ends at the world's edge instead of flying for ever.
  game.AddWorldObject(std::make_unique<Rocket>(0, WorldPoint{100, 100}, WorldPoint{-1, 0}, 180.0f), kEffectCore);
  EXPECT_GT(FramesUntilGone<Rocket>(500), 0);
}

TEST_F(Projectiles, GrenadesBounceOnFloorsComeToRestAndGoOffAfterTheirFuse) {
  auto made = std::make_unique<Grenade>(-1, WorldPoint{300, 370}, WorldPoint{1, 3}, game.random);
  Grenade* grenade = made.get();
  game.AddWorldObject(std::move(made), kEffectCore);
  EXPECT_EQ(grenade->Kind(), 2);

  float lowest = 0;
  bool bounced = false;
  for (int frame = 0; frame < 20 && !bounced; ++frame) {
    const float falling = grenade->velocity.y + 0.07f;
    game.UpdateWorldObjects();
    if (grenade->velocity.y < 0) {
      bounced = true;
      EXPECT_NEAR(grenade->velocity.y, -falling * 0.65f, 1e-4);
      EXPECT_FLOAT_EQ(grenade->velocity.x, 0.8f);
      lowest = grenade->position.y;
    }
  }
  ASSERT_TRUE(bounced);
  EXPECT_FLOAT_EQ(lowest, 398);  // the 4 x 4 box sits on the floor

  // Slowed down, it settles within a few bounces.
  grenade->velocity = {0.3f, 0.5f};
  for (int frame = 0; frame < 100; ++frame) game.UpdateWorldObjects();
  EXPECT_EQ(grenade->velocity, (WorldPoint{0, 0}));
  EXPECT_FLOAT_EQ(grenade->position.y, 398);

  Soldier& bystander = Place(1, grenade->position.x + 50, 380);
  EXPECT_GT(FramesUntilGone<Grenade>(150), 0);
  EXPECT_LT(bystander.health, 100);
}

TEST_F(Projectiles, AGrenadeThatFallsOffTheWorldGoesOffWithTheBigShake) {
  game.AddWorldObject(
      std::make_unique<Grenade>(-1, WorldPoint{-200, game.Bounds().y2 - 5}, WorldPoint{0, 10}, game.random),
      kEffectCore);
  EXPECT_EQ(FramesUntilGone<Grenade>(5), 1);
  EXPECT_FLOAT_EQ(game.cameraShake, 20);
}

TEST_F(Projectiles, ChargesStickToTheFaceTheyTouchAndBlowOnceWhenKilled) {
  struct Case {
    WorldPoint from, velocity;
    float rotation;
  };
  const Case cases[] = {
      {{590, 300}, {3, 0}, 270},   // the wall's left face
      {{630, 300}, {-3, 0}, 90},   // its right face
      {{300, 395}, {0, 1}, 0},     // the floor's top
      {{300, 455}, {0, -3}, 180},  // the floor's bottom
  };
  for (const Case& c : cases) {
    game.worldObjects.Clear();
    auto made = std::make_unique<C4Charge>(game, -1, c.from, c.velocity);
    C4Charge* charge = made.get();
    game.AddWorldObject(std::move(made), kEffectCore);
    for (int frame = 0; frame < 20; ++frame) game.UpdateWorldObjects();
    EXPECT_EQ(charge->velocity, (WorldPoint{0, 0})) << c.rotation;
    EXPECT_FLOAT_EQ(charge->rotation, c.rotation);
    EXPECT_EQ(charge->Kind(), 9);
  }

  Soldier& bystander = Place(1, 300, 380);
  game.worldObjects.Clear();
  game.AddWorldObject(std::make_unique<C4Charge>(game, -1, WorldPoint{330, 380}, WorldPoint{0, 0}), kEffectCore);
  WorldObject* charge = game.worldObjects.Objects().front().get();
  charge->Kill();
  charge->Kill();  // a second kill in the same frame does not blow it again
  EXPECT_FLOAT_EQ(bystander.health, 100 - 120);
}

TEST_F(Projectiles, FlamesBurnSoldiersTheyTouchAndGrowAsTheyFade) {
  Soldier& target = Place(1, 300, 380);
  auto made = std::make_unique<Flame>(2, WorldPoint{296, 380}, WorldPoint{0, 0}, game.random);
  Flame* flame = made.get();
  game.AddWorldObject(std::move(made), kEffectCore);
  game.UpdateWorldObjects();
  EXPECT_FLOAT_EQ(target.health, 99.8f);
  EXPECT_FLOAT_EQ(flame->scale, 0.4f);
  EXPECT_LT(flame->alpha, 255);

  flame->damage = 0;  // a flamer with no power warms nobody
  game.UpdateWorldObjects();
  EXPECT_FLOAT_EQ(target.health, 99.8f);
  EXPECT_GT(FramesUntilGone<Flame>(100), 0);

  // Burnt to death: credited to the flame's owner.
  Place(2, 100, 380);
  target.health = 0.3f;
  game.AddWorldObject(std::make_unique<Flame>(2, WorldPoint{296, 380}, WorldPoint{0, 0}, game.random), kEffectCore);
  game.UpdateWorldObjects();
  game.UpdateWorldObjects();
  EXPECT_FALSE(target.alive);
  EXPECT_EQ(target.killedBy, 2);
  EXPECT_EQ(game.soldiers[2].frags, 1);
}

TEST_F(Projectiles, AJetpackDroppedInTheOpenExplodesOnItsThrowerAfterItsFuse) {
  Soldier& thrower = Place(1, 300, 380);
  AddDroppedJetpack(game, 1, {310, 390});
  EXPECT_GT(FramesUntilGone<DroppedJetpack>(250), 190);
  EXPECT_FALSE(thrower.alive);
  EXPECT_EQ(thrower.killedBy, 1);
  EXPECT_FLOAT_EQ(game.cameraShake, 10);
}

}  // namespace
