#include "render/d3d_texture.h"

#include "platform/files.h"
#include "platform/soft_device.h"

D3DTexture::D3DTexture(const std::string& path) : surface(platform::SoftTexture::FromFile(platform::NativePath(path))) {
  if (!surface) return;
  name = path;
  width = surface->Width();
  height = surface->Height();
}

D3DTexture::~D3DTexture() = default;
