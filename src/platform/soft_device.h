#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/soft_image.h"

namespace platform {

class Window;

// The 24-byte vertex: position, diffuse colour as ARGB (alpha in the top byte), one pair of
// texture coordinates.
struct SoftVertex {
  float x, y, z;
  std::uint32_t diffuse;
  float tu, tv;
};
static_assert(sizeof(SoftVertex) == 24);

// Row-vector matrices: a point p becomes p x M.
struct SoftMatrix {
  float m[4][4];

  static SoftMatrix Identity();
  // Left-handed orthographic projection of a width x height view centred on the origin, y up.
  static SoftMatrix OrthographicLH(float width, float height, float nearZ, float farZ);
  SoftMatrix operator*(const SoftMatrix& other) const;
};

// A picture the device samples, ARGB, top row first; coordinates wrap.
class SoftTexture {
 public:
  explicit SoftTexture(SoftImage image) : image(std::move(image)) {}
  // Null, with the reason, when the file cannot be read or is refused (see DecodeSoftImage).
  static std::unique_ptr<SoftTexture> FromFile(const std::string& nativePath, std::string& reason);

  int Width() const { return image.width; }
  int Height() const { return image.height; }
  const std::uint32_t* Texels() const { return image.texels.data(); }

 private:
  SoftImage image;
};

// Vertices the device draws from; written between Lock and Unlock.
class SoftVertexBuffer {
 public:
  explicit SoftVertexBuffer(int count) : vertices(static_cast<std::size_t>(count)) {}
  SoftVertex* Lock() { return vertices.data(); }
  void Unlock() {}
  int Count() const { return static_cast<int>(vertices.size()); }
  const SoftVertex* Data() const { return vertices.data(); }

 private:
  std::vector<SoftVertex> vertices;
};

enum class SoftCull { None, Clockwise, CounterClockwise };
enum class SoftBlend { Zero, One, SourceAlpha, InverseSourceAlpha };
enum class SoftFilter { Point, Linear };
// How texture stage 0 combines the texture with the diffuse colour (per channel group).
enum class SoftTextureOp { SelectTexture, SelectDiffuse, Modulate };
enum class SoftPrimitive { TriangleFan, TriangleList, LineList };
enum class SoftTransform { World, View, Projection };

// The fixed-function states the device honours; the defaults are the usual device defaults.
struct SoftRenderStates {
  bool lighting = true;  // no lights are ever set, so lit vertices come out black
  SoftCull cull = SoftCull::CounterClockwise;
  bool depthTest = true;  // less-or-equal against a 16-bit depth buffer, writing depth
  bool alphaBlend = false;
  SoftBlend sourceBlend = SoftBlend::One;
  SoftBlend destinationBlend = SoftBlend::Zero;
  SoftTextureOp colourOp = SoftTextureOp::Modulate;
  SoftTextureOp alphaOp = SoftTextureOp::SelectTexture;
  SoftFilter magFilter = SoftFilter::Point;
  SoftFilter minFilter = SoftFilter::Point;
};

// A drawing device that rasterizes on the CPU into a 32-bit frame buffer and presents it in
// the window. Pixel centres are sampled; edges on the left and at the bottom of a shape own
// the pixels whose centres they pass through, so shapes that share an edge never overlap.
class SoftDevice {
 public:
  enum class Failure { None, NoSystem, NoDisplayMode, NoDevice };

  // Null, with the step that failed, when the window cannot show a frame buffer.
  static std::unique_ptr<SoftDevice> Create(Window* window, int width, int height, Failure& failure);
  // A device that draws but never presents, for measuring and for pictures made off screen.
  static std::unique_ptr<SoftDevice> CreateOffscreen(int width, int height);
  ~SoftDevice();
  SoftDevice(const SoftDevice&) = delete;
  SoftDevice& operator=(const SoftDevice&) = delete;

  void Clear(std::uint32_t argb, float depth);
  void BeginScene() { inScene = true; }
  void EndScene() { inScene = false; }
  // Shows the frame buffer in the window, scaled into the picture when the window is larger.
  void Present();

  SoftRenderStates& States() { return states; }
  void SetTransform(SoftTransform which, const SoftMatrix& matrix);
  void SetTexture(const SoftTexture* texture) { this->texture = texture; }
  void SetStreamSource(const SoftVertexBuffer* buffer) { stream = buffer; }
  // Draws primitiveCount primitives from the stream source, starting at startVertex. Only
  // between BeginScene and EndScene; calls outside a scene draw nothing.
  void DrawPrimitive(SoftPrimitive type, int startVertex, int primitiveCount);
  // Blends a coverage mask (0 empty ... 255 full, top row first) in the colour, with its
  // top-left pixel at (x, y) in frame buffer pixels; how fonts reach the picture.
  void DrawCoverage(int x, int y, int columns, int rows, const std::uint8_t* coverage, std::uint32_t argb);

  int Width() const { return width; }
  int Height() const { return height; }
  // The frame buffer as drawn so far, ARGB, top row first.
  const std::uint32_t* Pixels() const { return colour.data(); }
  std::uint32_t Pixel(int x, int y) const { return colour[static_cast<std::size_t>(y) * width + x]; }

 private:
  struct ScreenVertex;
  SoftDevice(Window* window, int width, int height);
  ScreenVertex ToScreen(const SoftVertex& vertex) const;
  void DrawTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c);
  void DrawLine(const ScreenVertex& a, const ScreenVertex& b);
  // False when a primitive at these depths cannot pass the test anywhere; depthWork tells
  // whether its pixels need testing and writing at all.
  bool DepthPasses(float z0, float z1, float z2, bool& depthWork);

  Window* window;
  int width;
  int height;
  std::vector<std::uint32_t> colour;
  std::vector<std::uint16_t> depth;
  bool depthUniform = true;  // every depth value equals uniformDepth
  std::uint16_t uniformDepth = 0xFFFF;
  SoftRenderStates states;
  SoftMatrix world, view, projection, combined;
  const SoftTexture* texture = nullptr;
  const SoftVertexBuffer* stream = nullptr;
  bool inScene = false;
  void* frameSurface = nullptr;  // the frame buffer seen as a surface, for presenting
};

}  // namespace platform
