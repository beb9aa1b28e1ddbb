/*
 * Draws through a real GLRenderer on an offscreen 800 x 600 window and checks pixels read back
 * from saved TGA screenshots. The tests cover the screenshot file itself, filled and outlined
 * rectangles, and lines. They also cover textured sprites with rotation, mirroring, alpha and
 * filtering, the camera's world-to-screen offset, shapes partly off the picture, and text
 * placement, colour and drawing order. A full-screen window is checked for keeping the 800 x 600
 * coordinates. Each test draws after the fixture's BeginFrame, and TakeShot reads the frame in
 * progress, or the presented one after EndFrame.
 */
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "render/camera.h"
#include "render/gl_font.h"
#include "render/graphics_table.h"
#include "render/sprite.h"
#include "render_fixture.h"

namespace {

// Allows each channel to differ by up to tolerance, for blended colours whose last steps depend on
// rounding.
bool Near(const Rgb& a, const Rgb& b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

using GLRendererTest = GLFixture;

TEST_F(GLRendererTest, ScreenshotIsAnUncompressedTgaOfTheWholeScreen) {
  renderer->FillRect(0, 0, 800, 600, Colour(10, 20, 30));
  const Shot shot = TakeShot();
  // 1440018 = an 18-byte header + 800 × 600 pixels × 3 bytes.
  ASSERT_EQ(shot.Bytes().size(), 1440018u);
  const std::string header = shot.Bytes().substr(0, 18);
  // Byte 2 is image type 2. 0x0320 = 800 and 0x0258 = 600, each stored low byte first, then come
  // 24 bits per pixel and descriptor 0. Shot reads rows bottom first accordingly.
  EXPECT_EQ(header, std::string("\0\0\2\0\0\0\0\0\0\0\0\0\x20\x03\x58\x02\x18\x00", 18));
  EXPECT_EQ(shot.At(0, 0), (Rgb{10, 20, 30}));
  EXPECT_EQ(shot.At(799, 599), (Rgb{10, 20, 30}));
}

TEST_F(GLRendererTest, ScreenshotBetweenFramesShowsThePresentedFrame) {
  renderer->FillRect(0, 0, 800, 600, Colour(0, 0, 255));
  renderer->EndFrame();
  EXPECT_EQ(TakeShot().At(400, 300), kBlue);
}

TEST_F(GLRendererTest, UnwritableScreenshotWritesNothing) {
  std::string error;
  EXPECT_FALSE(renderer->SaveScreenshot(scoped.Folder().At("no such folder/shot.tga"), error));
  // The failure message carries the system's text for the missing folder, and no file is left
  // behind.
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
  EXPECT_FALSE(scoped.Folder().Exists("no such folder/shot.tga"));
}

TEST_F(GLRendererTest, ClearColourFillsTheFrame) {
  renderer->SetClearColour(255, 255, 255);
  renderer->BeginFrame();
  EXPECT_EQ(TakeShot().At(123, 456), kWhite);
}

TEST_F(GLRendererTest, FilledRectangleCoversExactlyItsPixels) {
  // FillRect takes its end corner as exclusive: (10, 20) to (30, 40) lights columns 10 to 29 and
  // rows 20 to 39.
  renderer->FillRect(10, 20, 30, 40, Colour(255, 0, 0));
  const Shot shot = TakeShot();
  const Ink ink = InkOf(shot, 0, 0, 60, 60);
  EXPECT_EQ(ink.left, 10);
  EXPECT_EQ(ink.top, 20);
  EXPECT_EQ(ink.right, 29);
  EXPECT_EQ(ink.bottom, 39);
  EXPECT_EQ(shot.At(10, 20), kRed);
  EXPECT_EQ(shot.At(29, 39), kRed);
}

TEST_F(GLRendererTest, TranslucentRectangleBlendsOverWhatIsThere) {
  renderer->FillRect(0, 0, 100, 100, Colour(255, 255, 255));
  renderer->FillRect(0, 0, 100, 100, Colour(0, 0, 0, 128));
  // Black at alpha 128 over white leaves about 255 × (1 - 128/255) ≈ 127 in each channel.
  EXPECT_TRUE(Near(TakeShot().At(50, 50), Rgb{127, 127, 127}, 2));
}

TEST_F(GLRendererTest, GradientLineBlendsFromStartToEnd) {
  renderer->DrawLine(100, 300, 700, 300, Colour(255, 0, 0), Colour(0, 0, 255));
  const Shot shot = TakeShot();
  EXPECT_TRUE(Near(shot.At(100, 300), kRed, 3)) << shot.At(100, 300);
  EXPECT_TRUE(Near(shot.At(699, 300), kBlue, 3)) << shot.At(699, 300);
  // Halfway along, the colour is about half red and half blue. Rows 299 and 301 stay black because
  // a width-1 line covers only row 300.
  EXPECT_TRUE(Near(shot.At(400, 300), (Rgb{127, 0, 127}), 3)) << shot.At(400, 300);
  EXPECT_EQ(shot.At(400, 299), kBlack);
  EXPECT_EQ(shot.At(400, 301), kBlack);
}

TEST_F(GLRendererTest, LineWidthWidensLines) {
  renderer->SetLineWidth(5.0f);
  renderer->DrawLine(100, 300, 700, 300, Colour(255, 255, 255), Colour(255, 255, 255));
  const Ink ink = InkOf(TakeShot(), 390, 280, 410, 320);
  // At width 5 the horizontal line spans five rows.
  EXPECT_EQ(ink.bottom - ink.top + 1, 5);
}

TEST_F(GLRendererTest, OutlineOfTheMenuBarDrawsExactlyItsFourEdges) {
  // The outline takes both corners as inclusive: rows 540 and 599 and columns 0 and 799 light up,
  // while rows 530 to 539 above it stay black.
  renderer->DrawRectOutline(0, 540, 799, 599, Colour(255, 255, 255));
  const Shot shot = TakeShot();
  for (int y = 530; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const bool edge = y >= 540 && (y == 540 || y == 599 || x == 0 || x == 799);
      ASSERT_EQ(shot.At(x, y), edge ? kWhite : kBlack) << x << ", " << y;
    }
}

class GLSpriteTest : public GLFixture {
 protected:
  // Loads the 4 × 4 quadrant image with filtering off, so each texel shows as a flat 20 × 20
  // block, and binds it for the sprite draws.
  void SetUp() override {
    GLFixture::SetUp();
    scoped.Folder().WriteFile("quads.tga", QuadrantTga());
    texture = renderer->LoadTexture(scoped.Folder().At("quads.tga"));
    ASSERT_NE(texture, nullptr);
    renderer->SetTextureFiltering(false);
    renderer->BindTexture(texture.get());
  }
  // Textures go before their renderer, as in the game.
  void TearDown() override {
    texture.reset();
    GLFixture::TearDown();
  }
  // The whole image over (100, 100)-(180, 180).
  void DrawQuads(std::uint8_t alpha, float angle) {
    // Coordinates 0 to 4 cover the whole 4-texel image, stretched over 80 pixels: 20 pixels per
    // texel.
    renderer->DrawSprite(100, 100, 180, 180, texture->TexCoordU(0), texture->TexCoordV(0), texture->TexCoordU(4),
                         texture->TexCoordV(4), alpha, angle);
  }
  // Colours at the centres of the four quadrants: top left, top right, bottom left, bottom right.
  std::vector<Rgb> Quadrants() {
    const Shot shot = TakeShot();
    // 120 and 160 are the middles of the halves 100–139 and 140–179.
    return {shot.At(120, 120), shot.At(160, 120), shot.At(120, 160), shot.At(160, 160)};
  }
  std::unique_ptr<Texture> texture;
};

TEST_F(GLSpriteTest, SpriteMapsItsFirstTextureCornerToTheTopLeft) {
  DrawQuads(255, 0);
  EXPECT_EQ(Quadrants(), (std::vector<Rgb>{kRed, kGreen, kBlue, kWhite}));
  const Ink ink = InkOf(TakeShot());
  EXPECT_EQ(ink.left, 100);
  EXPECT_EQ(ink.top, 100);
  EXPECT_EQ(ink.right, 179);
  EXPECT_EQ(ink.bottom, 179);
}

TEST_F(GLSpriteTest, QuarterTurnIsClockwiseOnScreen) {
  DrawQuads(255, 90);
  // Red moves from the top left to the top right, and blue from the bottom left to the top left:
  // each quadrant moves one step clockwise.
  EXPECT_EQ(Quadrants(), (std::vector<Rgb>{kBlue, kRed, kWhite, kGreen}));
}

TEST_F(GLSpriteTest, MirroredSpriteIsFlippedLeftToRight) {
  renderer->SetMirrorSprites(true);
  DrawQuads(255, 0);
  // The left and right halves swap, yet the sprite keeps its place on screen.
  EXPECT_EQ(Quadrants(), (std::vector<Rgb>{kGreen, kRed, kWhite, kBlue}));
  const Ink ink = InkOf(TakeShot());
  EXPECT_EQ(ink.left, 100);
  EXPECT_EQ(ink.right, 179);
}

TEST_F(GLSpriteTest, AlphaFadesTheImage) {
  DrawQuads(128, 0);
  const std::vector<Rgb> quadrants = Quadrants();
  // Alpha 128 over black halves each channel, so red becomes about 128 and white a grey of about
  // 128.
  EXPECT_TRUE(Near(quadrants[0], Rgb{128, 0, 0}, 2)) << quadrants[0];
  EXPECT_TRUE(Near(quadrants[3], Rgb{128, 128, 128}, 2)) << quadrants[3];
}

TEST_F(GLSpriteTest, FilteringSmoothsMagnifiedTexturesOnlyWhenOn) {
  // Seen across the boundary between the red and green quadrants, at 20 times magnification.
  DrawQuads(255, 0);
  // Column 139 is the last red one before green starts at 140. Unfiltered it is pure red;
  // filtered, some green bleeds into it.
  const Rgb sharp = TakeShot().At(139, 110);
  renderer->SetTextureFiltering(true);
  DrawQuads(255, 0);
  const Rgb smooth = TakeShot().At(139, 110);
  EXPECT_EQ(sharp, kRed);
  EXPECT_GT(smooth.g, 0);
  EXPECT_LT(smooth.r, 255);
}

TEST_F(GLSpriteTest, RectanglesDrawUntexturedAndUnbindTheTexture) {
  // The rectangle leaves no texture bound, so the sprite after it draws as plain white.
  renderer->FillRect(0, 0, 10, 10, Colour(0, 255, 0));
  DrawQuads(255, 0);  // nothing bound any more: a plain white quad
  const Shot shot = TakeShot();
  EXPECT_EQ(shot.At(5, 5), kGreen);
  EXPECT_EQ(shot.At(120, 120), kWhite);
}

TEST_F(GLSpriteTest, CameraDrawsWorldCoordinatesOffsetByItsPosition) {
  scoped.Folder().WriteFile("Data/quads.tga", QuadrantTga());
  // The sprite table names two 2 × 2 regions of quads.tga, the red and green quadrants.
  scoped.Folder().WriteFile("Data/QFgfx.gtb", "[quads.tga]\nred 0,0,2,2\ngreen 2,0,4,2\n");
  GraphicsTable graphics(renderer.get());
  graphics.LoadImageDirectory("Data");
  ASSERT_TRUE(graphics.LoadSpriteTable("Data\\QFgfx.gtb"));
  Camera camera(renderer.get(), &graphics);
  camera.SetPosition(100, 50);

  // A 2 x 2 sprite at scale 10 centred on world (100, 50) is centred on screen (0, 0).
  camera.DrawSprite(graphics.FindSpriteIndex("green"), 100, 50, 10, 10, 255, 0);
  // World (300, 150) minus the camera's (100, 50) lands at screen (200, 100).
  camera.FillRect(300, 150, 310, 160, Colour(0, 0, 255));
  // DrawSpriteAt draws at the sprite's own 2 × 2 size: world (500, 450) lights (400, 400) and
  // (401, 401), and (402, 402) stays black.
  camera.DrawSpriteAt(graphics.FindSpriteIndex("red"), 500, 450, 255);
  const Shot shot = TakeShot();
  const Ink green = InkOf(shot, 0, 0, 40, 40);
  EXPECT_EQ(green.left, 0);
  EXPECT_EQ(green.top, 0);
  EXPECT_EQ(green.right, 9);
  EXPECT_EQ(green.bottom, 9);
  EXPECT_EQ(shot.At(5, 5), kGreen);
  EXPECT_EQ(InkOf(shot, 150, 50, 250, 150).left, 200);
  EXPECT_EQ(shot.At(200, 100), kBlue);
  EXPECT_EQ(shot.At(400, 400), kRed);
  EXPECT_EQ(shot.At(401, 401), kRed);
  EXPECT_EQ(shot.At(402, 402), kBlack);
}

// Shapes wholly outside the picture are left out of the drawing; these hang over an edge by a
// little, or reach in only by their turn, width or later letters, and must still show there.
TEST_F(GLSpriteTest, ShapesReachingIntoThePictureFromOutsideStillDraw) {
  std::unique_ptr<Font> font = renderer->CreateFont("Arial", 32, 1);
  const float u1 = texture->TexCoordU(0), v1 = texture->TexCoordV(0), u2 = texture->TexCoordU(4),
              v2 = texture->TexCoordV(4);
  // Sets width 5 for this one line and puts width 1 back, so the cases after it draw at that
  // width.
  const auto wideLine = [&](float x1, float y1, float x2, float y2) {
    renderer->SetLineWidth(5.0f);
    renderer->DrawLine(x1, y1, x2, y2, Colour(255, 255, 255), Colour(255, 255, 255));
    renderer->SetLineWidth(1.0f);
  };
  struct Case {
    const char* what;
    std::function<void()> draw;
    int x1, y1, x2, y2;  // a stretch of the picture that must show some of it
  };
  // For example, the sprite spans -33 to -3, wholly left of the picture. Turned 45 degrees about
  // its centre at x = -18, its corner reaches -18 + 15 × 1.414 ≈ 3.2, inside columns 0 to 3.
  const Case cases[] = {
      {"rectangle over the left edge", [&] { renderer->FillRect(-10, 100, 1, 120, Colour(255, 0, 0)); }, 0, 110, 1,
       111},
      {"rectangle over the bottom edge", [&] { renderer->FillRect(100, 599, 120, 620, Colour(255, 0, 0)); }, 110, 599,
       111, 600},
      {"sprite whose turn brings a corner in",
       [&] { renderer->DrawSprite(-33, 285, -3, 315, u1, v1, u2, v2, 255, 45.0f); }, 0, 295, 3, 305},
      // Lines are drawn through pixel centres, so these run just inside the picture's edge.
      {"wide line above the top edge", [&] { wideLine(100, -0.3f, 700, -0.3f); }, 400, 0, 401, 1},
      {"wide line left of the left edge", [&] { wideLine(-0.4f, 100, -0.4f, 500); }, 0, 300, 1, 301},
      {"text starting left of the picture",
       [&] { renderer->DrawText(font.get(), -60, 100, Colour(255, 255, 255), "%s", "IIIIIIIIII"); }, 0, 80, 60, 120},
  };
  for (const Case& c : cases) {
    // Clears the previous case's drawing, so each check sees only its own shape.
    renderer->BeginFrame();
    c.draw();
    // A right bound of 0 or more means at least one lit pixel in the stretch.
    EXPECT_GE(InkOf(TakeShot(), c.x1, c.y1, c.x2, c.y2).right, 0) << c.what;
  }
}

class GLTextTest : public GLFixture {};

TEST_F(GLTextTest, TextInRectIsCentredOnTheRectangle) {
  std::unique_ptr<Font> font = renderer->CreateFont("Arial", 24, 0);
  const auto& face = dynamic_cast<GLFont&>(*font).Face();
  ASSERT_TRUE(face.Loaded());
  // The rectangle spans 200–600 by 100–300, so its centre is at (400, 200).
  renderer->DrawTextInRect(font.get(), {200, 100, 600, 300}, Colour(255, 255, 255), "%s", "HIH");
  const Ink ink = InkOf(TakeShot());
  ASSERT_GE(ink.right, 0) << "nothing drawn";
  // Ink of capitals sits on the baseline: centre - text height / 2 + font height / 2.
  const int baseline = 200 - (face.Ascent() + face.Descent()) / 2 + 24 / 2;
  // Capitals end on the baseline, so the lowest lit row is the one just above it.
  EXPECT_EQ(ink.bottom, baseline - 1);
  EXPECT_NEAR((ink.left + ink.right) / 2.0, 400.0, 2.0);
  EXPECT_GT(ink.right - ink.left, 20);
}

TEST_F(GLTextTest, TextStartsAtItsPositionWithTheBaselineHalfAFontLower) {
  std::unique_ptr<Font> font = renderer->CreateFont("Arial", 24, 0);
  renderer->DrawText(font.get(), 100, 100, Colour(255, 255, 255), "L%d", 1);
  const Ink ink = InkOf(TakeShot());
  // At y = 100 with a 24-pixel font, the baseline is 100 + 12, so the L's lowest row is 111.
  EXPECT_EQ(ink.bottom, 100 + 12 - 1);
  EXPECT_NEAR(ink.left, 100, 3);
}

TEST_F(GLTextTest, CharactersWithoutGlyphsDrawNothingAndTakeNoRoom) {
  std::unique_ptr<Font> font = renderer->CreateFont("System", 16, 1);
  renderer->DrawText(font.get(), 100, 100, Colour(255, 255, 255), "%s", "AB");
  renderer->DrawText(font.get(), 100, 300, Colour(255, 255, 255), "%s",
                     "A\xC8\x01"
                     "B");
  const Shot shot = TakeShot();
  for (int y = 0; y < 40; ++y)
    for (int x = 90; x < 160; ++x) ASSERT_EQ(shot.At(x, 80 + y), shot.At(x, 280 + y)) << x << ", " << y;
}

TEST_F(GLTextTest, NullFormatsAndForeignFontsDrawNothing) {
  std::unique_ptr<Font> font = renderer->CreateFont("Arial", 14, 0);
  // A null format and a null font are both ignored, leaving the screen black.
  renderer->DrawText(font.get(), 100, 100, Colour(255, 255, 255), nullptr);
  renderer->DrawTextInRect(nullptr, {0, 0, 800, 600}, Colour(255, 255, 255), "text");
  EXPECT_LT(InkOf(TakeShot()).right, 0);
}

TEST_F(GLTextTest, TextIsDrawnInItsColour) {
  std::unique_ptr<Font> font = renderer->CreateFont("Arial", 32, 1);
  renderer->DrawText(font.get(), 100, 100, Colour(0, 255, 0), "%s", "I");
  const Shot shot = TakeShot();
  const Ink ink = InkOf(shot);
  // The middle of the I's lit bounds falls inside its stroke, so that pixel shows the exact text
  // colour.
  EXPECT_EQ(shot.At((ink.left + ink.right) / 2, (ink.top + ink.bottom) / 2), kGreen);
}

TEST_F(GLTextTest, TextKeepsItsPlaceInTheDrawingOrderAmongShapes) {
  std::unique_ptr<Font> font = renderer->CreateFont("Arial", 32, 1);
  // Left: a rectangle over the text hides it. Right: text over a rectangle shows on it.
  renderer->DrawText(font.get(), 100, 100, Colour(255, 255, 255), "%s", "II");
  renderer->FillRect(80, 60, 200, 160, Colour(0, 0, 255));
  renderer->FillRect(480, 60, 600, 160, Colour(0, 0, 255));
  renderer->DrawText(font.get(), 500, 100, Colour(255, 255, 255), "%s", "II");
  const Shot shot = TakeShot();
  // Every pixel of the left rectangle stays blue, so the text drawn before it lies wholly
  // underneath.
  for (int y = 60; y < 160; ++y)
    for (int x = 80; x < 200; ++x) ASSERT_EQ(shot.At(x, y), kBlue) << x << ", " << y;
  int white = 0;
  for (int y = 60; y < 160; ++y)
    for (int x = 480; x < 600; ++x) white += shot.At(x, y) == kWhite;
  EXPECT_GT(white, 20) << "no text on the right rectangle";
}

TEST_F(GLTextTest, TextFromAFontFreedBeforeTheFrameEndsIsStillDrawn) {
  std::unique_ptr<Font> font = renderer->CreateFont("Arial", 32, 1);
  renderer->DrawText(font.get(), 100, 100, Colour(0, 255, 0), "%s", "O");
  // The font is freed before the screenshot. The checks below still find the O at full brightness
  // with an empty middle, so its glyph shape is drawn, not a box.
  font.reset();
  const Shot shot = TakeShot();
  const Ink ink = InkOf(shot);
  ASSERT_TRUE(ink.Any());
  EXPECT_EQ(ink.brightest, 255);
  // The letter's shape, not a box of its colour: the middle of the O is empty.
  EXPECT_EQ(shot.At((ink.left + ink.right) / 2, (ink.top + ink.bottom) / 2), kBlack);
}

class GLFullscreenTest : public GLFixture {
  // Makes the fixture's SetUp create the window full-screen.
  bool Fullscreen() const override { return true; }
};

// The full-screen picture is wider than 800 pixels, yet drawing still uses 800 × 600 coordinates
// and the screenshot is 800 × 600. The quarter-screen rectangle ends near (400, 300), and the
// checks stay two pixels away from that boundary.
TEST_F(GLFullscreenTest, ScaledPictureKeepsTheScreenCoordinates) {
  const platform::PictureRect picture = window->Picture();
  ASSERT_GT(picture.width, 800) << "the full-screen window is no larger than the picture";
  renderer->SetClearColour(255, 255, 255);
  renderer->BeginFrame();
  renderer->FillRect(0, 0, 400, 300, Colour(255, 0, 0));
  const Shot shot = TakeShot();
  EXPECT_EQ(shot.At(0, 0), kRed);
  EXPECT_EQ(shot.At(398, 298), kRed);
  EXPECT_EQ(shot.At(402, 302), kWhite);
  EXPECT_EQ(shot.At(799, 599), kWhite);
}

}  // namespace
