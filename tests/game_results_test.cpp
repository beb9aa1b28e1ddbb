// The end of a game: the podium chosen from the ranks, the scenery kept for the whole run,
// the results screen drawn on OpenGL offscreen, and a whole game played in the real
// application from the frag that reaches the limit to Escape back to the menus.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "app_fixture.h"
#include "frontend/frontend.h"
#include "game/game.h"
#include "game/hud.h"
#include "game/results.h"
#include "game_run.h"
#include "input/input.h"
#include "platform/window.h"
#include "render_fixture.h"
#include "sound/sound.h"

namespace {

TEST(ResultsScene, TenRemainsForEverySoldierBeyondThePodiumAndASkylineInRange) {
  ScopedApplication scoped;
  ResultsScene scene;
  struct Case {
    int soldiers;
    std::size_t totalRemains;  // the list keeps growing across games
  };
  for (const Case& c : {Case{1, 0}, Case{3, 0}, Case{4, 10}, Case{7, 50}}) {
    scene.Prepare(c.soldiers, scoped.App().Random());
    ASSERT_EQ(scene.remains.size(), c.totalRemains) << c.soldiers;
  }
  for (std::size_t i = 0; i < scene.remains.size(); ++i) {
    const ResultsScene::Remain& r = scene.remains[i];
    EXPECT_EQ(r.kind, i % 10 == 0 ? ResultsScene::Remain::kHead : ResultsScene::Remain::kLine) << i;
    EXPECT_TRUE(r.a.x >= 0 && r.a.x <= 800 && r.a.y >= 320 && r.a.y <= 600) << i;
    // Pieces lower down are longer: at most a fortieth and an eightieth of the height.
    EXPECT_LE(std::fabs(r.b.x - r.a.x), r.a.y / 40.0f + 1e-3f) << i;
    EXPECT_LE(std::fabs(r.b.y - r.a.y), r.a.y / 80.0f + 1e-3f) << i;
  }
  for (int seed = 1; seed <= 20; ++seed) {
    ScopedApplication seeded(static_cast<unsigned>(seed));
    scene.Prepare(0, seeded.App().Random());
    for (const float height : scene.skyline) EXPECT_TRUE(height >= 20.0f && height <= 265.0f) << seed;
  }
}

class ResultsRulesTest : public testing::Test {
 protected:
  std::unique_ptr<Game> Start(int clients, int mode, std::vector<int> frags) {
    scoped.Folder().WriteFile("Data/BotFiles/Bots.cfg", "bot\n{\n\tname=Ann\n}\n");
    auto game = std::make_unique<Game>(clients, mode, App().NewGameSetUp(true));
    game->SetUpPlayers();
    for (std::size_t slot = 0; slot < frags.size(); ++slot) game->SoldierAt(static_cast<int>(slot)).frags = frags[slot];
    StepHud(*game, 1.0f);
    game->EndGame();
    return game;
  }
  static std::vector<int> Podium(const Game& game) { return {game.podium[0], game.podium[1], game.podium[2]}; }

