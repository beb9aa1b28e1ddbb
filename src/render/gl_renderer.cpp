#include "render/gl_renderer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <vector>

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

// Colours reach OpenGL as the same floats its own byte colour calls would make.
constexpr float Channel(std::uint8_t value) { return static_cast<float>(value) / 255.0f; }

}  // namespace

GLRenderer::GLRenderer(platform::Window* window, int width, int height, int bitsPerPixel, LogSink sink)
    : Renderer(window, width, height, bitsPerPixel, std::move(sink)) {
  clearColour = Colour(100, 100, 100);
  if (log) log("Initializing OpenGL...");
  startFailure = "there is no window";
  if (window) context = platform::GLContext::Create(*window, startFailure);
  if (!context) {
    // There is no display mode to change here: no window or no context is the same failure.
    ReportError("Unable to set display mode.", true);
    return;
  }
  startFailure.clear();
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
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  SetTextureFiltering(true);
}

GLRenderer::~GLRenderer() {
  if (log) log("Shutting down OpenGL...");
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
  Flush();
  inFrame = true;
  // The window may have changed size since the last frame (full screen arrives late).
  SetUpView();
  glClearColor(clearColour.r / 255.0f, clearColour.g / 255.0f, clearColour.b / 255.0f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  linesCentred = false;
}

void GLRenderer::EndFrame() {
  if (!context) return;
  Flush();
  // Read while the finished frame is still in the back buffer: after the swap its contents
  // are undefined on a double-buffered window.
  SavePendingScreenshots();
  inFrame = false;
  context->Swap();
}

std::unique_ptr<Texture> GLRenderer::LoadTexture(const std::string& path) {
  auto texture = std::make_unique<GLTexture>(path, context != nullptr);
  if (!texture->Loaded()) return nullptr;
  // Textures go before the renderer does (it is the last thing shut down).
  texture->SetBeforeRelease([this] { Flush(); });
  return texture;
}

void GLRenderer::BindTexture(const Texture* texture) {
  const auto* glTexture = dynamic_cast<const GLTexture*>(texture);
  boundTexture = glTexture ? glTexture->Handle() : 0;
}

void GLRenderer::DrawSprite(float x1, float y1, float x2, float y2, float tu1, float tv1, float tu2, float tv2,
                            std::uint8_t alpha, float angle) {
  if (!context) return;
  if (mirrorSprites) std::swap(tu1, tu2);
  const float cx = x1 + (x2 - x1) / 2, cy = y1 + (y2 - y1) / 2;
  const float dx1 = x1 - cx, dy1 = y1 - cy, dx2 = x2 - cx, dy2 = y2 - cy;
  const float theta = static_cast<float>(angle * kRadiansPerDegree);
  const float c = std::cos(theta), s = std::sin(theta);
  const float a = Channel(alpha);
  auto corner = [&](float u, float v, float dx, float dy) {
    return BatchVertex{c * dx - s * dy + cx, s * dx + c * dy + cy, u, v, 1.0f, 1.0f, 1.0f, a};
  };
  BatchState state;
  state.kind = BatchState::kTriangles;
  state.texture = boundTexture;
  // Untextured runs ignore filtering; leaving it out lets them join rectangles.
  state.filtering = boundTexture == 0 || textureFiltering;
  GatherFan(state, {corner(tu1, tv1, dx1, dy1), corner(tu2, tv1, dx2, dy1), corner(tu2, tv2, dx2, dy2),
                    corner(tu1, tv2, dx1, dy2)});
}

void GLRenderer::FillRect(float x1, float y1, float x2, float y2, Colour colour) {
  if (!context) return;
  BindTexture(nullptr);
  BatchState state;
  state.kind = BatchState::kTriangles;
  const float r = Channel(colour.r), g = Channel(colour.g), b = Channel(colour.b), a = Channel(colour.a);
  GatherFan(
      state,
      {{x1, y1, 0, 0, r, g, b, a}, {x2, y1, 0, 0, r, g, b, a}, {x2, y2, 0, 0, r, g, b, a}, {x1, y2, 0, 0, r, g, b, a}});
}

void GLRenderer::DrawLine(float x1, float y1, float x2, float y2, Colour start, Colour end) {
  if (!context) return;
  BindTexture(nullptr);
  BatchState state;
  state.kind = BatchState::kLines;
  state.lineWidth = lineWidth;
  state.smoothing = lineSmoothing;
  // A wide or smoothed line lights pixels up to half its width, plus a pixel, beyond its ends.
  const float reach = lineWidth + 2.0f;
  if (OutsidePicture(std::min(x1, x2) - reach, std::min(y1, y2) - reach, std::max(x1, x2) + reach,
                     std::max(y1, y2) + reach))
    return;
  Gather(state);
  vertices.push_back({x1, y1, 0, 0, Channel(start.r), Channel(start.g), Channel(start.b), Channel(start.a)});
  vertices.push_back({x2, y2, 0, 0, Channel(end.r), Channel(end.g), Channel(end.b), Channel(end.a)});
}

void GLRenderer::Gather(const BatchState& state) {
  if (state == batch) return;
  Flush();
  batch = state;
}

bool GLRenderer::OutsidePicture(float left, float top, float right, float bottom) const {
  return right < 0.0f || bottom < 0.0f || left > static_cast<float>(width) || top > static_cast<float>(height);
}

void GLRenderer::GatherFan(const BatchState& state, const BatchVertex (&corners)[4]) {
  // Most of a large map's soldiers are off screen: what cannot light a pixel is left out before
  // it can break a run, which spares the driver both the draws and the shapes.
  float left = corners[0].x, right = left, top = corners[0].y, bottom = top;
  for (const BatchVertex& corner : corners) {
    left = std::min(left, corner.x);
    right = std::max(right, corner.x);
    top = std::min(top, corner.y);
    bottom = std::max(bottom, corner.y);
  }
  if (OutsidePicture(left, top, right, bottom)) return;
  Gather(state);
  // The two triangles a four-corner fan is made of, corners in the fan's own order: the same
  // pixels as drawing the fan, in one draw with every other shape of the run. (Drawing many
  // separate fans in one call still costs a draw each on software rasterizers.)
  const auto first = static_cast<unsigned>(vertices.size());
  for (unsigned corner : {0u, 1u, 2u, 0u, 2u, 3u}) triangleCorners.push_back(first + corner);
  vertices.insert(vertices.end(), std::begin(corners), std::end(corners));
}

void GLRenderer::Flush() {
  if (vertices.empty() || !context) return;
  // Lines run through pixel centres, so a line along row 540 lights row 540 and not its
  // neighbour, and the four sides of an outline meet at its corners. The transform changes
  // only where runs of lines and of shapes meet: each change costs the driver a revalidation.
  const bool centred = batch.kind == BatchState::kLines;
  if (centred != linesCentred) {
    linesCentred = centred;
    glLoadIdentity();
    if (centred) glTranslatef(0.5f, 0.5f, 0.0f);
  }
  constexpr GLsizei stride = sizeof(BatchVertex);
  glVertexPointer(2, GL_FLOAT, stride, &vertices[0].x);
  glTexCoordPointer(2, GL_FLOAT, stride, &vertices[0].u);
  glColorPointer(4, GL_FLOAT, stride, &vertices[0].r);
  glBindTexture(GL_TEXTURE_2D, batch.texture);
  // Filtering belongs to each texture in OpenGL; the renderer-wide setting is applied on use.
  if (batch.texture != 0 && !batch.glyphs)
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, batch.filtering ? GL_LINEAR : GL_NEAREST);
  if (batch.kind == BatchState::kLines) {
    glLineWidth(batch.lineWidth);
    if (batch.smoothing != smoothingEnabled) {
      smoothingEnabled = batch.smoothing;
      if (smoothingEnabled)
        glEnable(GL_LINE_SMOOTH);
      else
        glDisable(GL_LINE_SMOOTH);
    }
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices.size()));
  } else {
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(triangleCorners.size()), GL_UNSIGNED_INT, triangleCorners.data());
  }
  vertices.clear();
  triangleCorners.clear();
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
  // Glyphs join the runs like sprites do: a screen of name tags costs a call per run, not per tag.
  BatchState state;
  state.kind = BatchState::kTriangles;
  state.texture = glFont.Atlas();
  state.glyphs = true;
  const float r = Channel(colour.r), g = Channel(colour.g), b = Channel(colour.b), a = Channel(colour.a);
  int pen = x;
  for (const char* c = text; *c; ++c) {
    const int code = static_cast<unsigned char>(*c);
    const platform::Glyph* glyph = glFont.Face().GlyphOf(code);
    // Only codes 32 ... 127 have glyphs; anything else draws nothing and takes no room.
    if (!glyph) continue;
    if (glyph->width > 0 && glyph->rows > 0) {
      const GLFont::AtlasRect& rect = glFont.GlyphRect(code);
      const float left = static_cast<float>(pen + glyph->left);
      const float top = static_cast<float>(baseline - glyph->top);
      const float right = left + glyph->width, bottom = top + glyph->rows;
      GatherFan(state, {{left, top, rect.u1, rect.v1, r, g, b, a},
                        {right, top, rect.u2, rect.v1, r, g, b, a},
                        {right, bottom, rect.u2, rect.v2, r, g, b, a},
                        {left, bottom, rect.u1, rect.v2, r, g, b, a}});
    }
    pen += glyph->advance;
  }
}

std::unique_ptr<Font> GLRenderer::CreateFont(const std::string& face, int height, int style) {
  auto font = std::make_unique<GLFont>(face, height, style, context != nullptr);
  // A font may outlive the renderer, so the hook asks whether it is still there.
  font->SetBeforeRelease([alive = std::weak_ptr<GLRenderer*>(self)] {
    if (auto renderer = alive.lock()) (*renderer)->Flush();
  });
  return font;
}

bool GLRenderer::SaveScreenshot(const std::string& path, std::string& error) {
  if (!context) {
    error = "no picture to save";
    return false;
  }
  Flush();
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

  return platform::WriteFileSafely(path, bytes.data(), bytes.size(), error);
}

void GLRenderer::SetTextureFiltering(bool on) { textureFiltering = on; }

void GLRenderer::SetLineSmoothing(bool on) { lineSmoothing = on; }
