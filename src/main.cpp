// Entry point: start-up markers, the window, the application, the main loop, and the way out.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/frame_pacer.h"
#include "app/run_options.h"
#include "frontend/frontend.h"
#include "platform/platform.h"
#include "sound/sound.h"
#include "sound/sound_preload.h"

namespace {

constexpr const char* kWindowTitle = "QF2";
constexpr const char* kProgram = "quillfray";
constexpr const char* kNoDisplay =
    "No display could be opened: the game needs a desktop session (X11 or Wayland) to show its window.";
constexpr const char* kNoWindow = "Cannot open the game window";

// On the terminal and in the log, which the application has not opened yet.
void ReportStartFailure(const UserFolders& folders, const char* reason) {
  std::fprintf(stderr, "%s\n", reason);
  if (std::FILE* log = std::fopen(folders.Written(UserFolders::Kind::State, Application::kLogPath).c_str(), "w")) {
    std::fprintf(log, "%s\n", reason);
    std::fclose(log);
  }
}

// Where written files go. With --dir the game folder holds everything, as it always has.
// Otherwise the game reads its shipped data from where it was installed (or the current
// folder when it runs from a build) and writes into the user's folders.
std::optional<UserFolders> ChooseFolders(RunOptions& options) {
  if (!options.gameFolder.empty()) {
    if (platform::ChangeDirectory(options.gameFolder)) return UserFolders();
    std::fprintf(stderr, "Cannot use the game folder %s\n", options.gameFolder.c_str());
    return std::nullopt;
  }
  std::optional<UserFolders> folders = UserFolders::FromEnvironment(platform::EnvironmentValue);
  if (!folders) {
    std::fprintf(stderr, "Cannot find the home folder for the game's files; give it a folder with --dir\n");
    return std::nullopt;
  }
  const std::string installed = InstalledDataFolder(platform::ExecutableFolder(), QF_DATA_FROM_BINARY);
  if (!installed.empty()) {
    options.AnchorPaths(std::filesystem::current_path().string());
    if (!platform::ChangeDirectory(installed)) {
      std::fprintf(stderr, "Cannot use the game's data folder %s\n", installed.c_str());
      return std::nullopt;
    }
  }
  return folders;
}

}  // namespace

int main(int argc, char** argv) {
  RunOptions options = RunOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
  if (!options.error.empty()) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for the options.\n", kProgram, options.error.c_str(), kProgram);
    return 2;
  }
  if (options.help) {
    std::fputs(RunOptions::HelpText(kProgram).c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("Quillfray II %s\n", QF_VERSION);
    return 0;
  }
  const std::optional<UserFolders> folders = ChooseFolders(options);
  if (!folders) return 2;
  platform::Script script;
  std::string scriptError;
  if (!options.scriptPath.empty() && !script.Load(options.scriptPath, scriptError)) {
    std::fprintf(stderr, "%s\n", scriptError.c_str());
    return 2;
  }

  // Checking a replay needs no window, no sound and no drawing: only the game.
  if (options.verify) {
    if (options.replayPath.empty()) {
      std::fprintf(stderr, "--verify needs --replay FILE\n");
      return 2;
    }
    Application application(options, nullptr, *folders);
    return application.VerifyReplay(options.replayPath);
  }

  // The sounds are read and converted on the second core while the window, the renderer and
  // the fonts start on this one.
  auto sounds = std::make_unique<SoundPreload>(SoundSystem::kTablePath);

  folders->PrepareFolder(UserFolders::Kind::State, Application::kPrelogPath);
  std::FILE* prelog = std::fopen(folders->Written(UserFolders::Kind::State, Application::kPrelogPath).c_str(), "w");
  auto mark = [prelog](const char* marker) {
    if (prelog) std::fputs(marker, prelog);
  };
  mark("1\n");
  mark("2\n");
  const bool started = platform::StartPlatform();
  if (!started || platform::DisplayMissing()) {
    // Running unseen until killed helps nobody: say why and stop.
    ReportStartFailure(*folders, kNoDisplay);
    if (started) platform::StopPlatform();
    return 1;
  }
  std::unique_ptr<platform::Window> window = platform::Window::Create(
      {kWindowTitle, options.fullscreen, options.renderer == RunOptions::kOpenGL, options.FrameRateCap() > 0});
  if (!window) {
    ReportStartFailure(*folders, kNoWindow);
    platform::StopPlatform();
    return 1;
  }
  mark("3\n");
  mark("4\n");
  mark("5\n");
  if (prelog) std::fclose(prelog);

  bool visitWebsite = false;
  int status = 0;
  {
    Application application(options, window.get(), *folders);
    application.Initialise(options.renderer, options.bitsPerPixel);
    window->HideCursor();
    application.InitialiseInput();
    application.InitialiseSound(sounds.get());
    sounds.reset();
    application.ReportMissingFiles();
    std::string replayError;
    if (!options.replayPath.empty() && !application.StartReplay(options.replayPath, replayError)) {
      std::fprintf(stderr, "Cannot play the replay %s: %s\n", options.replayPath.c_str(), replayError.c_str());
      application.Log("Cannot play the replay %s: %s", options.replayPath.c_str(), replayError.c_str());
      status = 2;
    }

    FramePacer pacer;
    for (int frame = 0; status == 0; ++frame) {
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
  return status;
}
