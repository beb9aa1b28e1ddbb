// The HUD: ranks of a free-for-all game, the centre message's timer, the ammunition bar, and
// the player block, scoreboard, team scores and chat lines as the real OpenGL back end draws
// them offscreen.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app_fixture.h"
#include "game/game.h"
#include "game/hud.h"
#include "render/graphics_table.h"
#include "render_fixture.h"
#include "weapons/weapon.h"

namespace {

// Two bots, Ann and Bob, in the bot file format the game reads.
constexpr const char* kTwoBots = "bot\n{\n\tname=Ann\n}\nbot\n{\n\tname=Bob\n}\n";
// Thirty rounds: a per-round share of 100 / 30 pixels that whole numbers would round down.
constexpr const char* kPistol = "[Platinum]\nTemplate=Platinum\nName=Platinum Pistol\nAmmo=30\n[End]\n";

// Rewrites the bot and weapon files on every call, so each game built here has two bots and the
// 30-round pistol. The Game is built directly, and the caller owns it.
std::unique_ptr<Game> StartGame(ScopedApplication& scoped, int clients, int mode) {
  scoped.Folder().WriteFile("Data/BotFiles/Bots.cfg", kTwoBots);
  scoped.Folder().WriteFile("Data/QFwep.wtb", kPistol);
  auto game = std::make_unique<Game>(clients, mode, App().NewGameSetUp(true));
  game->SetUpPlayers();
  return game;
}

// Trace of {3, 5, 5, 0}: slots 1 and 2 tie at 5 and slot 2 is listed first, then 1, then 0 with 3,
// then 3 with 0. Among equal frags the higher slot number comes first, as {0, 0, 0} giving 2, 1, 0
// also shows.
TEST(HudRanks, FewestFragsTakenFirstGetTheWorstRankAndTiesGoToTheLowerSlot) {
  struct Case {
    std::vector<int> frags;        // by slot
    std::vector<int> topToBottom;  // slots as the column lists them
  };
  const Case cases[] = {
      {{3, 5, 5, 0}, {2, 1, 0, 3}},
      {{0, 0, 0}, {2, 1, 0}},
      {{-2, 7, 1}, {1, 2, 0}},
      {{4}, {0}},
  };
  ScopedApplication scoped;
  for (const Case& c : cases) {
    std::vector<Soldier> soldiers(c.frags.size());
    for (std::size_t i = 0; i < c.frags.size(); ++i) soldiers[i].frags = c.frags[i];
    // The six stale entries check that RankSoldiers resizes the vector to one entry per soldier
    // and overwrites every place.
    std::vector<int> order = {9, 9, 9, 9, 9, 9};  // what a bigger game left behind
    RankSoldiers(soldiers, order);
    EXPECT_EQ(order, c.topToBottom);
    // A soldier's rank is its place in the column counted from 1.
    for (std::size_t place = 0; place < c.topToBottom.size(); ++place)
      EXPECT_EQ(soldiers[c.topToBottom[place]].rank, static_cast<int>(place) + 1);
  }
}

TEST(HudRanks, ArcadeModeStillRanksButTeamGamesDoNot) {
  ScopedApplication scoped;
  auto ffa = StartGame(scoped, 3, Game::kFreeForAll);
  auto team = StartGame(scoped, 3, Game::kTeamGame);
  for (Game* game : {ffa.get(), team.get()}) {
    game->arcadeMode = true;
    // Only slot 1 scores, so in free for all it ranks 1 and slot 0 ranks last (3): the tie at 0
    // puts slot 2 above it. The team game leaves every rank at 0.
    game->SoldierAt(1).frags = 2;
    StepHud(*game, 1.0f);
  }
  EXPECT_EQ(ffa->SoldierAt(1).rank, 1);
  EXPECT_EQ(ffa->SoldierAt(0).rank, 3);
  for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(team->SoldierAt(slot).rank, 0);
}

TEST(HudCentreMessage, RunsDownTwiceAsFastFadesBelow256AndWaitsBehindTheQuitQuestion) {
  ScopedApplication scoped;
  auto game = StartGame(scoped, 1, Game::kFreeForAll);
  ASSERT_FLOAT_EQ(game->centreMessageTimer, 400.0f);
  // 72 steps of 1.0 take the timer from 400 to 256, a fall of 144, or 2 per unit.
  for (int i = 0; i < 72; ++i) StepHud(*game, 1.0f);
  EXPECT_FLOAT_EQ(game->centreMessageTimer, 256.0f);
  // While the quit question is open, a step leaves the timer where it is.
  game->AskToQuit();
  StepHud(*game, 1.0f);
  EXPECT_FLOAT_EQ(game->centreMessageTimer, 256.0f);
  game->quitPrompt = false;
  // 128 steps would reach 0. The remaining 72 keep it at 0, so it never goes negative.
  for (int i = 0; i < 200; ++i) StepHud(*game, 1.0f);
  EXPECT_FLOAT_EQ(game->centreMessageTimer, 0.0f);

  struct Alpha {
    float timer;
    int alpha;
  };
  // At or above 255 the alpha is capped at 255; below that it is the timer truncated, so 100.9
  // gives 100 and 0.5 gives 0.
  for (const Alpha& a :
       {Alpha{400, 255}, Alpha{255.5f, 255}, Alpha{255, 255}, Alpha{100.9f, 100}, Alpha{0.5f, 0}, Alpha{0, 0}})
    EXPECT_EQ(CentreMessageAlpha(a.timer), a.alpha) << a.timer;
}

TEST(HudBars, AmmoBarIsTheShareOfFullAmmunitionAndEmptyWithoutAny) {
  struct Case {
    int ammo, full;
    float length;
  };
  // The length is 100 times ammo over full ammo, so 15 of 30 gives 50. A full ammo count of zero
  // or below gives 0 rather than a division.
  for (const Case& c :
       {Case{30, 30, 100}, Case{15, 30, 50}, Case{8, 8, 100}, Case{0, 8, 0}, Case{5, 0, 0}, Case{5, -3, 0}})
    EXPECT_FLOAT_EQ(AmmoBarLength(c.ammo, c.full), c.length) << c.ammo << "/" << c.full;
  // With one weapon the bar starts at 384, 16 left of the screen centre at 400. Three weapons
  // start it 33 further left, at 351.
  EXPECT_EQ(WeaponBarLeft(1), 384);
  EXPECT_EQ(WeaponBarLeft(3), 351);
}

// Darkest and reddest/bluest readings of a band of rows at the left of the screen.
struct Band {
  // Starts at the largest possible r + g + b, 765, so any ink lowers it.
  int darkest = 255 * 3;
  int redInk = 0, blueInk = 0, anyInk = 0;
};

// Both corners are inclusive. Pure white counts as background and is skipped, so only HUD ink is
// counted.
Band ReadBand(const Shot& shot, int x1, int y1, int x2, int y2) {
  Band band;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) {
      const Rgb c = shot.At(x, y);
      if (c == Rgb{255, 255, 255}) continue;
      band.anyInk += 1;
      band.darkest = std::min(band.darkest, c.r + c.g + c.b);
      // A channel must lead the other by more than 40 for the pixel to count as red or blue ink.
      // Grey and black count only in anyInk.
      if (c.r > c.b + 40) band.redInk += 1;
      if (c.b > c.r + 40) band.blueInk += 1;
    }
  return band;
}

