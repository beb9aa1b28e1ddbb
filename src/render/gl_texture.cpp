/*
 * Reads a TGA by its game path and, when upload is asked for, makes it a texture with linear
 * filtering and repeat wrap. Name, size and loaded are set whether or not it was uploaded.
 */
#include "render/gl_texture.h"

#include <GL/gl.h>

#include "platform/files.h"
#include "render/tga.h"

GLTexture::GLTexture(const std::string& path, bool upload) {
  TgaImage image;
  // The graphics table asks again for the reason when it reports a refused image.
  std::string reason;
  if (!ReadTgaFile(platform::NativePath(path), TgaRules{}, image, reason)) return;
  if (upload) {
    GLuint name = 0;
    glGenTextures(1, &name);
    // With a zero name, loaded stays false and the texture is refused.
    if (name == 0) return;
    handle = name;
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Modulate: DrawSprite's colour alpha fades the image.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    const GLenum format = image.bytesPerPixel == 4 ? GL_RGBA : GL_RGB;
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), image.width, image.height, 0, format, GL_UNSIGNED_BYTE,
                 image.pixels.data());
  }
  name = path;
  width = image.width;
  height = image.height;
  loaded = true;
}

GLTexture::~GLTexture() {
  if (beforeRelease) beforeRelease();
  if (handle != 0) {
    const GLuint name = handle;
    glDeleteTextures(1, &name);
  }
}

float GLTexture::TexCoordV(int row) const {
  // Row 64 of a 256-row image gives -0.25, which repeat wrap folds to 0.75; a zero height gives 0.
  return height == 0 ? 0.0f : -(static_cast<float>(row) / static_cast<float>(height));
}
