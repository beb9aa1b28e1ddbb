// The ten weapon kinds held on a fixture soldier: how often each fires, what it uses up and
// what it puts into the world, the spread of its shots, and the kinds' own extras (the
// pistol's reload, the charges' detonator, the sapper's halving beam, the rifle's laser).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "game/game.h"
#include "soldier/soldier.h"
#include "weapons/effects.h"
#include "weapons/projectiles.h"
#include "weapons/weapon_kinds.h"

namespace {

constexpr const char* kTable =
    "[M4]\nTemplate=M4\nAmmo=100\nROF=7\nPower=9,3\nAccuracy=2.5\nFire=-10,0\n[End]\n"
    "[Cannon]\nTemplate=M4\nAmmo=100\nROF=7\nCannon=True\nFire=-10,0\n[End]\n"
    "[Platinum]\nTemplate=Platinum\nAmmo=3\nROF=5\nPower=20\nFire=-10,0\n[End]\n"
    "[SG]\nTemplate=SG\nAmmo=14\nROF=65\nPower=7,2\nSpread=9\nNumPellets=10\nFire=-10,0\n[End]\n"
    "[SG0]\nTemplate=SG\nAmmo=14\nROF=65\nNumPellets=0\nFire=-10,0\n[End]\n"
    "[SR]\nTemplate=SR\nAmmo=10\nROF=100\nPower=75,25\nAccuracy=0.3\nFire=-10,0\n[End]\n"
    "[RL]\nTemplate=RL\nAmmo=6\nROF=80\nFire=-10,0\n[End]\n"
    "[GL]\nTemplate=GL\nAmmo=10\nROF=55\nFire=-10,0\n[End]\n"
    "[Flamer]\nTemplate=Flamer\nAmmo=50\nROF=2\nPower=1.5\nAccuracy=7\nFire=-10,0\n[End]\n"
    "[C4]\nTemplate=C4\nAmmo=4\nROF=40\nFire=-10,0\n[End]\n"
    "[Sapper]\nTemplate=Sapper\nAmmo=100\nFire=-10,0\n[End]\n"
    "[Blaster]\nTemplate=Blaster\nAmmo=100\nFire=-10,0\n[End]\n"
    "[Odd]\nTemplate=Laser\nAmmo=5\nROF=1\n[End]\n";

template <class Kind>
std::vector<Kind*> All(Game& game) {
  std::vector<Kind*> found;
  for (const auto& object : game.worldObjects.Objects())
    if (auto* kind = dynamic_cast<Kind*>(object.get())) found.push_back(kind);
  return found;
}

// The shooter stands in slot 0 on a long floor (top at y 400) with its hand at (300, 370),
// facing left with a level aim: the muzzle is at (290, 370) and shots leave at 180 degrees.
// A wall stands at x 600..620; a second soldier waits in slot 1.
class WeaponKinds : public testing::Test {
 protected:
  WeaponKinds() {
    game.dynamicEffectsScaling = false;
    game.graphicsQuality = 2;
    table.ParseWeapons(kTable);
    game.map.addPlatform(0, 400, 1000, 450);
    game.map.addPlatform(600, 200, 620, 400);
    game.map.rebuildBounds();
    game.soldiers.resize(2);
    for (int i = 0; i < 2; ++i) game.soldiers[i].slot = i;
    Soldier& shooter = game.soldiers[0];
    shooter.alive = true;
    shooter.position = {305, 380};
    shooter.facing = Soldier::kLeft;
    shooter.upperSkeleton.vertex(3) = {300, 370};
    shooter.upperSkeleton.vertex(4) = {302, 372};
    game.soldiers[1].alive = false;
  }

  Soldier& Shooter() { return game.soldiers[0]; }

  // Gives the shooter the section's weapon as its only one.
  Weapon& Arm(const std::string& section) {
    Soldier& shooter = Shooter();
    shooter.weapons.clear();
    shooter.weapons.push_back(CreateWeapon(table, section));
    shooter.currentWeapon = 0;
    return *shooter.weapons[0];
  }

