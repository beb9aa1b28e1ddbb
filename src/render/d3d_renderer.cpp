/*
 * Implements the renderer interface on a software device. The constructor sets blending, filtering
 * and a centred orthographic projection. Each draw call rewrites one of two small vertex buffers
 * and draws it as a triangle fan or a line list, and screen coordinates are mapped into the
 * device's centred, y-up space on every vertex. BeginFrame clears the frame, and EndFrame closes
 * it, saving pending screenshots before the picture is presented. Without a device every method
 * returns at once.
 */
#include "render/d3d_renderer.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "platform/files.h"
#include "platform/soft_device.h"
#include "render/d3d_font.h"
#include "render/d3d_texture.h"

namespace {

constexpr double kRadiansPerDegree = 0.017453292519444445;
constexpr int kShotWidth = 800;
constexpr int kShotHeight = 600;
constexpr std::size_t kTgaHeaderSize = 18;
constexpr std::uint32_t kOpaqueRed = 0xFFFF0000u;
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// Gives every vertex of a new buffer a defined position and colour; each draw call overwrites all
// of them before drawing.
void FillBuffer(platform::SoftVertexBuffer& buffer, std::uint32_t diffuse) {
  platform::SoftVertex* vertices = buffer.Lock();
  for (int i = 0; i < buffer.Count(); ++i) vertices[i] = {0.0f, 0.0f, 1.0f, diffuse, 0.0f, 0.0f};
  buffer.Unlock();
}

}  // namespace

D3DRenderer::D3DRenderer(platform::Window* window, int width, int height, int bitsPerPixel, LogSink sink)
    : Renderer(window, width, height, bitsPerPixel, std::move(sink)) {
  if (log) log("Initializing D3D...");
  platform::SoftDevice::Failure failure = platform::SoftDevice::Failure::None;
  device = platform::SoftDevice::Create(window, width, height, failure);
  // Each failure the device reports gets its own message. A missing device with no failure
  // reported leaves startFailure empty and is caught by the device check below.
  switch (failure) {
    case platform::SoftDevice::Failure::None:
      break;
    case platform::SoftDevice::Failure::NoSystem:
      startFailure = "Could not create Direct3D device.";
      break;
    case platform::SoftDevice::Failure::NoDisplayMode:
      startFailure = "Could not get adapter display mode.";
      break;
    case platform::SoftDevice::Failure::NoDevice:
      startFailure = "Could not create device.";
      break;
  }
  if (!startFailure.empty()) {
    ReportError(startFailure, true);
    return;
  }
  if (!device) return;

  // Blending takes the source alpha over one minus it, and the texture colour is multiplied by the
  // vertex colour. So a white vertex with alpha 128 draws the texture at half opacity.
  platform::SoftRenderStates& states = device->States();
  states.lighting = false;
  states.cull = platform::SoftCull::None;
  states.depthTest = true;
  states.alphaBlend = true;
  states.sourceBlend = platform::SoftBlend::SourceAlpha;
  states.destinationBlend = platform::SoftBlend::InverseSourceAlpha;
  states.colourOp = platform::SoftTextureOp::Modulate;
  states.alphaOp = platform::SoftTextureOp::Modulate;
  states.magFilter = platform::SoftFilter::Linear;
  // The OpenGL textures minify smoothly; the same picture needs the same here.
  states.minFilter = platform::SoftFilter::Linear;

  // The projection spans the screen's width and height around the origin, so DeviceX and DeviceY
  // only need to shift and flip: on an 800 x 600 screen, pixel (0, 0) becomes (-400, 300).
  device->SetTransform(
      platform::SoftTransform::Projection,
      platform::SoftMatrix::OrthographicLH(static_cast<float>(width), static_cast<float>(height), 0.0f, 1.0f));
  device->SetTransform(platform::SoftTransform::World, platform::SoftMatrix::Identity());
  device->SetTransform(platform::SoftTransform::View, platform::SoftMatrix::Identity());

  lineBuffer = std::make_unique<platform::SoftVertexBuffer>(2);
  quadBuffer = std::make_unique<platform::SoftVertexBuffer>(4);
  FillBuffer(*lineBuffer, kOpaqueRed);
  FillBuffer(*quadBuffer, kOpaqueWhite);
}

D3DRenderer::~D3DRenderer() {
  if (log) log("Shutting down D3D...");
  // The buffers are released after the log line and before the device, in reverse order of
  // creation.
  quadBuffer.reset();
  lineBuffer.reset();
  device.reset();
}

