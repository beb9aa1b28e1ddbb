/*
 * Tests font face loading without a renderer. Face names, weights and italics map to font files,
 * and the requested height sets ascent plus descent. Only codes 32 to 127 have glyphs, and text
 * measurement sums the glyph advances. A face that failed to load still answers GlyphOf with an
 * empty glyph.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/font_face.h"

namespace {

// Returns everything after the last '/'. With no '/', find_last_of gives npos, npos + 1 wraps to
// 0, and the whole path comes back.
std::string FileName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// Arial picks one of four Liberation Sans files by weight 700 and italic; System maps to DejaVu
// Sans Bold in both cases here.
TEST(FontFace, WindowsFacesResolveToTheShippedStandIns) {
  struct Case {
    const char* face;
    int weight;
    bool italic;
    const char* file;
  };
  const std::vector<Case> cases = {
      {"Arial", 500, false, "LiberationSans-Regular.ttf"},
      {"Arial", 700, false, "LiberationSans-Bold.ttf"},
      {"Arial", 500, true, "LiberationSans-Italic.ttf"},
      {"Arial", 700, true, "LiberationSans-BoldItalic.ttf"},
      {"System", 700, false, "DejaVuSans-Bold.ttf"},
      // The system face is bold whatever weight is asked for.
      {"System", 500, false, "DejaVuSans-Bold.ttf"},
  };
  for (const Case& c : cases) {
    const platform::FontFace face(c.face, 16, c.weight, c.italic);
    EXPECT_TRUE(face.Loaded()) << c.face;
    EXPECT_EQ(FileName(face.FilePath()), c.file) << c.face << " " << c.weight << (c.italic ? " italic" : "");
  }
}

TEST(FontFace, CellHeightIsTheRequestedHeightAndOnlyPrintableCodesHaveGlyphs) {
  for (int height : {14, 16, 24, 32}) {
    const platform::FontFace face("Arial", height, 500, false);
    EXPECT_NEAR(face.Ascent() + face.Descent(), height, 1) << height;
  }
  const platform::FontFace face("Arial", 24, 500, false);
  EXPECT_EQ(face.GlyphOf(31), nullptr);
  EXPECT_EQ(face.GlyphOf(128), nullptr);
  ASSERT_NE(face.GlyphOf('W'), nullptr);
  EXPECT_GT(face.GlyphOf('W')->advance, face.GlyphOf('i')->advance);
  EXPECT_GT(face.GlyphOf(' ')->advance, 0);

  int width = 0, height = 0;
  face.MeasureText("Wi", width, height);
  EXPECT_EQ(width, face.GlyphOf('W')->advance + face.GlyphOf('i')->advance);
  EXPECT_EQ(height, face.Ascent() + face.Descent());
  // The bytes 0xE9 and 0x01 have no glyphs and add nothing to the width.
  face.MeasureText("W\xE9\x01i", width, height);
  EXPECT_EQ(width, face.GlyphOf('W')->advance + face.GlyphOf('i')->advance);
  face.MeasureText("", width, height);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
}

TEST(FontFace, UnknownFacesFallBackAndBadHeightsGiveNoGlyphs) {
  EXPECT_TRUE(platform::FontFace("No Such Face", 16, 500, false).Loaded());
  const platform::FontFace empty("Arial", 0, 500, false);
  EXPECT_FALSE(empty.Loaded());
  // At height 0 the face does not load, yet GlyphOf still returns a glyph, with zero advance,
  // instead of null.
  ASSERT_NE(empty.GlyphOf('A'), nullptr);
  EXPECT_EQ(empty.GlyphOf('A')->advance, 0);
}

}  // namespace
