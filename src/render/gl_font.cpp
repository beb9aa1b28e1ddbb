/*
 * Makes the OpenGL font: a platform face at a height and style, whose glyphs are packed into one
 * alpha texture, with each glyph's texture rectangle kept for GlyphRect. The atlas is built only
 * when upload is asked for and the face loaded; otherwise it stays 0. The destructor runs the
 * beforeRelease hook before deleting the texture, so text still gathered against it is drawn
 * first.
 */
#include "render/gl_font.h"

#include <GL/gl.h>

#include <algorithm>
#include <vector>

namespace {

// Bits of the style argument: 1 picks the bold weight and 2 italic, and both may be set.
constexpr int kBoldFlag = 1;
constexpr int kItalicFlag = 2;
constexpr int kAtlasWidth = 512;

// Smallest power of two not below value: 300 gives 512, and 0 or 1 give 1.
int NextPowerOfTwo(int value) {
  int power = 1;
  while (power < value) power *= 2;
  return power;
}

}  // namespace

GLFont::GLFont(const std::string& faceName, int height, int style, bool upload)
    : face(faceName, height, (style & kBoldFlag) ? platform::FontFace::kBoldWeight : platform::FontFace::kRegularWeight,
           (style & kItalicFlag) != 0),
      height(height) {
  if (upload && face.Loaded()) BuildAtlas();
}

GLFont::~GLFont() {
  if (beforeRelease) beforeRelease();
  if (atlas != 0) {
    const GLuint name = atlas;
    glDeleteTextures(1, &name);
  }
}

void GLFont::BuildAtlas() {
  using platform::FontFace;
  // Shelf packing: glyphs left to right, a new shelf when one is full; one texel of space
  // between glyphs keeps neighbours out of each other.
  struct Place {
    int x, y;
  };
  std::array<Place, FontFace::kLastCode - FontFace::kFirstCode + 1> places{};
  // Starting at 1 leaves a one-texel border along the atlas's top and left edges.
  int x = 1, y = 1, shelfHeight = 0;
  for (int code = FontFace::kFirstCode; code <= FontFace::kLastCode; ++code) {
    const platform::Glyph& glyph = *face.GlyphOf(code);
    if (glyph.width == 0 || glyph.rows == 0) continue;
    // A glyph 10 wide at x = 502 needs 502 + 10 + 1 = 513 > 512 texels, so it starts the next
    // shelf at x = 1.
    if (x + glyph.width + 1 > kAtlasWidth) {
      x = 1;
      y += shelfHeight + 1;
      shelfHeight = 0;
    }
    places[code - FontFace::kFirstCode] = {x, y};
    x += glyph.width + 1;
    shelfHeight = std::max(shelfHeight, glyph.rows);
  }
  // The last shelf's bottom plus a texel, rounded up to a power of two; rows below it stay zero.
  const int atlasHeight = NextPowerOfTwo(y + shelfHeight + 1);
  std::vector<std::uint8_t> texels(static_cast<std::size_t>(kAtlasWidth) * atlasHeight, 0);
  for (int code = FontFace::kFirstCode; code <= FontFace::kLastCode; ++code) {
    const platform::Glyph& glyph = *face.GlyphOf(code);
    if (glyph.width == 0 || glyph.rows == 0) continue;
    const Place place = places[code - FontFace::kFirstCode];
    for (int row = 0; row < glyph.rows; ++row)
      std::copy_n(glyph.coverage.begin() + row * glyph.width, glyph.width,
                  texels.begin() + (place.y + row) * kAtlasWidth + place.x);
    rects[code - FontFace::kFirstCode] = {static_cast<float>(place.x) / kAtlasWidth,
                                          static_cast<float>(place.y) / atlasHeight,
                                          static_cast<float>(place.x + glyph.width) / kAtlasWidth,
                                          static_cast<float>(place.y + glyph.rows) / atlasHeight};
  }

  // The caller's binding is saved and restored at the end, so building an atlas leaves the bound
  // texture as it was.
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  GLuint name = 0;
  glGenTextures(1, &name);
  atlas = name;
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Glyphs are drawn texel for pixel: nearest sampling keeps them exactly as rendered.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, kAtlasWidth, atlasHeight, 0, GL_ALPHA, GL_UNSIGNED_BYTE, texels.data());
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
}
