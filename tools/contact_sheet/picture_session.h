#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "picture.h"

class Application;
class GraphicsTable;
class Renderer;
namespace platform {
class Window;
}

// The game's own start-up in an offscreen window: the real OpenGL renderer and graphics table
// load Data/ of the game folder exactly as the game does, so pictures show the content as
// players see it.
class PictureSession {
 public:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 600;

  // Changes into the game folder; check Problem() before drawing.
  explicit PictureSession(const std::string& gameFolder);
  ~PictureSession();
  PictureSession(const PictureSession&) = delete;
  PictureSession& operator=(const PictureSession&) = delete;

  // Empty while the session can draw; otherwise what stopped it.
  const std::string& Problem() const { return problem; }
  Renderer& Draw() const;
  const GraphicsTable& Graphics() const;

  // Draws one screen on white and reads it back through the game's own screenshot.
  bool Capture(const std::function<void(Renderer&)>& draw, Picture& picture);

 private:
  std::unique_ptr<platform::Window> window;
  std::unique_ptr<Application> application;
  std::string scratchFolder;
  std::string problem;
  bool platformStarted = false;
};

// A horizontal strip of a sheet: its height and how to draw it with its top at a given row.
struct Band {
  int height = 0;
  std::function<void(Renderer&, int top)> draw;
  bool keepWithNext = false;  // a heading: never the last band of a screen
};

// Lays the bands top to bottom, after a top margin, over as many screens as they need; a
// band never straddles two screens. Each screen is kept whole or, with cropToContent, cut to
// its bands so that the screens stacked read as one sheet with a margin only at its top and
// bottom. False when a screen could not be captured.
bool RenderBands(PictureSession& session, const std::vector<Band>& bands, int margin, bool cropToContent,
                 std::vector<Picture>& screens);