  ScopedApplication scoped;
};

TEST_F(ResultsRulesTest, ThePodiumHoldsTheThreeBestOfAFreeForAllAndNobodyInATeamGame) {
  EXPECT_EQ(Podium(*Start(5, Game::kFreeForAll, {2, 9, 0, 4, 2})), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(Podium(*Start(2, Game::kFreeForAll, {0, 1})), (std::vector<int>{1, 0, -1}));
  EXPECT_EQ(Podium(*Start(4, Game::kTeamGame, {5, 1, 2, 3})), (std::vector<int>{-1, -1, -1}));
}

TEST_F(ResultsRulesTest, TheEndCountdownLeadsToTheResultsAndOnlyEscapeLeavesThem) {
  auto game = Start(4, Game::kFreeForAll, {});
  EXPECT_EQ(game->endCountdown, 260.0f);
  int frames = 0;
  while (!game->IsShowingResults() && frames < 1000) {
    game->RunFrame();
    ++frames;
  }
  EXPECT_EQ(frames, 261);
  // The quit question's keys and the play commands do nothing here; Escape leaves at once.
  for (const int key : {key::kY, key::kN, key::kX, key::kTab}) game->HandleKey(key);
  game->HandleCommand(command::kOpenEditor);
  EXPECT_FALSE(game->IsFinished());
  game->HandleKey(key::kEscape);
  EXPECT_TRUE(game->IsFinished());
}

// Readings of a screenshot region: ink is anything not white.
struct Region {
  int ink = 0, dark = 0, blue = 0, red = 0, olive = 0;
};

Region Read(const Shot& shot, int x1, int y1, int x2, int y2) {
  Region region;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) {
      const Rgb c = shot.At(x, y);
      if (c.r + c.g + c.b >= 750) continue;
      region.ink += 1;
      if (c.r + c.g + c.b < 200) region.dark += 1;
      if (c.b > c.r + 40 && c.b > c.g + 40) region.blue += 1;
      if (c.r > c.b + 40 && c.r > c.g + 40) region.red += 1;
      if (c.r > c.b + 40 && c.g > c.b + 40 && std::abs(c.r - c.g) < 30) region.olive += 1;
    }
  return region;
}

class ResultsDrawTest : public GLFixture {
 protected:
  void TearDown() override {
    game.reset();  // its fonts go before the renderer
    GLFixture::TearDown();
  }
  void Start(int clients, int mode) {
    scoped.Folder().WriteFile("Data/BotFiles/Bots.cfg", "bot\n{\n\tname=Ann\n}\nbot\n{\n\tname=Bob\n}\n");
    game = std::make_unique<Game>(clients, mode, App().NewGameSetUp(true));
    game->SetUpPlayers();
    game->smallFont = renderer->CreateFont("Arial", 14, 0);
    game->smallBoldFont = renderer->CreateFont("Arial", 14, 1);
    StepHud(*game, 1.0f);
    game->EndGame();
  }
  Shot Draw() {
    DrawResults(*game, scene, *renderer, nullptr, 1.0f);
    return TakeShot();
  }

  ResultsScene scene;
  std::unique_ptr<Game> game;
};

TEST_F(ResultsDrawTest, ATeamGameShowsOnlyTheScoresWithTheLeaderOnTopAndRedOnATie) {
  struct Case {
    int blue, red;
    bool blueOnTop;
  };
  for (const Case& c : {Case{10, 10, false}, Case{12, 10, true}, Case{0, 1, false}}) {
    Start(3, Game::kTeamGame);
    game->teamScores[Game::kBlue] = c.blue;
    game->teamScores[Game::kRed] = c.red;
    scene.Prepare(10, game->random);  // remains that a team game does not show
    const Shot shot = Draw();
    const Region top = Read(shot, 300, 280, 500, 299);
    const Region bottom = Read(shot, 300, 300, 500, 320);
    EXPECT_GT(c.blueOnTop ? top.blue : top.red, 20) << c.blue << ":" << c.red;
    EXPECT_EQ(c.blueOnTop ? top.red : top.blue, 0) << c.blue << ":" << c.red;
    EXPECT_GT(c.blueOnTop ? bottom.red : bottom.blue, 20) << c.blue << ":" << c.red;
    // No podium, skyline or remains; the way back is written at the bottom.
    EXPECT_EQ(Read(shot, 0, 0, 799, 270).ink, 0);
    EXPECT_EQ(Read(shot, 0, 330, 799, 555).ink, 0);
    EXPECT_GT(Read(shot, 200, 565, 600, 595).dark, 20);
  }
}

TEST_F(ResultsDrawTest, TwoSoldiersFillTwoPlacesOfThePodium) {
  Start(2, Game::kFreeForAll);
  ASSERT_EQ(game->podium[2], -1);
  const Shot shot = Draw();
  // The middle block's top edge and the left block's left edge; white inside.
  EXPECT_EQ(shot.At(400, 280), (Rgb{0, 0, 0}));
  EXPECT_EQ(shot.At(325, 330), (Rgb{0, 0, 0}));
  EXPECT_EQ(shot.At(390, 330), (Rgb{255, 255, 255}));
  EXPECT_GT(Read(shot, 385, 240, 415, 279).dark, 10);  // the winner on the middle block
  EXPECT_GT(Read(shot, 335, 260, 365, 299).dark, 10);  // the second on the left one
  EXPECT_EQ(Read(shot, 430, 250, 475, 319).ink, 0);    // nobody on the right one
}

// A real application on an offscreen window in a game folder with the shipped content.
class ResultsRunTest : public testing::Test {
 protected:
  void SetUp() override {
    previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    ASSERT_TRUE(platform::StartPlatform());
    window = platform::Window::Create({"results test", false, true});
    ASSERT_NE(window, nullptr);
    RunOptions options;
    options.fixedStep = true;
    options.seed = 3;
    app = std::make_unique<Application>(options, window.get());
    app->Initialise(RunOptions::kOpenGL, 32);
    app->SetPlayerName("Hero");
  }
  void TearDown() override {
    app.reset();
    window.reset();
    platform::StopPlatform();
    std::filesystem::current_path(previous);
  }

