// Powerups in a headless game: who takes one, what each kind does to its taker and what it
// asks the game to play and show, the weapon pick-up rules, the pulse and the respawn timers.
// The speed factor is exactly 1 here, so one update is one unit of time.
#include "game/powerups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "game/game.h"
#include "weapons/weapon.h"
#include "weapons/weapon_table.h"

namespace {

constexpr const char* kWeapons =
    "[Platinum]\nTemplate=Platinum\nName=Platinum Pistol\nSprite=wpn_platinum\nAmmo=8\n[End]\n"
    "[RL]\nTemplate=RL\nName=Rocket Launcher\nSprite=wpn_rl\nAmmo=4\n[End]\n"
    "[M4]\nTemplate=M4\nName=M4 Carbine\nSprite=wpn_m4\nAmmo=30\n[End]\n";

// Firing is the weapon kinds' business; this only empties some of the magazine.
class SpendingWeapon : public Weapon {
 public:
  // Lowers the inherited ammo counter directly, so a test can set up a partly spent weapon without
  // firing it.
  void Spend(int shots) { ammo -= shots; }
};

class PowerupTest : public testing::Test {
 protected:
  PowerupTest() {
    // The weapon table file is written before the Game is constructed. The tests then find its
    // three sections through game->weaponTable, with full loads of 8, 4 and 30.
    scoped.Folder().WriteFile("Data/QFwep.wtb", kWeapons);
    game = std::make_unique<Game>(3, Game::kFreeForAll, App().NewGameSetUp(true));
    GameMap map;
    map.addPlatform(-300, 0, 300, 40);
    map.rebuildBounds();
    game->TakeMap(std::move(map));
    game->SetUpPlayers();
    // Everybody alive, far from the powerup at (0, 0), until a case moves them.
    for (int slot = 0; slot < 3; ++slot) {
      Soldier& s = game->SoldierAt(slot);
      s.alive = true;
      s.position = {1000.0f + 100.0f * slot, -500.0f};
    }
    powerup.position = {0.0f, 0.0f};
  }

  void Update(int times = 1) {
    // Each call is one unit of time, because the speed factor is 1. Calls count the respawn timer
    // down, step the pulse and hand a present powerup to its taker.
    for (int i = 0; i < times; ++i) UpdatePowerup(powerup, *game);
  }
  void MakePresent() {
    // Makes the powerup available at once, without waiting out its first appearance delay.
    powerup.present = true;
    powerup.respawnTimer = 0.0f;
  }
  const WeaponTable& Table() const { return game->weaponTable; }
  // A weapon of the table with some of its ammunition spent.
  std::unique_ptr<Weapon> Spent(const std::string& section, int shots) const {
    // Configuring from the table's definition gives the weapon its full load; Spend then takes
    // shots off it. For example, Spent("M4", 29) leaves 1 of 30.
    auto weapon = std::make_unique<SpendingWeapon>();
    weapon->Configure(*Table().WeaponDefinitionAt(Table().FindWeapon(section)));
    weapon->Spend(shots);
    return weapon;
  }

