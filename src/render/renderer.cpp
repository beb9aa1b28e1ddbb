/*
 * Gives every back end the shared part of the drawing contract: pixel-to-texture coordinate
 * conversion, a bounded error queue, screenshots saved at the end of a frame, and sprite and
 * outline drawing built only from the back end's own BindTexture, DrawSprite and DrawLine. The
 * back ends supply those primitives, and these methods combine them, so a sprite method binds its
 * texture, draws and then unbinds.
 */
#include "render/renderer.h"

#include "render/sprite.h"

// A column divided by the width. For example, column 64 of a 256-wide image gives 0.25. A zero
// width gives 0 rather than dividing by zero.
float Texture::TexCoordU(int column) const {
  return column == 0 || width == 0 ? 0.0f : static_cast<float>(column) / static_cast<float>(width);
}

// The row is not flipped here, so row 0 maps to 0 at the top edge of the image.
float Texture::TexCoordV(int row) const {
  return height == 0 ? 0.0f : static_cast<float>(row) / static_cast<float>(height);
}

Renderer::Renderer(platform::Window* window, int width, int height, int bitsPerPixel, LogSink log)
    : width(width), height(height), bitsPerPixel(bitsPerPixel), window(window), log(std::move(log)) {}

void Renderer::SetClearColour(std::uint8_t r, std::uint8_t g, std::uint8_t b) { clearColour = Colour(r, g, b); }

void Renderer::SetLineWidth(float width) { lineWidth = width; }

void Renderer::SavePendingScreenshots() {
  // Taken out first: a report may ask for another shot, which then waits for the next frame.
  std::vector<PendingScreenshot> shots;
  shots.swap(pendingScreenshots);
  for (PendingScreenshot& shot : shots) {
    std::string error;
    // Each shot is saved and reported on its own, so one failed save does not stop the others.
    const bool saved = SaveScreenshot(shot.path, error);
    if (shot.report) shot.report(saved, error);
  }
}

void Renderer::ReportError(const std::string& message, bool fatal) {
  // The message may carry file names: it is written literally, never as a format.
  if (log) log((fatal ? "FATAL ERROR: " : "ERROR: ") + message);
  // Past kErrorQueueCapacity (1024) a message is still logged but not queued, so the oldest errors
  // are the ones kept.
  if (errors.size() < kErrorQueueCapacity) errors.push_back({fatal, message});
}

ErrorRecord Renderer::PopError() {
  // An empty queue answers with a non-fatal placeholder rather than failing, so callers check
  // HasError first.
  if (errors.empty()) return {false, "NO ERROR"};
  ErrorRecord oldest = errors.front();
  errors.pop_front();
  return oldest;
}

void Renderer::DrawSpriteDef(const SpriteDef& sprite, float x, float y, std::uint8_t alpha) {
  // Unscaled sprites are drawn with filtering off so their pixels stay sharp. Filtering is left on
  // afterwards, whatever it was before the call.
  SetTextureFiltering(false);
  BindTexture(sprite.texture);
  // The drawn size is the pixel rectangle's size. For example, left 10 and right 42 give a 32-wide
  // quad starting at x.
  DrawSprite(x, y, x + (sprite.right - sprite.left), y + (sprite.bottom - sprite.top), sprite.tu1, sprite.tv1,
             sprite.tu2, sprite.tv2, alpha, 0.0f);
  SetTextureFiltering(true);
  BindTexture(nullptr);
}

void Renderer::DrawSpriteDefScaled(const SpriteDef& sprite, float cx, float cy, float scaleX, float scaleY,
                                   std::uint8_t alpha, float angle) {
  // The scaling is about the centre. For example, a 32-wide sprite at scaleX 2 becomes 64 wide and
  // runs from cx - 32 to cx + 32.
  const float w = (sprite.right - sprite.left) * scaleX;
  const float h = (sprite.bottom - sprite.top) * scaleY;
  BindTexture(sprite.texture);
  DrawSprite(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, sprite.tu1, sprite.tv1, sprite.tu2, sprite.tv2, alpha,
             angle);
  BindTexture(nullptr);
}

void Renderer::DrawSpriteDefStretched(const SpriteDef& sprite, float x1, float y1, float x2, float y2,
                                      std::uint8_t alpha) {
  BindTexture(sprite.texture);
  DrawSprite(x1, y1, x2, y2, sprite.tu1, sprite.tv1, sprite.tu2, sprite.tv2, alpha, 0.0f);
  BindTexture(nullptr);
}

// Draws the top, right, bottom and left edges, each in one flat colour.
void Renderer::DrawRectOutline(float x1, float y1, float x2, float y2, Colour colour) {
  DrawLine(x1, y1, x2, y1, colour, colour);
  DrawLine(x2, y1, x2, y2, colour, colour);
  DrawLine(x2, y2, x1, y2, colour, colour);
  DrawLine(x1, y2, x1, y1, colour, colour);
}
