#include "platform/soft_device.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "platform/window.h"

namespace platform {
namespace {

// Positions snap to 1/256 pixel before rasterizing, as hardware does; coverage decisions are
// then exact integer arithmetic, so shared edges are shared exactly.
constexpr int kSubpixelBits = 8;
constexpr std::int64_t kSubpixel = 1 << kSubpixelBits;
constexpr std::int64_t kHalfPixel = kSubpixel / 2;

// Positions beyond this many pixels from the origin (or not numbers at all) are not drawn: it
// keeps every product of the exact edge arithmetic within 64 bits.
constexpr float kGuardBand = 1 << 20;
bool InGuardBand(float x, float y) { return std::fabs(x) <= kGuardBand && std::fabs(y) <= kGuardBand; }

std::int64_t Snap(float value) {
  return static_cast<std::int64_t>(std::llround(static_cast<double>(value) * kSubpixel));
}

std::int64_t FloorDiv(std::int64_t num, std::int64_t den) {
  std::int64_t q = num / den;
  if ((num % den != 0) && ((num < 0) != (den < 0))) --q;
  return q;
}
std::int64_t CeilDiv(std::int64_t num, std::int64_t den) { return -FloorDiv(-num, den); }

// x * y / 255, rounded, for bytes.
inline std::uint32_t Mul255(std::uint32_t x, std::uint32_t y) {
  const std::uint32_t p = x * y + 128;
  return (p + (p >> 8)) >> 8;
}

inline std::uint32_t Modulate(std::uint32_t a, std::uint32_t b) {
  return Mul255(a >> 24, b >> 24) << 24 | Mul255((a >> 16) & 255, (b >> 16) & 255) << 16 |
         Mul255((a >> 8) & 255, (b >> 8) & 255) << 8 | Mul255(a & 255, b & 255);
}

// Source over destination with the source's alpha: d = s a + d (1 - a), each channel rounded.
inline std::uint32_t BlendSourceAlpha(std::uint32_t s, std::uint32_t d) {
  const std::uint32_t a = s >> 24;
  if (a == 255) return s;
  if (a == 0) return d;
  const std::uint32_t na = 255 - a;
  std::uint32_t rb = (s & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * na + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  std::uint32_t ag = ((s >> 8) & 0x00FF00FFu) * a + ((d >> 8) & 0x00FF00FFu) * na + 0x00800080u;
  ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
  return ag | rb;
}

std::uint32_t BlendFactor(SoftBlend factor, std::uint32_t sourceAlpha) {
  switch (factor) {
    case SoftBlend::Zero:
      return 0;
    case SoftBlend::One:
      return 255;
    case SoftBlend::SourceAlpha:
      return sourceAlpha;
    case SoftBlend::InverseSourceAlpha:
      return 255 - sourceAlpha;
  }
  return 0;
}

std::uint32_t BlendGeneral(std::uint32_t s, std::uint32_t d, SoftBlend sourceFactor, SoftBlend destinationFactor) {
  const std::uint32_t fs = BlendFactor(sourceFactor, s >> 24);
  const std::uint32_t fd = BlendFactor(destinationFactor, s >> 24);
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t channel = Mul255((s >> shift) & 255, fs) + Mul255((d >> shift) & 255, fd);
    out |= std::min(channel, 255u) << shift;
  }
  return out;
}

inline std::uint32_t PackColour(float a, float r, float g, float b) {
  auto byte = [](float value) {
    const int rounded = static_cast<int>(value + 0.5f);
    return static_cast<std::uint32_t>(std::clamp(rounded, 0, 255));
  };
  return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

inline std::uint16_t DepthValue(float z) {
  return static_cast<std::uint16_t>(std::clamp(z, 0.0f, 1.0f) * 65535.0f + 0.5f);
}

// A value that varies linearly over a primitive: its value at the first pixel of a run and its
// step per pixel to the right.
struct Linear {
  float start = 0;
  float step = 0;
  float At(int i) const { return start + step * static_cast<float>(i); }
};

// Everything a run of pixels on one row needs; filled per primitive, with the starts per run.
struct SpanContext {
  std::uint32_t* row = nullptr;
  std::uint16_t* depthRow = nullptr;
  const std::uint32_t* texels = nullptr;
  int textureWidth = 0, textureHeight = 0;
  bool widthIsPowerOfTwo = false, heightIsPowerOfTwo = false;
  SoftTextureOp colourOp = SoftTextureOp::Modulate, alphaOp = SoftTextureOp::Modulate;
  SoftBlend sourceBlend = SoftBlend::One, destinationBlend = SoftBlend::Zero;
  std::uint32_t flatColour = 0;
  Linear a, r, g, b, z;
  Linear s, t;  // texel coordinates (coordinate times size)
};

inline int Wrap(std::int64_t index, int size, bool powerOfTwo) {
  if (powerOfTwo) return static_cast<int>(index & (size - 1));
  if (static_cast<std::uint64_t>(index) < static_cast<std::uint64_t>(size)) return static_cast<int>(index);
  const int wrapped = static_cast<int>(index % size);
  return wrapped < 0 ? wrapped + size : wrapped;
}

inline std::uint32_t Lerp(std::uint32_t p, std::uint32_t q, std::uint32_t w) {
  const std::uint32_t nw = 256 - w;
  const std::uint32_t rb = (((p & 0x00FF00FFu) * nw + (q & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
  const std::uint32_t ag = (((p >> 8) & 0x00FF00FFu) * nw + ((q >> 8) & 0x00FF00FFu) * w) & 0xFF00FF00u;
  return ag | rb;
}

// Texel coordinates in 16.16 fixed point.
constexpr int kFixedBits = 16;
constexpr std::int64_t kFixedHalf = std::int64_t{1} << (kFixedBits - 1);
inline std::int64_t ToFixed(float value) {
  const double scaled = static_cast<double>(value) * 65536.0;
  // Coordinates too large to mean anything (or not numbers) sample the texture's first texel.
  if (!(std::fabs(scaled) < 0x1p60)) return 0;
  return static_cast<std::int64_t>(scaled + (scaled >= 0 ? 0.5 : -0.5));
}

template <bool kLinear>
__attribute__((always_inline)) inline std::uint32_t Sample(const SpanContext& c, std::int64_t s, std::int64_t t) {
  const int w = c.textureWidth, h = c.textureHeight;
  if constexpr (!kLinear) {
    const int x = Wrap(s >> kFixedBits, w, c.widthIsPowerOfTwo);
    const int y = Wrap(t >> kFixedBits, h, c.heightIsPowerOfTwo);
    return c.texels[y * w + x];
  } else {
    // Texel centres sit at half coordinates; weights carry eight bits.
    const std::int64_t ss = s - kFixedHalf, tt = t - kFixedHalf;
    const std::uint32_t wx = static_cast<std::uint32_t>(ss >> (kFixedBits - 8)) & 0xFFu;
    const std::uint32_t wy = static_cast<std::uint32_t>(tt >> (kFixedBits - 8)) & 0xFFu;
    const std::int64_t x0 = ss >> kFixedBits, y0 = tt >> kFixedBits;
    const int xa = Wrap(x0, w, c.widthIsPowerOfTwo), xb = Wrap(x0 + 1, w, c.widthIsPowerOfTwo);
    const int ya = Wrap(y0, h, c.heightIsPowerOfTwo), yb = Wrap(y0 + 1, h, c.heightIsPowerOfTwo);
    const std::uint32_t* rowA = c.texels + ya * w;
    const std::uint32_t* rowB = c.texels + yb * w;
    return Lerp(Lerp(rowA[xa], rowA[xb], wx), Lerp(rowB[xa], rowB[xb], wx), wy);
  }
}

inline std::uint32_t Combine(SoftTextureOp op, std::uint32_t texel, std::uint32_t diffuse, std::uint32_t mask) {
  switch (op) {
    case SoftTextureOp::SelectTexture:
      return texel & mask;
    case SoftTextureOp::SelectDiffuse:
      return diffuse & mask;
    case SoftTextureOp::Modulate:
      return Modulate(texel, diffuse) & mask;
  }
  return 0;
}

enum BlendKind { kNoBlend, kSourceAlphaBlend, kGeneralBlend };

// A colour channel stepped in 16.16 fixed point, rounded, kept within a byte.
struct FixedChannel {
  std::int32_t value, step;
  explicit FixedChannel(const Linear& linear)
      : value(static_cast<std::int32_t>(linear.start * 65536.0f) + 0x8000),
        step(static_cast<std::int32_t>(linear.step * 65536.0f)) {}
  std::uint32_t Byte() const { return static_cast<std::uint32_t>(std::clamp(value >> 16, 0, 255)); }
  void Advance() { value += step; }
};

template <bool kTextured, bool kLinear, bool kGouraud, int kBlend, bool kDepth>
void Span(const SpanContext& context, int x0, int x1) {
  // A local copy: the frame buffer writes below cannot alias it, so nothing is reloaded per pixel.
  const SpanContext c = context;
  if constexpr (kTextured && kLinear) {
    // Texel for pixel on texel centres, the weights are all zero: point sampling is the same.
    const std::int64_t s = ToFixed(c.s.start), t = ToFixed(c.t.start);
    if (ToFixed(c.s.step) == (1 << kFixedBits) && ToFixed(c.t.step) == 0 && ((s - kFixedHalf) & 0xFFFF) == 0 &&
        ((t - kFixedHalf) & 0xFFFF) == 0)
      return Span<kTextured, false, kGouraud, kBlend, kDepth>(context, x0, x1);
  }
  const bool modulateBoth = c.colourOp == SoftTextureOp::Modulate && c.alphaOp == SoftTextureOp::Modulate;
  const bool whiteModulate = modulateBoth && !kGouraud && (c.flatColour & 0x00FFFFFFu) == 0x00FFFFFFu;
  std::uint32_t* row = c.row;
  std::uint16_t* depthRow = c.depthRow;
  const bool flatDepth = c.z.step == 0.0f;
  const std::uint16_t flatZ = DepthValue(c.z.start);
  FixedChannel a(c.a), r(c.r), g(c.g), b(c.b);
  std::int64_t s = 0, t = 0, ds = 0, dt = 0;
  if constexpr (kTextured)
    s = ToFixed(c.s.start), t = ToFixed(c.t.start), ds = ToFixed(c.s.step), dt = ToFixed(c.t.step);
  for (int x = x0, i = 0; x < x1; ++x, ++i) {
    std::uint32_t colour = c.flatColour;
    if constexpr (kGouraud) {
      colour = a.Byte() << 24 | r.Byte() << 16 | g.Byte() << 8 | b.Byte();
      a.Advance(), r.Advance(), g.Advance(), b.Advance();
    }
    std::int64_t ps = s, pt = t;
    if constexpr (kTextured) s += ds, t += dt;
    if constexpr (kDepth) {
      const std::uint16_t z = flatDepth ? flatZ : DepthValue(c.z.At(i));
      if (z > depthRow[x]) continue;
      depthRow[x] = z;
    }
    if constexpr (kTextured) {
      const std::uint32_t texel = Sample<kLinear>(c, ps, pt);
      // Sprites are modulated by white: only their alpha changes.
      colour = whiteModulate ? (texel & 0x00FFFFFFu) | Mul255(texel >> 24, colour >> 24) << 24
               : modulateBoth
                   ? Modulate(texel, colour)
                   : Combine(c.colourOp, texel, colour, 0x00FFFFFFu) | Combine(c.alphaOp, texel, colour, 0xFF000000u);
    }
    if constexpr (kBlend == kSourceAlphaBlend)
      row[x] = BlendSourceAlpha(colour, row[x]);
    else if constexpr (kBlend == kGeneralBlend)
      row[x] = BlendGeneral(colour, row[x], c.sourceBlend, c.destinationBlend);
    else
      row[x] = colour;
  }
}

using SpanFunction = void (*)(const SpanContext&, int, int);

template <int kIndex>
constexpr SpanFunction SpanFor() {
  return &Span<(kIndex & 1) != 0, (kIndex & 2) != 0, (kIndex & 4) != 0, (kIndex >> 3) % 3, (kIndex / 24) != 0>;
}

template <std::size_t... kIndexes>
constexpr auto MakeSpanTable(std::index_sequence<kIndexes...>) {
  return std::array<SpanFunction, sizeof...(kIndexes)>{SpanFor<static_cast<int>(kIndexes)>()...};
}

// Every combination of the span's switches, chosen once per primitive.
constexpr auto kSpanTable = MakeSpanTable(std::make_index_sequence<48>());

SpanFunction ChooseSpan(bool textured, bool linear, bool gouraud, int blend, bool depth) {
  return kSpanTable[(textured ? 1 : 0) + (linear ? 2 : 0) + (gouraud ? 4 : 0) + blend * 8 + (depth ? 24 : 0)];
}

}  // namespace

struct SoftDevice::ScreenVertex {
  float x, y, z;
  float a, r, g, b;
  float u, v;
};

SoftMatrix SoftMatrix::Identity() {
  SoftMatrix identity{};
  for (int i = 0; i < 4; ++i) identity.m[i][i] = 1.0f;
  return identity;
}

SoftMatrix SoftMatrix::OrthographicLH(float width, float height, float nearZ, float farZ) {
  SoftMatrix ortho{};
  ortho.m[0][0] = 2.0f / width;
  ortho.m[1][1] = 2.0f / height;
  ortho.m[2][2] = 1.0f / (farZ - nearZ);
  ortho.m[3][2] = nearZ / (nearZ - farZ);
  ortho.m[3][3] = 1.0f;
  return ortho;
}

SoftMatrix SoftMatrix::operator*(const SoftMatrix& other) const {
  SoftMatrix product{};
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column)
      for (int k = 0; k < 4; ++k) product.m[row][column] += m[row][k] * other.m[k][column];
  return product;
}

std::unique_ptr<SoftTexture> SoftTexture::FromFile(const std::string& nativePath, std::string& reason) {
  SoftImage image;
  if (!ReadSoftImage(nativePath, image, reason)) return nullptr;
  return std::make_unique<SoftTexture>(std::move(image));
}

std::unique_ptr<SoftDevice> SoftDevice::Create(Window* window, int width, int height, Failure& failure) {
  failure = Failure::None;
  if (!window || !SDL_WasInit(SDL_INIT_VIDEO)) {
    failure = Failure::NoSystem;
    return nullptr;
  }
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window->Handle());
  if (display < 0 || SDL_GetDesktopDisplayMode(display, &mode) != 0) {
    failure = Failure::NoDisplayMode;
    return nullptr;
  }
  // The window's surface must be plain memory: the point of this device is needing no 3D API,
  // and SDL would otherwise back the surface with one on drivers that lack their own.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (width <= 0 || height <= 0 || !SDL_GetWindowSurface(window->Handle())) {
    failure = Failure::NoDevice;
    return nullptr;
  }
  std::unique_ptr<SoftDevice> device(new SoftDevice(window, width, height));
  device->frameSurface =
      SDL_CreateRGBSurfaceWithFormatFrom(device->colour.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!device->frameSurface) {
    failure = Failure::NoDevice;
    return nullptr;
  }
  // The frame buffer's alpha is left over from blending, not meant for the window.
  SDL_SetSurfaceBlendMode(static_cast<SDL_Surface*>(device->frameSurface), SDL_BLENDMODE_NONE);
  return device;
}

std::unique_ptr<SoftDevice> SoftDevice::CreateOffscreen(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  return std::unique_ptr<SoftDevice>(new SoftDevice(nullptr, width, height));
}

SoftDevice::SoftDevice(Window* window, int width, int height)
    : window(window),
      width(width),
      height(height),
      colour(static_cast<std::size_t>(width) * height, 0xFF000000u),
      depth(static_cast<std::size_t>(width) * height, 0xFFFF),
      world(SoftMatrix::Identity()),
      view(SoftMatrix::Identity()),
      projection(SoftMatrix::Identity()),
      combined(SoftMatrix::Identity()) {}

SoftDevice::~SoftDevice() {
  if (frameSurface) SDL_FreeSurface(static_cast<SDL_Surface*>(frameSurface));
}

void SoftDevice::Clear(std::uint32_t argb, float depthValue) {
  std::fill(colour.begin(), colour.end(), argb);
  uniformDepth = DepthValue(depthValue);
  std::fill(depth.begin(), depth.end(), uniformDepth);
  depthUniform = true;
}

void SoftDevice::Present() {
  if (!window || !frameSurface) return;
  SDL_Surface* target = SDL_GetWindowSurface(window->Handle());
  if (!target) return;
  SDL_Surface* frame = static_cast<SDL_Surface*>(frameSurface);
  const PictureRect picture = window->Picture();
  if (picture.x == 0 && picture.y == 0 && picture.width == width && picture.height == height && target->w == width &&
      target->h == height) {
    SDL_BlitSurface(frame, nullptr, target, nullptr);
  } else {
    // A larger (full-screen) window: bars around the picture, the picture scaled into it.
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    SDL_Rect destination{picture.x, picture.y, picture.width, picture.height};
    SDL_BlitScaled(frame, nullptr, target, &destination);
  }
  SDL_UpdateWindowSurface(window->Handle());
}

void SoftDevice::SetTransform(SoftTransform which, const SoftMatrix& matrix) {
  switch (which) {
    case SoftTransform::World:
      world = matrix;
      break;
    case SoftTransform::View:
      view = matrix;
      break;
    case SoftTransform::Projection:
      projection = matrix;
      break;
  }
  combined = world * view * projection;
}

SoftDevice::ScreenVertex SoftDevice::ToScreen(const SoftVertex& vertex) const {
  const float in[4] = {vertex.x, vertex.y, vertex.z, 1.0f};
  float out[4] = {0, 0, 0, 0};
  for (int column = 0; column < 4; ++column)
    for (int k = 0; k < 4; ++k) out[column] += in[k] * combined.m[k][column];
  const float w = out[3] != 0.0f ? out[3] : 1.0f;
  ScreenVertex screen;
  screen.x = (out[0] / w + 1.0f) * 0.5f * static_cast<float>(width);
  screen.y = (1.0f - out[1] / w) * 0.5f * static_cast<float>(height);
  screen.z = out[2] / w;
  // Without lights every lit vertex is black and transparent (the material's colours are zero).
  const std::uint32_t diffuse = states.lighting ? 0u : vertex.diffuse;
  screen.a = static_cast<float>(diffuse >> 24);
  screen.r = static_cast<float>((diffuse >> 16) & 255);
  screen.g = static_cast<float>((diffuse >> 8) & 255);
  screen.b = static_cast<float>(diffuse & 255);
  screen.u = vertex.tu;
  screen.v = vertex.tv;
  return screen;
}

void SoftDevice::DrawPrimitive(SoftPrimitive type, int startVertex, int primitiveCount) {
  if (!inScene || !stream || startVertex < 0 || primitiveCount <= 0) return;
  const int available = stream->Count() - startVertex;
  const SoftVertex* vertices = stream->Data() + startVertex;
  switch (type) {
    case SoftPrimitive::TriangleFan: {
      const int count = std::min(primitiveCount, available - 2);
      if (count <= 0) return;
      const ScreenVertex first = ToScreen(vertices[0]);
      ScreenVertex previous = ToScreen(vertices[1]);
      for (int i = 0; i < count; ++i) {
        const ScreenVertex next = ToScreen(vertices[i + 2]);
        DrawTriangle(first, previous, next);
        previous = next;
      }
      break;
    }
    case SoftPrimitive::TriangleList:
      for (int i = 0; i < primitiveCount && 3 * i + 2 < available; ++i)
        DrawTriangle(ToScreen(vertices[3 * i]), ToScreen(vertices[3 * i + 1]), ToScreen(vertices[3 * i + 2]));
      break;
    case SoftPrimitive::LineList:
      for (int i = 0; i < primitiveCount && 2 * i + 1 < available; ++i)
        DrawLine(ToScreen(vertices[2 * i]), ToScreen(vertices[2 * i + 1]));
      break;
  }
}

namespace {

// A primitive's colour, texture and blending, as far as they do not change along it.
struct Shading {
  SpanFunction span = nullptr;
  SpanContext context;
};

Shading PrepareShading(const SoftRenderStates& states, const SoftTexture* texture, bool gouraud, bool minifying,
                       bool depthWork) {
  Shading shading;
  SpanContext& c = shading.context;
  const bool textured =
      texture && texture->Width() > 0 &&
      (states.colourOp != SoftTextureOp::SelectDiffuse || states.alphaOp != SoftTextureOp::SelectDiffuse);
  if (textured) {
    c.texels = texture->Texels();
    c.textureWidth = texture->Width();
    c.textureHeight = texture->Height();
    c.widthIsPowerOfTwo = (c.textureWidth & (c.textureWidth - 1)) == 0;
    c.heightIsPowerOfTwo = (c.textureHeight & (c.textureHeight - 1)) == 0;
    c.colourOp = states.colourOp;
    c.alphaOp = states.alphaOp;
  }
  c.sourceBlend = states.sourceBlend;
  c.destinationBlend = states.destinationBlend;
  int blend = kNoBlend;
  if (states.alphaBlend) {
    blend = states.sourceBlend == SoftBlend::SourceAlpha && states.destinationBlend == SoftBlend::InverseSourceAlpha
                ? kSourceAlphaBlend
                : kGeneralBlend;
  }
  const bool linear = (minifying ? states.minFilter : states.magFilter) == SoftFilter::Linear;
  shading.span = ChooseSpan(textured, linear, gouraud, blend, depthWork);
  return shading;
}

}  // namespace

bool SoftDevice::DepthPasses(float z0, float z1, float z2, bool& depthWork) {
  depthWork = states.depthTest;
  if (!states.depthTest || !depthUniform || z0 != z1 || z0 != z2) {
    if (states.depthTest) depthUniform = false;
    return true;
  }
  // Over a depth buffer that holds one value everywhere, a flat primitive either passes
  // everywhere or nowhere; at that very depth it passes and changes nothing, so the test and
  // the writes can be skipped with the same result.
  const std::uint16_t z = DepthValue(z0);
  if (z > uniformDepth) return false;
  if (z == uniformDepth) {
    depthWork = false;
    return true;
  }
  depthUniform = false;
  return true;
}

void SoftDevice::DrawTriangle(const ScreenVertex& v0, const ScreenVertex& v1, const ScreenVertex& v2) {
  if ((v0.z < 0 && v1.z < 0 && v2.z < 0) || (v0.z > 1 && v1.z > 1 && v2.z > 1)) return;
  if (!InGuardBand(v0.x, v0.y) || !InGuardBand(v1.x, v1.y) || !InGuardBand(v2.x, v2.y)) return;
  struct Point {
    std::int64_t x, y;
  };
  const Point p[3] = {{Snap(v0.x), Snap(v0.y)}, {Snap(v1.x), Snap(v1.y)}, {Snap(v2.x), Snap(v2.y)}};
  const std::int64_t area2 = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
  if (area2 == 0) return;
  // Screen y runs down, so a positive area is clockwise as seen.
  if ((states.cull == SoftCull::Clockwise && area2 > 0) || (states.cull == SoftCull::CounterClockwise && area2 < 0))
    return;

  // Planes through the three vertices: value = at v0 + dx (x - x0) + dy (y - y0).
  const float x0 = static_cast<float>(p[0].x) / kSubpixel, y0 = static_cast<float>(p[0].y) / kSubpixel;
  const float e1x = static_cast<float>(p[1].x - p[0].x) / kSubpixel,
              e1y = static_cast<float>(p[1].y - p[0].y) / kSubpixel;
  const float e2x = static_cast<float>(p[2].x - p[0].x) / kSubpixel,
              e2y = static_cast<float>(p[2].y - p[0].y) / kSubpixel;
  const float inverseArea = 1.0f / (e1x * e2y - e2x * e1y);
  struct Plane {
    float at0, dx, dy;
    float At(float x, float y, float x0, float y0) const { return at0 + dx * (x - x0) + dy * (y - y0); }
  };
  auto plane = [&](float a0, float a1, float a2) {
    const float d1 = a1 - a0, d2 = a2 - a0;
    return Plane{a0, (d1 * e2y - d2 * e1y) * inverseArea, (d2 * e1x - d1 * e2x) * inverseArea};
  };
  const Plane pa = plane(v0.a, v1.a, v2.a), pr = plane(v0.r, v1.r, v2.r), pg = plane(v0.g, v1.g, v2.g),
              pb = plane(v0.b, v1.b, v2.b), pz = plane(v0.z, v1.z, v2.z);
  const float tw = texture ? static_cast<float>(texture->Width()) : 1.0f;
  const float th = texture ? static_cast<float>(texture->Height()) : 1.0f;
  const Plane ps = plane(v0.u * tw, v1.u * tw, v2.u * tw), pt = plane(v0.v * th, v1.v * th, v2.v * th);

  const bool gouraud =
      pa.dx != 0 || pa.dy != 0 || pr.dx != 0 || pr.dy != 0 || pg.dx != 0 || pg.dy != 0 || pb.dx != 0 || pb.dy != 0;
  // More than one texel per pixel in either direction selects the minification filter.
  const float rho = std::max(ps.dx * ps.dx + pt.dx * pt.dx, ps.dy * ps.dy + pt.dy * pt.dy);
  bool depthWork = false;
  if (!DepthPasses(v0.z, v1.z, v2.z, depthWork)) return;
  Shading shading = PrepareShading(states, texture, gouraud, rho > 1.0001f, depthWork);
  SpanContext& c = shading.context;
  c.flatColour = PackColour(v0.a, v0.r, v0.g, v0.b);
  c.a.step = pa.dx, c.r.step = pr.dx, c.g.step = pg.dx, c.b.step = pb.dx, c.z.step = pz.dx;
  c.s.step = ps.dx, c.t.step = pt.dx;

  // Sort by y (then x, so both triangles on a shared edge walk it the same way).
  int order[3] = {0, 1, 2};
  std::sort(order, order + 3, [&](int i, int j) { return p[i].y != p[j].y ? p[i].y < p[j].y : p[i].x < p[j].x; });
  const Point top = p[order[0]], mid = p[order[1]], bottom = p[order[2]];
  if (bottom.y == top.y) return;
  const bool midOnLeft = (bottom.x - top.x) * (mid.y - top.y) - (bottom.y - top.y) * (mid.x - top.x) > 0;

  // First pixel column at or right of the edge a-b on the row whose centre is yc (subpixels):
  // a pixel belongs to the shape when its centre lies on or right of the left edge and
  // strictly left of the right edge.
  auto edgeColumn = [](const Point& a, const Point& b, std::int64_t yc) {
    const std::int64_t num = (yc - a.y) * (b.x - a.x) + (a.x - kHalfPixel) * (b.y - a.y);
    return CeilDiv(num, (b.y - a.y) * kSubpixel);
  };
  // Rows whose centres lie below the top and on or above the bottom.
  const std::int64_t firstRow = std::max<std::int64_t>(FloorDiv(top.y - kHalfPixel, kSubpixel) + 1, 0);
  const std::int64_t lastRow = std::min<std::int64_t>(FloorDiv(bottom.y - kHalfPixel, kSubpixel), height - 1);
  for (std::int64_t y = firstRow; y <= lastRow; ++y) {
    const std::int64_t yc = y * kSubpixel + kHalfPixel;
    const bool upper = yc <= mid.y;
    const Point& shortA = upper ? top : mid;
    const Point& shortB = upper ? mid : bottom;
    if (shortA.y == shortB.y) continue;
    const std::int64_t longColumn = edgeColumn(top, bottom, yc);
    const std::int64_t shortColumn = edgeColumn(shortA, shortB, yc);
    const std::int64_t left = std::max<std::int64_t>(midOnLeft ? shortColumn : longColumn, 0);
    const std::int64_t right = std::min<std::int64_t>(midOnLeft ? longColumn : shortColumn, width);
    if (left >= right) continue;
    // Attributes at the centre of the run's first pixel; the span steps them to the right.
    const float px = static_cast<float>(left) + 0.5f, py = static_cast<float>(y) + 0.5f;
    c.a.start = pa.At(px, py, x0, y0), c.r.start = pr.At(px, py, x0, y0);
    c.g.start = pg.At(px, py, x0, y0), c.b.start = pb.At(px, py, x0, y0);
    c.z.start = pz.At(px, py, x0, y0);
    c.s.start = ps.At(px, py, x0, y0), c.t.start = pt.At(px, py, x0, y0);
    c.row = colour.data() + y * width;
    c.depthRow = depth.data() + y * width;
    shading.span(c, static_cast<int>(left), static_cast<int>(right));
  }
}

void SoftDevice::DrawLine(const ScreenVertex& a, const ScreenVertex& b) {
  if ((a.z < 0 && b.z < 0) || (a.z > 1 && b.z > 1)) return;
  if (!InGuardBand(a.x, a.y) || !InGuardBand(b.x, b.y)) return;
  const std::int64_t ax = Snap(a.x), ay = Snap(a.y), bx = Snap(b.x), by = Snap(b.y);
  const std::int64_t dx = bx - ax, dy = by - ay;
  if (dx == 0 && dy == 0) return;
  const bool gouraud = a.a != b.a || a.r != b.r || a.g != b.g || a.b != b.b;
  const float tw = texture ? static_cast<float>(texture->Width()) : 1.0f;
  const float th = texture ? static_cast<float>(texture->Height()) : 1.0f;
  bool depthWork = false;
  if (!DepthPasses(a.z, b.z, b.z, depthWork)) return;
  Shading shading = PrepareShading(states, texture, gouraud, false, depthWork);
  SpanContext& c = shading.context;
  c.flatColour = PackColour(a.a, a.r, a.g, a.b);

  // Lines follow the diamond-exit rule: a pixel is drawn when the line leaves the diamond
  // inscribed in it. Along the major axis that is one pixel per column (or row) whose centre
  // the line passes, from the start inclusive to the end exclusive, plus the first pixel when
  // the line starts inside its diamond, less the last when it ends inside its diamond.
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const std::int64_t majorA = xMajor ? ax : ay, majorB = xMajor ? bx : by;
  const std::int64_t minorA = xMajor ? ay : ax, minorB = xMajor ? by : bx;
  const std::int64_t majorD = majorB - majorA, minorD = minorB - minorA;
  const bool forward = majorD > 0;
  auto insideDiamond = [](std::int64_t x, std::int64_t y) {
    const std::int64_t cx = FloorDiv(x, kSubpixel) * kSubpixel + kHalfPixel;
    const std::int64_t cy = FloorDiv(y, kSubpixel) * kSubpixel + kHalfPixel;
    return std::llabs(x - cx) + std::llabs(y - cy) < kHalfPixel;
  };
  // Centres c with a <= c < b going forward, b < c <= a going back.
  std::int64_t first = forward ? CeilDiv(majorA - kHalfPixel, kSubpixel) : FloorDiv(majorA - kHalfPixel, kSubpixel);
  std::int64_t last =
      forward ? CeilDiv(majorB - kHalfPixel, kSubpixel) - 1 : FloorDiv(majorB - kHalfPixel, kSubpixel) + 1;
  const std::int64_t step = forward ? 1 : -1;
  const std::int64_t startCell = FloorDiv(majorA, kSubpixel), endCell = FloorDiv(majorB, kSubpixel);
  const bool extraStart = startCell == first - step && insideDiamond(ax, ay);
  if (endCell == last && insideDiamond(bx, by)) last -= step;
  // Only the part of the line over the frame buffer is walked.
  const std::int64_t limit = (xMajor ? width : height) - 1;
  first = forward ? std::max<std::int64_t>(first, 0) : std::min(first, limit);
  last = forward ? std::min(last, limit) : std::max<std::int64_t>(last, 0);

  const bool textured = c.texels != nullptr;
  auto spanPlot = [&](std::int64_t px, std::int64_t py, float t) {
    const float ft = std::clamp(t, 0.0f, 1.0f);
    auto mix = [ft](float p, float q) { return p + (q - p) * ft; };
    c.a.start = mix(a.a, b.a), c.r.start = mix(a.r, b.r), c.g.start = mix(a.g, b.g), c.b.start = mix(a.b, b.b);
    c.z.start = mix(a.z, b.z);
    c.s.start = mix(a.u, b.u) * tw, c.t.start = mix(a.v, b.v) * th;
    c.row = colour.data() + py * width;
    c.depthRow = depth.data() + py * width;
    shading.span(c, static_cast<int>(px), static_cast<int>(px) + 1);
  };
  // The renderer's lines (untextured, blended by source alpha) are drawn inline, a pixel at a time.
  const std::uint16_t flatZ = DepthValue(a.z);
  const bool flatDepth = a.z == b.z;
  const std::uint32_t from = PackColour(a.a, a.r, a.g, a.b), to = PackColour(b.a, b.r, b.g, b.b);
  std::uint32_t* const pixels = colour.data();
  std::uint16_t* const depths = depth.data();
  const std::size_t pitch = static_cast<std::size_t>(width);
  auto plainPlot = [=](std::int64_t px, std::int64_t py, float t) {
    const std::size_t at = static_cast<std::size_t>(py) * pitch + static_cast<std::size_t>(px);
    if (depthWork) {
      const std::uint16_t z = flatDepth ? flatZ : DepthValue(a.z + (b.z - a.z) * t);
      if (z > depths[at]) return;
      depths[at] = z;
    }
    std::uint32_t argb = from;
    if (gouraud) {
      // Eight-bit weights, as the texture filter uses; t stays within the line.
      const int w = static_cast<int>(t * 256.0f + 0.5f);
      argb = w >= 256 ? to : w <= 0 ? from : Lerp(from, to, static_cast<std::uint32_t>(w));
    }
    pixels[at] = BlendSourceAlpha(argb, pixels[at]);
  };

  auto walk = [&](auto&& plot) {
    auto clipped = [&](std::int64_t px, std::int64_t py, float t) {
      if (px >= 0 && py >= 0 && px < width && py < height) plot(px, py, t);
    };
    if (extraStart) clipped(FloorDiv(ax, kSubpixel), FloorDiv(ay, kSubpixel), 0.0f);
    const std::int64_t count = forward ? last - first + 1 : first - last + 1;
    if (count <= 0) return;
    // The minor coordinate at each centre, exactly: (minorA majorD + (centre - majorA) minorD) /
    // (majorD subpixels), kept as quotient and remainder and stepped without dividing.
    const std::int64_t firstCentre = first * kSubpixel + kHalfPixel;
    std::int64_t num = minorA * majorD + (firstCentre - majorA) * minorD;
    std::int64_t stepNum = step * kSubpixel * minorD;
    std::int64_t den = majorD * kSubpixel;
    if (den < 0) num = -num, stepNum = -stepNum, den = -den;
    std::int64_t quotient = FloorDiv(num, den), remainder = num - quotient * den;
    const std::int64_t stepQuotient = FloorDiv(stepNum, den), stepRemainder = stepNum - stepQuotient * den;
    const bool fallingRight = (minorD < 0) != (majorD < 0) && minorD != 0;
    const float t0 = static_cast<float>(firstCentre - majorA) / static_cast<float>(majorD);
    const float dt = static_cast<float>(step * kSubpixel) / static_cast<float>(majorD);
    for (std::int64_t n = 0, i = first; n < count; ++n, i += step) {
      const float t = t0 + dt * static_cast<float>(n);
      if (xMajor) {
        // On a row border, the row the line enters just right of the centre.
        clipped(i, quotient - (remainder == 0 && fallingRight ? 1 : 0), t);
      } else {
        // On a column border, the column on the left.
        clipped(remainder == 0 ? quotient - 1 : quotient, i, t);
      }
      quotient += stepQuotient;
      remainder += stepRemainder;
      if (remainder >= den) remainder -= den, ++quotient;
    }
  };
  if (!textured && states.alphaBlend && states.sourceBlend == SoftBlend::SourceAlpha &&
      states.destinationBlend == SoftBlend::InverseSourceAlpha)
    walk(plainPlot);
  else
    walk(spanPlot);
}

void SoftDevice::DrawCoverage(int x, int y, int columns, int rows, const std::uint8_t* coverage, std::uint32_t argb) {
  if (!inScene || !coverage) return;
  const std::uint32_t alpha = argb >> 24, rgb = argb & 0x00FFFFFFu;
  const int firstRow = std::max(0, -y), lastRow = std::min(rows, height - y);
  const int firstColumn = std::max(0, -x), lastColumn = std::min(columns, width - x);
  for (int row = firstRow; row < lastRow; ++row) {
    const std::uint8_t* mask = coverage + static_cast<std::size_t>(row) * columns;
    std::uint32_t* target = colour.data() + static_cast<std::size_t>(y + row) * width + x;
    for (int column = firstColumn; column < lastColumn; ++column)
      if (mask[column]) target[column] = BlendSourceAlpha(Mul255(mask[column], alpha) << 24 | rgb, target[column]);
  }
}

}  // namespace platform