class HudDrawTest : public GLFixture {
 protected:
  void SetUp() override {
    GLFixture::SetUp();
    // The player's name is set before any game starts, so games built in Start take it.
    scoped.App().SetPlayerName("Hero");
  }
  void TearDown() override {
    game.reset();  // its fonts go before the renderer
    GLFixture::TearDown();
  }
  // The fonts come from this test's renderer. Zeroing the centre timer gives alpha 0, so the
  // start-up message leaves no ink over the checked areas.
  void Start(int clients, int mode) {
    game = StartGame(scoped, clients, mode);
    game->smallFont = renderer->CreateFont("Arial", 14, 0);
    game->smallBoldFont = renderer->CreateFont("Arial", 14, 1);
    game->centreMessageTimer = 0.0f;
  }
  // Only a spawned player is alive. ADeadPlayerHasNoBlock skips this and expects no player block.
  void SpawnPlayer() {
    Soldier& player = game->Player();
    player.Spawn(game->map.bounds, game->random);
  }
  Shot Draw() {
    // The white fill lets ReadBand and the colour checks tell HUD ink from background. One HUD
    // step runs before drawing, and no sprite table is passed.
    renderer->FillRect(0, 0, 800, 600, Colour(255, 255, 255));
    StepHud(*game, 1.0f);
    DrawHud(*game, *renderer, nullptr);
    return TakeShot();
  }

  std::unique_ptr<Game> game;
};