void D3DRenderer::BeginFrame() {
  if (!device) return;
  // The clear ignores the clear colour's alpha and resets depth to 1, the far plane of the
  // projection.
  device->Clear(PackColour(Colour(clearColour.r, clearColour.g, clearColour.b, 255)), 1.0f);
  device->BeginScene();
}

void D3DRenderer::EndFrame() {
  if (!device) return;
  device->EndScene();
  // Screenshots read the frame after the scene is closed and before it is presented.
  SavePendingScreenshots();
  device->Present();
}

std::unique_ptr<Texture> D3DRenderer::LoadTexture(const std::string& path) {
  auto texture = std::make_unique<D3DTexture>(path);
  // A file that does not load yields null rather than an empty texture.
  if (!texture->Loaded()) return nullptr;
  return texture;
}

void D3DRenderer::BindTexture(const Texture* texture) {
  if (!device) return;
  const auto* d3dTexture = dynamic_cast<const D3DTexture*>(texture);
  // A null or non-D3D texture unbinds, so the next primitive takes only its vertex colours.
  device->SetTexture(d3dTexture ? d3dTexture->Surface() : nullptr);
}

void D3DRenderer::DrawSprite(float x1, float y1, float x2, float y2, float tu1, float tv1, float tu2, float tv2,
                             std::uint8_t alpha, float angle) {
  if (!device) return;
  // Swapping the horizontal texture coordinates mirrors the sprite left to right without moving
  // it.
  if (mirrorSprites) std::swap(tu1, tu2);
  const float left = DeviceX(x1), top = DeviceY(y1), right = DeviceX(x2), bottom = DeviceY(y2);
  // The corners run top-left, top-right, bottom-right, bottom-left, the order the two-triangle fan
  // below needs.
  float xs[4] = {left, right, right, left};
  float ys[4] = {top, top, bottom, bottom};
  if (angle != 0.0f) {
    // The device's y runs up, so turning by 360 - angle here turns clockwise on the screen,
    // as the angle does in screen pixels.
    const float cx = left + (right - left) / 2, cy = top + (bottom - top) / 2;
    // With angle 90, theta is 270 degrees counter-clockwise in y-up space, which is 90 degrees
    // clockwise on the screen.
    const float theta = static_cast<float>((360.0f - angle) * kRadiansPerDegree);
    const float c = std::cos(theta), s = std::sin(theta);
    for (int i = 0; i < 4; ++i) {
      const float dx = xs[i] - cx, dy = ys[i] - cy;
      xs[i] = c * dx - s * dy + cx;
      ys[i] = s * dx + c * dy + cy;
    }
  }
  const float us[4] = {tu1, tu2, tu2, tu1};
  const float vs[4] = {tv1, tv1, tv2, tv2};
  // Alpha 128 gives 0x80FFFFFF: the white part leaves the texture's colours unchanged, and only
  // its opacity is scaled.
  const std::uint32_t diffuse = static_cast<std::uint32_t>(alpha) << 24 | 0x00FFFFFFu;
  platform::SoftVertex* vertices = quadBuffer->Lock();
  for (int i = 0; i < 4; ++i) vertices[i] = {xs[i], ys[i], 1.0f, diffuse, us[i], vs[i]};
  quadBuffer->Unlock();
  device->SetStreamSource(quadBuffer.get());
  device->DrawPrimitive(platform::SoftPrimitive::TriangleFan, 0, 2);
}

void D3DRenderer::FillRect(float x1, float y1, float x2, float y2, Colour colour) {
  if (!device) return;
  const std::uint32_t diffuse = PackColour(colour);
  platform::SoftVertex* vertices = quadBuffer->Lock();
  vertices[0] = {DeviceX(x1), DeviceY(y1), 1.0f, diffuse, 0.0f, 0.0f};
  vertices[1] = {DeviceX(x2), DeviceY(y1), 1.0f, diffuse, 0.0f, 0.0f};
  vertices[2] = {DeviceX(x2), DeviceY(y2), 1.0f, diffuse, 0.0f, 0.0f};
  vertices[3] = {DeviceX(x1), DeviceY(y2), 1.0f, diffuse, 0.0f, 0.0f};
  quadBuffer->Unlock();
  // Fills, lines and text leave no texture bound, so a sprite drawn afterwards needs its texture
  // bound again.
  BindTexture(nullptr);
  device->SetStreamSource(quadBuffer.get());
  device->DrawPrimitive(platform::SoftPrimitive::TriangleFan, 0, 2);
}

