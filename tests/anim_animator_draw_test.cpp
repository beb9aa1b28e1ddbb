// The animator's picture on the real OpenGL back end, offscreen: the figure at the middle of
// the screen on its red ground line, the vertex handle on the selected vertex, the buttons
// outlined strong or faint as the cursor hovers, and none of the editing marks in preview.
#include <gtest/gtest.h>

#include <memory>

#include "anim/animator.h"
#include "game/game.h"
#include "input/input.h"
#include "render/camera.h"
#include "render/graphics_table.h"
#include "render_fixture.h"

namespace {

// SolidTga's pixel, stored blue, green, red.
constexpr Rgb kHandle{0x30, 0x20, 0x10};

bool Dark(const Rgb& c) { return c.r < 30 && c.g < 30 && c.b < 30; }
// The ground line: red at alpha 150 over white.
bool GroundRed(const Rgb& c) { return c.r > 240 && c.g > 80 && c.g < 130 && c.b > 80 && c.b < 130; }
// Black at alpha 150 over white.
bool Faint(const Rgb& c) { return c.r > 80 && c.r < 130 && c.r == c.g && c.g == c.b; }

// True when a pixel within one of (x, y) passes: lines may land half a pixel either way.
template <class Test>
bool Around(const Shot& shot, int x, int y, Test test) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (test(shot.At(x + dx, y + dy))) return true;
  return false;
}

class AnimatorDrawTest : public GLFixture {
 protected:
  void SetUp() override {
    GLFixture::SetUp();
    scoped.Folder().WriteFile("Data/Handle.tga", SolidTga(8, 8));
    scoped.Folder().WriteFile("Data/handle.gtb", "[Handle.tga]\nVertSel 0,0,8,8\n");
    graphics = std::make_unique<GraphicsTable>(renderer.get());
    graphics->LoadImageDirectory("Data");
    ASSERT_TRUE(graphics->LoadSpriteTable("Data\\handle.gtb"));
    ASSERT_EQ(graphics->FindSpriteIndex("VertSel"), 0);

    game = std::make_unique<Game>(1, Game::kFreeForAll, App().NewGameSetUp(true));
    game->camera = Camera(renderer.get(), graphics.get());
    game->HandleCommand(command::kOpenAnimator);
    ASSERT_NE(game->GetAnimator(), nullptr);
  }
  void TearDown() override {
    game.reset();
    graphics.reset();
    GLFixture::TearDown();
  }

  Animator& Tool() { return *game->GetAnimator(); }
  Shot Draw() {
    renderer->FillRect(0, 0, 800, 600, Colour(255, 255, 255));
    Tool().Frame(renderer.get());
    return TakeShot();
  }

  std::unique_ptr<GraphicsTable> graphics;
  std::unique_ptr<Game> game;
};

TEST_F(AnimatorDrawTest, TheFigureStandsOnTheGroundLineWithItsHandleOnTheSelectedVertex) {
  Tool().PlaceCursor(700, 100);
  Shot shot = Draw();
  ASSERT_TRUE(shot.Valid());
  // Neck (400, 286) to hip (400, 298); the feet end on the ground line at y = 312.
  EXPECT_TRUE(Around(shot, 400, 294, Dark));
  EXPECT_TRUE(Around(shot, 404, 311, Dark));
  EXPECT_TRUE(GroundRed(shot.At(100, 312)) || GroundRed(shot.At(100, 311))) << shot.At(100, 312);
  EXPECT_EQ(shot.At(100, 320), kWhite);
  // The handle is centred on the neck.
  EXPECT_EQ(shot.At(397, 283), kHandle);
  EXPECT_EQ(shot.At(403, 289), kHandle);
  EXPECT_EQ(shot.At(397, 292), kWhite);
  // Not hovered, "Save" is outlined strong.
  EXPECT_TRUE(Around(shot, 200, 520, Dark));
  EXPECT_TRUE(Around(shot, 160, 535, Dark));

  // A click near the left foot moves the handle there; hovering "Save" makes its outline faint.
  Tool().PlaceCursor(394, 313);
  Tool().OnLeftButtonDown();
  Tool().PlaceCursor(200, 535);
  shot = Draw();
  EXPECT_EQ(shot.At(392, 309), kHandle);
  EXPECT_EQ(shot.At(397, 283), kWhite);
  EXPECT_TRUE(Around(shot, 200, 520, Faint)) << shot.At(200, 520);
  EXPECT_FALSE(Around(shot, 200, 520, Dark));
  EXPECT_TRUE(Around(shot, 400, 550, Dark)) << "the other buttons stay strong";
}

TEST_F(AnimatorDrawTest, ArmsHaveNoGroundLineAndThePreviewDrawsOnlyTheFigure) {
  game->HandleCommand(command::kToolKeyU);
  Shot shot = Draw();
  // The left elbow (395, 305) to the left hand (390, 308), clear of the handle on the shoulder.
  EXPECT_TRUE(Around(shot, 392, 306, Dark));
  EXPECT_EQ(shot.At(100, 312), kWhite);
  EXPECT_EQ(shot.At(100, 311), kWhite);

  game->HandleCommand(command::kToolKeyU);
  game->HandleCommand(command::kToolKeyV);
  shot = Draw();
  EXPECT_TRUE(Around(shot, 400, 294, Dark));
  EXPECT_EQ(shot.At(100, 312), kWhite) << "no ground line";
  EXPECT_EQ(shot.At(397, 283), kWhite) << "no handle";
  EXPECT_EQ(shot.At(200, 520), kWhite) << "no buttons";
  EXPECT_EQ(shot.At(700, 535), kWhite);
}

}  // namespace
