#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "platform/soft_device.h"

namespace {

using namespace platform;

constexpr int kWidth = 800, kHeight = 600;
constexpr std::uint32_t kBlack = 0xFF000000u;  // cleared; its colour reads as 0

// A device set up as the "-d3d" renderer sets it: y-up space centred on the screen, blending.
class SoftDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device = SoftDevice::CreateOffscreen(kWidth, kHeight);
    SoftRenderStates& states = device->States();
    states.lighting = false;
    states.cull = SoftCull::None;
    states.alphaBlend = true;
    states.sourceBlend = SoftBlend::SourceAlpha;
    states.destinationBlend = SoftBlend::InverseSourceAlpha;
    states.alphaOp = SoftTextureOp::Modulate;
    device->SetTransform(SoftTransform::Projection, SoftMatrix::OrthographicLH(kWidth, kHeight, 0, 1));
    device->Clear(kBlack, 1.0f);
    device->BeginScene();
  }

  // Screen pixels in, as the renderer converts them.
  SoftVertex At(float x, float y, std::uint32_t diffuse, float u = 0, float v = 0, float z = 1) const {
    return {x - kWidth / 2, -(y - kHeight / 2), z, diffuse, u, v};
  }
  void Draw(SoftPrimitive type, const std::vector<SoftVertex>& vertices, int count) {
    buffer = std::make_unique<SoftVertexBuffer>(static_cast<int>(vertices.size()));
    std::copy(vertices.begin(), vertices.end(), buffer->Lock());
    device->SetStreamSource(buffer.get());
    device->DrawPrimitive(type, 0, count);
  }
  void Quad(float x1, float y1, float x2, float y2, std::uint32_t diffuse) {
    Draw(SoftPrimitive::TriangleFan, {At(x1, y1, diffuse), At(x2, y1, diffuse), At(x2, y2, diffuse), At(x1, y2, diffuse)}, 2);
  }
  void Line(float x1, float y1, float x2, float y2, std::uint32_t from, std::uint32_t to) {
    Draw(SoftPrimitive::LineList, {At(x1, y1, from), At(x2, y2, to)}, 1);
  }
  // The colour shown; the frame buffer's alpha is what blending left and never seen.
  std::uint32_t Rgb(int x, int y) const { return device->Pixel(x, y) & 0x00FFFFFFu; }
  std::set<std::pair<int, int>> Lit(int x1 = 0, int y1 = 0, int x2 = kWidth, int y2 = kHeight) const {
    std::set<std::pair<int, int>> lit;
    for (int y = y1; y < y2; ++y)
      for (int x = x1; x < x2; ++x)
        if (Rgb(x, y) != 0) lit.insert({x, y});
    return lit;
  }
  // Every pixel that is not black holds exactly the colour: touched once, never twice.
  void ExpectOnlyBlackOr(std::uint32_t colour) const {
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (Rgb(x, y) != 0 && Rgb(x, y) != colour && ++wrong <= 5)
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") = " << std::hex << Rgb(x, y);
  }

  std::unique_ptr<SoftDevice> device;
  std::unique_ptr<SoftVertexBuffer> buffer;
};

// Half-transparent white over black gives 0x80 grey once; a second coat would give 0xC0.
constexpr std::uint32_t kHalfWhite = 0x80FFFFFFu;
constexpr std::uint32_t kOneCoat = 0x808080u;

TEST_F(SoftDeviceTest, FullScreenQuadCoversEveryPixelExactlyOnce) {
  Quad(0, 0, 800, 600, kHalfWhite);
  ASSERT_EQ(Lit().size(), static_cast<std::size_t>(kWidth * kHeight));
  ExpectOnlyBlackOr(kOneCoat);
}

TEST_F(SoftDeviceTest, TrianglesSharingEdgesNeverOverlapOrLeaveGaps) {
  // A wheel of thin triangles around a centre off the pixel grid, and a turned square cut on
  // its diagonal: every shared edge is slanted.
  std::vector<SoftVertex> wheel{At(300.3f, 300.7f, kHalfWhite)};
  for (int i = 0; i <= 37; ++i) {
    const float angle = static_cast<float>(i) * 6.2831853f / 37.0f;
    wheel.push_back(At(300.3f + 200.0f * std::cos(angle), 300.7f + 200.0f * std::sin(angle), kHalfWhite));
  }
  Draw(SoftPrimitive::TriangleFan, wheel, 37);
  Draw(SoftPrimitive::TriangleFan,
       {At(650, 120.25f, kHalfWhite), At(760.5f, 230, kHalfWhite), At(650, 340.75f, kHalfWhite), At(539.5f, 230, kHalfWhite)}, 2);
  ExpectOnlyBlackOr(kOneCoat);
  // No hole inside the wheel: every pixel within 190 pixels of its centre is lit.
  for (int y = 120; y < 480; ++y)
    for (int x = 120; x < 480; ++x)
      if ((x + 0.5f - 300.3f) * (x + 0.5f - 300.3f) + (y + 0.5f - 300.7f) * (y + 0.5f - 300.7f) < 190.0f * 190.0f) {
        ASSERT_EQ(Rgb(x, y), kOneCoat) << x << ", " << y;
      }
}