  // Starts a game, scores the frag that reaches the limit and runs to the results screen.
  void PlayToTheResults(int clients) {
    app->StartGame("dm1.qfm", clients, "ffa", Game::kDefaultFragLimit);
    ASSERT_NE(app->Game(), nullptr);
    app->ExecuteCommand("fraglimit 1");
    app->Frame();  // the command reaches the game with the next frame of play
    Game& game = *app->Game();
    game.CreditFrag(game.SoldierAt(0), game.SoldierAt(1));
    for (int frame = 0; frame < 400 && !game.IsShowingResults(); ++frame) app->Frame();
    ASSERT_TRUE(game.IsShowingResults());
  }

  GameFolder folder;
  std::filesystem::path previous;
  std::unique_ptr<platform::Window> window;
  std::unique_ptr<Application> app;
};

TEST_F(ResultsRunTest, AGameWonOnFragsShowsThePodiumUntilEscapeReturnsToTheMenu) {
  app->InitialiseSound();
  // The game is started from the team game's map list, away from the main menu's first entry.
  app->HandleMenuKey(key::kDownArrow);
  app->HandleMenuKey(key::kEnter);
  ASSERT_EQ(app->FrontEnd().State(), FrontEnd::kMapSelectionTeam);
  PlayToTheResults(5);
  ASSERT_EQ(app->Game()->podium[0], 0);
  for (int frame = 0; frame < 20; ++frame) app->Frame();
  app->HandleCommand(command::kScreenshot);
  app->Frame();
  const Shot shot(folder.ReadFile("Screenshots/Screen0.tga"));
  ASSERT_TRUE(shot.Valid());

  // White, with nothing of the game world or the HUD left.
  EXPECT_EQ(Read(shot, 0, 0, 799, 15).ink, 0);
  EXPECT_EQ(Read(shot, 0, 284, 310, 305).ink, 0);
  // The skyline crosses every 40-pixel step.
  for (int x = 20; x < 800; x += 40) EXPECT_GT(Read(shot, x, 16, x, 275).dark, 0) << x;
  // The podium blocks, and the three best on them with their names in the places' colours:
  // the player who scored in blue on top, two bots in red and olive.
  EXPECT_EQ(shot.At(375, 300), (Rgb{0, 0, 0}));
  EXPECT_EQ(shot.At(475, 335), (Rgb{0, 0, 0}));
  EXPECT_GT(Read(shot, 360, 215, 440, 250).blue, 10);
  EXPECT_GT(Read(shot, 310, 235, 390, 270).red, 10);
  EXPECT_GT(Read(shot, 410, 255, 490, 290).olive, 10);
  EXPECT_GT(Read(shot, 385, 240, 415, 279).dark, 10);
  // Two bots beyond the podium leave twenty remains below the horizon.
  EXPECT_EQ(app->Results().remains.size(), 20u);
  EXPECT_GT(Read(shot, 0, 355, 799, 555).dark, 30);
  EXPECT_GT(Read(shot, 200, 565, 600, 595).dark, 20);

  // Slow motion while the results show; leaving them brings the full speed back.
  app->SetTimeScaleTarget(0.25f);
  for (int frame = 0; frame < 80; ++frame) app->Frame();
  ASSERT_LT(app->Timer().TimeScale(), 0.5f);
  const SoundSystem& sound = *app->Sound();
  const SoundEntry* music = sound.Entry(sound.FindSoundFile("MenuMusic.wav"));
  ASSERT_TRUE(music && music->buffers);
  ASSERT_FALSE(music->buffers->copies[0]->IsPlaying());

  app->HandleMenuKey(key::kEscape);
  app->Frame();
  EXPECT_EQ(app->Game(), nullptr);
  EXPECT_EQ(app->FrontEnd().State(), FrontEnd::kMainMenu);
  EXPECT_EQ(app->FrontEnd().Cursor(), 0);
  EXPECT_TRUE(music->buffers->copies[0]->IsPlaying());
  for (int frame = 0; frame < 80; ++frame) app->Frame();
  EXPECT_EQ(app->Timer().TimeScale(), 1.0f);

  // The next game's results keep the first one's remains.
  PlayToTheResults(6);
  EXPECT_EQ(app->Results().remains.size(), 50u);
}

}  // namespace
