// The map editor's view drawn by the real OpenGL renderer offscreen: the platform, team
// coloured spawn points, the red guide lines through the snapped cursor (platform mode only),
// the blue mirror axis, its mirrored guide and the map's bounds in red.
#include <memory>

#include "game/game.h"
#include "game/map_editor.h"
#include "input/input.h"
#include "render/camera.h"
#include "render_fixture.h"

namespace {

constexpr Rgb kGrey{100, 100, 100};

bool Reddish(const Rgb& c) { return c.r > c.g + 60 && c.r > c.b + 60; }
bool Bluish(const Rgb& c) { return c.b > c.r + 60 && c.b > c.g + 60; }

// A pixel within two of (x, y) passes the test: lines may land a pixel either way.
template <class Test>
bool Around(const Shot& shot, int x, int y, Test test) {
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      if (test(shot.At(x + dx, y + dy))) return true;
  return false;
}

class MapEditorDrawTest : public GLFixture {
 protected:
  void SetUp() override {
    GLFixture::SetUp();
    game = std::make_unique<Game>(1, Game::kFreeForAll, App().NewGameSetUp(true));
    game->camera = Camera(renderer.get());
    game->HandleCommand(command::kOpenEditor);
    game->SetUpPlayers();
    GameMap& map = game->map;
    map.addPlatform(32, 0, 96, 24);
    map.spawnPoints = {{100, 50, Game::kRed}, {-100, 50, Game::kBlue}};
    map.rebuildBounds();
    game->HandleKey(70);  // keypad 5: mirror on
    // World (200, -100) while the view is centred on the origin; snapped (200, -96).
    game->Editor()->PlaceCursor(600, 200);
  }

  Shot Draw() {
    renderer->FillRect(0, 0, 800, 600, Colour(100, 100, 100));
    game->Editor()->Frame();
    return TakeShot();
  }

  std::unique_ptr<Game> game;
};

TEST_F(MapEditorDrawTest, ThePlatformModeViewShowsGuidesAxisSpawnsAndBounds) {
  const Shot shot = Draw();
  ASSERT_TRUE(shot.Valid());
  EXPECT_EQ(shot.At(464, 312), kWhite);  // world (64, 12), inside the platform
  // Guides through the snapped cursor: y = -96 across, x = 200 and its mirror -200 down.
  EXPECT_TRUE(Around(shot, 100, 204, Reddish));
  EXPECT_TRUE(Around(shot, 600, 450, Reddish));
  EXPECT_TRUE(Around(shot, 200, 450, Reddish));
  EXPECT_TRUE(Around(shot, 400, 100, Bluish));   // the mirror axis x = 0
  EXPECT_TRUE(Around(shot, 497, 350, Reddish));  // red spawn point at (100, 50)
  EXPECT_TRUE(Around(shot, 297, 350, Bluish));   // blue one at (-100, 50)
  // Bounds: the platform grown by 250, left edge at world -218.
  EXPECT_TRUE(Around(shot, 182, 520, Reddish));
  EXPECT_EQ(shot.At(150, 520), kGrey);
}

TEST_F(MapEditorDrawTest, OtherModesAndMirrorOffDrawNoGuidesAndNoAxis) {
  game->HandleKey(key::kDownArrow);
  game->HandleKey(70);  // mirror off again
  const Shot shot = Draw();
  ASSERT_TRUE(shot.Valid());
  EXPECT_EQ(shot.At(600, 450), kGrey);
  EXPECT_EQ(shot.At(100, 204), kGrey);
  EXPECT_EQ(shot.At(400, 100), kGrey);
  EXPECT_TRUE(Around(shot, 497, 350, Reddish));
}

TEST_F(MapEditorDrawTest, TheRectangleBeingDraggedIsShownWithItsMirror) {
  MapEditor& editor = *game->Editor();
  editor.PlaceCursor(432, 300);  // world (32, 0)
  Draw();
  editor.OnLeftButtonDown();
  editor.PlaceCursor(560, 380);  // world (160, 80)
  const Shot shot = Draw();
  ASSERT_TRUE(shot.Valid());
  auto shaded = [](const Rgb& c) { return c.r < 80 && c.g < 80 && c.b < 80; };
  // Tops of (32, 0)-(160, 80) and of its mirror (-160, 0)-(-32, 80), darker than the grey
  // (the guides run along the bottom and the right side).
  EXPECT_TRUE(Around(shot, 540, 300, shaded));
  EXPECT_TRUE(Around(shot, 260, 300, shaded));
  EXPECT_EQ(shot.At(540, 260), kGrey);
  EXPECT_EQ(shot.At(320, 340), kGrey);  // inside the mirrored outline
}

}  // namespace
