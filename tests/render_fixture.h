#pragma once
#include <algorithm>
// Helpers for the renderer tests: TGA images made in memory, and a real OpenGL renderer on an
// offscreen window whose screenshots are read back pixel by pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "platform/window.h"
#include "render/gl_renderer.h"

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// An 18-byte TGA header followed by the given pixel bytes.
inline std::string MakeTga(int type, int width, int height, int bits, const std::string& pixels, int descriptor = 0,
                           int colourMapType = 0, const std::string& id = "") {
  std::string bytes(18, '\0');
  bytes[0] = static_cast<char>(id.size());
  bytes[1] = static_cast<char>(colourMapType);
  bytes[2] = static_cast<char>(type);
  bytes[12] = static_cast<char>(width & 0xFF);
  bytes[13] = static_cast<char>(width >> 8);
  bytes[14] = static_cast<char>(height & 0xFF);
  bytes[15] = static_cast<char>(height >> 8);
  bytes[16] = static_cast<char>(bits);
  bytes[17] = static_cast<char>(descriptor);
  return bytes + id + pixels;
}

// An uncompressed image of one colour (blue, green, red[, alpha] on disk).
inline std::string SolidTga(int width, int height, int bits = 24) {
  std::string pixel = bits == 32 ? std::string("\x10\x20\x30\x40", 4) : std::string("\x10\x20\x30", 3);
  std::string pixels;
  for (int i = 0; i < width * height; ++i) pixels += pixel;
  return MakeTga(2, width, height, bits, pixels);
}

// 4 x 4, 32 bits, quadrants red (top left), green (top right), blue (bottom left), white.
inline std::string QuadrantTga() {
  std::string pixels;
  // Rows are stored bottom first.
  for (int row = 3; row >= 0; --row)
    for (int column = 0; column < 4; ++column) {
      const bool top = row < 2, left = column < 2;
      if (top && left)
        pixels += std::string("\x00\x00\xFF\xFF", 4);
      else if (top)
        pixels += std::string("\x00\xFF\x00\xFF", 4);
      else if (left)
        pixels += std::string("\xFF\x00\x00\xFF", 4);
      else
        pixels += std::string("\xFF\xFF\xFF\xFF", 4);
    }
  return MakeTga(2, 4, 4, 32, pixels);
}

// A screenshot's pixels by screen position (origin top-left).
class Shot {
 public:
  explicit Shot(std::string bytes) : bytes(std::move(bytes)) {}
  bool Valid() const { return bytes.size() == 18u + 800u * 600u * 3u; }
  Rgb At(int x, int y) const {
    const std::size_t offset = 18 + (static_cast<std::size_t>(599 - y) * 800 + x) * 3;
    auto byte = [&](std::size_t i) { return static_cast<int>(static_cast<unsigned char>(bytes[offset + i])); };
    return {byte(2), byte(1), byte(0)};
  }
  const std::string& Bytes() const { return bytes; }

 private:
  std::string bytes;
};

// The HUD's ammunition row of a game screenshot, bar and text: the same pixels mean the same
// ammunition.
inline std::string AmmoRow(const Shot& shot) {
  std::string pixels;
  for (int y = 25; y < 40; ++y)
    for (int x = 10; x < 110; ++x) {
      const Rgb c = shot.At(x, y);
      pixels += {static_cast<char>(c.r), static_cast<char>(c.g), static_cast<char>(c.b)};
    }
  return pixels;
}

// Colours the pictures are checked against.
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kWhite{255, 255, 255};

// Lit (not black) pixels inside a rectangle: their bounds and the brightest channel;
// right < 0 when there is none.
struct Ink {
  int left = 800, top = 600, right = -1, bottom = -1;
  int brightest = 0;
  bool Any() const { return right >= 0; }
};

// Corners inclusive.
inline Ink InkIn(const Shot& shot, int x1, int y1, int x2, int y2) {
  Ink ink;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) {
      const Rgb c = shot.At(x, y);
      const int level = std::max({c.r, c.g, c.b});
      if (level == 0) continue;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
      ink.brightest = std::max(ink.brightest, level);
    }
  return ink;
}

// The end corner exclusive; the whole screen by default.
inline Ink InkOf(const Shot& shot, int x1 = 0, int y1 = 0, int x2 = 800, int y2 = 600) {
  return InkIn(shot, x1, y1, x2 - 1, y2 - 1);
}

// A GL renderer on a real offscreen window, inside an application in a temporary folder.
class GLFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::StartPlatform());
    window = platform::Window::Create({"render test", Fullscreen(), true});
    ASSERT_NE(window, nullptr);
    renderer = std::make_unique<GLRenderer>(window.get(), 800, 600, 32);
    ASSERT_TRUE(renderer->HasContext()) << scoped.LogText();
    renderer->SetClearColour(0, 0, 0);
    renderer->BeginFrame();
  }
  void TearDown() override {
    renderer.reset();
    window.reset();
    platform::StopPlatform();
  }
  virtual bool Fullscreen() const { return false; }

  Shot TakeShot() {
    const std::string path = scoped.Folder().At("shot.tga");
    std::string error;
    EXPECT_TRUE(renderer->SaveScreenshot(path, error)) << error;
    return Shot(scoped.Folder().ReadFile("shot.tga"));
  }

  ScopedApplication scoped;
  std::unique_ptr<platform::Window> window;
  std::unique_ptr<GLRenderer> renderer;
};
