#include "picture_session.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/application.h"
#include "platform/platform.h"
#include "render/graphics_table.h"
#include "render/renderer.h"

PictureSession::PictureSession(const std::string& gameFolder) {
  // Pictures never need a screen; an explicit choice of video driver is still honoured.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);

  std::string pattern = (std::filesystem::temp_directory_path() / "qf-pictures-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    problem = "cannot make a temporary folder";
    return;
  }
  scratchFolder = pattern;

  if (!platform::ChangeDirectory(gameFolder)) {
    problem = "cannot use the game folder " + gameFolder;
    return;
  }
  if (!std::filesystem::is_directory("Data")) {
    problem = "no Data folder in " + gameFolder;
    return;
  }
  platformStarted = platform::StartPlatform();
  if (platformStarted) window = platform::Window::Create({"Pictures", false, true});
  if (!window) {
    problem = "cannot open an offscreen window";
    return;
  }
  RunOptions options;
  options.fixedStep = true;
  options.seed = 1;
  options.bitsPerPixel = 32;
  // What the game writes as it starts (settings, console history, the log) goes to the scratch
  // folder, not into the game folder the pictures are drawn from.
  application =
      std::make_unique<Application>(options, window.get(), UserFolders(scratchFolder, scratchFolder, scratchFolder));
  application->Initialise(RunOptions::kOpenGL, options.bitsPerPixel);
  if (!application->Renderer() || !application->Graphics()) problem = "the renderer did not start";
}

PictureSession::~PictureSession() {
  application.reset();
  window.reset();
  if (platformStarted) platform::StopPlatform();
  if (!scratchFolder.empty()) {
    std::error_code error;
    std::filesystem::remove_all(scratchFolder, error);
  }
}

Renderer& PictureSession::Draw() const { return *application->Renderer(); }

const GraphicsTable& PictureSession::Graphics() const { return *application->Graphics(); }

bool PictureSession::Capture(const std::function<void(Renderer&)>& draw, Picture& picture) {
  if (!problem.empty()) return false;
  Renderer& renderer = Draw();
  renderer.SetClearColour(255, 255, 255);
  renderer.BeginFrame();
  draw(renderer);
  // Read inside the frame: the picture being drawn, not whatever was presented last.
  const std::string shot = (std::filesystem::path(scratchFolder) / "screen.tga").string();
  std::filesystem::remove(shot);
  std::string error;
  const bool saved = renderer.SaveScreenshot(shot, error);
  renderer.EndFrame();
  if (!saved || !ReadScreenshot(shot, picture)) {
    // Without an OpenGL context the renderer draws nothing and writes no screenshot.
    problem = "the renderer gave no screenshot (" + error + ")";
    return false;
  }
  return true;
}

bool RenderBands(PictureSession& session, const std::vector<Band>& bands, int margin, bool cropToContent,
                 std::vector<Picture>& screens) {
  std::size_t next = 0;
  while (next < bands.size()) {
    // Always at least one band a screen, so a band taller than a screen cannot stall the loop.
    const int limit = PictureSession::kHeight - margin;
    std::size_t end = next;
    int bottom = margin;
    while (end < bands.size()) {
      int needed = bands[end].height;
      if (bands[end].keepWithNext && end + 1 < bands.size()) needed += bands[end + 1].height;
      if (end > next && bottom + needed > limit) break;
      bottom += bands[end++].height;
    }
    Picture screen;
    const bool captured = session.Capture(
        [&](Renderer& renderer) {
          int top = margin;
          for (std::size_t i = next; i < end; ++i) {
            bands[i].draw(renderer, top);
            top += bands[i].height;
          }
        },
        screen);
    if (!captured) return false;
    if (cropToContent) {
      const bool first = next == 0, last = end == bands.size();
      screen = screen.Rows(first ? 0 : margin, last ? bottom + margin : bottom);
    }
    screens.push_back(std::move(screen));
    next = end;
  }
  return true;
}
