/*
 * Draws text through a software device glyph by glyph, using glyphs from a font face built with
 * the requested weight and slant.
 */
#include "render/d3d_font.h"

#include "platform/soft_device.h"

namespace {

// These are bits of the style argument, so style 3 asks for bold italic.
constexpr int kBoldFlag = 1;
constexpr int kItalicFlag = 2;

}  // namespace

D3DFont::D3DFont(platform::SoftDevice* device, const std::string& faceName, int height, int style)
    : device(device),
      face(faceName, height, (style & kBoldFlag) ? platform::FontFace::kBoldWeight : platform::FontFace::kRegularWeight,
           (style & kItalicFlag) != 0),
      height(height) {}

void D3DFont::Draw(int x, int baseline, std::uint32_t argb, const char* text) const {
  if (!device || !text) return;
  int pen = x;
  for (const char* c = text; *c; ++c) {
    // Only codes 32 ... 127 have glyphs; anything else draws nothing and takes no room.
    const platform::Glyph* glyph = face.GlyphOf(static_cast<unsigned char>(*c));
    if (!glyph) continue;
    // A glyph with no pixels, such as a space, still moves the pen by its advance.
    if (glyph->width > 0 && glyph->rows > 0)
      device->DrawCoverage(pen + glyph->left, baseline - glyph->top, glyph->width, glyph->rows, glyph->coverage.data(),
                           argb);
    pen += glyph->advance;
  }
}