  ScopedApplication scoped;
  std::unique_ptr<Game> game;
  Powerup powerup;
};

// Soldiers stand on y = 0 with the powerup at the origin, so each one's distance is |x|. A taker
// must be strictly nearer than 30: 29.9 takes it and 30 does not. The nearest living soldier wins,
// a tie between 12 and -12 goes to the lower slot, dead soldiers are passed over, and -1 means
// nobody.
TEST_F(PowerupTest, TheNearestLivingSoldierWithinReachTakesIt) {
  struct Place {
    float x;
    bool alive;
  };
  const struct {
    const char* what;
    std::vector<Place> soldiers;  // slots 0, 1, 2 on the line y = 0
    int taker;
  } cases[] = {
      {"at 29.9", {{29.9f, true}, {1000, true}, {1000, true}}, 0},
      {"exactly at 30", {{30.0f, true}, {-30.0f, true}, {1000, true}}, -1},
      {"the nearer wins", {{20, true}, {-10, true}, {25, true}}, 1},
      {"equal distances: lower slot", {{1000, true}, {-12, true}, {12, true}}, 1},
      {"a dead soldier on top takes nothing", {{0, false}, {1000, true}, {28, true}}, 2},
      {"nobody alive", {{0, false}, {0, false}, {0, false}}, -1},
  };
  for (const auto& c : cases) {
    for (int slot = 0; slot < 3; ++slot) {
      game->SoldierAt(slot).position = {c.soldiers[slot].x, 0.0f};
      game->SoldierAt(slot).alive = c.soldiers[slot].alive;
    }
    EXPECT_EQ(FindPowerupTaker(powerup, game->soldiers), c.taker) << c.what;
  }
}

// Health adds 50 up to a cap of 100 (80 becomes 100, 20 becomes 70). Only for the player in slot 0
// does it set the bar timer to 50 and play a sound. Armour adds 50 up to 100, silently. The
// jetpack fills fuel to 100 and sounds for bots too. Kind 9 changes nothing, and no kind here sets
// a message.
TEST_F(PowerupTest, EachKindChangesItsTakerAndAsksForItsSoundAndMessage) {
  const struct {
    const char* what;
    int kind;
    int slot;
    float health, armour, jetFuel;  // before
    float healthAfter, armourAfter, jetFuelAfter, barTimerAfter;
    const char* sound;
  } cases[] = {
      {"health for the player", Powerup::kHealth, 0, 80, 0, 0, 100, 0, 0, 50, "PwrHealth.wav"},
      {"health short of full", Powerup::kHealth, 0, 20, 0, 0, 70, 0, 0, 50, "PwrHealth.wav"},
      {"health for a bot: no sound, no bar", Powerup::kHealth, 1, 30, 0, 0, 80, 0, 0, 0, nullptr},
      {"armour to the cap", Powerup::kArmour, 0, 100, 70, 0, 100, 100, 0, 0, nullptr},
      {"armour from none", Powerup::kArmour, 2, 100, 0, 0, 100, 50, 0, 0, nullptr},
      {"jetpack always full", Powerup::kJetpack, 0, 100, 0, 37, 100, 0, 100, 0, "pickup.wav"},
      {"jetpack sounds for bots too", Powerup::kJetpack, 2, 100, 0, 0, 100, 0, 100, 0, "pickup.wav"},
      {"a kind that does not exist", 9, 0, 40, 10, 5, 40, 10, 5, 0, nullptr},
  };
  for (const auto& c : cases) {
    Soldier& s = game->SoldierAt(c.slot);
    s.health = c.health;
    s.armour = c.armour;
    s.jetFuel = c.jetFuel;
    // Cleared so each case's bar timer comes from its own pick-up alone.
    s.healthBarTimer = 0;
    powerup.kind = c.kind;
    const PickupEffects effects = ApplyPowerup(powerup, s, Table());
    EXPECT_EQ(s.health, c.healthAfter) << c.what;
    EXPECT_EQ(s.armour, c.armourAfter) << c.what;
    EXPECT_EQ(s.jetFuel, c.jetFuelAfter) << c.what;
    EXPECT_EQ(s.healthBarTimer, c.barTimerAfter) << c.what;
    EXPECT_EQ(std::string(effects.sound ? effects.sound : ""), std::string(c.sound ? c.sound : "")) << c.what;
    EXPECT_EQ(effects.message, "") << c.what;
  }
}

TEST_F(PowerupTest, WeaponPickUpsAddRefillAndSwitchAwayFromThePistolOnly) {
  Soldier& player = game->Player();
  ASSERT_EQ(player.weapons.size(), 1u);
  powerup.kind = Powerup::kWeapon;
  powerup.itemName = "RL";

  // New weapon with the pistol in hand: appended, selected, announced.
  PickupEffects effects = ApplyPowerup(powerup, player, Table());
  ASSERT_EQ(player.weapons.size(), 2u);
  EXPECT_EQ(player.weapons[1]->SectionName(), "RL");
  EXPECT_EQ(player.currentWeapon, 1);
  EXPECT_STREQ(effects.sound, "pickup.wav");
  EXPECT_EQ(effects.message, "You got the Rocket Launcher");

  // Already carried: only that weapon is refilled; nothing new, no message, still the sound.
  player.weapons[0] = Spent("Platinum", 5);
  player.weapons[1] = Spent("RL", 3);
  effects = ApplyPowerup(powerup, player, Table());
  ASSERT_EQ(player.weapons.size(), 2u);
  EXPECT_EQ(player.weapons[1]->Ammo(), 4);
  EXPECT_EQ(player.weapons[0]->Ammo(), 3);
  EXPECT_STREQ(effects.sound, "pickup.wav");
  EXPECT_EQ(effects.message, "");

  // Another new one while the launcher is in hand: appended at the end, selection stays.
  powerup.itemName = "M4";
  // The launcher in hand is not the pistol, so the M4 goes to index 2 and the selection stays at
  // 1.
  effects = ApplyPowerup(powerup, player, Table());
  ASSERT_EQ(player.weapons.size(), 3u);
  EXPECT_EQ(player.weapons[2]->SectionName(), "M4");
  EXPECT_EQ(player.currentWeapon, 1);
  EXPECT_EQ(effects.message, "You got the M4 Carbine");

  // A bot gets the weapon but no sound and no message.
  Soldier& bot = game->SoldierAt(1);
  // The bot carried only the pistol, so it switches to the new weapon at index 1.
  effects = ApplyPowerup(powerup, bot, Table());
  EXPECT_EQ(bot.weapons.size(), 2u);
  EXPECT_EQ(bot.currentWeapon, 1);
  EXPECT_EQ(effects.sound, nullptr);
  EXPECT_EQ(effects.message, "");

  // Unarmed, the new weapon goes into the hand.
  Soldier& unarmed = game->SoldierAt(2);
  unarmed.ClearWeapons();
  // With no weapons at all, the first weapon given becomes current weapon 0.
  ASSERT_NE(GiveWeapon(unarmed, Table(), "M4"), nullptr);
  EXPECT_EQ(unarmed.currentWeapon, 0);
}

// An ammo pick-up refills every carried weapon, not only the one in hand: the pistol goes from 0
// to 8 and the M4 from 1 to 30. The taker is a bot, so there is no sound.
TEST_F(PowerupTest, AmmunitionRefillsEveryCarriedWeapon) {
  Soldier& bot = game->SoldierAt(1);
  bot.weapons.clear();
  bot.weapons.push_back(Spent("Platinum", 8));
  bot.weapons.push_back(Spent("M4", 29));
  bot.currentWeapon = 1;
  powerup.kind = Powerup::kAmmo;
  const PickupEffects effects = ApplyPowerup(powerup, bot, Table());
  EXPECT_EQ(bot.weapons[0]->Ammo(), 8);
  EXPECT_EQ(bot.weapons[1]->Ammo(), 30);
  EXPECT_EQ(effects.sound, nullptr);
}

// After 100 updates the timer has reached 0 but the powerup is still absent; it appears on update
// 101 with pulse 0, rising. Ten more updates at 3 a unit give a pulse of 30. The bot at (0, 10) is
// within reach, so the next update takes it, adds 50 armour and restarts the timer at 500. The
// same 500-plus-one wait brings the powerup back, and the next update gives the bot its second 50.
TEST_F(PowerupTest, AppearsAfterOneHundredUnitsAndReturnsFiveHundredAfterBeingTaken) {
  powerup.kind = Powerup::kArmour;
  Update(100);
  EXPECT_FALSE(powerup.present);
  EXPECT_EQ(powerup.respawnTimer, 0.0f);
  Update();
  EXPECT_TRUE(powerup.present);
  EXPECT_EQ(powerup.pulse, 0.0f);
  EXPECT_TRUE(powerup.pulseRising);

  Update(10);
  EXPECT_EQ(powerup.pulse, 30.0f);
  Soldier& bot = game->SoldierAt(2);
  bot.position = {0.0f, 10.0f};
  bot.armour = 0;
  Update();
  EXPECT_FALSE(powerup.present);
  EXPECT_EQ(powerup.respawnTimer, 500.0f);
  EXPECT_EQ(bot.armour, 50.0f);
  EXPECT_EQ(powerup.pulse, 33.0f);  // the pulse still stepped in the frame it was taken

  // Standing on the spot while it is away takes nothing.
  Update(500);
  EXPECT_FALSE(powerup.present);
  EXPECT_EQ(bot.armour, 50.0f);
  Update();
  EXPECT_TRUE(powerup.present);
  Update();
  EXPECT_EQ(bot.armour, 100.0f);
}

// Taken through UpdatePowerup, the weapon's announcement lands in the game's centre message with a
// timer of 300.
TEST_F(PowerupTest, TheCentreMessageComesWithAWeaponTheUpdateGives) {
  powerup.kind = Powerup::kWeapon;
  powerup.itemName = "M4";
  MakePresent();
  game->Player().position = {5.0f, 5.0f};
  Update();
  EXPECT_FALSE(powerup.present);
  EXPECT_EQ(game->centreMessage, "You got the M4 Carbine");
  EXPECT_EQ(game->centreMessageTimer, 300.0f);
}

// The player stands right on it, yet a name missing from the table means no pick-up, no look in
// either view and an empty label.
TEST_F(PowerupTest, AWeaponPowerupNamingNoWeaponIsNeverTakenNorDrawn) {
  powerup.kind = Powerup::kWeapon;
  powerup.itemName = "Trebuchet";
  MakePresent();
  game->Player().position = {0.0f, 0.0f};
  Update(5);
  EXPECT_TRUE(powerup.present);
  EXPECT_EQ(game->Player().weapons.size(), 1u);
  EXPECT_FALSE(InGameLook(powerup, Table(), WorldSprites{}).drawn);
  EXPECT_FALSE(EditorLook(powerup, Table(), WorldSprites{}).drawn);
  EXPECT_EQ(PowerupLabel(powerup, Table()), "");
}

// After 67 updates of 3 the pulse would be 201, and it is held at 200. Over the next 200 updates,
// jetpack and ammo swing between 130 and 200, while armour never leaves 200.
TEST_F(PowerupTest, PulseBreathesBetweenItsBoundsAndArmourStaysFadedIn) {
  const struct {
    int kind;
    float low, high;
  } cases[] = {{Powerup::kJetpack, 130, 200}, {Powerup::kAmmo, 130, 200}, {Powerup::kArmour, 200, 200}};
  for (const auto& c : cases) {
    powerup = Powerup();
    powerup.kind = c.kind;
    MakePresent();
    Update(67);  // 3 a unit: 201 on the way up is held at 200
    EXPECT_EQ(powerup.pulse, 200.0f) << c.kind;
    float low = 200, high = 0;
    for (int i = 0; i < 200; ++i) {
      Update();
      low = std::min(low, powerup.pulse);
      high = std::max(high, powerup.pulse);
    }
    EXPECT_EQ(low, c.low) << c.kind;
    EXPECT_EQ(high, c.high) << c.kind;
  }
}

// In game, alpha equals the pulse except for health (a fixed 200) and the weapon (230 at pulse
// 150), and scale depends on the kind. In the editor every case here draws at alpha 200 and scale
// 1, except armour at 1.25. The weapon label is the table's display name.
TEST_F(PowerupTest, LooksFollowTheKindAndThePulse) {
  const struct {
    int kind;
    const char* item;
    float pulse;
    float scale;
    int alpha;
    float editorScale;
    const char* label;
  } cases[] = {
      {Powerup::kAmmo, "None", 180, 0.7f, 180, 1.0f, "Ammo"},
      {Powerup::kHealth, "None", 150, 1.0f, 200, 1.0f, "Health"},
      {Powerup::kArmour, "None", 100, 1.25f, 100, 1.25f, "Armour"},
      {Powerup::kWeapon, "RL", 150, 0.8f, 230, 1.0f, "Rocket Launcher"},
      {Powerup::kJetpack, "None", 90, 0.35f, 90, 1.0f, "Jetpack"},
  };
  for (const auto& c : cases) {
    powerup.kind = c.kind;
    powerup.itemName = c.item;
    powerup.pulse = c.pulse;
    const PowerupLook look = InGameLook(powerup, Table(), WorldSprites{});
    EXPECT_TRUE(look.drawn) << c.kind;
    EXPECT_FLOAT_EQ(look.scale, c.scale) << c.kind;
    EXPECT_EQ(look.alpha, c.alpha) << c.kind;
    const PowerupLook editor = EditorLook(powerup, Table(), WorldSprites{});
    EXPECT_FLOAT_EQ(editor.scale, c.editorScale) << c.kind;
    EXPECT_EQ(editor.alpha, 200) << c.kind;
    EXPECT_EQ(PowerupLabel(powerup, Table()), c.label);
  }
  // Kind 7 is none of the known kinds and is drawn in neither view.
  powerup.kind = 7;
  EXPECT_FALSE(InGameLook(powerup, Table(), WorldSprites{}).drawn);
  EXPECT_FALSE(EditorLook(powerup, Table(), WorldSprites{}).drawn);
}

}  // namespace
