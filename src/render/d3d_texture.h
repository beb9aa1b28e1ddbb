#pragma once
#include <memory>
#include <string>

#include "render/renderer.h"

namespace platform {
class SoftTexture;
}

// An image file as a texture of the software device: 32-bit ARGB, rows counted from the top,
// so V coordinates are row / height.
class D3DTexture : public Texture {
 public:
  // Reads the game path; Loaded() tells whether the image could be made into a texture.
  explicit D3DTexture(const std::string& path);
  ~D3DTexture() override;
  D3DTexture(const D3DTexture&) = delete;
  D3DTexture& operator=(const D3DTexture&) = delete;

  bool Loaded() const { return surface != nullptr; }
  const platform::SoftTexture* Surface() const { return surface.get(); }

 private:
  std::unique_ptr<platform::SoftTexture> surface;
};
