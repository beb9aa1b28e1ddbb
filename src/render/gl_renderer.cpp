#include "render/gl_renderer.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "app/application.h"
#include "platform/files.h"
#include "platform/gl_context.h"
#include "platform/window.h"
#include "render/gl_font.h"
#include "render/gl_texture.h"

namespace {

constexpr double kRadiansPerDegree = 0.017453292519444445;
constexpr int kShotWidth = 800;
constexpr int kShotHeight = 600;
constexpr std::size_t kTgaHeaderSize = 18;

}  // namespace

GLRenderer::GLRenderer(platform::Window* window, int width, int height, int bitsPerPixel)
    : Renderer(window, width, height, bitsPerPixel) {
  clearColour = Colour(100, 100, 100);
  App().Log("Initializing OpenGL...");
  if (window) context = platform::GLContext::Create(*window);
  if (!context) {
    // There is no display mode to change here: no window or no context is the same failure.
    ReportError("Unable to set display mode.", true);
    return;
  }
  glClearColor(100 / 255.0f, 100 / 255.0f, 100 / 255.0f, 0.0f);
  SetUpView();
  glShadeModel(GL_SMOOTH);
  glDisable(GL_DEPTH_TEST);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, width, height, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  SetTextureFiltering(true);
}

GLRenderer::~GLRenderer() {
  App().Log("Shutting down OpenGL...");
  context.reset();
}

void GLRenderer::SetUpView() {
  int drawableWidth = width, drawableHeight = height;
  context->DrawableSize(drawableWidth, drawableHeight);
  const platform::PictureRect picture = window->Picture();
  // OpenGL counts window rows from the bottom.
  pictureX = picture.x;
  pictureY = drawableHeight - picture.y - picture.height;
  pictureWidth = picture.width;
  pictureHeight = picture.height;
  glViewport(pictureX, pictureY, pictureWidth, pictureHeight);
  // Nothing drawn for the 800 x 600 picture may spill into the bars around it.
  glScissor(pictureX, pictureY, pictureWidth, pictureHeight);
  glEnable(GL_SCISSOR_TEST);
  if (pictureX != 0 || pictureY != 0 || pictureWidth != drawableWidth || pictureHeight != drawableHeight) {
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
  }
}

void GLRenderer::SetClearColour(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  Renderer::SetClearColour(r, g, b);
  if (context) glClearColor(r / 255.0f, g / 255.0f, b / 255.0f, 0.0f);
}

