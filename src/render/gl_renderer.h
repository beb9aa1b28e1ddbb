#pragma once
#include <memory>
#include <string>
#include <vector>

#include "render/renderer.h"

namespace platform {
class GLContext;
}

// The OpenGL back end. Sprites, rectangles and lines that share drawing state are gathered into
// vertex arrays and drawn with one call when the state changes, before a screenshot and at the
// end of the frame: the calls, not the pixels, are what cost. Text joins the same runs. The order
// of everything drawn is kept, and what lies wholly outside the picture is left out, so the
// picture is the same as drawing each at once.
// Without a context (no window, or none could be made) every operation does nothing.
class GLRenderer : public Renderer {
 public:
  GLRenderer(platform::Window* window, int width, int height, int bitsPerPixel, LogSink log = {});
  ~GLRenderer() override;

  bool IsOpenGL() const override { return true; }
  void SetClearColour(std::uint8_t r, std::uint8_t g, std::uint8_t b) override;
  void BeginFrame() override;
  void EndFrame() override;
  std::unique_ptr<Texture> LoadTexture(const std::string& path) override;
  void BindTexture(const Texture* texture) override;
  void DrawSprite(float x1, float y1, float x2, float y2, float tu1, float tv1, float tu2, float tv2,
                  std::uint8_t alpha, float angle) override;
  void FillRect(float x1, float y1, float x2, float y2, Colour colour) override;
  void DrawLine(float x1, float y1, float x2, float y2, Colour start, Colour end) override;
  // The first line starts at x with its baseline at y + font height / 2.
  void DrawText(Font* font, int x, int y, Colour colour, const char* format, ...) override
      __attribute__((format(printf, 6, 7)));
  // Centred horizontally and vertically in the rectangle.
  void DrawTextInRect(Font* font, TextRect rect, Colour colour, const char* format, ...) override
      __attribute__((format(printf, 5, 6)));
  std::unique_ptr<Font> CreateFont(const std::string& face, int height, int style) override;
  bool SaveScreenshot(const std::string& path, std::string& error) override;
  void SetTextureFiltering(bool on) override;
  void SetLineSmoothing(bool on) override;

  bool HasContext() const { return context != nullptr; }
  // Draws what has been gathered so far.
  void Flush();

 private:
  // What a gathered run of drawing shares; a change starts a new run.
  struct BatchState {
    enum Kind { kNone, kTriangles, kLines } kind = kNone;
    unsigned texture = 0;
    bool filtering = true;   // textured runs only
    bool glyphs = false;     // a font's atlas, which keeps its own nearest sampling
    float lineWidth = 1.0f;  // lines only
    bool smoothing = false;  // lines only
    bool operator==(const BatchState& other) const = default;
  };
  struct BatchVertex {
    float x, y, u, v, r, g, b, a;
  };

  void SetUpView();
  void DrawGlyphs(const Font* font, int x, int baseline, Colour colour, const char* text);
  // Starts a new run unless the one gathered so far shares state.
  void Gather(const BatchState& state);
  // Whether a shape within these bounds lies wholly outside the picture, so draws nothing.
  bool OutsidePicture(float left, float top, float right, float bottom) const;
  // A four-corner fan, corners in drawing order, in a run of the given state unless it lies
  // outside the picture.
  void GatherFan(const BatchState& state, const BatchVertex (&corners)[4]);

  std::unique_ptr<platform::GLContext> context;
  // What fonts hold to reach this renderer while it exists.
  std::shared_ptr<GLRenderer*> self = std::make_shared<GLRenderer*>(this);
  unsigned boundTexture = 0;
  bool textureFiltering = true;
  BatchState batch;
  std::vector<BatchVertex> vertices;
  std::vector<unsigned> triangleCorners;  // indices into vertices, three per triangle
  bool smoothingEnabled = false;          // what OpenGL has now
  bool linesCentred = false;              // whether OpenGL's transform now moves by half a pixel
  bool inFrame = false;
  int pictureX = 0, pictureY = 0, pictureWidth = 0, pictureHeight = 0;  // in GL window pixels, y up
};
