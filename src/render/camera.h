#pragma once
#include <cstdint>

#include "render/renderer.h"

class GraphicsTable;

// The view onto the game world: the world position shown at the screen's top-left corner.
// Everything that lives in the world draws through it in world coordinates.
class Camera {
 public:
  // Sprites come from the given table; without one no sprite is drawn.
  explicit Camera(Renderer* renderer, const GraphicsTable* graphics = nullptr);
  virtual ~Camera() = default;

  void SetPosition(float x, float y);
  // Null draws nothing: frames that run without being shown.
  void SetRenderer(Renderer* target) { renderer = target; }
  Renderer* GetRenderer() const { return renderer; }
  float X() const { return x; }
  float Y() const { return y; }

  void WorldToScreen(float& pointX, float& pointY) const;
  void WorldToScreen(float& x1, float& y1, float& x2, float& y2) const;
  void ScreenToWorld(float& pointX, float& pointY) const;
  void ScreenToWorld(float& x1, float& y1, float& x2, float& y2) const;

  // Centred on the point, natural size times the scales, rotated about the centre.
  void DrawSprite(int spriteId, float centreX, float centreY, float scaleX, float scaleY, std::uint8_t alpha,
                  float angle);
  void DrawSpriteStretched(int spriteId, float x1, float y1, float x2, float y2, std::uint8_t alpha);
  // Natural size, top-left corner on the point, unfiltered.
  void DrawSpriteAt(int spriteId, float left, float top, std::uint8_t alpha);
  void FillRect(float x1, float y1, float x2, float y2, Colour colour);
  // The outline as four lines.
  void DrawRect(float x1, float y1, float x2, float y2, Colour colour);
  void DrawLine(float x1, float y1, float x2, float y2, Colour start, Colour end);
  virtual void Print(Font* font, int worldX, int worldY, Colour colour, const char* format, ...)
      __attribute__((format(printf, 6, 7)));
  virtual void PrintInRect(Font* font, TextRect rect, Colour colour, const char* format, ...)
      __attribute__((format(printf, 5, 6)));

 private:
  const SpriteDef* Sprite(int spriteId) const;

  float x = 0.0f;
  float y = 0.0f;
  Renderer* renderer;
  const GraphicsTable* graphics;
  char text[256];
};
