#pragma once
#include <string>

#include "platform/font_face.h"
#include "render/renderer.h"

namespace platform {
class SoftDevice;
}

// A font for the software back end: the same glyphs as the OpenGL fonts, blended straight into
// the device's frame buffer.
class D3DFont : public Font {
 public:
  // Without a device the font still measures text but draws nothing.
  D3DFont(platform::SoftDevice* device, const std::string& faceName, int height, int style);

  int Height() const { return height; }
  const platform::FontFace& Face() const { return face; }

  // One line of text starting at x on the given baseline, in the ARGB colour.
  void Draw(int x, int baseline, std::uint32_t argb, const char* text) const;

 private:
  platform::SoftDevice* device;
  platform::FontFace face;
  int height;
};
