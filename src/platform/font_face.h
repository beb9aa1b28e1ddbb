#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// One character as 8-bit coverage (0 empty, 255 full), top row first.
struct Glyph {
  int width = 0;    // bitmap columns
  int rows = 0;     // bitmap rows
  int left = 0;     // from the pen position to the bitmap's first column
  int top = 0;      // from the baseline up to the bitmap's first row
  int advance = 0;  // pen movement in whole pixels
  std::vector<std::uint8_t> coverage;
};

// A system typeface at one pixel height, rendered once into glyph bitmaps for the codes the
// game draws. Any drawing back end can turn the glyphs into its own form.
class FontFace {
 public:
  static constexpr int kFirstCode = 32;
  static constexpr int kLastCode = 127;
  static constexpr int kRegularWeight = 500;
  static constexpr int kBoldWeight = 700;

  // The height is the cell height: ascent plus descent. A face that cannot be found or read
  // leaves a font without glyphs, which draws nothing.
  FontFace(const std::string& faceName, int pixelHeight, int weight, bool italic);

  // Null for codes outside 32 ... 127.
  const Glyph* GlyphOf(int code) const;
  int Ascent() const { return ascent; }
  int Descent() const { return descent; }
  bool Loaded() const { return loaded; }
  // The font file the name resolved to; empty when none.
  const std::string& FilePath() const { return filePath; }

  // Size of the text as it will be drawn on one line; characters without a glyph take no room,
  // and an empty text measures 0 x 0.
  void MeasureText(const char* text, int& width, int& height) const;

 private:
  void Render(int pixelHeight, bool synthesiseBold, bool synthesiseItalic);

  std::array<Glyph, kLastCode - kFirstCode + 1> glyphs;
  int ascent = 0;
  int descent = 0;
  bool loaded = false;
  std::string filePath;
  int faceIndex = 0;
};

// Frees what finding faces keeps for the rest of the run (the system's font configuration and
// its caches). Call at shutdown, while no face is being made; a face made later loads them anew.
void ReleaseFontLookup();

}  // namespace platform
