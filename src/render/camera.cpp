/*
 * Keeps a camera position and turns each world-space drawing call into screen space by subtracting
 * it, then hands the call to the current renderer. Sprites are looked up by id through the
 * graphics table. Every draw does nothing while the renderer is null, so frames can run without
 * being shown. The text calls format into one shared 256-byte buffer and pass the result on as a
 * plain value.
 */
#include "render/camera.h"

#include <cstdarg>
#include <cstdio>

#include "render/graphics_table.h"
#include "render/sprite.h"

Camera::Camera(Renderer* renderer, const GraphicsTable* graphics) : renderer(renderer), graphics(graphics) {
  // The buffer holds an empty string until the first Print or PrintInRect fills it.
  text[0] = '\0';
}

void Camera::SetPosition(float newX, float newY) {
  x = newX;
  y = newY;
}

// This is a pure shift with no zoom: with the camera at (100, 50), world point (130, 70) becomes
// screen point (30, 20).
void Camera::WorldToScreen(float& pointX, float& pointY) const {
  pointX -= x;
  pointY -= y;
}

void Camera::WorldToScreen(float& x1, float& y1, float& x2, float& y2) const {
  WorldToScreen(x1, y1);
  WorldToScreen(x2, y2);
}

void Camera::ScreenToWorld(float& pointX, float& pointY) const {
  pointX += x;
  pointY += y;
}

void Camera::ScreenToWorld(float& x1, float& y1, float& x2, float& y2) const {
  ScreenToWorld(x1, y1);
  ScreenToWorld(x2, y2);
}

const SpriteDef* Camera::Sprite(int spriteId) const {
  return graphics ? graphics->SpriteAt(spriteId) : nullptr;
}

void Camera::DrawSprite(int spriteId, float centreX, float centreY, float scaleX, float scaleY, std::uint8_t alpha,
                        float angle) {
  // Nothing is looked up for a frame nobody sees.
  const SpriteDef* sprite = renderer ? Sprite(spriteId) : nullptr;
  // An unknown id or a missing table also ends here, so nothing is drawn for that sprite.
  if (!sprite) return;
  WorldToScreen(centreX, centreY);
  renderer->DrawSpriteDefScaled(*sprite, centreX, centreY, scaleX, scaleY, alpha, angle);
}

void Camera::DrawSpriteStretched(int spriteId, float x1, float y1, float x2, float y2, std::uint8_t alpha) {
  // Nothing is looked up for a frame nobody sees.
  const SpriteDef* sprite = renderer ? Sprite(spriteId) : nullptr;
  if (!sprite) return;
  WorldToScreen(x1, y1, x2, y2);
  renderer->DrawSpriteDefStretched(*sprite, x1, y1, x2, y2, alpha);
}

void Camera::DrawSpriteAt(int spriteId, float left, float top, std::uint8_t alpha) {
  // Nothing is looked up for a frame nobody sees.
  const SpriteDef* sprite = renderer ? Sprite(spriteId) : nullptr;
  if (!sprite) return;
  WorldToScreen(left, top);
  renderer->DrawSpriteDef(*sprite, left, top, alpha);
}

void Camera::FillRect(float x1, float y1, float x2, float y2, Colour colour) {
  if (!renderer) return;
  WorldToScreen(x1, y1, x2, y2);
  renderer->FillRect(x1, y1, x2, y2, colour);
}

void Camera::DrawRect(float x1, float y1, float x2, float y2, Colour colour) {
  if (!renderer) return;
  WorldToScreen(x1, y1, x2, y2);
  renderer->DrawRectOutline(x1, y1, x2, y2, colour);
}

void Camera::DrawLine(float x1, float y1, float x2, float y2, Colour start, Colour end) {
  if (!renderer) return;
  WorldToScreen(x1, y1, x2, y2);
  renderer->DrawLine(x1, y1, x2, y2, start, end);
}

// The screen position is the world position minus the camera's, truncated towards zero: worldX 130
// with the camera at 100.5 lands at pixel 29.
void Camera::Print(Font* font, int worldX, int worldY, Colour colour, const char* format, ...) {
  if (!renderer || !format) return;
  std::va_list values;
  va_start(values, format);
  // Output longer than 255 characters is cut short, and the buffer always ends in a terminator.
  std::vsnprintf(text, sizeof text, format, values);
  va_end(values);
  // The formatted text may hold names with '%' in them: it goes on as a value, not a format.
  renderer->DrawText(font, static_cast<int>(worldX - x), static_cast<int>(worldY - y), colour, "%s", text);
}

void Camera::PrintInRect(Font* font, TextRect rect, Colour colour, const char* format, ...) {
  if (!renderer || !format) return;
  std::va_list values;
  va_start(values, format);
  std::vsnprintf(text, sizeof text, format, values);
  va_end(values);
  // Each edge is shifted by the camera alone, so the rectangle keeps its size and the renderer
  // centres the text inside it.
  const TextRect screen{static_cast<int>(rect.left - x), static_cast<int>(rect.top - y),
                        static_cast<int>(rect.right - x), static_cast<int>(rect.bottom - y)};
  renderer->DrawTextInRect(font, screen, colour, "%s", text);
}