TEST_F(HudDrawTest, PlayerRowsStackHealthAmmoArmourAndFuel) {
  struct Case {
    const char* what;
    float health, armour, fuel;
    // Rows run at y = 11 for health, 26 for ammo, 41 and 56 for the next two. Row 41 shows armour
    // in grey when there is any, else fuel in blue, and row 56 then takes the fuel.
    Rgb healthEnd, row40, row55;  // at x = 108, or the row's left end for 40 and 55
    int healthSplit;              // first dark column of the health bar, 0 when full
  };
  const Rgb white{255, 255, 255};
  // With health 50 the bar is full red up to x = 58 and dark red from x = 61 on, so the red part
  // covers half the bar.
  const Case cases[] = {
      {"full health, no armour or fuel", 100, 0, 0, {255, 0, 0}, white, white, 0},
      {"half health, fuel only", 50, 0, 60, {100, 0, 0}, {0, 0, 200}, white, 60},
      {"armour and fuel", 100, 40, 100, {255, 0, 0}, {100, 100, 100}, {0, 0, 200}, 0},
  };
  for (const Case& c : cases) {
    Start(1, Game::kFreeForAll);
    SpawnPlayer();
    Soldier& player = game->Player();
    player.health = c.health;
    player.armour = c.armour;
    player.jetFuel = c.fuel;
    const Shot shot = Draw();
    EXPECT_EQ(shot.At(11, 11), (Rgb{255, 0, 0})) << c.what;
    EXPECT_EQ(shot.At(108, 11), c.healthEnd) << c.what;
    // healthSplit 0 marks a full bar, whose split is not checked.
    if (c.healthSplit) {
      EXPECT_EQ(shot.At(c.healthSplit - 2, 11), (Rgb{255, 0, 0})) << c.what;
      EXPECT_EQ(shot.At(c.healthSplit + 1, 11), (Rgb{100, 0, 0})) << c.what;
    }
    // A full magazine of 30 fills the whole ammunition bar.
    EXPECT_EQ(shot.At(11, 26), (Rgb{150, 150, 0})) << c.what;
    EXPECT_EQ(shot.At(108, 26), (Rgb{150, 150, 0})) << c.what;
    EXPECT_EQ(shot.At(11, 41), c.row40) << c.what;
    EXPECT_EQ(shot.At(11, 56), c.row55) << c.what;
    // Nothing right of the bars.
    EXPECT_EQ(shot.At(112, 11), white) << c.what;
    EXPECT_EQ(shot.At(112, 41), white) << c.what;
  }
}

TEST_F(HudDrawTest, WeaponBarCentresTheWeaponsAndFadesAllButTheSelectedOne) {
  // Every weapon of this game draws the one sprite of a small table: a 16 x 8 block.
  scoped.Folder().WriteFile("Data/block.tga", SolidTga(16, 8));
  scoped.Folder().WriteFile("Data/QFgfx.gtb", "[block.tga]\nblock 0,0,16,8\n");
  GraphicsTable sprites(renderer.get());
  sprites.LoadImageDirectory("Data");
  ASSERT_TRUE(sprites.LoadSpriteTable("Data\\QFgfx.gtb"));
  // Adding M4 makes "give all" yield exactly two weapons.
  scoped.Folder().WriteFile("Data/QFwep.wtb", std::string(kPistol) + "[M4]\nTemplate=M4\nAmmo=90\n[End]\n");
  game = std::make_unique<Game>(1, Game::kFreeForAll, App().NewGameSetUp(true));
  game->SetUpPlayers();
  game->centreMessageTimer = 0.0f;
  SpawnPlayer();
  Soldier& player = game->Player();
  player.Give("all", &game->Weapons());
  ASSERT_EQ(player.weapons.size(), 2u);
  // The second weapon is selected, so it draws at full size on the centre at 400.
  player.currentWeapon = 1;

  renderer->FillRect(0, 0, 800, 600, Colour(255, 255, 255));
  StepHud(*game, 1.0f);
  DrawHud(*game, *renderer, &sprites);
  const Shot shot = TakeShot();
  // Two weapons: centres at 400 - 33 = 367 and 400, both at height 10.
  const Rgb block{0x30, 0x20, 0x10};
  // The full-size block covers 393 to 407 around 400: x = 393 and y = 7 are inside it and x = 408
  // is outside.
  EXPECT_EQ(shot.At(400, 10), block);
  EXPECT_EQ(shot.At(393, 7), block);
  EXPECT_EQ(shot.At(408, 10), (Rgb{255, 255, 255}));
  // The unselected weapon is drawn lighter than the block colour but still darker than white.
  const Rgb faded = shot.At(367, 10);
  EXPECT_GT(faded.r, block.r + 60);
  EXPECT_LT(faded.r, 240);
  // The unselected one is drawn at 0.7 of its size: about 11 x 6.
  EXPECT_EQ(shot.At(360, 10), (Rgb{255, 255, 255}));
  EXPECT_EQ(shot.At(374, 10), (Rgb{255, 255, 255}));
  EXPECT_EQ(shot.At(367, 5), (Rgb{255, 255, 255}));
}

