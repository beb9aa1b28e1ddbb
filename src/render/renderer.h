#pragma once
#include <cstdarg>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/log.h"

namespace platform {
class Window;
}

// Red, green, blue, alpha; 255 alpha is opaque.
struct Colour {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  constexpr Colour() = default;
  constexpr Colour(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) : r(r), g(g), b(b), a(a) {}
};

struct TextRect {
  int left, top, right, bottom;
};

struct ErrorRecord {
  bool fatal;
  std::string message;
};

// An image on the drawing back end; owned by the graphics table.
class Texture {
 public:
  virtual ~Texture() = default;
  // Pixel column to texture coordinate.
  virtual float TexCoordU(int column) const;
  // Pixel row counted from the top of the image to texture coordinate.
  virtual float TexCoordV(int row) const;

  int width = 0;
  int height = 0;
  std::string name = "Unknown";
};

// A typeface at one pixel height; owned and deleted by whoever created it.
class Font {
 public:
  virtual ~Font() = default;
};

struct SpriteDef;

// The drawing contract. Screen pixels, 800 x 600, origin top-left, y down; angles in degrees.
class Renderer {
 public:
  // Lines about starting, stopping and errors go to log.
  Renderer(platform::Window* window, int width, int height, int bitsPerPixel, LogSink log = {});
  virtual ~Renderer() = default;

  virtual bool IsOpenGL() const { return false; }
  virtual bool IsDirect3D() const { return false; }
  virtual void SetClearColour(std::uint8_t r, std::uint8_t g, std::uint8_t b);
  virtual void BeginFrame() = 0;
  virtual void EndFrame() = 0;
  // Null when the image cannot be loaded or is not acceptable.
  virtual std::unique_ptr<Texture> LoadTexture(const std::string& path) = 0;
  // Null selects no texture.
  virtual void BindTexture(const Texture* texture) = 0;
  // The bound texture in the rectangle, rotated about its centre, alpha scaled by alpha/255.
  virtual void DrawSprite(float x1, float y1, float x2, float y2, float tu1, float tv1, float tu2, float tv2,
                          std::uint8_t alpha, float angle) = 0;
  virtual void FillRect(float x1, float y1, float x2, float y2, Colour colour) = 0;
  // The colour blends from start to end along the line.
  virtual void DrawLine(float x1, float y1, float x2, float y2, Colour start, Colour end) = 0;
  // Formatted text starting at x with its baseline at y + font height / 2, the same on every
  // back end.
  virtual void DrawText(Font* font, int x, int y, Colour colour, const char* format, ...)
      __attribute__((format(printf, 6, 7))) = 0;
  // Formatted text centred in the rectangle by its measured size.
  virtual void DrawTextInRect(Font* font, TextRect rect, Colour colour, const char* format, ...)
      __attribute__((format(printf, 5, 6))) = 0;
  // Style flags: bit 0 bold, bit 1 italic.
  virtual std::unique_ptr<Font> CreateFont(const std::string& face, int height, int style) = 0;
  // The current screen as an uncompressed 24-bit TGA file: during a frame, what is drawn so far.
  // False with the reason in error when there is no screen to save or the file cannot be written
  // whole (an old file stays as it was).
  virtual bool SaveScreenshot(const std::string& path, std::string& error) = 0;
  // Told whether a requested shot reached the disk, and if not, why.
  using ScreenshotReport = std::function<void(bool saved, const std::string& error)>;
  // Saves the frame being drawn as path once it is finished, just before it is shown, so the
  // file holds exactly the picture the player then sees; report, if given, hears how it went.
  void RequestScreenshot(const std::string& path, ScreenshotReport report = {}) {
    pendingScreenshots.push_back({path, std::move(report)});
  }
  // For a requester going away before the frame ends: its shots are still saved, unreported.
  void ForgetScreenshotReports() {
    for (PendingScreenshot& shot : pendingScreenshots) shot.report = nullptr;
  }
  virtual void SetTextureFiltering(bool on) = 0;
  virtual void SetLineSmoothing(bool on) = 0;
  virtual void SetLineWidth(float width);

  void ReportError(const std::string& message, bool fatal);
  bool HasError() const { return !errors.empty(); }
  // False when the back end could not start and draws nothing; StartFailure says why.
  bool Started() const { return startFailure.empty(); }
  const std::string& StartFailure() const { return startFailure; }
  ErrorRecord PopError();

  void SetMirrorSprites(bool on) { mirrorSprites = on; }
  void DrawSpriteDef(const SpriteDef& sprite, float x, float y, std::uint8_t alpha);
  void DrawSpriteDefScaled(const SpriteDef& sprite, float cx, float cy, float scaleX, float scaleY, std::uint8_t alpha,
                           float angle);
  void DrawSpriteDefStretched(const SpriteDef& sprite, float x1, float y1, float x2, float y2, std::uint8_t alpha);
  void DrawRectOutline(float x1, float y1, float x2, float y2, Colour colour);

  static constexpr std::size_t kErrorQueueCapacity = 1024;

 protected:
  float lineWidth = 1.0f;
  bool lineSmoothing = false;
  bool mirrorSprites = false;
  int width;
  int height;
  int bitsPerPixel;
  platform::Window* window;
  std::deque<ErrorRecord> errors;
  LogSink log;
  std::string startFailure;
  Colour clearColour{255, 255, 255};
  struct PendingScreenshot {
    std::string path;
    ScreenshotReport report;
  };
  std::vector<PendingScreenshot> pendingScreenshots;

  // For EndFrame, with the finished frame not yet presented.
  void SavePendingScreenshots();
};
