#include "platform/font_face.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// The game asks for Windows faces by name; these are the shipped faces that stand in for them.
struct FaceSubstitute {
  const char* requested;
  const char* family;
  bool alwaysBold;  // the Windows "System" face is a bold sans at every weight
};
constexpr FaceSubstitute kSubstitutes[] = {
    {"Arial", "Liberation Sans", false},
    {"System", "DejaVu Sans", true},
};

// The comparison ignores case, so "arial" finds the Arial entry; a name with no entry gives null.
const FaceSubstitute* SubstituteFor(const std::string& faceName) {
  for (const FaceSubstitute& substitute : kSubstitutes)
    if (strcasecmp(substitute.requested, faceName.c_str()) == 0) return &substitute;
  return nullptr;
}

struct MatchedFont {
  std::string path;
  int index = 0;
  int weight = FC_WEIGHT_REGULAR;
  int slant = FC_SLANT_ROMAN;
};

bool MatchFont(const std::string& faceName, int weight, bool italic, MatchedFont& matched) {
  if (!FcInit()) return false;
  const FaceSubstitute* substitute = SubstituteFor(faceName);
  if (substitute && substitute->alwaysBold) weight = FontFace::kBoldWeight;

  FcPattern* pattern = FcPatternCreate();
  if (substitute) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(substitute->family));
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(faceName.c_str()));
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  // The weight is given on the OpenType scale (500, 700) and converted to fontconfig's own scale.
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // Only outline fonts are accepted, so any pixel height can be rendered.
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);

  FcResult result = FcResultNoMatch;
  FcPattern* font = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!font) return false;
  FcChar8* file = nullptr;
  // file points into the matched pattern, so it is copied into matched before that pattern is
  // destroyed.
  const bool found = FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch && file;
  if (found) {
    matched.path = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(font, FC_INDEX, 0, &matched.index);
    FcPatternGetInteger(font, FC_WEIGHT, 0, &matched.weight);
    FcPatternGetInteger(font, FC_SLANT, 0, &matched.slant);
  }
  FcPatternDestroy(font);
  return found;
}

// FreeType sizes are 26.6 fixed point, 64 units per pixel; 650 becomes (650 + 63) >> 6 = 11,
// rounding up.
int RoundUp26Dot6(FT_Pos value) { return static_cast<int>((value + 63) >> 6); }

}  // namespace

FontFace::FontFace(const std::string& faceName, int pixelHeight, int weight, bool italic) {
  // A height of zero or less leaves a font with no glyphs and Loaded false.
  if (pixelHeight <= 0) return;
  MatchedFont matched;
  if (!MatchFont(faceName, weight, italic, matched)) return;
  filePath = matched.path;
  faceIndex = matched.index;
  const bool wantsBold = weight >= kBoldWeight || (SubstituteFor(faceName) && SubstituteFor(faceName)->alwaysBold);
  // Synthesis fills only the gap between request and file. Bold Arial matched to a regular
  // Liberation Sans file is emboldened, while a file already at demibold or heavier is used as is;
  // likewise, an italic or oblique file is not slanted again.
  Render(pixelHeight, wantsBold && matched.weight < FC_WEIGHT_DEMIBOLD, italic && matched.slant == FC_SLANT_ROMAN);
}

void FontFace::Render(int pixelHeight, bool synthesiseBold, bool synthesiseItalic) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return;
  FT_Face face = nullptr;
  if (FT_New_Face(library, filePath.c_str(), faceIndex, &face) != 0) {
    FT_Done_FreeType(library);
    return;
  }
  // Windows fonts are sized by their cell (ascent + descent), not by the em square.
  FT_Size_RequestRec request{FT_SIZE_REQUEST_TYPE_REAL_DIM, 0, static_cast<FT_Long>(pixelHeight) * 64, 0, 0};
  if (FT_Request_Size(face, &request) == 0) {
    ascent = RoundUp26Dot6(face->size->metrics.ascender);
    // FreeType gives the descender as a negative distance, so it is negated before rounding.
    descent = RoundUp26Dot6(-face->size->metrics.descender);
    if (synthesiseItalic) {
      // A slant of about 12 degrees, as the system does for faces without an italic.
      FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
      FT_Set_Transform(face, &shear, nullptr);
    }
    for (int code = kFirstCode; code <= kLastCode; ++code) {
      const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(code));
      // Index 0 means the face has no glyph for this code; such codes keep an empty glyph with
      // advance 0.
      if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) continue;
      if (synthesiseBold) FT_GlyphSlot_Embolden(face->glyph);
      if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) continue;
      const FT_Bitmap& bitmap = face->glyph->bitmap;
      Glyph& glyph = glyphs[code - kFirstCode];
      glyph.width = static_cast<int>(bitmap.width);
      glyph.rows = static_cast<int>(bitmap.rows);
      glyph.left = face->glyph->bitmap_left;
      glyph.top = face->glyph->bitmap_top;
      // Adding 32, half a pixel in 26.6, rounds the advance to the nearest whole pixel.
      glyph.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
      glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.rows);
      for (int row = 0; row < glyph.rows; ++row) {
        // pitch is the row stride of FreeType's buffer and can exceed width, so rows are copied
        // one by one into a tightly packed array.
        const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::copy(source, source + glyph.width,
                  glyph.coverage.begin() + static_cast<std::ptrdiff_t>(row) * glyph.width);
      }
    }
    // Loaded turns true once sizing succeeds, even if some codes had no glyph; if sizing fails,
    // FilePath is set while Loaded stays false.
    loaded = true;
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

void ReleaseFontLookup() { FcFini(); }

const Glyph* FontFace::GlyphOf(int code) const {
  if (code < kFirstCode || code > kLastCode) return nullptr;
  // A code in range always gets a glyph, possibly empty; the pointer stays valid as long as the
  // FontFace lives.
  return &glyphs[code - kFirstCode];
}

void FontFace::MeasureText(const char* text, int& width, int& height) const {
  width = 0;
  // Like the system's text extent, an empty text has no height either.
  height = text && *text ? ascent + descent : 0;
  if (!text) return;
  for (const char* c = text; *c; ++c)
    if (const Glyph* glyph = GlyphOf(static_cast<unsigned char>(*c))) width += glyph->advance;
}

}  // namespace platform
