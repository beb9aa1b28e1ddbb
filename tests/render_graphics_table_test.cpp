/*
 * Tests the TGA decoder and the sprite graphics table on an OpenGL renderer that has no window.
 * The decoder is checked in its strict mode and its wide mode: which inputs each accepts, and the
 * RGB bottom-row-first bytes it produces. The fixture tests write files into a temporary folder
 * and call LoadImageDirectory before LoadSpriteTable, because sprite sections name textures that
 * must already be loaded. They then compare the log text past the renderer's start-up lines and
 * check texture and sprite lookups.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_fixture.h"
#include "render/gl_renderer.h"
#include "render/graphics_table.h"
#include "render/tga.h"
#include "render_fixture.h"

namespace {

// Joins count copies of piece; a count of zero or less gives an empty string.
std::string Repeat(const std::string& piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

// Each call gets fresh rules and a fresh reason, so one call's refusal text cannot leak into the
// next.
bool Decode(const std::string& bytes, bool wide, TgaImage& image) {
  TgaRules rules;
  rules.wide = wide;
  std::string reason;
  const bool decoded =
      DecodeTga(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), rules, image, reason);
  // The decoder must fill reason exactly when it refuses, so success with an empty reason and
  // failure with a non-empty one both pass.
  EXPECT_NE(decoded, !reason.empty()) << "a refusal always says why: " << reason;
  return decoded;
}

// One input with the expected answer from each reader, so a single list covers both modes.
struct TgaCase {
  const char* what;
  std::string bytes;
  bool strict;  // accepted by the OpenGL textures
  bool wide;    // accepted by the wider reader
};

// TGA run-length packets carry a count in their low seven bits plus one. So 0x83 repeats one pixel
// four times and fills 2 x 2 exactly, 0x84 asks for five of four, and raw 0x03 wants four pixels
// where only three follow. The short case keeps 18 header bytes plus 4 * 4 * 3 pixel bytes, less
// one: 65 bytes.
TEST(Tga, AcceptsAndRefusesByTheRules) {
  const std::string pixel24 = "\x01\x02\x03";
  const std::vector<TgaCase> cases = {
      {"2 x 2, 24 bits", SolidTga(2, 2), true, true},
      {"512 x 2, 32 bits", SolidTga(512, 2, 32), true, true},
      {"64 x 32 with bytes after the pixels", SolidTga(64, 32) + "TRUEVISION-XFILE", true, true},
      {"640 x 480", SolidTga(640, 480), false, true},
      {"1024 x 1024", SolidTga(1024, 1024), false, true},
      {"1 x 2", SolidTga(1, 2), false, true},
      {"3 x 4", SolidTga(3, 4), false, true},
      {"16 bits", MakeTga(2, 2, 2, 16, Repeat("\x01\x02", 4)), false, false},
      {"8 bits", MakeTga(2, 2, 2, 8, Repeat("\x01", 4)), false, false},
      {"run-length encoded", MakeTga(10, 2, 2, 24, std::string("\x83", 1) + pixel24), false, true},
      {"colour-mapped", MakeTga(1, 2, 2, 24, Repeat(pixel24, 4), 0, 1), false, false},
      {"grey", MakeTga(3, 2, 2, 24, Repeat(pixel24, 4)), false, false},
      {"one byte of pixels short", SolidTga(4, 4).substr(0, 18 + 4 * 4 * 3 - 1), false, false},
      {"header claiming 512 x 512", MakeTga(2, 512, 512, 32, ""), false, false},
      {"header claiming 65535 x 65535", MakeTga(2, 65535, 65535, 32, "abc"), false, false},
      {"shorter than a header", std::string(17, '\0'), false, false},
      {"empty", "", false, false},
      {"run that passes the end", MakeTga(10, 2, 2, 24, std::string("\x83\x01", 2)), false, false},
      {"run longer than the image", MakeTga(10, 2, 2, 24, std::string("\x84", 1) + pixel24), false, false},
      {"raw packet past the end", MakeTga(10, 2, 2, 24, std::string("\x03", 1) + Repeat(pixel24, 3)), false, false},
  };
  // The same image is reused for both readers, so each expectation rests only on the returned
  // flag.
  for (const TgaCase& c : cases) {
    TgaImage image;
    EXPECT_EQ(Decode(c.bytes, false, image), c.strict) << c.what;
    EXPECT_EQ(Decode(c.bytes, true, image), c.wide) << c.what << " (wide)";
  }
}

TEST(Tga, DecodesToRgbBottomRowFirst) {
  // Two rows of 2 pixels: bottom row blue, red; top row green, white (stored BGR).
  const std::string bottom = std::string("\xFF\x00\x00", 3) + std::string("\x00\x00\xFF", 3);
  const std::string top = std::string("\x00\xFF\x00", 3) + std::string("\xFF\xFF\xFF", 3);
  // The 0x20 descriptor bit marks top row first in TGA; the strict reader must keep the stored
  // order anyway.
  TgaImage image;
  // The strict reader ignores the identification field and the top-first flag.
  ASSERT_TRUE(Decode(MakeTga(2, 2, 2, 24, bottom + top, 0x20), false, image));
  // 24-bit input keeps three bytes per pixel; no alpha is added.
  EXPECT_EQ(image.bytesPerPixel, 3);
  // BGR is swapped to RGB, and the bottom row stays first: blue, red, then green, white.
  EXPECT_EQ(std::string(image.pixels.begin(), image.pixels.end()),
            std::string("\x00\x00\xFF\xFF\x00\x00\x00\xFF\x00\xFF\xFF\xFF", 12));

  // The wide reader honours both: the same pixels stored top row first after a 3-byte id.
  ASSERT_TRUE(Decode(MakeTga(2, 2, 2, 24, top + bottom, 0x20, 0, "abc"), true, image));
  // The wide reader flips the top-first rows, so the result matches the strict one byte for byte.
  EXPECT_EQ(std::string(image.pixels.begin(), image.pixels.end()),
            std::string("\x00\x00\xFF\xFF\x00\x00\x00\xFF\x00\xFF\xFF\xFF", 12));

  // Run-length: one repeated pixel, then a raw packet of three, 32 bits.
  const std::string packets = std::string("\x80\x01\x02\x03\x04\x02", 6) + Repeat("\x05\x06\x07\x08", 3);
  // 0x80 is a run of one pixel (01 02 03 04); 0x02 is a raw packet of three (05 06 07 08). That
  // makes four pixels, filling 2 x 2.
  ASSERT_TRUE(Decode(MakeTga(10, 2, 2, 32, packets), true, image));
  // Each BGRA pixel becomes RGBA: 01 02 03 04 reads back as 03 02 01 04.
  EXPECT_EQ(std::string(image.pixels.begin(), image.pixels.end()),
            std::string("\x03\x02\x01\x04") + Repeat("\x07\x06\x05\x08", 3));
}

// The graphics table on a renderer without a window: images are still read and checked,
// so the tables cut the same sprites whether or not anything can be drawn.
class GraphicsTableTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so scoped exists before its log lines reach the
  // renderer and the table.
  GraphicsTableTest()
      : renderer(nullptr, 800, 600, 16, scoped.App().LogLines()), graphics(&renderer, scoped.App().LogLines()) {}
  const TempFolder& Folder() { return scoped.Folder(); }
  // The log after the renderer's own start-up lines.
  std::string TableLog() {
    // Everything up to and including the display-mode failure is dropped; if that line is absent,
    // the whole log is returned.
    const std::string log = scoped.LogText();
    const std::string start = "FATAL ERROR: Unable to set display mode.\n";
    const std::size_t at = log.find(start);
    return at == std::string::npos ? log : log.substr(at + start.size());
  }

  ScopedApplication scoped;
  GLRenderer renderer;
  GraphicsTable graphics;
};

TEST_F(GraphicsTableTest, RendererWithoutAWindowReportsAndStaysSafe) {
  // With no window, the renderer logs its start and one fatal line, then keeps the error for
  // PopError.
  EXPECT_EQ(scoped.LogText(), "Initializing OpenGL...\nFATAL ERROR: Unable to set display mode.\n");
  ASSERT_TRUE(renderer.HasError());
  const ErrorRecord error = renderer.PopError();
  EXPECT_TRUE(error.fatal);
  EXPECT_EQ(error.message, "Unable to set display mode.");
  EXPECT_FALSE(renderer.HasContext());

  // Every drawing call below must return harmlessly without a context. Font creation still yields
  // an object.
  renderer.BeginFrame();
  renderer.FillRect(0, 0, 800, 600, Colour(0, 0, 0));
  renderer.DrawLine(0, 0, 10, 10, Colour(), Colour());
  renderer.DrawSprite(0, 0, 10, 10, 0, 0, 1, 1, 255, 45);
  renderer.SetLineSmoothing(true);
  renderer.SetTextureFiltering(false);
  std::unique_ptr<Font> font = renderer.CreateFont("Arial", 14, 0);
  ASSERT_NE(font, nullptr);
  renderer.DrawText(font.get(), 10, 10, Colour(), "%d", 5);
  renderer.DrawTextInRect(font.get(), {0, 0, 100, 100}, Colour(), "%s", "x");
  std::string reason;
  // The screenshot fails, and the check below confirms no file was left behind.
  EXPECT_FALSE(renderer.SaveScreenshot(Folder().At("shot.tga"), reason));
  renderer.EndFrame();
  EXPECT_FALSE(Folder().Exists("shot.tga"));
}

// Images load in name order within each folder. The % in "100%s.tga" is printed literally, not
// used as a format. The .txt file and the missing folder add no log line.
TEST_F(GraphicsTableTest, LoadsEveryImageOfTheFolderAndLogsEachInNameOrder) {
  Folder().WriteFile("Data/sheet.tga", SolidTga(64, 32));
  Folder().WriteFile("Data/alpha.tga", SolidTga(8, 4, 32));
  Folder().WriteFile("Data/wide.tga", SolidTga(640, 480));
  Folder().WriteFile("Data/100%s.tga", SolidTga(2, 2));
  Folder().WriteFile("Data/notes.txt", "not an image");
  Folder().WriteFile("Data/MapObjects/crate.tga", SolidTga(16, 16));
  graphics.LoadImageDirectory("Data");
  graphics.LoadImageDirectory("Data\\MapObjects");
  graphics.LoadImageDirectory("Data\\Nowhere");
  EXPECT_EQ(TableLog(),
            "Loaded 100%s.tga (2 x 2)\n"
            "Loaded alpha.tga (8 x 4)\n"
            "Loaded sheet.tga (64 x 32)\n"
            "Couldn't load Data\\wide.tga: 640 x 480 is not a size we take (sides must be powers of two from 2 "
            "to 512)\n"
            "Loaded crate.tga (16 x 16)\n");
  // Three images from Data plus crate.tga; the refused 640 x 480 image is not kept.
  EXPECT_EQ(graphics.TextureCount(), 4);
  ASSERT_NE(graphics.FindTexture("crate.tga"), nullptr);
  EXPECT_EQ(graphics.FindTexture("crate.tga")->width, 16);
  // Lookup matches names case by case.
  EXPECT_EQ(graphics.FindTexture("Crate.tga"), nullptr);
  EXPECT_EQ(graphics.FindTexture("wide.tga"), nullptr);
}

// "orphan" comes before any section and is logged against UNDEFINED. Blank lines, lines without
// four comma-separated numbers and "spaced" add nothing and say nothing. "lost" is skipped with
// its missing section, which is logged once.
TEST_F(GraphicsTableTest, SpriteTableCutsNamedSpritesFromLoadedImages) {
  Folder().WriteFile("Data/sheet.tga", SolidTga(64, 32));
  Folder().WriteFile("Data/QFgfx.gtb",
                     "orphan 0,0,1,1\r\n"
                     "[sheet.tga]\r\n"
                     "gun 0,0,32,16\r\n"
                     "\r\n"
                     "just words\r\n"
                     "short 1,2,3\r\n"
                     "spaced 1 ,2,3,4\r\n"
                     "[missing.tga]\r\n"
                     "lost 0,0,2,2\r\n"
                     "[sheet.tga]\r\n"
                     "gun 32,16,64,32\r\n"
                     "tail 1,2,3,4");
  graphics.LoadImageDirectory("Data");
  EXPECT_TRUE(graphics.LoadSpriteTable("Data\\QFgfx.gtb"));
  EXPECT_EQ(TableLog(),
            "Loaded sheet.tga (64 x 32)\n"
            "Couldn't find UNDEFINED\n"
            "Loaded \"gun\" from \"sheet.tga\"\n"
            "Couldn't find missing.tga\n"
            "Loaded \"gun\" from \"sheet.tga\"\n"
            "Loaded \"tail\" from \"sheet.tga\"\n");
  // Both gun lines are kept, so the order is gun, gun, tail.
  ASSERT_EQ(graphics.SpriteCount(), 3);

  // FindSprite returns the first match, whose rectangle is 0,0,32,16.
  const SpriteDef* gun = graphics.FindSprite("gun");
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(gun, graphics.SpriteAt(0));
  EXPECT_EQ(gun->texture, graphics.FindTexture("sheet.tga"));
  EXPECT_FLOAT_EQ(gun->tu1, 0.0f);
  EXPECT_FLOAT_EQ(gun->tv1, 0.0f);
  // u runs 32 / 64 = 0.5; v runs 16 / 32 = 0.5 and is stored negated.
  EXPECT_FLOAT_EQ(gun->tu2, 0.5f);
  EXPECT_FLOAT_EQ(gun->tv2, -0.5f);
  EXPECT_EQ(gun->right - gun->left, 32);
  EXPECT_EQ(gun->bottom - gun->top, 16);

  EXPECT_EQ(graphics.FindSpriteIndex("gun"), 0);
  EXPECT_EQ(graphics.FindSpriteIndex("tail"), 2);
  // An unknown name gives index 0, the same index as the first sprite; only FindSprite can tell
  // them apart.
  EXPECT_EQ(graphics.FindSpriteIndex("nothing"), 0);
  EXPECT_EQ(graphics.FindSprite("nothing"), nullptr);
  EXPECT_EQ(graphics.SpriteAt(-1), nullptr);
  EXPECT_EQ(graphics.SpriteAt(3), nullptr);
}

// -5,0,100,40 on a 64 x 32 image is cut to 0,0,64,32, so tu2 reaches 1.
TEST_F(GraphicsTableTest, ARectangleBeyondItsTextureIsCutToTheEdgesAndKeepsItsPlace) {
  Folder().WriteFile("Data/sheet.tga", SolidTga(64, 32));
  Folder().WriteFile("Data/QFgfx.gtb", "[sheet.tga]\nwide -5,0,100,40\nnext 0,0,8,8\n");
  graphics.LoadImageDirectory("Data");
  graphics.LoadSpriteTable("Data\\QFgfx.gtb");
  EXPECT_NE(TableLog().find("Sprite \"wide\" reaches outside \"sheet.tga\" (64 x 32); cut to its edges\n"),
            std::string::npos)
      << TableLog();
  const SpriteDef* wide = graphics.FindSprite("wide");
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->left, 0);
  EXPECT_EQ(wide->right, 64);
  EXPECT_EQ(wide->bottom, 32);
  EXPECT_FLOAT_EQ(wide->tu2, 1.0f);
  // The cut sprite keeps its slot, so "next" stays at index 1.
  EXPECT_EQ(graphics.FindSpriteIndex("next"), 1);
}

TEST_F(GraphicsTableTest, MissingTableAddsNothingAndSaysNothing) {
  EXPECT_FALSE(graphics.LoadSpriteTable("Data\\QFents.etb"));
  EXPECT_EQ(TableLog(), "");
  EXPECT_EQ(graphics.SpriteCount(), 0);
  // Index 0 for the unknown name finds nothing, because the table is empty.
  EXPECT_EQ(graphics.SpriteAt(graphics.FindSpriteIndex("Cursor")), nullptr);
}

TEST(ApplicationSprites, LookUpByPlainAndFormattedNames) {
  ScopedApplication scoped;
  scoped.Folder().WriteFile("Data/fx.tga", SolidTga(32, 32));
  scoped.Folder().WriteFile("Data/QFents.etb", "[fx.tga]\nbloods1 0,0,2,2\nbloods2 2,0,4,2\n");
  // Initialise reads Data/QFents.etb even though no window opens.
  scoped.App().Initialise(RunOptions::kOpenGL, 16);  // no window: the tables still load
  EXPECT_EQ(scoped.App().SpriteIndex("bloods2"), 1);
  // The formatted name "bloods2" resolves like the plain one; "bloods9" is unknown and falls back
  // to 0.
  EXPECT_EQ(scoped.App().SpriteIndexFormatted("bloods%d", 2), 1);
  EXPECT_EQ(scoped.App().SpriteIndexFormatted("bloods%d", 9), 0);
  ASSERT_NE(scoped.App().Graphics(), nullptr);
  EXPECT_NE(scoped.LogText().find("Loaded \"bloods1\" from \"fx.tga\"\n"), std::string::npos);
}

}  // namespace