TEST_F(SoftDeviceTest, FillRuleOwnsLeftAndBottomEdgesThroughPixelCentres) {
  struct Case {
    float x1, y1, x2, y2;
    int left, top, right, bottom;  // inclusive pixel box
  };
  const Case cases[] = {
      {10, 20, 30, 40, 10, 20, 29, 39},
      {30, 40, 10, 20, 10, 20, 29, 39},          // corners given the other way round
      {10.5f, 10.5f, 15.5f, 15.5f, 10, 11, 14, 15},  // centres on all four edges
      {10.2f, 10.7f, 15.6f, 15.3f, 10, 11, 15, 14},
      {5, 5, 5.4f, 9, 5, 5, 4, 8},               // thinner than a column and clear of its centre: nothing
  };
  for (const Case& c : cases) {
    device->Clear(kBlack, 1.0f);
    Quad(c.x1, c.y1, c.x2, c.y2, 0xFFFFFFFFu);
    const auto lit = Lit(0, 0, 64, 64);
    const int expected = std::max(0, c.right - c.left + 1) * std::max(0, c.bottom - c.top + 1);
    EXPECT_EQ(lit.size(), static_cast<std::size_t>(expected)) << c.x1 << ", " << c.y1 << " - " << c.x2 << ", " << c.y2;
    if (expected == 0 || lit.empty()) continue;
    EXPECT_EQ(*lit.begin(), std::make_pair(c.left, c.top));
    EXPECT_EQ(*lit.rbegin(), std::make_pair(c.right, c.bottom));
  }
}