  // The game's order within a frame: the soldier's weapons tick, then the held trigger.
  void Hold(Weapon& weapon, int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      weapon.Tick(Shooter(), game);
      weapon.TriggerHeld(Shooter(), game);
    }
  }

  // A standing figure centred at (x, y).
  Soldier& Place(int slot, float x, float y) {
    Soldier& soldier = game.soldiers[slot];
    soldier.alive = true;
    soldier.health = 100.0f;
    soldier.position = {x, y};
    const WorldPoint pose[6] = {{x, y - 10},    {x, y + 2},      {x - 3, y + 7},
                                {x + 3, y + 7}, {x - 5, y + 12}, {x + 5, y + 12}};
    for (int i = 0; i < 6; ++i) soldier.lowerSkeleton.vertex(i) = pose[i];
    return soldier;
  }

  ScopedApplication scoped;
  WeaponTable table;
  Game game{1, Game::kFreeForAll, App().NewGameSetUp(true)};
};

TEST_F(WeaponKinds, EachKindFiresAtItsRateAndSpendsItsAmmunition) {
  struct Case {
    const char* section;
    int kind;
    int frames;
    int ammoLeft;
    int bullets, rockets, grenades, flames, beams, shells, flashes;
  };
  const Case cases[] = {
      // Fires at once, then every 8th frame: more than 7 frames must pass.
      {"M4", kM4, 30, 96, 4, 0, 0, 0, 0, 4, 4},
      // Three shots, the reload on the empty clip, then 30 + 5 more frames to the next shot.
      {"Platinum", kPlatinum, 60, 7, 4, 0, 0, 0, 0, 4, 4},
      {"SG", kShotgun, 30, 13, 10, 0, 0, 0, 0, 1, 0},
      // No pellets, but the shot still costs a round and throws a shell.
      {"SG0", kShotgun, 30, 13, 0, 0, 0, 0, 0, 1, 0},
      {"SR", kSniperRifle, 30, 9, 1, 0, 0, 0, 0, 1, 1},
      {"RL", kRocketLauncher, 30, 5, 0, 1, 0, 0, 0, 0, 0},
      {"GL", kGrenadeLauncher, 60, 8, 0, 0, 2, 0, 0, 0, 0},
      {"Flamer", kFlamer, 30, 40, 0, 0, 0, 10, 0, 0, 0},
      {"C4", kC4, 30, 4, 0, 0, 0, 0, 0, 0, 0},  // it plants on a press, not while held
      // One unit of ammunition and one beam per frame unit of holding.
      {"Sapper", kSapper, 30, 70, 0, 0, 0, 0, 30, 0, 0},
      {"Blaster", kBlaster, 30, 100, 0, 0, 0, 0, 0, 0, 0},
      {"Odd", kPlainWeapon, 30, 5, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    game.worldObjects.Clear();
    Weapon& weapon = Arm(c.section);
    EXPECT_EQ(weapon.Kind(), c.kind) << c.section;
    Hold(weapon, c.frames);
    EXPECT_EQ(weapon.Ammo(), c.ammoLeft) << c.section;
    EXPECT_EQ(All<Bullet>(game).size(), std::size_t(c.bullets)) << c.section;
    EXPECT_EQ(All<Rocket>(game).size(), std::size_t(c.rockets)) << c.section;
    EXPECT_EQ(All<Grenade>(game).size(), std::size_t(c.grenades)) << c.section;
    EXPECT_EQ(All<Flame>(game).size(), std::size_t(c.flames)) << c.section;
    EXPECT_EQ(All<SapperBeam>(game).size(), std::size_t(c.beams)) << c.section;
    EXPECT_EQ(All<ShellCasing>(game).size(), std::size_t(c.shells)) << c.section;
    EXPECT_EQ(All<MuzzleFlash>(game).size(), std::size_t(c.flashes)) << c.section;
  }
}

TEST_F(WeaponKinds, ShotsSpreadWithinTheKindsBoundsAndCarryItsNumbers) {
  Weapon& m4 = Arm("M4");  // accuracy 2.5 around 180 degrees at speed 21
  for (int shot = 0; shot < 200; ++shot) Hold(m4, 8);
  const std::vector<Bullet*> bullets = All<Bullet>(game);
  ASSERT_EQ(bullets.size(), 100u);  // the clip of 100 ran out
  const float bound = std::sin(2.5f * kRadiansPerDegree) * 21;
  float lowest = 0, highest = 0;
  for (const Bullet* bullet : bullets) {
    EXPECT_LE(bullet->velocity.x, -std::cos(2.5f * kRadiansPerDegree) * 21 + 1e-4f);
    EXPECT_GE(bullet->velocity.x, -21.0001f);
    lowest = std::min(lowest, bullet->velocity.y);
    highest = std::max(highest, bullet->velocity.y);
    EXPECT_EQ(bullet->position, (WorldPoint{290, 370}));
    EXPECT_EQ(bullet->owner, 0);
    EXPECT_FLOAT_EQ(bullet->healthDamage, 9);
    EXPECT_FLOAT_EQ(bullet->armourDamage, 3);
    EXPECT_FLOAT_EQ(bullet->helmetKnockChance, 20);
    EXPECT_FALSE(bullet->explosive);
  }
  // Both ways, up to (nearly) the bound.
  EXPECT_GE(lowest, -bound - 1e-4f);
  EXPECT_LE(highest, bound + 1e-4f);
  EXPECT_LT(lowest, -bound * 0.8f);
  EXPECT_GT(highest, bound * 0.8f);

  game.worldObjects.Clear();
  Hold(Arm("SG"), 1);
  ASSERT_EQ(All<Bullet>(game).size(), 10u);
  for (const Bullet* pellet : All<Bullet>(game)) {
    EXPECT_LE(pellet->velocity.x, -std::cos(9 * kRadiansPerDegree) * 23 + 1e-4f);
    EXPECT_GE(pellet->velocity.x, -32.0001f);
    EXPECT_LE(std::fabs(pellet->velocity.y), std::sin(9 * kRadiansPerDegree) * 32 + 1e-4f);
    EXPECT_GE(pellet->life, 3);
    EXPECT_LE(pellet->life, 9);
    EXPECT_FLOAT_EQ(pellet->helmetKnockChance, 8);
  }

  game.worldObjects.Clear();
  Hold(Arm("Cannon"), 1);
  ASSERT_EQ(All<Bullet>(game).size(), 1u);
  EXPECT_TRUE(All<Bullet>(game)[0]->explosive);
  EXPECT_FLOAT_EQ(All<Bullet>(game)[0]->healthDamage, 11);  // the kind's default power

  // Facing right, an aim of 30 degrees up shoots at 330: up and to the right.
  game.worldObjects.Clear();
  Shooter().facing = Soldier::kRight;
  Shooter().aimAngle = 30;
  Hold(Arm("SR"), 1);
  ASSERT_EQ(All<Bullet>(game).size(), 1u);
  const Bullet& shot = *All<Bullet>(game)[0];
  EXPECT_NEAR(shot.velocity.x, 300 * std::cos(30 * kRadiansPerDegree), 3);
  EXPECT_NEAR(shot.velocity.y, -150, 3);
  EXPECT_EQ(shot.bloodCount, 8);
  EXPECT_FLOAT_EQ(shot.healthDamage, 75);
}

TEST_F(WeaponKinds, ThePistolReloadsOnlyAnEmptyClip) {
  Weapon& pistol = Arm("Platinum");
  pistol.SecondaryPressed(Shooter(), game);
  EXPECT_EQ(pistol.Ammo(), 3);  // not empty: nothing happens
  Hold(pistol, 13);
  EXPECT_EQ(pistol.Ammo(), 0);
  pistol.SecondaryPressed(Shooter(), game);
  EXPECT_EQ(pistol.Ammo(), 8);
  EXPECT_EQ(Shooter().upperAnim.anim, kAnimReloadPlatinum);
  Hold(pistol, 35);  // the refire clock went back to -30
  EXPECT_EQ(pistol.Ammo(), 8);
  Hold(pistol, 1);
  EXPECT_EQ(pistol.Ammo(), 7);
}

TEST_F(WeaponKinds, ChargesArePlantedOnAPressAndTheDetonatorSetsOffThoseInRange) {
  Weapon& c4 = Arm("C4");
  c4.TriggerPressed(Shooter(), game);
  ASSERT_EQ(All<C4Charge>(game).size(), 1u);
  EXPECT_EQ(c4.Ammo(), 3);
  c4.TriggerPressed(Shooter(), game);  // the rate of fire holds the second one back
  EXPECT_EQ(All<C4Charge>(game).size(), 1u);

  // Another soldier's charges: one just inside the range, one exactly at it.
  game.worldObjects.Clear();
  Soldier& victim = Place(1, 560, 380);
  victim.health = 10;
  auto inside = std::make_unique<C4Charge>(game, 1, WorldPoint{305 + 249.9f, 380}, WorldPoint{0, 0});
  auto edge = std::make_unique<C4Charge>(game, 1, WorldPoint{305, 380 - 250.0f}, WorldPoint{0, 0});
  C4Charge* near = inside.get();
  C4Charge* far = edge.get();
  game.AddWorldObject(std::move(inside), kEffectCore);
  game.AddWorldObject(std::move(edge), kEffectCore);
  c4.SecondaryPressed(Shooter(), game);
  EXPECT_TRUE(near->IsDead());
  EXPECT_FALSE(far->IsDead());
  EXPECT_EQ(near->owner, 0);  // the blast is credited to whoever pressed
  EXPECT_FALSE(victim.alive);
  EXPECT_EQ(Shooter().frags, 1);
}

TEST_F(WeaponKinds, TheSapperHalvesWholeHealthAndTheBlasterHurtsNobody) {
  Soldier& target = Place(1, 200, 376);
  Weapon& sapper = Arm("Sapper");
  struct Case {
    float health, after;
  };
  const Case cases[] = {{51, 26}, {100, 50}, {1.9f, 1.9f}};  // 1 / 2 is 0
  for (const Case& c : cases) {
    game.worldObjects.Clear();
    target.health = c.health;
    Hold(sapper, 1);
    EXPECT_FLOAT_EQ(target.health, c.after) << c.health;
    ASSERT_EQ(All<SapperBeam>(game).size(), 1u);
    const SapperBeam& beam = *All<SapperBeam>(game)[0];
    EXPECT_EQ(beam.colour.r, 255);
    EXPECT_EQ(beam.colour.g, 0);
    EXPECT_FLOAT_EQ(beam.to.x, 200);
    EXPECT_FLOAT_EQ(beam.startAlpha, 100);
  }
  EXPECT_TRUE(target.alive);
  target.alive = false;
  game.worldObjects.Clear();
  Hold(sapper, 1);
  EXPECT_EQ(All<SapperBeam>(game)[0]->colour.g, 255);  // missed: green

  target.alive = true;
  target.health = 100;
  Weapon& blaster = Arm("Blaster");
  Hold(blaster, 50);
  EXPECT_EQ(blaster.Ammo(), 100);
  EXPECT_FLOAT_EQ(target.health, 100);
  EXPECT_TRUE(static_cast<Blaster&>(blaster).TriggerHeldThisFrame());
  blaster.Tick(Shooter(), game);  // the beam is drawn once per held frame
  EXPECT_FALSE(static_cast<Blaster&>(blaster).TriggerHeldThisFrame());
}

TEST_F(WeaponKinds, TheFlamerKeepsItsSoundWantedWhileItCanFire) {
  Weapon& flamer = Arm("Flamer");
  game.flamerSoundWanted = false;
  Hold(flamer, 1);
  EXPECT_TRUE(game.flamerSoundWanted);
  ASSERT_EQ(All<Flame>(game).size(), 1u);
  EXPECT_FLOAT_EQ(All<Flame>(game)[0]->damage, 1.5f);

  // Muzzle inside the wall: no flame and no sound.
  game.flamerSoundWanted = false;
  Shooter().upperSkeleton.vertex(3) = {620, 300};
  Hold(flamer, 10);
  EXPECT_FALSE(game.flamerSoundWanted);
  EXPECT_EQ(All<Flame>(game).size(), 1u);
}

TEST_F(WeaponKinds, TheRiflesLaserMarksWhatItPointsAtAndTheSecondaryActionSteadiesTheAim) {
  Shooter().facing = Soldier::kRight;  // towards the wall at x 600
  Weapon& rifle = Arm("SR");
  EXPECT_FALSE(rifle.PreciseAim());
  rifle.SecondaryPressed(Shooter(), game);
  EXPECT_TRUE(rifle.PreciseAim());
  rifle.Tick(Shooter(), game);
  const WorldPoint spot = static_cast<SniperRifle&>(rifle).TargetPoint();
  EXPECT_FLOAT_EQ(spot.x, 600);
  EXPECT_FLOAT_EQ(spot.y, 370);

  // Pointing at nothing, the target is the muzzle itself.
  Shooter().facing = Soldier::kLeft;
  Shooter().aimAngle = 60;  // up and away over the floor's end
  Shooter().upperSkeleton.vertex(3) = {30, 370};
  rifle.Tick(Shooter(), game);
  const WorldPoint muzzle = rifle.MuzzlePosition(Shooter());
  EXPECT_EQ(static_cast<SniperRifle&>(rifle).TargetPoint(), muzzle);
}

TEST_F(WeaponKinds, EveryShippedSectionMakesTheKindItsTemplateNames) {
  WeaponTable shipped;
  shipped.LoadWeapons(QF_SOURCE_DIR "/Data/QFwep.wtb");
  ASSERT_EQ(shipped.Definitions().size(), 10u);
  for (const WeaponDefinition& definition : shipped.Definitions()) {
    const auto weapon = CreateWeapon(shipped, definition.name);
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->Kind(), definition.kind) << definition.name;
    EXPECT_NE(definition.kind, kPlainWeapon) << definition.name;
    // Every kind that counts a rate of fire has one in the table.
    if (dynamic_cast<RatedWeapon*>(weapon.get())) {
      EXPECT_NE(definition.Find("ROF"), nullptr) << definition.name;
    }
    EXPECT_GT(weapon->Ammo(), 0) << definition.name;
  }
}

TEST_F(WeaponKinds, EverySoundTheWeaponsPlayIsInTheShippedSoundTable) {
  WeaponTable shipped;
  shipped.LoadWeapons(QF_SOURCE_DIR "/Data/QFwep.wtb");
  std::vector<std::string> played = {"PlatRld.wav", "GrenFire.wav", "Explode.wav", "Flamer.wav", "HitMan.wav"};
  for (const WeaponDefinition& definition : shipped.Definitions())
    if (const std::string* sound = definition.Find("FireSound")) played.push_back(*sound);

  std::ifstream file(QF_SOURCE_DIR "/Data/QFsnd.stb");
  const std::string soundTable((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  for (const std::string& name : played) {
    EXPECT_NE(soundTable.find("\n" + name + " "), std::string::npos) << name;
    EXPECT_TRUE(std::filesystem::exists(QF_SOURCE_DIR "/Data/Sound/" + name)) << name;
  }
}

}  // namespace