void D3DRenderer::DrawLine(float x1, float y1, float x2, float y2, Colour start, Colour end) {
  if (!device) return;
  // Lines run through pixel centres, as in the OpenGL back end: a line along row 540 lights
  // row 540, and the four sides of an outline meet at its corners.
  platform::SoftVertex* vertices = lineBuffer->Lock();
  // On an 800 x 600 screen, row 540 maps to DeviceY(540.5) = -240.5.
  vertices[0] = {DeviceX(x1 + 0.5f), DeviceY(y1 + 0.5f), 1.0f, PackColour(start), 0.0f, 0.0f};
  vertices[1] = {DeviceX(x2 + 0.5f), DeviceY(y2 + 0.5f), 1.0f, PackColour(end), 0.0f, 0.0f};
  lineBuffer->Unlock();
  BindTexture(nullptr);
  device->SetStreamSource(lineBuffer.get());
  device->DrawPrimitive(platform::SoftPrimitive::LineList, 0, 1);
}

void D3DRenderer::DrawText(Font* font, int x, int y, Colour colour, const char* format, ...) {
  static char text[256];
  if (!format || !device) return;
  const auto* d3dFont = dynamic_cast<const D3DFont*>(font);
  // A font made by another back end draws nothing here.
  if (!d3dFont) return;
  std::va_list values;
  va_start(values, format);
  std::vsnprintf(text, sizeof text, format, values);
  va_end(values);
  BindTexture(nullptr);
  // The OpenGL back end's anchor: both must show the same picture.
  d3dFont->Draw(x, y + d3dFont->Height() / 2, PackColour(colour), text);
}

void D3DRenderer::DrawTextInRect(Font* font, TextRect rect, Colour colour, const char* format, ...) {
  static char text[256];
  if (!format || !device) return;
  const auto* d3dFont = dynamic_cast<const D3DFont*>(font);
  if (!d3dFont) return;
  std::va_list values;
  va_start(values, format);
  std::vsnprintf(text, sizeof text, format, values);
  va_end(values);
  int textWidth = 0, textHeight = 0;
  d3dFont->Face().MeasureText(text, textWidth, textHeight);
  // Halves taken and the baseline placed as in the OpenGL back end, so both show the same picture.
  const int x = rect.left + (rect.right - rect.left) / 2 - textWidth / 2;
  // For example, rect left 100, right 300 and text 50 wide give x 175; top 0, bottom 40, text 12
  // high and font height 16 give baseline 0 + 20 - 6 + 8 = 22.
  const int baseline = rect.top + (rect.bottom - rect.top) / 2 - textHeight / 2 + d3dFont->Height() / 2;
  BindTexture(nullptr);
  d3dFont->Draw(x, baseline, PackColour(colour), text);
}

std::unique_ptr<Font> D3DRenderer::CreateFont(const std::string& face, int height, int style) {
  return std::make_unique<D3DFont>(device.get(), face, height, style);
}

bool D3DRenderer::SaveScreenshot(const std::string& path, std::string& error) {
  // Only an 800 x 600 device matches the fixed header and row size written below.
  if (!device || device->Width() != kShotWidth || device->Height() != kShotHeight) {
    error = "no picture to save";
    return false;
  }
  // There are 18 header bytes plus three per pixel, 1,440,018 bytes in all.
  std::vector<std::uint8_t> bytes(kTgaHeaderSize + static_cast<std::size_t>(kShotWidth) * kShotHeight * 3, 0);
  // In the TGA format, image type 2 is uncompressed true colour. The sizes are little-endian, so
  // 800 is written as 0x20 then 0x03, and byte 16 sets 24 bits per pixel.
  bytes[2] = 2;
  bytes[12] = kShotWidth & 0xFF;
  bytes[13] = kShotWidth >> 8;
  bytes[14] = kShotHeight & 0xFF;
  bytes[15] = kShotHeight >> 8;
  bytes[16] = 24;
  // Bottom row first, blue, green, red.
  std::uint8_t* out = bytes.data() + kTgaHeaderSize;
  for (int row = kShotHeight - 1; row >= 0; --row) {
    const std::uint32_t* pixel = device->Pixels() + static_cast<std::size_t>(row) * kShotWidth;
    for (int column = 0; column < kShotWidth; ++column, out += 3) {
      // Each ARGB word gives up its low three bytes, and alpha is dropped.
      out[0] = pixel[column] & 0xFF;
      out[1] = (pixel[column] >> 8) & 0xFF;
      out[2] = (pixel[column] >> 16) & 0xFF;
    }
  }
  return platform::WriteFileSafely(path, bytes.data(), bytes.size(), error);
}

void D3DRenderer::SetTextureFiltering(bool on) {
  // Only magnification switches; minification stays linear as the constructor set it.
  if (device) device->States().magFilter = on ? platform::SoftFilter::Linear : platform::SoftFilter::Point;
}
