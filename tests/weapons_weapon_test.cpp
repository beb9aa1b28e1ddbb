// The weapon interface every kind shares: configuration from the table, ammunition, the rate
// of fire, where the muzzle is and whether a shot may leave it.
#include "weapons/weapon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app_fixture.h"
#include "game/game.h"
#include "soldier/soldier.h"
#include "weapons/weapon_table.h"

namespace {

constexpr const char* kTable =
    "[Pistol]\nTemplate=Platinum\nName=Test Pistol\nHand=3,-2\nFire=-10,-4\nAmmo=8\n[End]\n"
    "[Bare]\nName=Bare\n[End]\n";

class WeaponTest : public testing::Test {
 protected:
  WeaponTest() { table.ParseWeapons(kTable); }

  ScopedApplication scoped;
  WeaponTable table;
};

TEST_F(WeaponTest, CreateWeaponConfiguresFromTheTableAndRefusesUnknownNames) {
  const auto pistol = CreateWeapon(table, "Pistol");
  ASSERT_NE(pistol, nullptr);
  EXPECT_EQ(pistol->SectionName(), "Pistol");
  EXPECT_EQ(pistol->DisplayName(), "Test Pistol");
  EXPECT_EQ(pistol->HandOffset(), (WorldPoint{3, -2}));
  EXPECT_EQ(pistol->MuzzleOffset(), (WorldPoint{-10, -4}));
  EXPECT_EQ(pistol->Ammo(), 8);
  EXPECT_EQ(pistol->FullAmmo(), 8);
  EXPECT_EQ(pistol->Kind(), kPlatinum);
  EXPECT_FALSE(pistol->PreciseAim());

  // A section without Hand, Fire or Ammo keeps zeros.
  const auto bare = CreateWeapon(table, "Bare");
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->HandOffset(), (WorldPoint{0, 0}));
  EXPECT_EQ(bare->Ammo(), 0);

  std::vector<std::string> log;
  const LogSink sink = [&log](const std::string& line) { log.push_back(line); };
  EXPECT_EQ(CreateWeapon(table, "Nowhere", sink), nullptr);
  EXPECT_EQ(CreateWeapon(table, "pistol", sink), nullptr);  // names compare exactly
  EXPECT_EQ(log, (std::vector<std::string>{"No weapon \"Nowhere\" in the weapon table",
                                           "No weapon \"pistol\" in the weapon table"}));
}

TEST_F(WeaponTest, RateOfFireTenFiresAgainOnlyAfterElevenTicks) {
  // A real automatic rifle held down, one tick of speed factor 1 a frame; shots show in the
  // ammunition.
  WeaponTable rifles;
  rifles.ParseWeapons("[Rifle]\nTemplate=M4\nName=Test Rifle\nAmmo=8\nROF=10\n[End]\n");
  const auto rifle = CreateWeapon(rifles, "Rifle");
  ASSERT_NE(rifle, nullptr);
  Soldier soldier;
  Game game(1, Game::kFreeForAll, App().NewGameSetUp(true));
  rifle->TriggerHeld(soldier, game);
  EXPECT_EQ(rifle->Ammo(), 7);  // a fresh weapon fires at once
  for (int tick = 1; tick <= 10; ++tick) {
    rifle->Tick(soldier, game);
    rifle->TriggerHeld(soldier, game);
    EXPECT_EQ(rifle->Ammo(), 7) << "after " << tick << " ticks";  // at equality no shot
  }
  rifle->Tick(soldier, game);
  rifle->TriggerHeld(soldier, game);
  EXPECT_EQ(rifle->Ammo(), 6);

  rifle->Refill();
  EXPECT_EQ(rifle->Ammo(), 8);
}

struct MuzzleCase {
  int facing;
  float aim;
  float x, y;
};

TEST_F(WeaponTest, MuzzleLiesAlongTheAimFromTheHand) {
  const auto pistol = CreateWeapon(table, "Pistol");  // Fire=-10,-4
  Soldier soldier;
  soldier.upperSkeleton.vertex(3) = {100, 50};
  // Facing left the offset is used as authored; facing right it turns half round.
  const MuzzleCase cases[] = {
      {Soldier::kLeft, 0, 90, 46},
      {Soldier::kRight, 0, 110, 46},
      {Soldier::kLeft, 90, 100, 36},
      {Soldier::kRight, 90, 100, 56},
      {Soldier::kLeft, -30, 100 - 10 * std::cos(0.5235988f), 46 + 10 * 0.5f},
  };
  for (const MuzzleCase& c : cases) {
    soldier.facing = c.facing;
    soldier.aimAngle = c.aim;
    const WorldPoint muzzle = pistol->MuzzlePosition(soldier);
    EXPECT_NEAR(muzzle.x, c.x, 1e-3) << c.facing << " " << c.aim;
    EXPECT_NEAR(muzzle.y, c.y, 1e-3) << c.facing << " " << c.aim;
  }
}

TEST_F(WeaponTest, NoShotFromInsideAPlatform) {
  Game game(1, Game::kFreeForAll, App().NewGameSetUp(true));
  game.map.addPlatform(0, 0, 50, 50);
  game.map.rebuildBounds();
  const auto pistol = CreateWeapon(table, "Pistol");
  Soldier soldier;
  soldier.facing = Soldier::kLeft;
  soldier.upperSkeleton.vertex(3) = {55, 20};  // muzzle at (45, 16): inside
  EXPECT_FALSE(pistol->CanFire(soldier, game));
  soldier.facing = Soldier::kRight;  // muzzle at (65, 16): outside
  EXPECT_TRUE(pistol->CanFire(soldier, game));
  soldier.upperSkeleton.vertex(3) = {40, 54};  // muzzle on the border counts as inside
  EXPECT_FALSE(pistol->CanFire(soldier, game));
}

TEST_F(WeaponTest, SoldiersCycleTheirWeaponsAndGiveAllArmsThemWithTheWholeTable) {
  Soldier soldier;
  soldier.NextWeapon();
  EXPECT_EQ(soldier.CurrentWeaponObject(), nullptr);
  soldier.Give("all", &table);
  ASSERT_EQ(soldier.weapons.size(), 2u);
  EXPECT_EQ(soldier.CurrentWeaponObject()->SectionName(), "Pistol");
  EXPECT_EQ(soldier.jetFuel, 100.0f);
  soldier.NextWeapon();
  EXPECT_EQ(soldier.CurrentWeaponObject()->SectionName(), "Bare");
  soldier.NextWeapon();
  EXPECT_EQ(soldier.CurrentWeaponObject()->SectionName(), "Pistol");
  soldier.PrevWeapon();
  EXPECT_EQ(soldier.CurrentWeaponObject()->SectionName(), "Bare");
  soldier.ClearWeapons();
  EXPECT_EQ(soldier.CurrentWeaponObject(), nullptr);
}

}  // namespace
