#pragma once
#include <array>
#include <functional>
#include <string>

#include "platform/font_face.h"
#include "render/renderer.h"

// A font for the OpenGL back end: the glyphs of codes 32 ... 127 in one alpha texture.
class GLFont : public Font {
 public:
  // Without a context the font still measures text but draws nothing.
  GLFont(const std::string& faceName, int height, int style, bool upload);
  ~GLFont() override;
  GLFont(const GLFont&) = delete;
  GLFont& operator=(const GLFont&) = delete;

  int Height() const { return height; }
  const platform::FontFace& Face() const { return face; }
  unsigned Atlas() const { return atlas; }
  // Called before the atlas goes, so that text still waiting for it is drawn first.
  void SetBeforeRelease(std::function<void()> hook) { beforeRelease = std::move(hook); }

  // Where a glyph sits in the atlas, in texture coordinates.
  struct AtlasRect {
    float u1 = 0, v1 = 0, u2 = 0, v2 = 0;
  };
  const AtlasRect& GlyphRect(int code) const { return rects[code - platform::FontFace::kFirstCode]; }

 private:
  void BuildAtlas();

  platform::FontFace face;
  int height;
  unsigned atlas = 0;
  std::function<void()> beforeRelease;
  std::array<AtlasRect, platform::FontFace::kLastCode - platform::FontFace::kFirstCode + 1> rects;
};
