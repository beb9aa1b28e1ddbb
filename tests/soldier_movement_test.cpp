/*
 * Tests soldier movement and controls by driving a real Soldier one frame at a time against a
 * hand-built GameMap, and finally against the shipped maps read from the data folder. The fixture
 * builds the platforms, rebuilds the bounds and spawns the soldier, and each test then sets
 * velocity, crouch, jump, jetting or facing before calling Step. Step wraps the map and the two
 * animation sets in a SoldierWorld and returns that frame's events, which the tests check together
 * with the soldier's public state. A few tests need no map: they check Give, names and the weapon
 * ring.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app_fixture.h"
#include "soldier/soldier.h"

namespace {

// Floor 0..600 at y 400, a wall standing on it at 300..320, a bouncer at 700..800 and a
// ceiling high above; bounds reach 250 beyond all of that.
class SoldierMovementTest : public testing::Test {
 protected:
  SoldierMovementTest() {
    // Platforms are kept as the pointers addPlatform returns, so tests can compare them with
    // standingOn, jumpedFrom and wallPlatform by identity.
    floor = map.addPlatform(0, 400, 600, 440);
    wall = map.addPlatform(300, 300, 320, 400);
    bouncer = map.addPlatform(700, 400, 800, 424);
    map.addPlatform(0, -2000, 800, -1976);
    // addPlatform hands back a const pointer, so a mutable alias is taken to give the bouncer its
    // upward push of 7.
    bouncer_ = const_cast<Platform*>(bouncer);
    bouncer_->setBounce(0, -7);
    // Bounds are rebuilt after the last platform, and before Spawn, which reads them; the lowest
    // platform ends at 440, so the bottom bound is 690.
    map.rebuildBounds();
    soldier.Spawn(map.bounds, random);
  }

  // A fresh SoldierWorld is built on each call, so a test that swaps platforms between steps is
  // always seen with the current map.
  SoldierFrameEvents Step(float speedFactor = 1.0f) {
    SoldierWorld world{map, body, arms, speedFactor};
    return soldier.Update(world);
  }

  void StandAt(float x) {
    // The centre sits half a body height above the floor top of 400, which is 388 with the half
    // height of 12, so the feet touch the floor; the single step is what sets standingOn.
    soldier.position = {x, 400 - Soldier::kHalfHeight};
    Step();
    ASSERT_EQ(soldier.standingOn, floor);
  }

  ScopedApplication app;
  GameMap map;
  LowerAnimationSet body;
  UpperAnimationSet arms;
  const Platform* floor;
  const Platform* wall;
  const Platform* bouncer;
  Platform* bouncer_;
  RandomGenerator random;
  Soldier soldier;
};

TEST_F(SoldierMovementTest, AtRestItLandsEveryFrame) {
  StandAt(100);
  for (int i = 0; i < 100; ++i) {
    Step();
    // Standing still, landing must cancel gravity within the same frame, so the velocity reads
    // exactly zero and the height stays 388.
    ASSERT_EQ(soldier.velocity.y, 0.0f) << i;
    ASSERT_EQ(soldier.standingOn, floor) << i;
    ASSERT_EQ(soldier.position.y, 388.0f) << i;
  }
  EXPECT_EQ(soldier.lowerAnim.anim, kAnimStanding);
}

TEST_F(SoldierMovementTest, ARemovedPlatformIsForgotten) {
  StandAt(100);
  // Jump records the floor in jumpedFrom; all three references are then set, so each
  // ForgetPlatform call must clear every field that points at the removed platform.
  soldier.Jump();
  soldier.touchingWall = true;
  soldier.wallPlatform = wall;
  soldier.ForgetPlatform(floor);
  soldier.ForgetPlatform(wall);
  EXPECT_EQ(soldier.standingOn, nullptr);
  EXPECT_EQ(soldier.jumpedFrom, nullptr);
  EXPECT_EQ(soldier.wallPlatform, nullptr);
}

TEST_F(SoldierMovementTest, JumpingAndHoldingJumpJumpsAgainOnEveryLanding) {
  StandAt(100);
  soldier.ToggleCrouch();
  soldier.Jump();
  EXPECT_EQ(soldier.velocity.y, 0.0f);  // no jump while crouched
  soldier.ToggleCrouch();

  soldier.Jump();
  EXPECT_EQ(soldier.velocity.y, -4.5f);
  EXPECT_EQ(soldier.jumpedFrom, floor);
  Step();
  EXPECT_EQ(soldier.standingOn, nullptr);
  EXPECT_LT(soldier.position.y, 388.0f);
  EXPECT_EQ(soldier.lowerAnim.anim, kAnimJetting);  // the airborne pose

  int landings = 0;
  for (int frame = 0; frame < 400; ++frame) {
    // Jump is pressed before every step but only takes effect on frames that start on the floor,
    // where it sets the velocity back to -4.5.
    soldier.Jump();
    if (soldier.standingOn != nullptr) {
      ++landings;
      EXPECT_EQ(soldier.velocity.y, -4.5f);
    }
    Step();
    ASSERT_GE(soldier.position.y, 388.0f - 100.0f);  // a jump rises about 96
  }
  // Each jump needs a rise and a fall, so 400 frames with at least 4 landings shows the hop
  // repeats rather than happening once.
  EXPECT_GE(landings, 4);
}

TEST_F(SoldierMovementTest, JetpackSettlesNearTheClimbLimitAndIsThrownWhenEmpty) {
  StandAt(100);
  soldier.Give("jetpack");
  float lowest = 0;
  for (int i = 0; i < 200; ++i) {
    soldier.SetJetting(true);
    const SoldierFrameEvents events = Step();
    EXPECT_TRUE(events.jetSound);
    // The first 100 frames are left for the climb to settle; after that the upward speed must stay
    // within 0.2 of -2, which keeps lowest at -2 or below.
    if (i > 100) {
      lowest = std::min(lowest, soldier.velocity.y);
      EXPECT_GT(soldier.velocity.y, -2.0f - 0.2f) << i;
      EXPECT_LT(soldier.velocity.y, -2.0f + 0.2f) << i;
    }
  }
  EXPECT_LE(lowest, -2.0f);
  // Fuel drops 0.12 per jetting frame, so 200 frames leave 100 - 24 = 76.
  EXPECT_NEAR(soldier.jetFuel, 100.0f - 200 * 0.12f, 0.01f);

  // With 0.2 left, one frame burns 0.12 and leaves 0.08, so no throw; the next frame runs dry,
  // throws the pack and clamps the fuel to zero.
  soldier.jetFuel = 0.2f;
  soldier.SetJetting(true);
  EXPECT_FALSE(Step().jetpackThrownFrom.has_value());
  soldier.SetJetting(true);
  const SoldierFrameEvents last = Step();
  ASSERT_TRUE(last.jetpackThrownFrom.has_value());
  EXPECT_EQ(soldier.jetFuel, 0.0f);
  EXPECT_FALSE(last.jetSound);
  // Thrown from 4 behind the middle of neck and hip (facing left: +x) and 2 lower.
  const WorldPoint neck = soldier.lowerSkeleton.vertex(0), hip = soldier.lowerSkeleton.vertex(1);
  EXPECT_FLOAT_EQ(last.jetpackThrownFrom->x, (neck.x + hip.x) / 2 + 4);
  EXPECT_FLOAT_EQ(last.jetpackThrownFrom->y, (neck.y + hip.y) / 2 + 2);

  // Without a jetpack, SetJetting adds no thrust: the only change in velocity is one frame of
  // gravity, and no sound or exhaust is reported.
  const float before = soldier.velocity.y;
  soldier.SetJetting(true);
  const SoldierFrameEvents after = Step();
  EXPECT_FLOAT_EQ(soldier.velocity.y, before + Soldier::kGravity);
  EXPECT_FALSE(after.jetSound);
  EXPECT_FALSE(after.exhaustPuffAt.has_value());
}

TEST_F(SoldierMovementTest, ABouncerSendsTheLandingSoldierUpAndAirborne) {
  // This starts in the air above the bouncer's middle. The loop ends on the first frame whose
  // velocity equals the bouncer's push of -7, and the cap of 60 frames keeps a missed bounce from
  // looping forever.
  soldier.position = {750, 350};
  bool bounced = false;
  for (int i = 0; i < 60 && !bounced; ++i) {
    Step();
    bounced = soldier.velocity.y == -7.0f;
  }
  ASSERT_TRUE(bounced);
  EXPECT_EQ(soldier.standingOn, nullptr);
  EXPECT_LE(soldier.position.y, 400 - 12.0f);
  Step();
  EXPECT_LT(soldier.position.y, 388.0f);
}

TEST_F(SoldierMovementTest, AWallStopsOnlyTheHorizontalVelocity) {
  // The body is 10 wide, so at x 280 its right edge is at 285, 15 short of the wall's left face at
  // 300.
  soldier.position = {280, 330};  // level with the wall, in the air
  soldier.Move(Soldier::kRight);
  float lastY = soldier.position.y;
  for (int i = 0; i < 20; ++i) {
    Step();
    EXPECT_LE(soldier.BodyBox().x2, 300.0f);
    EXPECT_GT(soldier.position.y, lastY);  // still falling
    lastY = soldier.position.y;
  }
  EXPECT_TRUE(soldier.touchingWall);
  EXPECT_EQ(soldier.wallPlatform, wall);
  EXPECT_EQ(soldier.velocity.x, 0.0f);
  EXPECT_GT(soldier.velocity.y, 0.0f);
  // The box is pushed back flush with the wall face, so the right edge ends exactly at 300, not
  // short of it.
  EXPECT_EQ(soldier.BodyBox().x2, 300.0f);
}

TEST_F(SoldierMovementTest, FallingBelowTheBoundsEndsTheLife) {
  // x 650 lies in the gap between the floor's end at 600 and the bouncer's start at 700, so
  // nothing catches the fall; 1000 frames bounds the loop if the soldier never dies.
  soldier.position = {650, 380};  // over the gap between floor and bouncer
  SoldierFrameEvents events;
  int frames = 0;
  while (soldier.alive && frames < 1000) {
    events = Step();
    ++frames;
  }
  EXPECT_FALSE(soldier.alive);
  EXPECT_TRUE(events.fellOff);
  EXPECT_GT(soldier.position.y, map.bounds.y2);
}

TEST_F(SoldierMovementTest, RunningCrouchingAndAiming) {
  StandAt(100);
  soldier.Move(Soldier::kRight);
  EXPECT_EQ(soldier.lowerAnim.anim, kAnimRunning);
  Step();
  // One running frame moves 1.8, from 100 to 101.8.
  EXPECT_FLOAT_EQ(soldier.position.x, 101.8f);
  const FrameCursor cursor = soldier.lowerAnim.cursor;
  soldier.Move(Soldier::kRight);  // same direction: the run is not restarted
  EXPECT_EQ(soldier.lowerAnim.cursor.phase, cursor.phase);
  soldier.ToggleCrouch();
  EXPECT_EQ(soldier.lowerAnim.anim, kAnimCrouchMove);
  Step();
  // Crouch-moving covers 1.0 per frame, from 101.8 to 102.8.
  EXPECT_FLOAT_EQ(soldier.position.x, 102.8f);
  soldier.Move(Soldier::kNone);
  EXPECT_EQ(soldier.lowerAnim.anim, kAnimCrouched);
  soldier.ToggleCrouch();
  EXPECT_EQ(soldier.lowerAnim.anim, kAnimStanding);

  soldier.Jump();
  Step();
  soldier.Move(Soldier::kLeft);  // in the air: facing changes, the pose does not
  EXPECT_EQ(soldier.facing, Soldier::kLeft);
  EXPECT_EQ(soldier.lowerAnim.anim, kAnimJetting);

  // Both loops ask for far more than the range allows: 100 × 1.0 and 400 × 0.7 both exceed the
  // span to the limits, so the angle is clamped at +60 and -60.
  for (int i = 0; i < 100; ++i) soldier.AimUp(1.0f);
  EXPECT_EQ(soldier.aimAngle, 60.0f);
  for (int i = 0; i < 400; ++i) soldier.AimDown(0.7f, true);
  EXPECT_EQ(soldier.aimAngle, -60.0f);
}

TEST_F(SoldierMovementTest, SkeletonsAreMirroredHungAtTheNeckAndBoundedInTheWorld) {
  soldier.facing = Soldier::kRight;
  soldier.position = {-500, -300};  // far from the origin, left of and above it
  // Clearing the platforms and adding one under the soldier keeps the test away from the fixture's
  // floor; its top at -288 is exactly -300 + 12, so the soldier lands without moving.
  map.platforms.clear();
  map.addPlatform(-600, -288, -400, -260);
  map.rebuildBounds();
  Step();
  const LowerSkeleton& lower = soldier.lowerSkeleton;
  // Default pose, mirrored: the knee authored at x = -5 ends on the +x side.
  EXPECT_FLOAT_EQ(lower.vertex(2).x, -500 + 5.0f);
  EXPECT_FLOAT_EQ(lower.vertex(0).y, -300 - 14.0f);
  EXPECT_FLOAT_EQ(soldier.upperSkeleton.vertex(0).x, lower.vertex(0).x);
  EXPECT_FLOAT_EQ(soldier.upperSkeleton.vertex(0).y, lower.vertex(0).y);
  EXPECT_FLOAT_EQ(soldier.upperSkeleton.vertex(3).x, -500 + 10.0f);
  // The body bounds run 5 each side of x, from the neck 14 above the centre (-314) down to the
  // feet at -288.
  EXPECT_FLOAT_EQ(soldier.bodyBounds.x1, -505.0f);
  EXPECT_FLOAT_EQ(soldier.bodyBounds.x2, -495.0f);
  EXPECT_FLOAT_EQ(soldier.bodyBounds.y1, -314.0f);
  EXPECT_FLOAT_EQ(soldier.bodyBounds.y2, -288.0f);
}

TEST(SoldierControls, GiveAndWeaponRing) {
  ScopedApplication app;
  Soldier soldier;
  // A default-constructed soldier has not spawned yet, so it is not alive.
  EXPECT_FALSE(soldier.alive);
  EXPECT_EQ(soldier.name, "Bot");
  soldier.health = 10;
  soldier.hasHead = false;
  soldier.Give("all");
  EXPECT_EQ(soldier.health, 100.0f);
  EXPECT_EQ(soldier.armour, 100.0f);
  EXPECT_TRUE(soldier.hasHead);
  EXPECT_EQ(soldier.jetFuel, 100.0f);
  soldier.armour = 0;
  soldier.Give("armor");
  EXPECT_EQ(soldier.armour, 100.0f);
  soldier.Give("Health ");  // names compare exactly
  // The first drop gives up the jetpack that Give("all") supplied; a second finds none.
  EXPECT_FALSE(soldier.DropJetpack() == std::nullopt);
  EXPECT_EQ(soldier.DropJetpack(), std::nullopt);

  EXPECT_EQ(soldier.GetName("Ace"), "Ace");
  soldier.slot = 3;
  // Only slot 0 takes the given name; other slots answer "Bot".
  EXPECT_EQ(soldier.GetName("Ace"), "Bot");

  // The index wraps at both ends of the count, and a count of zero keeps the -1 that means no
  // weapon.
  EXPECT_EQ(NextWeaponIndex(0, 1), 0);
  EXPECT_EQ(PrevWeaponIndex(0, 1), 0);
  EXPECT_EQ(NextWeaponIndex(2, 3), 0);
  EXPECT_EQ(PrevWeaponIndex(0, 3), 2);
  EXPECT_EQ(PrevWeaponIndex(2, 3), 1);
  EXPECT_EQ(NextWeaponIndex(-1, 0), -1);
}

// Every spawn point of every shipped map lets a soldier drop onto a floor and stand there.
TEST(SoldierOnShippedMaps, EverySpawnPointLandsOnAFloor) {
  ScopedApplication app;
  const std::string data = std::string(QF_SOURCE_DIR) + "/Data/";
  LowerAnimationSet body;
  UpperAnimationSet arms;
  // The body and arm animations are read once from the data folder and shared by every map and
  // spawn point below.
  std::FILE* file = std::fopen((data + "LDefault.qfv").c_str(), "rb");
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(body.read(file).ok);
  std::fclose(file);
  file = std::fopen((data + "UDefault.qfv").c_str(), "rb");
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(arms.read(file).ok);
  std::fclose(file);

  for (const char* name : {"dm1.qfm", "spire.qfm", "forts.qfm", "springs.qfm", "expanse.qfm"}) {
    GameMap map;
    file = std::fopen((data + "Maps/" + name).c_str(), "rb");
    ASSERT_NE(file, nullptr) << name;
    ASSERT_TRUE(map.read(file).ok) << name;
    std::fclose(file);
    SoldierWorld world{map, body, arms, 1.0f};
    for (const SpawnPoint& point : map.spawnPoints) {
      RandomGenerator random;
      Soldier soldier;
      // Spawn sets up a living soldier with a random position, which is then overwritten with the
      // spawn point so the check does not depend on the random draw.
      soldier.Spawn(map.bounds, random);
      soldier.position = {point.x, point.y};
      for (int frame = 0; frame < 40; ++frame) soldier.Update(world);
      EXPECT_TRUE(soldier.alive) << name << " " << point.x << "," << point.y;
      ASSERT_NE(soldier.standingOn, nullptr) << name << " " << point.x << "," << point.y;
      // A spawn that lands on a bouncer would be thrown off again, so the platform must have no
      // vertical bounce, and the feet must rest exactly on its top edge.
      EXPECT_EQ(soldier.standingOn->bounce.y, 0.0f) << name;
      EXPECT_EQ(soldier.BodyBox().y2, soldier.standingOn->rect.y1) << name;
    }
  }
}

}  // namespace
