#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "render/d3d_renderer.h"
#include "render/gl_renderer.h"
#include "render_fixture.h"

namespace {

// The scene: everything but text above this row, text below it.
constexpr int kTextTop = 440;

// 32 x 32, 32 bits: colour ramps across and down, a translucent disc on an opaque square with
// a clear corner, so that filtering, fading and orientation all show.
std::string PatternTga() {
  std::string pixels;
  for (int row = 31; row >= 0; --row)  // stored bottom row first
    for (int column = 0; column < 32; ++column) {
      const int dx = column - 16, dy = row - 16;
      const bool disc = dx * dx + dy * dy < 100;
      const bool corner = column < 6 && row < 6;
      const char alpha = corner ? '\x00' : disc ? '\x90' : '\xFF';
      pixels += std::string{static_cast<char>(column * 8), static_cast<char>(row * 8),
                            static_cast<char>(disc ? 255 : (column + row) * 4), alpha};
    }
  return MakeTga(2, 32, 32, 32, pixels);
}

void DrawScene(Renderer& renderer, const Texture& texture, Font* font) {
  renderer.SetClearColour(30, 40, 50);
  renderer.BeginFrame();

  // Fills: opaque, translucent and overlapping, on and off the pixel grid.
  renderer.FillRect(10, 10, 150, 120, Colour(200, 60, 40));
  renderer.FillRect(60.5f, 40.25f, 210.75f, 160.5f, Colour(40, 200, 90, 140));
  renderer.FillRect(230, 170, 120, 60, Colour(250, 250, 60, 90));
  for (int i = 0; i < 12; ++i)
    renderer.FillRect(10.0f + i * 17.3f, 180.0f + i * 3.1f, 24.0f + i * 17.3f, 260.0f - i * 2.7f,
                      Colour(20 * i, 255 - 20 * i, 128, 200));

  // Gradient lines in every direction, and outlines.
  for (int i = 0; i < 48; ++i) {
    const float angle = static_cast<float>(i) * 7.5f * 0.017453292f;
    renderer.DrawLine(330.3f, 330.6f, 330.3f + 95.0f * std::cos(angle), 330.6f + 95.0f * std::sin(angle),
                      Colour(255, 255 - 5 * i, 0), Colour(0, 5 * i, 255, 200));
  }
  for (int i = 0; i < 20; ++i)
    renderer.DrawLine(10, 280.0f + i * 7, 200.0f + i * 3, 270.0f + i * 8, Colour(255, 255, 255), Colour(90, 90, 255));
  renderer.DrawRectOutline(0, 0, 799, 439, Colour(255, 255, 255));
  renderer.DrawRectOutline(450, 300, 620, 420, Colour(0, 255, 255, 160));
  renderer.DrawRectOutline(640.5f, 300.5f, 780.25f, 420.75f, Colour(255, 0, 255));

  // Sprites: natural size, magnified, shrunk, turned, mirrored and faded; unfiltered and filtered.
  const float u1 = texture.TexCoordU(0), v1 = texture.TexCoordV(0), u2 = texture.TexCoordU(32),
              v2 = texture.TexCoordV(32);
  renderer.BindTexture(&texture);
  for (bool filtered : {false, true}) {
    renderer.SetTextureFiltering(filtered);
    const float x = filtered ? 540.0f : 240.0f;
    renderer.DrawSprite(x, 10, x + 32, 42, u1, v1, u2, v2, 255, 0);
    renderer.DrawSprite(x + 40, 10, x + 136, 106, u1, v1, u2, v2, 255, 0);
    renderer.DrawSprite(x + 150, 10, x + 166, 26, u1, v1, u2, v2, 255, 0);
    renderer.DrawSprite(x + 5.5f, 120.5f, x + 69.5f, 184.5f, u1, v1, u2, v2, 255, 30);
    renderer.DrawSprite(x + 90, 120, x + 170, 170, u1, v1, u2, v2, 200, 200);
    renderer.SetMirrorSprites(true);
    renderer.DrawSprite(x + 180, 120, x + 244, 184, u1, v1, u2, v2, 255, 0);
    renderer.SetMirrorSprites(false);
    renderer.DrawSprite(x + 10, 200, x + 74, 264, u1, v1, u2, v2, 100, 90);
  }
  renderer.BindTexture(nullptr);
  renderer.SetTextureFiltering(true);

  // Text, through both operations.
  renderer.DrawText(font, 20, 460, Colour(255, 255, 255), "Same picture %d: ABC xyz!", 2);
  renderer.DrawText(font, 20, 520, Colour(255, 200, 0, 180), "%s", "Translucent, gjpqy");
  renderer.DrawTextInRect(font, {400, 450, 780, 590}, Colour(120, 255, 120), "%s", "Centred in the box");
}

Shot Render(bool software, const ScopedApplication& scoped) {
  Shot picture{""};
  EXPECT_TRUE(platform::StartPlatform());
  {
    std::unique_ptr<platform::Window> window = platform::Window::Create({"same picture", false, !software});
    EXPECT_NE(window, nullptr);
    if (!window) return picture;
    std::unique_ptr<Renderer> renderer;
    if (software)
      renderer = std::make_unique<D3DRenderer>(window.get(), 800, 600, 32);
    else
      renderer = std::make_unique<GLRenderer>(window.get(), 800, 600, 32);
    EXPECT_FALSE(renderer->HasError()) << renderer->PopError().message;
    scoped.Folder().WriteFile("pattern.tga", PatternTga());
    std::unique_ptr<Texture> texture = renderer->LoadTexture(scoped.Folder().At("pattern.tga"));
    EXPECT_NE(texture, nullptr);
    std::unique_ptr<Font> font = renderer->CreateFont("Arial", 24, 1);
    if (texture) DrawScene(*renderer, *texture, font.get());
    const std::string path = scoped.Folder().At(software ? "soft.tga" : "gl.tga");
    std::string error;
    EXPECT_TRUE(renderer->SaveScreenshot(path, error)) << error;
    renderer->EndFrame();
    picture = Shot(scoped.Folder().ReadFile(software ? "soft.tga" : "gl.tga"));
  }
  platform::StopPlatform();
  return picture;
}

// A pixel differs when any channel is more than kTolerance levels apart; a region passes when
// at most one pixel in kAllowedShare differs.
constexpr int kTolerance = 12;
constexpr int kAllowedShare = 200;

struct Difference {
  int compared = 0;
  int differing = 0;
  bool Passes() const { return differing * kAllowedShare <= compared; }
};

// Rows [top, bottom) of the first picture against the second's rows shifted down by shift.
Difference Compare(const Shot& first, const Shot& second, int top, int bottom, int shift = 0) {
  Difference difference;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < 800; ++x) {
      if (y + shift < 0 || y + shift >= 600) continue;
      const Rgb a = first.At(x, y), b = second.At(x, y + shift);
      ++difference.compared;
      if (std::abs(a.r - b.r) > kTolerance || std::abs(a.g - b.g) > kTolerance || std::abs(a.b - b.b) > kTolerance)
        ++difference.differing;
    }
  return difference;
}

TEST(SamePicture, SoftwareAndOpenGLBackEndsDrawTheSameScene) {
  ScopedApplication scoped;
  const Shot gl = Render(false, scoped);
  const Shot soft = Render(true, scoped);
  ASSERT_TRUE(gl.Valid());
  ASSERT_TRUE(soft.Valid());

  const Difference scene = Compare(gl, soft, 0, kTextTop);
  EXPECT_TRUE(scene.Passes()) << scene.differing << " of " << scene.compared << " pixels differ";
  // Text lands on the same rows too, in rectangles and out of them.
  const Difference text = Compare(gl, soft, kTextTop + 2, 600);
  EXPECT_TRUE(text.Passes()) << text.differing << " of " << text.compared << " text pixels differ";
}

}  // namespace
