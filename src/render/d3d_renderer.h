#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "render/renderer.h"

namespace platform {
class SoftDevice;
class SoftVertexBuffer;
}  // namespace platform

// The "-d3d" back end: the software device drawing on the CPU, two persistent vertex buffers
// (a line and a quad) rewritten for every call, presented through the window's surface. It
// needs no OpenGL. Without a device every operation does nothing.
class D3DRenderer : public Renderer {
 public:
  D3DRenderer(platform::Window* window, int width, int height, int bitsPerPixel, LogSink log = {});
  ~D3DRenderer() override;

  bool IsDirect3D() const override { return true; }
  void BeginFrame() override;
  void EndFrame() override;
  std::unique_ptr<Texture> LoadTexture(const std::string& path) override;
  void BindTexture(const Texture* texture) override;
  void DrawSprite(float x1, float y1, float x2, float y2, float tu1, float tv1, float tu2, float tv2,
                  std::uint8_t alpha, float angle) override;
  void FillRect(float x1, float y1, float x2, float y2, Colour colour) override;
  // Always one pixel wide, whatever the line width.
  void DrawLine(float x1, float y1, float x2, float y2, Colour start, Colour end) override;
  // The top-left corner of the text's cell at (x, y).
  void DrawText(Font* font, int x, int y, Colour colour, const char* format, ...) override
      __attribute__((format(printf, 6, 7)));
  // Centred horizontally and vertically in the rectangle.
  void DrawTextInRect(Font* font, TextRect rect, Colour colour, const char* format, ...) override
      __attribute__((format(printf, 5, 6)));
  std::unique_ptr<Font> CreateFont(const std::string& face, int height, int style) override;
  // The same 24-bit TGA as the OpenGL back end writes.
  bool SaveScreenshot(const std::string& path, std::string& error) override;
  void SetTextureFiltering(bool on) override;
  // Kept for the interface; lines are never smoothed here.
  void SetLineSmoothing(bool on) override { lineSmoothing = on; }

  bool HasDevice() const { return device != nullptr; }
  // The device, for pictures checked pixel by pixel; null without one.
  const platform::SoftDevice* Device() const { return device.get(); }

  // Colours travel to the device as alpha, red, green, blue, eight bits each.
  static std::uint32_t PackColour(Colour colour) {
    return static_cast<std::uint32_t>(colour.a) << 24 | static_cast<std::uint32_t>(colour.r) << 16 |
           static_cast<std::uint32_t>(colour.g) << 8 | colour.b;
  }

 private:
  // Screen pixels (y down, origin top-left) to the device's space (y up, origin in the middle).
  float DeviceX(float x) const { return x - static_cast<float>(width / 2); }
  float DeviceY(float y) const { return -(y - static_cast<float>(height / 2)); }

  std::unique_ptr<platform::SoftDevice> device;
  std::unique_ptr<platform::SoftVertexBuffer> lineBuffer;
  std::unique_ptr<platform::SoftVertexBuffer> quadBuffer;
};
