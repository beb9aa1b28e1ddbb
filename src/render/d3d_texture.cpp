#include "render/d3d_texture.h"

#include "platform/files.h"
#include "platform/soft_device.h"

D3DTexture::D3DTexture(const std::string& path) {
  // The graphics table asks again for the reason when it reports a refused image.
  std::string reason;
  surface = platform::SoftTexture::FromFile(platform::NativePath(path), reason);
  if (!surface) return;
  name = path;
  width = surface->Width();
  height = surface->Height();
}

D3DTexture::~D3DTexture() = default;