TEST_F(HudDrawTest, ADeadPlayerHasNoBlock) {
  Start(1, Game::kFreeForAll);
  const Shot shot = Draw();
  // The player was never spawned, so the top-left corner is blank.
  EXPECT_EQ(ReadBand(shot, 0, 0, 120, 70).anyInk, 0);
}

TEST_F(HudDrawTest, ScoreboardListsTheLeaderOnTopAndDimsTheDead) {
  Start(3, Game::kFreeForAll);
  // Slot 1 leads with 4 frags and is the only living soldier. The dead are drawn lighter, so the
  // top row's darkest ink is darker than the row below it.
  game->SoldierAt(0).frags = 1;
  game->SoldierAt(1).frags = 4;  // the leader, alive
  game->SoldierAt(1).Spawn(game->map.bounds, game->random);
  const Shot shot = Draw();
  // Rows at 556 (slot 1), 570 (slot 0), 584 (slot 2), each about 14 pixels high.
  const Band top = ReadBand(shot, 0, 553, 200, 565);
  const Band middle = ReadBand(shot, 0, 567, 200, 579);
  const Band bottom = ReadBand(shot, 0, 581, 200, 597);
  ASSERT_GT(top.anyInk, 0);
  ASSERT_GT(middle.anyInk, 0);
  ASSERT_GT(bottom.anyInk, 0);
  EXPECT_LT(top.darkest, middle.darkest);
  // Three soldiers use three rows from 556 down, so nothing is drawn higher up.
  EXPECT_EQ(ReadBand(shot, 0, 500, 200, 550).anyInk, 0);

  // Arcade mode hides the scoreboard but still ranks, as HudRanks also shows.
  game->arcadeMode = true;
  EXPECT_EQ(ReadBand(Draw(), 0, 500, 200, 599).anyInk, 0);
  EXPECT_EQ(game->SoldierAt(1).rank, 1);
}

TEST_F(HudDrawTest, TeamScoresPutTheLeaderOnTopAndRedOnATie) {
  struct Case {
    int blue, red;
    bool blueOnTop;
  };
  // At 10 to 10 red goes on top. Otherwise the higher score goes on top.
  for (const Case& c : {Case{10, 10, false}, Case{11, 10, true}, Case{3, 7, false}}) {
    Start(2, Game::kTeamGame);
    game->teamScores[Game::kBlue] = c.blue;
    game->teamScores[Game::kRed] = c.red;
    const Shot shot = Draw();
    const Band top = ReadBand(shot, 0, 563, 200, 576);
    const Band bottom = ReadBand(shot, 0, 578, 200, 597);
    // The top row must hold over 20 pixels of the leader's colour and none of the other team's.
    // The bottom row must hold the other team's colour.
    EXPECT_GT(c.blueOnTop ? top.blueInk : top.redInk, 20) << c.blue << ":" << c.red;
    EXPECT_EQ(c.blueOnTop ? top.redInk : top.blueInk, 0) << c.blue << ":" << c.red;
    EXPECT_GT(c.blueOnTop ? bottom.redInk : bottom.blueInk, 20) << c.blue << ":" << c.red;
  }
}

TEST_F(HudDrawTest, ChatLinesSitInTheirRowsUnlessArcadeModeHidesThem) {
  Start(1, Game::kFreeForAll);
  game->AddChatLine("#[ kill line ]");
  game->AddChatLine("Bob: hello");
  // The empty text adds no line, so "last" takes row 2 and rows 3 and 4 stay blank.
  game->AddChatLine("");  // an empty text fills no line
  game->AddChatLine("last");
  const Shot shot = Draw();
  for (int row = 0; row < 5; ++row) {
    // Row n sits at y = 40 + 14n; the band reaches 2 pixels above and 9 below it.
    const Band band = ReadBand(shot, 150, 40 + 14 * row - 2, 400, 40 + 14 * row + 9);
    if (row < 3)
      EXPECT_GT(band.redInk, 10) << row;
    else
      EXPECT_EQ(band.anyInk, 0) << row;
  }
  // The text starts right of x = 155, and nothing else is drawn in that block to the left.
  EXPECT_EQ(ReadBand(shot, 0, 30, 155, 120).anyInk, 0);

  game->arcadeMode = true;
  // Arcade mode hides the chat lines altogether.
  EXPECT_EQ(ReadBand(Draw(), 150, 30, 400, 120).anyInk, 0);
}

}  // namespace
