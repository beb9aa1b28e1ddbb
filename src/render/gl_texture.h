#pragma once
#include <functional>
#include <string>

#include "render/renderer.h"

// A TGA image uploaded as an OpenGL texture. OpenGL rows run bottom first, so rows counted from
// the top map to negative V coordinates, which the repeat wrap folds back onto the image.
class GLTexture : public Texture {
 public:
  // Reads the game path; Loaded() tells whether the image was acceptable. Without a context the
  // image is still checked (so the tables cut the same sprites) but nothing is uploaded.
  GLTexture(const std::string& path, bool upload);
  ~GLTexture() override;
  GLTexture(const GLTexture&) = delete;
  GLTexture& operator=(const GLTexture&) = delete;

  float TexCoordV(int row) const override;
  bool Loaded() const { return loaded; }
  // The texture name; 0 only when nothing was uploaded.
  unsigned Handle() const { return handle; }
  // Called before the texture goes, so that drawing still waiting for it is done first.
  void SetBeforeRelease(std::function<void()> hook) { beforeRelease = std::move(hook); }

 private:
  unsigned handle = 0;
  std::function<void()> beforeRelease;
  bool loaded = false;
};
