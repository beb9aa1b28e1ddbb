#include <cstdlib>

#include "map/game_map.h"
#include "render/camera.h"
#include "render_fixture.h"

namespace {

constexpr Rgb kGrey{100, 100, 100};

bool Dark(const Rgb& c) { return c.r < 40 && c.g < 40 && c.b < 40; }

// True when a pixel within one of (x, y) satisfies the test: lines may land half a
// pixel either way.
template <class Test>
bool Around(const Shot& shot, int x, int y, Test test) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (test(shot.At(x + dx, y + dy))) return true;
  return false;
}

class MapDrawTest : public GLFixture {
 protected:
  void SetUp() override {
    GLFixture::SetUp();
    renderer->FillRect(0, 0, 800, 600, Colour(100, 100, 100));
    map.addPlatform(100, 100, 300, 150);
    map.addPlatform(400, 100, 600, 150)->setBounce(0, -6);
    map.addPlatform(2000, 2000, 2100, 2100);  // far out of view
    map.rebuildBounds();
    camera = std::make_unique<Camera>(renderer.get());
    camera->SetPosition(50, 20);
  }

  GameMap map;
  std::unique_ptr<Camera> camera;
};

TEST_F(MapDrawTest, PlatformsAreWhiteWithABlackBorderThroughTheCamera) {
  map.draw(*camera);
  const Shot shot = TakeShot();
  ASSERT_TRUE(shot.Valid());
  EXPECT_EQ(shot.At(150, 105), kWhite);  // world (200, 125)
  EXPECT_TRUE(Around(shot, 50, 105, Dark));  // left face x = 100
  EXPECT_TRUE(Around(shot, 150, 80, Dark));  // top face y = 100
  EXPECT_EQ(shot.At(40, 105), kGrey);
  EXPECT_EQ(shot.At(150, 140), kGrey);  // below the bottom face at y = 150
  // Only the bouncer carries the line above its top, dark in the middle, faint at the ends.
  // World y 99 and 98 are screen rows 79 and 78; the bouncer's middle is screen x 450.
  EXPECT_TRUE(Dark(shot.At(448, 79)) || Dark(shot.At(448, 78))) << shot.At(448, 79);
  const Rgb nearEnd = shot.At(352, 78);
  EXPECT_GT(nearEnd.r, 20) << nearEnd;  // faint towards the ends
  EXPECT_LT(nearEnd.r, 100) << nearEnd;
  EXPECT_EQ(shot.At(150, 78), kGrey);
  EXPECT_EQ(shot.At(150, 77), kGrey);
}

TEST_F(MapDrawTest, OverlayFillsEmptyNodesInTheEditorAndClearsMarks) {
  std::vector<QuadtreeNode*> nodes;
  map.collectNodes({190, 110, 210, 130}, {190, 110, 210, 130}, nodes);
  ASSERT_FALSE(nodes.empty());
  map.drawQuadtree(*camera, *renderer, false);
  for (const QuadtreeNode* n : nodes) EXPECT_FALSE(n->marked);
  // Outside the editor only marked nodes draw: the screen keeps no red.
  Shot quiet = TakeShot();
  EXPECT_NE(quiet.At(700, 500), kRed);

  map.drawQuadtree(*camera, *renderer, true);
  const Shot shot = TakeShot();
  int red = 0;
  for (int y = 0; y < 600; y += 10)
    for (int x = 0; x < 800; x += 10) red += shot.At(x, y) == kRed;
  EXPECT_GT(red, 100);
}

}  // namespace