TEST_F(SoftDeviceTest, LinesLightOnePixelPerColumnOrRowAndLeaveTheirFarEndOpen) {
  using Pixels = std::set<std::pair<int, int>>;
  struct Case {
    float x1, y1, x2, y2;
    Pixels expected;
  };
  const Case cases[] = {
      // Through pixel centres (as the renderer draws them): start lit, end open.
      {2.5f, 3.5f, 6.5f, 3.5f, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
      {6.5f, 3.5f, 2.5f, 3.5f, {{6, 3}, {5, 3}, {4, 3}, {3, 3}}},
      {4.5f, 1.5f, 4.5f, 4.5f, {{4, 1}, {4, 2}, {4, 3}}},
      {1.5f, 1.5f, 5.5f, 5.5f, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
      // Where the line crosses a row border at a column centre, the row it enters going right.
      {1.5f, 1.5f, 9.5f, 3.5f, {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 3}, {8, 3}}},
      {1.5f, 3.5f, 9.5f, 1.5f, {{1, 3}, {2, 3}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 1}, {8, 1}}},
      // On pixel borders: the column centres decide, the row below (or column left) takes ties.
      {2, 3, 6, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
      {3, 2, 3, 5, {{2, 2}, {2, 3}, {2, 4}}},
      {2, 2, 2, 2, {}},
  };
  for (const Case& c : cases) {
    device->Clear(kBlack, 1.0f);
    Line(c.x1, c.y1, c.x2, c.y2, 0xFFFFFFFFu, 0xFFFFFFFFu);
    EXPECT_EQ(Lit(0, 0, 16, 16), c.expected) << c.x1 << ", " << c.y1 << " - " << c.x2 << ", " << c.y2;
  }
}

TEST_F(SoftDeviceTest, FarAndNonsenseCoordinatesAreClippedOrSkippedSafely) {
  // A line from far off one side to far off the other lights exactly its row on screen.
  Line(-100000.5f, 10.5f, 100000.5f, 10.5f, 0xFFFFFFFFu, 0xFFFFFFFFu);
  EXPECT_EQ(Lit(0, 0, kWidth, 20).size(), static_cast<std::size_t>(kWidth));
  // A quad reaching a million pixels out still covers the screen once.
  device->Clear(kBlack, 1.0f);
  Quad(-1.0e6f, -1.0e6f, 1.0e6f, 1.0e6f, kHalfWhite);
  ASSERT_EQ(Lit().size(), static_cast<std::size_t>(kWidth * kHeight));
  ExpectOnlyBlackOr(kOneCoat);
  // Beyond that, or not numbers at all: nothing is drawn, nothing breaks.
  device->Clear(kBlack, 1.0f);
  const float nan = std::nanf("");
  Line(-3.0e9f, 5, 3.0e9f, 5, 0xFFFFFFFFu, 0xFFFFFFFFu);
  Line(nan, 5, 10, 5, 0xFFFFFFFFu, 0xFFFFFFFFu);
  Quad(nan, 0, 100, 100, 0xFFFFFFFFu);
  Quad(0, 0, 3.0e9f, 100, 0xFFFFFFFFu);
  EXPECT_TRUE(Lit().empty());
  // Texture coordinates of any size sample something without reading outside the texture.
  SoftImage image;
  image.width = image.height = 3;
  image.texels.assign(9, 0xFF00FF00u);
  const SoftTexture texture(std::move(image));
  device->SetTexture(&texture);
  Draw(SoftPrimitive::TriangleFan,
       {At(0, 0, 0xFFFFFFFFu, -1.0e30f, nan), At(50, 0, 0xFFFFFFFFu, 1.0e30f, 7.3f),
        At(50, 50, 0xFFFFFFFFu, 5.0e6f, -9.0e6f), At(0, 50, 0xFFFFFFFFu, -5.0e4f, 1.0e4f)},
       2);
  EXPECT_EQ(Rgb(25, 25), 0x00FF00u);
}

TEST_F(SoftDeviceTest, ColoursBlendAlongLinesAndAcrossTriangles) {
  Line(0.5f, 10.5f, 100.5f, 10.5f, 0xFFFF0000u, 0xFF0000FFu);
  EXPECT_EQ(Rgb(0, 10), 0xFF0000u);
  const std::uint32_t middle = Rgb(50, 10);
  EXPECT_NEAR(static_cast<int>((middle >> 16) & 255), 128, 2);
  EXPECT_NEAR(static_cast<int>(middle & 255), 128, 2);
  EXPECT_EQ(middle & 0xFF00u, 0u);

  Draw(SoftPrimitive::TriangleFan,
       {At(200, 200, 0xFF000000u), At(300, 200, 0xFFFF0000u), At(300, 300, 0xFFFF0000u), At(200, 300, 0xFF000000u)}, 2);
  for (int x : {200, 249, 299}) {
    const int expected = (x + 0.5 - 200) / 100 * 255 + 0.5;
    EXPECT_NEAR(static_cast<int>((Rgb(x, 210) >> 16) & 255), expected, 1) << x;
    EXPECT_EQ(Rgb(x, 210) >> 16 & 255, Rgb(x, 290) >> 16 & 255) << "the same across both triangles";
  }
}

// 2 x 2 texture: red, green on top; blue, white below.
SoftTexture Checker() {
  SoftImage image;
  image.width = image.height = 2;
  image.texels = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
  return SoftTexture(std::move(image));
}

TEST_F(SoftDeviceTest, TexturesSampleTexelCentresWithPointOrLinearMagnification) {
  const SoftTexture texture = Checker();
  device->SetTexture(&texture);
  auto sprite = [&](float x, float y, float size) {
    Draw(SoftPrimitive::TriangleFan,
         {At(x, y, 0xFFFFFFFFu, 0, 0), At(x + size, y, 0xFFFFFFFFu, 1, 0), At(x + size, y + size, 0xFFFFFFFFu, 1, 1),
          At(x, y + size, 0xFFFFFFFFu, 0, 1)},
         2);
  };
  for (SoftFilter filter : {SoftFilter::Point, SoftFilter::Linear}) {
    device->States().magFilter = filter;
    // Texel for pixel, both filters give the texels themselves.
    sprite(10, 10, 2);
    EXPECT_EQ(Rgb(10, 10), 0xFF0000u);
    EXPECT_EQ(Rgb(11, 10), 0x00FF00u);
    EXPECT_EQ(Rgb(10, 11), 0x0000FFu);
    EXPECT_EQ(Rgb(11, 11), 0xFFFFFFu);
  }
  device->States().magFilter = SoftFilter::Point;
  sprite(100, 100, 40);
  EXPECT_EQ(Rgb(119, 100), 0xFF0000u);
  EXPECT_EQ(Rgb(120, 100), 0x00FF00u);
  device->States().magFilter = SoftFilter::Linear;
  sprite(200, 100, 40);
  // At the middle of the top half, red and green meet halfway.
  const std::uint32_t mixed = Rgb(220, 100);
  EXPECT_NEAR(static_cast<int>((mixed >> 16) & 255), 128, 10);
  EXPECT_NEAR(static_cast<int>((mixed >> 8) & 255), 128, 10);
  // Coordinates wrap: the right edge of the magnified picture leans back toward the left texel.
  EXPECT_GT((Rgb(239, 100) >> 16) & 255, 0u);
}

TEST_F(SoftDeviceTest, DiffuseAlphaFadesTheTexture) {
  const SoftTexture texture = Checker();
  device->SetTexture(&texture);
  Draw(SoftPrimitive::TriangleFan,
       {At(0, 0, 0x80FFFFFFu, 0, 0), At(2, 0, 0x80FFFFFFu, 1, 0), At(2, 2, 0x80FFFFFFu, 1, 1), At(0, 2, 0x80FFFFFFu, 0, 1)}, 2);
  EXPECT_EQ(Rgb(0, 0), 0x800000u);
  EXPECT_EQ(Rgb(1, 1), 0x808080u);
}

TEST_F(SoftDeviceTest, StatesThatStopDrawing) {
  struct Case {
    const char* what;
    void (*change)(SoftDevice&);
    float depth;
    bool drawn;
  };
  const Case cases[] = {
      {"set as the renderer sets it", [](SoftDevice&) {}, 1.0f, true},
      {"depth beyond what was cleared", [](SoftDevice&) {}, 0.5f, false},
      {"depth test off", [](SoftDevice& d) { d.States().depthTest = false; }, 0.5f, true},
      {"clockwise culled", [](SoftDevice& d) { d.States().cull = SoftCull::Clockwise; }, 1.0f, false},
      {"counter-clockwise culled", [](SoftDevice& d) { d.States().cull = SoftCull::CounterClockwise; }, 1.0f, true},
      {"outside a scene", [](SoftDevice& d) { d.EndScene(); }, 1.0f, false},
  };
  for (const Case& c : cases) {
    SetUp();
    c.change(*device);
    device->Clear(kBlack, c.depth);
    // Clockwise on the screen, as the renderer's quads are.
    Quad(10, 10, 20, 20, 0xFFFFFFFFu);
    EXPECT_EQ(Rgb(15, 15) == 0xFFFFFFu, c.drawn) << c.what;
  }
  SetUp();
  device->States().lighting = true;
  device->States().alphaBlend = false;
  device->Clear(0xFF00FF00u, 1.0f);
  Quad(10, 10, 20, 20, 0xFFFFFFFFu);
  EXPECT_EQ(Rgb(15, 15), 0u) << "lit without lights is black";
}

TEST_F(SoftDeviceTest, DepthKeepsTheNearerPrimitiveWhereTheyOverlap) {
  device->States().alphaBlend = false;
  auto square = [&](float x, float z, std::uint32_t diffuse) {
    Draw(SoftPrimitive::TriangleFan,
         {At(x, 10, diffuse, 0, 0, z), At(x + 20, 10, diffuse, 0, 0, z), At(x + 20, 30, diffuse, 0, 0, z),
          At(x, 30, diffuse, 0, 0, z)},
         2);
  };
  square(10, 1.0f, 0xFFFF0000u);  // at the cleared depth: drawn
  square(20, 0.5f, 0xFF00FF00u);  // nearer: drawn over the red
  square(25, 0.8f, 0xFF0000FFu);  // farther than the green, nearer than the clear
  square(5, 1.0f, 0xFFFFFFFFu);   // at the cleared depth again: only where nothing nearer is
  EXPECT_EQ(Rgb(7, 20), 0xFFFFFFu);
  EXPECT_EQ(Rgb(15, 20), 0xFFFFFFu);
  EXPECT_EQ(Rgb(22, 20), 0x00FF00u);
  EXPECT_EQ(Rgb(35, 20), 0x00FF00u);
  EXPECT_EQ(Rgb(42, 20), 0x0000FFu);
}

TEST_F(SoftDeviceTest, CoverageBlendsInTheColourAndClipsAtTheEdges) {
  const std::uint8_t mask[] = {255, 128, 0, 255};
  device->DrawCoverage(-1, 599, 2, 2, mask, 0xFF00FF00u);
  EXPECT_EQ(Rgb(0, 599), 0x008000u);
  device->DrawCoverage(10, 10, 2, 2, mask, 0x8000FF00u);
  EXPECT_EQ(Rgb(10, 10), 0x008000u);
  EXPECT_EQ(Rgb(11, 10), 0x004000u);
  EXPECT_EQ(Rgb(10, 11), 0u);
}

}  // namespace
