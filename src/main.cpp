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
  std::unique_ptr<platform::Window> window;
  if (platform::StartPlatform())
    window = platform::Window::Create(
        {kWindowTitle, options.fullscreen, options.renderer == RunOptions::kOpenGL, options.FrameRateCap() > 0});
  if (!window) {
    std::fprintf(stderr, "Cannot open the game window\n");
    return 0;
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
