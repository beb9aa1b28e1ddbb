/*
 * Drives D3DRenderer, the software back end, on a real window, and reads what it drew back through
 * SaveScreenshot into a Shot. SoftRendererTest's SetUp starts the platform, creates the window and
 * an 800 x 600 renderer, clears to black and begins a frame; TearDown undoes these in reverse.
 * SoftSpriteTest adds a bound 2 x 2 quadrant texture with filtering off. SoftTextTest adds a
 * 24-pixel Arial font, whose platform face supplies the glyph metrics the expected positions are
 * computed from.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "render/d3d_font.h"
#include "render/d3d_renderer.h"
#include "render/graphics_table.h"
#include "render_fixture.h"

namespace {

// The software renderer on a real offscreen window (made without OpenGL), in an application in
// a temporary folder, inside a frame cleared to black.
class SoftRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT in SetUp skips the test body, so no test runs without a window or a device.
    ASSERT_TRUE(platform::StartPlatform());
    window = platform::Window::Create({"soft render test", false, false});
    ASSERT_NE(window, nullptr);
    renderer = std::make_unique<D3DRenderer>(window.get(), 800, 600, 32, scoped.App().LogLines());
    // On failure the log text is printed to show why no device was made.
    ASSERT_TRUE(renderer->HasDevice()) << scoped.LogText();
    renderer->SetClearColour(0, 0, 0);
    renderer->BeginFrame();
  }
  // The renderer was given window.get(), so it is destroyed before the window, and the platform
  // stops only after both are gone.
  void TearDown() override {
    renderer.reset();
    window.reset();
    platform::StopPlatform();
  }

  // The screenshot is written into the temporary folder and the file is read back; a failed save
  // is reported with its error.
  Shot TakeShot() {
    std::string error;
    EXPECT_TRUE(renderer->SaveScreenshot(scoped.Folder().At("shot.tga"), error)) << error;
    return Shot(scoped.Folder().ReadFile("shot.tga"));
  }
  // Loading goes through a real file, so the texture's name is its full path; a file that cannot
  // be loaded gives nullptr.
  std::unique_ptr<Texture> Load(const std::string& name, const std::string& bytes) {
    scoped.Folder().WriteFile(name, bytes);
    return renderer->LoadTexture(scoped.Folder().At(name));
  }

  ScopedApplication scoped;
  std::unique_ptr<platform::Window> window;
  std::unique_ptr<D3DRenderer> renderer;
};

TEST_F(SoftRendererTest, LogsItsStartAndEnd) {
  EXPECT_TRUE(renderer->IsDirect3D());
  EXPECT_FALSE(renderer->IsOpenGL());
  EXPECT_FALSE(renderer->HasError());
  // Destroying the renderer writes the shutdown line to the log.
  renderer.reset();
  const std::string log = scoped.LogText();
  EXPECT_NE(log.find("Initializing D3D...\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Shutting down D3D...\n"), std::string::npos) << log;
}

TEST(SoftRendererWithoutWindow, ReportsTheFailureAndDrawsNothing) {
  ScopedApplication scoped;
  // With no window there is no device; the renderer records a fatal error instead of throwing.
  D3DRenderer renderer(nullptr, 800, 600, 16, scoped.App().LogLines());
  ASSERT_TRUE(renderer.HasError());
  const ErrorRecord error = renderer.PopError();
  EXPECT_TRUE(error.fatal);
  EXPECT_EQ(error.message, "Could not create Direct3D device.");
  EXPECT_NE(scoped.LogText().find("FATAL ERROR: Could not create Direct3D device."), std::string::npos);
  // Every operation stays harmless without a device.
  renderer.BeginFrame();
  renderer.FillRect(0, 0, 800, 600, Colour(1, 2, 3));
  renderer.DrawLine(0, 0, 10, 10, Colour(1, 2, 3), Colour(1, 2, 3));
  renderer.DrawSprite(0, 0, 10, 10, 0, 0, 1, 1, 255, 45);
  std::unique_ptr<Font> font = renderer.CreateFont("Arial", 14, 0);
  renderer.DrawText(font.get(), 1, 1, Colour(1, 2, 3), "%s", "text");
  renderer.DrawTextInRect(font.get(), {0, 0, 10, 10}, Colour(1, 2, 3), "%d", 5);
  std::string reason;
  EXPECT_FALSE(renderer.SaveScreenshot(scoped.Folder().At("shot.tga"), reason));
  renderer.EndFrame();
  // SaveScreenshot failed and left no file behind.
  EXPECT_FALSE(scoped.Folder().Exists("shot.tga"));
}

TEST_F(SoftRendererTest, ScreenshotIsTheSameTgaTheOpenGLBackEndWrites) {
  renderer->SetClearColour(10, 20, 30);
  renderer->BeginFrame();
  renderer->FillRect(0, 0, 1, 1, Colour(255, 0, 0));
  renderer->EndFrame();
  const Shot shot = TakeShot();
  // 18 header bytes plus 800 x 600 pixels of 3 bytes each: 18 + 1440000.
  ASSERT_EQ(shot.Bytes().size(), 1440018u);
  // Type 2, width 0x0320 = 800 and height 0x0258 = 600 low byte first, 24 bits, descriptor 0, so
  // rows are stored bottom first.
  EXPECT_EQ(shot.Bytes().substr(0, 18), std::string("\0\0\2\0\0\0\0\0\0\0\0\0\x20\x03\x58\x02\x18\x00", 18));
  EXPECT_EQ(shot.At(0, 0), kRed);
  // FillRect(0, 0, 1, 1) covers exactly one pixel: its right and bottom edges are exclusive, so
  // (1, 0) keeps the clear colour.
  EXPECT_EQ(shot.At(1, 0), (Rgb{10, 20, 30}));
  EXPECT_EQ(shot.At(799, 599), (Rgb{10, 20, 30}));

  std::string error;
  // A folder that does not exist makes the save fail, and no file appears.
  EXPECT_FALSE(renderer->SaveScreenshot(scoped.Folder().At("no such folder/shot.tga"), error));
  EXPECT_FALSE(scoped.Folder().Exists("no such folder/shot.tga"));
}

TEST_F(SoftRendererTest, OutlineOfTheMenuBarDrawsEachOfItsEdgePixelsOnce) {
  // Half-transparent white: a pixel drawn twice would come out lighter.
  renderer->SetLineWidth(4);
  // Unlike FillRect, the outline's far edges are inclusive, so column 799 and row 599 are drawn.
  // Despite a line width of 4, each edge is one pixel wide. White at alpha 128 over black gives
  // grey 128; a corner drawn twice would reach about 192.
  renderer->DrawRectOutline(0, 540, 799, 599, Colour(255, 255, 255, 128));
  const Shot shot = TakeShot();
  for (int y = 530; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const bool edge = (y == 540 || y == 599) || (y > 540 && (x == 0 || x == 799));
      ASSERT_EQ(shot.At(x, y), edge ? (Rgb{128, 128, 128}) : kBlack) << x << ", " << y;
    }
}

TEST_F(SoftRendererTest, GradientLineBlendsFromStartToEnd) {
  renderer->DrawLine(100, 50, 300, 50, Colour(255, 0, 0), Colour(0, 0, 255));
  const Shot shot = TakeShot();
  // The line covers x 100 to 299. At 200, halfway, red and blue are each near 128, and the end
  // point at 300 is not drawn.
  EXPECT_EQ(shot.At(100, 50), kRed);
  EXPECT_NEAR(shot.At(200, 50).r, 128, 2);
  EXPECT_NEAR(shot.At(200, 50).b, 128, 2);
  EXPECT_GT(shot.At(299, 50).b, 250);
  EXPECT_EQ(shot.At(300, 50), kBlack) << "the far end stays open";
  // Equal top and bottom for the ink in rows 40 to 60 mean the line covers a single row.
  EXPECT_EQ(InkOf(shot, 0, 40, 800, 60).top, InkOf(shot, 0, 40, 800, 60).bottom) << "one pixel wide";
}

class SoftSpriteTest : public SoftRendererTest {
 protected:
  // The texture is bound for every sprite test, and filtering off keeps each quadrant one exact
  // colour.
  void SetUp() override {
    SoftRendererTest::SetUp();
    quadrants = Load("quadrants.tga", QuadrantTga());
    ASSERT_NE(quadrants, nullptr);
    renderer->BindTexture(quadrants.get());
    renderer->SetTextureFiltering(false);
  }
  std::unique_ptr<Texture> quadrants;
};

TEST_F(SoftSpriteTest, SpritesKeepTurnMirrorAndFadeTheImage) {
  struct Case {
    const char* what;
    bool mirror;
    float angle;
    std::uint8_t alpha;
    Rgb topLeft, topRight, bottomLeft, bottomRight;
  };
  // The 40 x 40 sprite spans 100 to 139 and is sampled 5 pixels in from each corner. A quarter
  // turn brings the bottom-left blue to the top left, and alpha 128 over black halves each
  // channel. A square turned by 90 or 180 degrees covers the same box, so the ink bounds hold in
  // every case.
  const Case cases[] = {
      {"as it is", false, 0, 255, kRed, kGreen, kBlue, kWhite},
      {"mirrored", true, 0, 255, kGreen, kRed, kWhite, kBlue},
      {"a quarter turn, clockwise on the screen", false, 90, 255, kBlue, kRed, kWhite, kGreen},
      {"half turn", false, 180, 255, kWhite, kBlue, kGreen, kRed},
      {"faded", false, 0, 128, {128, 0, 0}, {0, 128, 0}, {0, 0, 128}, {128, 128, 128}},
  };
  for (const Case& c : cases) {
    // A fresh frame per case clears the previous sprite before the next shot.
    renderer->BeginFrame();
    renderer->SetMirrorSprites(c.mirror);
    renderer->DrawSprite(100, 100, 140, 140, 0, 0, 1, 1, c.alpha, c.angle);
    const Shot shot = TakeShot();
    EXPECT_EQ(shot.At(105, 105), c.topLeft) << c.what;
    EXPECT_EQ(shot.At(135, 105), c.topRight) << c.what;
    EXPECT_EQ(shot.At(105, 135), c.bottomLeft) << c.what;
    EXPECT_EQ(shot.At(135, 135), c.bottomRight) << c.what;
    const Ink ink = InkOf(shot);
    EXPECT_EQ(ink.left, 100) << c.what;
    EXPECT_EQ(ink.top, 100) << c.what;
    EXPECT_EQ(ink.right, 139) << c.what;
    EXPECT_EQ(ink.bottom, 139) << c.what;
  }
}

TEST_F(SoftSpriteTest, FilteringSmoothsMagnifiedTexturesOnlyWhenOn) {
  // The 2-texel-wide texture is stretched to 40 pixels, so each texel covers 20. Pixel 19 is the
  // last red one, and only the filtered copy at 100 blends green into its twin at 119.
  renderer->DrawSprite(0, 0, 40, 40, 0, 0, 1, 1, 255, 0);
  renderer->SetTextureFiltering(true);
  renderer->DrawSprite(100, 0, 140, 40, 0, 0, 1, 1, 255, 0);
  const Shot shot = TakeShot();
  // Just left of the red / green border.
  EXPECT_EQ(shot.At(19, 5), kRed);
  EXPECT_GT(shot.At(119, 5).g, 40);
  EXPECT_LT(shot.At(119, 5).r, 215);
}

TEST_F(SoftSpriteTest, RectanglesAndLinesDrawUntexturedAndUnbindTheTexture) {
  // Drawing a rectangle unbinds the texture, so the sprite that follows is drawn untextured.
  renderer->FillRect(0, 0, 10, 10, Colour(0, 0, 255));
  renderer->DrawSprite(20, 0, 30, 10, 0, 0, 1, 1, 255, 0);
  const Shot shot = TakeShot();
  EXPECT_EQ(shot.At(5, 5), kBlue);
  // The sprite after the rectangle has no texture: plain white.
  EXPECT_EQ(shot.At(25, 5), kWhite);
}

TEST_F(SoftRendererTest, TexturesLoadWhatTheOpenGLBackEndRefusesAndMeasureRowsFromTheTop) {
  // Neither side of 640 x 480 is a power of two.
  std::unique_ptr<Texture> wide = Load("wide.tga", SolidTga(640, 480));
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->width, 640);
  EXPECT_EQ(wide->height, 480);
  EXPECT_EQ(wide->name, scoped.Folder().At("wide.tga"));
  std::unique_ptr<Texture> sheet = Load("sheet.tga", SolidTga(64, 32));
  ASSERT_NE(sheet, nullptr);
  // Texture coordinates are fractions of the size: column 32 of 64 is 0.5, and row 16 of 32,
  // counted from the top, is 0.5.
  EXPECT_FLOAT_EQ(sheet->TexCoordU(32), 0.5f);
  EXPECT_FLOAT_EQ(sheet->TexCoordV(16), 0.5f);
  EXPECT_EQ(renderer->LoadTexture(scoped.Folder().At("missing.tga")), nullptr);
}

TEST_F(SoftRendererTest, GraphicsTableReportsRefusedImagesByPath) {
  // The cut file keeps 25 bytes: the 18-byte header and 7 bytes of pixels. The huge one declares a
  // width of 5000, above the 4096 limit, with no pixels at all.
  scoped.Folder().WriteFile("Data/good.tga", SolidTga(2, 2));
  scoped.Folder().WriteFile("Data/cut.tga", SolidTga(2, 2).substr(0, 25));
  scoped.Folder().WriteFile("Data/huge.tga", MakeTga(2, 5000, 1, 24, ""));
  GraphicsTable table(renderer.get(), scoped.App().LogLines());
  table.LoadImageDirectory("Data");
  const std::string log = scoped.LogText();
  EXPECT_NE(log.find("Loaded good.tga (2 x 2)"), std::string::npos) << log;
  // A refused file is named by its directory path with a backslash separator, followed by the
  // decoder's reason.
  EXPECT_NE(log.find("Couldn't load Data\\cut.tga: the data is shorter than its 2 x 2 pixels\n"), std::string::npos)
      << log;
  EXPECT_NE(log.find("Couldn't load Data\\huge.tga: 5000 x 1 is not a size we take\n"), std::string::npos) << log;
  EXPECT_NE(table.FindTexture("good.tga"), nullptr);
  // Only images that loaded are registered, under their file name.
  EXPECT_EQ(table.FindTexture("cut.tga"), nullptr);
}

class SoftTextTest : public SoftRendererTest {
 protected:
  void SetUp() override {
    SoftRendererTest::SetUp();
    // The reference dynamic_cast throws if the font is no D3DFont, which fails SetUp. face is
    // reached through font, so font stays a member for the whole test.
    font = renderer->CreateFont("Arial", 24, 0);
    face = &dynamic_cast<D3DFont&>(*font).Face();
    ASSERT_TRUE(face->Loaded());
  }
  std::unique_ptr<Font> font;
  const platform::FontFace* face = nullptr;
};

// The baseline lies half the font's height below y, as in the OpenGL back end.
TEST_F(SoftTextTest, TextSitsOnABaselineHalfTheFontHeightBelowY) {
  renderer->DrawText(font.get(), 100, 200, Colour(255, 255, 255), "%c", 'H');
  const Ink ink = InkOf(TakeShot());
  const platform::Glyph& h = *face->GlyphOf('H');
  EXPECT_EQ(ink.left, 100 + h.left);
  // The baseline is y + 24 / 2 = 212, and the glyph's top bearing h.top raises its first row above
  // it. The left bearing and the bitmap width give the horizontal extent.
  EXPECT_EQ(ink.top, 200 + 24 / 2 - h.top);
  EXPECT_EQ(ink.right, 100 + h.left + h.width - 1);
  EXPECT_EQ(ink.bottom, 200 + 24 / 2 - h.top + h.rows - 1);
}

TEST_F(SoftTextTest, TextInRectIsCentredOnTheRectangle) {
  renderer->DrawTextInRect(font.get(), {0, 0, 400, 300}, Colour(255, 255, 255), "%s", "HHHH");
  const Ink ink = InkOf(TakeShot());
  int width = 0, height = 0;
  face->MeasureText("HHHH", width, height);
  const platform::Glyph& h = *face->GlyphOf('H');
  // The rectangle's centre is (200, 150); the measured text starts half its width to the left and
  // half its height above.
  EXPECT_EQ(ink.left, 200 - width / 2 + h.left);
  EXPECT_EQ(ink.top, 150 - height / 2 + 24 / 2 - h.top);
}

TEST_F(SoftTextTest, TextIsDrawnInItsColourAndOnlyFromPrintableCodes) {
  // \xE9 and \x01 draw nothing and take no width, so this line's ink spans exactly that of "II".
  // Null text and a null font draw nothing.
  renderer->DrawText(font.get(), 10, 10, Colour(0, 255, 0), "I\xE9\x01I");
  renderer->DrawText(font.get(), 10, 100, Colour(0, 255, 0), "II");
  renderer->DrawText(font.get(), 10, 300, Colour(0, 255, 0), nullptr);
  renderer->DrawText(nullptr, 10, 300, Colour(0, 255, 0), "I");
  const Shot shot = TakeShot();
  const Ink withOthers = InkOf(shot, 0, 0, 800, 90), plain = InkOf(shot, 0, 90, 800, 200);
  EXPECT_EQ(withOthers.left, plain.left);
  EXPECT_EQ(withOthers.right, plain.right) << "characters without glyphs take no room";
  // A negative right edge here means rows 250 to 600 hold no ink.
  EXPECT_LT(InkOf(shot, 0, 250, 800, 600).right, 0);
  bool pureGreen = false;
  // Anti-aliased edges may be darker green but never carry red or blue, and at least one pixel
  // must reach full green.
  for (int y = plain.top; y <= plain.bottom; ++y)
    for (int x = plain.left; x <= plain.right; ++x) {
      const Rgb c = shot.At(x, y);
      EXPECT_EQ(c.r, 0);
      EXPECT_EQ(c.b, 0);
      pureGreen = pureGreen || c == kGreen;
    }
  EXPECT_TRUE(pureGreen);
}

}  // namespace
