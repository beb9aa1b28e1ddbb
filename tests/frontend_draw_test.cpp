// The menus drawn by the real OpenGL back end on an offscreen window, read back from
// screenshots: where the highlighted entry, the frames, the bars and the ticker land.
#include <algorithm>
#include <filesystem>

#include "frontend/frontend.h"
#include "game_run.h"
#include "input/input.h"
#include "render_fixture.h"

namespace {

class FrontEndDrawTest : public GLFixture {
 protected:
  void SetUp() override {
    GLFixture::SetUp();
    menu.CreateFont(*renderer);
  }
  void TearDown() override {
    menu.ReleaseFont();
    GLFixture::TearDown();
  }
  // One front-end frame as the application draws it.
  Shot Frame(bool exitScreen = false) {
    renderer->FillRect(0, 0, 800, 600, Colour(0, 0, 0));
    if (exitScreen)
      menu.DrawExitScreen(*renderer);
    else
      menu.Draw(*renderer, 1.0f);
    return TakeShot();
  }
  void CopyShippedMaps() {
    std::filesystem::create_directories(scoped.Folder().At("Data/Maps"));
    for (const char* name : {"dm1.qfm", "expanse.qfm", "forts.qfm"})
      std::filesystem::copy_file(SourcePath(std::string("Data/Maps/") + name),
                                 scoped.Folder().At(std::string("Data/Maps/") + name));
  }

  FrontEnd menu;
};

TEST_F(FrontEndDrawTest, HighlightedEntrySitsInTheMiddleFrameAndTheOthersFade) {
  menu.HandleKey(key::kDownArrow);  // "Team Game"
  const Shot shot = Frame();
  // The frame around the middle slot.
  EXPECT_GT(shot.At(290, 300).r, 150);
  EXPECT_GT(shot.At(510, 300).r, 150);
  EXPECT_EQ(shot.At(289, 300), (Rgb{0, 0, 0}));

  const Ink middle = InkIn(shot, 291, 290, 509, 310);
  ASSERT_TRUE(middle.Any());
  EXPECT_NEAR((middle.left + middle.right) / 2.0, 400.0, 3.0);
  const Ink above = InkIn(shot, 291, 270, 509, 288);  // "FFA Game"
  const Ink last = InkIn(shot, 291, 392, 509, 412);   // "Join Game", five rows down
  ASSERT_TRUE(above.Any());
  ASSERT_TRUE(last.Any());
  EXPECT_GT(middle.brightest, above.brightest);
  EXPECT_GT(above.brightest, last.brightest);
  // Nothing below the last entry or above the first.
  EXPECT_FALSE(InkIn(shot, 0, 414, 799, 539).Any());
  EXPECT_FALSE(InkIn(shot, 0, 61, 799, 268).Any());
}

TEST_F(FrontEndDrawTest, BarsCarryTheTitleAndTheTickerLine) {
  const Shot shot = Frame();
  const Ink title = InkIn(shot, 2, 3, 797, 58);
  const Ink ticker = InkIn(shot, 2, 542, 797, 597);
  ASSERT_TRUE(title.Any());
  ASSERT_TRUE(ticker.Any());
  EXPECT_NEAR((title.left + title.right) / 2.0, 400.0, 3.0);
  EXPECT_NEAR((ticker.left + ticker.right) / 2.0, 400.0, 3.0);
  // The ticker's first line shows at full strength from the first frame.
  EXPECT_GT(ticker.brightest, 170);
  // Both bars are outlined all round.
  for (const auto& [x, y] :
       {std::pair{0, 30}, {799, 30}, {400, 1}, {400, 60}, {0, 570}, {799, 570}, {400, 540}, {400, 599}})
    EXPECT_GT(shot.At(x, y).r, 150) << x << ", " << y;
}

TEST_F(FrontEndDrawTest, TickerMovesToTheNextLineWhichFadesIn) {
  // 800 units at 4 a frame: line 0 holds for 201 frames.
  for (int frame = 0; frame < 201; ++frame) Frame();
  EXPECT_EQ(menu.CreditsIndex(), 1);
  EXPECT_EQ(menu.CreditsPosition(), FrontEnd::kCreditsRestart);
  EXPECT_FALSE(InkIn(Frame(), 2, 542, 797, 597).Any());
  for (int frame = 0; frame < 20; ++frame) Frame();
  const Ink fading = InkIn(Frame(), 2, 542, 797, 597);
  ASSERT_TRUE(fading.Any());
  EXPECT_LT(fading.brightest, 150);
}

TEST_F(FrontEndDrawTest, MapSelectionFramesTheChosenColumn) {
  CopyShippedMaps();
  menu.HandleKey(key::kEnter);
  ASSERT_EQ(menu.State(), FrontEnd::kMapSelectionFfa);
  struct Case {
    int key, lit, dark;
  };
  for (const Case& c : {Case{key::kNone, 290, 40}, Case{key::kLeftArrow, 40, 290}, Case{key::kRightArrow, 290, 540},
                        Case{key::kRightArrow, 540, 290}}) {
    menu.HandleKey(c.key);
    const Shot shot = Frame();
    EXPECT_GT(shot.At(c.lit, 300).r, 150) << "column at " << c.lit;
    EXPECT_EQ(shot.At(c.dark, 300), (Rgb{0, 0, 0})) << "column at " << c.dark;
  }
  const Shot shot = Frame();
  EXPECT_TRUE(InkIn(shot, 0, 290, 260, 310).Any());    // "Maxclients: 4"
  EXPECT_TRUE(InkIn(shot, 560, 290, 799, 310).Any());  // "Fraglimit: 30"
  EXPECT_TRUE(InkIn(shot, 300, 250, 500, 288).Any());  // the maps above the middle one
}

TEST_F(FrontEndDrawTest, EmptyMapSelectionShowsOnlyTheBars) {
  menu.HandleKey(key::kEnter);
  ASSERT_EQ(menu.State(), FrontEnd::kMapSelectionFfa);
  const Shot shot = Frame();
  EXPECT_FALSE(InkIn(shot, 0, 61, 799, 539).Any());
  EXPECT_TRUE(InkIn(shot, 2, 3, 797, 58).Any());
}

TEST_F(FrontEndDrawTest, FarewellScreenShowsTheAddressInRedWithoutBars) {
  const Shot shot = Frame(true);
  const Ink address = InkIn(shot, 0, 284, 799, 302);
  ASSERT_TRUE(address.Any());
  const Rgb sample = [&] {
    for (int x = address.left; x <= address.right; ++x)
      for (int y = address.top; y <= address.bottom; ++y)
        if (shot.At(x, y).r > 100) return shot.At(x, y);
    return Rgb{0, 0, 0};
  }();
  EXPECT_GT(sample.r, 100);
  EXPECT_EQ(sample.g, 0);
  EXPECT_EQ(sample.b, 0);
  EXPECT_TRUE(InkIn(shot, 0, 364, 799, 384).Any());
  EXPECT_FALSE(InkIn(shot, 0, 0, 799, 60).Any());
  EXPECT_FALSE(InkIn(shot, 0, 540, 799, 599).Any());
}

}  // namespace
