// Entry point: start-up markers, the window, the application, the main loop, and the way out.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/frame_pacer.h"
#include "app/run_options.h"
#include "frontend/frontend.h"
#include "platform/platform.h"

namespace {

constexpr const char* kWindowTitle = "QF2";
constexpr const char* kNoDisplay =
    "No display could be opened: the game needs a desktop session (X11 or Wayland) to show its window.";
constexpr const char* kNoWindow = "Cannot open the game window";

// On the terminal and in the log, which the application has not opened yet.
void ReportStartFailure(const char* reason) {
  std::fprintf(stderr, "%s\n", reason);
  if (std::FILE* log = std::fopen("Log.txt", "w")) {
    std::fprintf(log, "%s\n", reason);
    std::fclose(log);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const RunOptions options = RunOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
  if (!options.gameFolder.empty() && !platform::ChangeDirectory(options.gameFolder)) {
    std::fprintf(stderr, "Cannot use the game folder %s\n", options.gameFolder.c_str());
    return 2;
  }
  platform::Script script;
  std::string scriptError;
  if (!options.scriptPath.empty() && !script.Load(options.scriptPath, scriptError)) {
    std::fprintf(stderr, "%s\n", scriptError.c_str());
    return 2;
  }

  std::FILE* prelog = std::fopen("prelog.txt", "w");
  auto mark = [prelog](const char* marker) {
    if (prelog) std::fputs(marker, prelog);
  };
  mark("1\n");
  mark("2\n");
  const bool started = platform::StartPlatform();
  if (!started || platform::DisplayMissing()) {
    // Running unseen until killed helps nobody: say why and stop.
    ReportStartFailure(kNoDisplay);
    if (started) platform::StopPlatform();
    return 1;
  }
  std::unique_ptr<platform::Window> window = platform::Window::Create(
      {kWindowTitle, options.fullscreen, options.renderer == RunOptions::kOpenGL, options.FrameRateCap() > 0});
  if (!window) {
    ReportStartFailure(kNoWindow);
    platform::StopPlatform();
    return 1;
  }
  mark("3\n");
  mark("4\n");
  mark("5\n");
  if (prelog) std::fclose(prelog);

  bool visitWebsite = false;
  {
    Application application(options, window.get());
    application.Initialise(options.renderer, options.bitsPerPixel);
    window->HideCursor();
    application.InitialiseInput();
    application.InitialiseSound();
    application.ReportMissingFiles();

    FramePacer pacer;
    for (int frame = 0;; ++frame) {
      script.PostEvents(frame, *window);
      window->PumpEvents();
      platform::WindowMessage message;
      if (window->TakeMessage(message)) {
        if (message.kind == platform::MessageKind::Quit) break;
        application.HandleMessage(message);
      }
      application.Frame();
      if (options.frameLimit >= 0 && frame + 1 >= options.frameLimit) application.RequestQuit();
      if (application.QuitRequested()) break;
      pacer.EndFrame(application.FrameRateCap());
    }
    visitWebsite = application.VisitWebsite();
  }
  window.reset();
  if (visitWebsite) platform::OpenUrl(kMakerWebsite);
  platform::StopPlatform();
  return 0;
}