void GLRenderer::BeginFrame() {
  if (!context) return;
  inFrame = true;
  // The window may have changed size since the last frame (full screen arrives late).
  SetUpView();
  glClearColor(clearColour.r / 255.0f, clearColour.g / 255.0f, clearColour.b / 255.0f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void GLRenderer::EndFrame() {
  if (!context) return;
  // Read while the finished frame is still in the back buffer: after the swap its contents
  // are undefined on a double-buffered window.
  SavePendingScreenshots();
  inFrame = false;
  context->Swap();
}

std::unique_ptr<Texture> GLRenderer::LoadTexture(const std::string& path) {
  auto texture = std::make_unique<GLTexture>(path, context != nullptr);
  // Uploading bound the new texture; the one drawn with stays the one bound last.
  if (context) glBindTexture(GL_TEXTURE_2D, boundTexture);
  if (!texture->Loaded()) return nullptr;
  return texture;
}

void GLRenderer::BindTexture(const Texture* texture) {
  if (!context) return;
  const auto* glTexture = dynamic_cast<const GLTexture*>(texture);
  boundTexture = glTexture ? glTexture->Handle() : 0;
  glBindTexture(GL_TEXTURE_2D, boundTexture);
  ApplyFilteringToBound();
}

void GLRenderer::ApplyFilteringToBound() {
  // Filtering belongs to each texture in OpenGL; the renderer-wide setting is applied on use.
  if (boundTexture != 0)
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, textureFiltering ? GL_LINEAR : GL_NEAREST);
}

void GLRenderer::DrawSprite(float x1, float y1, float x2, float y2, float tu1, float tv1, float tu2, float tv2,
                            std::uint8_t alpha, float angle) {
  if (!context) return;
  if (mirrorSprites) std::swap(tu1, tu2);
  const float cx = x1 + (x2 - x1) / 2, cy = y1 + (y2 - y1) / 2;
  const float dx1 = x1 - cx, dy1 = y1 - cy, dx2 = x2 - cx, dy2 = y2 - cy;
  const float theta = static_cast<float>(angle * kRadiansPerDegree);
  const float c = std::cos(theta), s = std::sin(theta);
  auto corner = [&](float u, float v, float dx, float dy) {
    glTexCoord2f(u, v);
    glVertex2f(c * dx - s * dy + cx, s * dx + c * dy + cy);
  };
  glPushMatrix();
  glLoadIdentity();
  glColor4ub(255, 255, 255, alpha);
  glBegin(GL_TRIANGLE_FAN);
  corner(tu1, tv1, dx1, dy1);
  corner(tu2, tv1, dx2, dy1);
  corner(tu2, tv2, dx2, dy2);
  corner(tu1, tv2, dx1, dy2);
  glEnd();
  glPopMatrix();
}

void GLRenderer::FillRect(float x1, float y1, float x2, float y2, Colour colour) {
  if (!context) return;
  glPushMatrix();
  glLoadIdentity();
  glColor4ub(colour.r, colour.g, colour.b, colour.a);
  BindTexture(nullptr);
  glBegin(GL_TRIANGLE_FAN);
  glVertex2f(x1, y1);
  glVertex2f(x2, y1);
  glVertex2f(x2, y2);
  glVertex2f(x1, y2);
  glEnd();
  glPopMatrix();
}

void GLRenderer::DrawLine(float x1, float y1, float x2, float y2, Colour start, Colour end) {
  if (!context) return;
  glPushMatrix();
  glLoadIdentity();
  // Lines run through pixel centres, so a line along row 540 lights row 540 and not its
  // neighbour, and the four sides of an outline meet at its corners.
  glTranslatef(0.5f, 0.5f, 0.0f);
  glLineWidth(lineWidth);
  BindTexture(nullptr);
  glBegin(GL_LINES);
  glColor4ub(start.r, start.g, start.b, start.a);
  glVertex2f(x1, y1);
  glColor4ub(end.r, end.g, end.b, end.a);
  glVertex2f(x2, y2);
  glEnd();
  glPopMatrix();
}

void GLRenderer::DrawText(Font* font, int x, int y, Colour colour, const char* format, ...) {
  static char text[256];
  if (!format || !context) return;
  const auto* glFont = dynamic_cast<const GLFont*>(font);
  if (!glFont) return;
  std::va_list values;
  va_start(values, format);
  std::vsnprintf(text, sizeof text, format, values);
  va_end(values);
  DrawGlyphs(font, x, y + glFont->Height() / 2, colour, text);
}

void GLRenderer::DrawTextInRect(Font* font, TextRect rect, Colour colour, const char* format, ...) {
  static char text[256];
  if (!format || !context) return;
  const auto* glFont = dynamic_cast<const GLFont*>(font);
  if (!glFont) return;
  std::va_list values;
  va_start(values, format);
  std::vsnprintf(text, sizeof text, format, values);
  va_end(values);
  int textWidth = 0, textHeight = 0;
  glFont->Face().MeasureText(text, textWidth, textHeight);
  const int x = rect.left + (rect.right - rect.left) / 2 - textWidth / 2;
  const int y = rect.top + (rect.bottom - rect.top) / 2 - textHeight / 2 + glFont->Height() / 2;
  DrawGlyphs(font, x, y, colour, text);
}

void GLRenderer::DrawGlyphs(const Font* font, int x, int baseline, Colour colour, const char* text) {
  const auto& glFont = static_cast<const GLFont&>(*font);
  if (glFont.Atlas() == 0) return;
  glPushMatrix();
  glLoadIdentity();
  glBindTexture(GL_TEXTURE_2D, glFont.Atlas());
  glColor4ub(colour.r, colour.g, colour.b, colour.a);
  glBegin(GL_QUADS);
  int pen = x;
  for (const char* c = text; *c; ++c) {
    const int code = static_cast<unsigned char>(*c);
    const platform::Glyph* glyph = glFont.Face().GlyphOf(code);
    // Only codes 32 ... 127 have glyphs; anything else draws nothing and takes no room.
    if (!glyph) continue;
    if (glyph->width > 0 && glyph->rows > 0) {
      const GLFont::AtlasRect& r = glFont.GlyphRect(code);
      const float left = static_cast<float>(pen + glyph->left);
      const float top = static_cast<float>(baseline - glyph->top);
      const float right = left + glyph->width, bottom = top + glyph->rows;
      glTexCoord2f(r.u1, r.v1);
      glVertex2f(left, top);
      glTexCoord2f(r.u2, r.v1);
      glVertex2f(right, top);
      glTexCoord2f(r.u2, r.v2);
      glVertex2f(right, bottom);
      glTexCoord2f(r.u1, r.v2);
      glVertex2f(left, bottom);
    }
    pen += glyph->advance;
  }
  glEnd();
  glBindTexture(GL_TEXTURE_2D, boundTexture);
  glPopMatrix();
}

std::unique_ptr<Font> GLRenderer::CreateFont(const std::string& face, int height, int style) {
  return std::make_unique<GLFont>(face, height, style, context != nullptr);
}

void GLRenderer::SaveScreenshot(const std::string& path) {
  if (!context) return;
  std::vector<std::uint8_t> bytes(kTgaHeaderSize + static_cast<std::size_t>(kShotWidth) * kShotHeight * 3, 0);
  bytes[2] = 2;
  bytes[12] = kShotWidth & 0xFF;
  bytes[13] = kShotWidth >> 8;
  bytes[14] = kShotHeight & 0xFF;
  bytes[15] = kShotHeight >> 8;
  bytes[16] = 24;
  std::uint8_t* pixels = bytes.data() + kTgaHeaderSize;

  // Between frames the screen is what was last presented; during one, what is being drawn.
  if (context->DoubleBuffered()) glReadBuffer(inFrame ? GL_BACK : GL_FRONT);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  if (pictureWidth == kShotWidth && pictureHeight == kShotHeight) {
    glReadPixels(pictureX, pictureY, kShotWidth, kShotHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels);
  } else if (pictureWidth > 0 && pictureHeight > 0) {
    // A scaled full-screen picture is sampled back down to the game's 800 x 600.
    std::vector<std::uint8_t> picture(static_cast<std::size_t>(pictureWidth) * pictureHeight * 3);
    glReadPixels(pictureX, pictureY, pictureWidth, pictureHeight, GL_RGB, GL_UNSIGNED_BYTE, picture.data());
    for (int row = 0; row < kShotHeight; ++row)
      for (int column = 0; column < kShotWidth; ++column) {
        const std::size_t from = (static_cast<std::size_t>(row * pictureHeight / kShotHeight) * pictureWidth +
                                  static_cast<std::size_t>(column * pictureWidth / kShotWidth)) *
                                 3;
        std::copy_n(picture.begin() + static_cast<std::ptrdiff_t>(from), 3,
                    pixels + (static_cast<std::size_t>(row) * kShotWidth + column) * 3);
      }
  }
  if (context->DoubleBuffered()) glReadBuffer(GL_BACK);
  for (std::size_t i = 0; i < static_cast<std::size_t>(kShotWidth) * kShotHeight * 3; i += 3)
    std::swap(pixels[i], pixels[i + 2]);

  std::FILE* file = std::fopen(platform::NativePath(path).c_str(), "wb");
  if (!file) return;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

void GLRenderer::SetTextureFiltering(bool on) {
  textureFiltering = on;
  if (context) ApplyFilteringToBound();
}

void GLRenderer::SetLineSmoothing(bool on) {
  if (on == lineSmoothing) return;
  lineSmoothing = on;
  if (!context) return;
  if (on)
    glEnable(GL_LINE_SMOOTH);
  else
    glDisable(GL_LINE_SMOOTH);
}
