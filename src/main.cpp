// Entry point: start-up markers, the window, the application, the main loop, and the way out.
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/application.h"
#include "app/frame_pacer.h"
#include "app/run_options.h"
#include "frontend/frontend.h"
#include "platform/platform.h"
#include "sound/sound.h"
#include "sound/sound_preload.h"

// The build puts the window's icons here, one PNG file for each size.
struct EmbeddedFile {
  const unsigned char* bytes;
  std::size_t size;
};
extern const EmbeddedFile kWindowIconPngs[];
extern const std::size_t kWindowIconCount;

namespace {

constexpr const char* kWindowTitle = "QF2";
constexpr const char* kProgram = Application::kProgram;
constexpr const char* kNoDisplay =
    "No display could be opened: the game needs a desktop session (X11 or Wayland) to show its window.";
constexpr const char* kNoWindow = "Cannot open the game window";

// A line on the terminal, named by the program as Linux programs do.
void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Say(const char* format, ...) {
  std::fprintf(stderr, "%s: ", kProgram);
  std::va_list values;
  va_start(values, format);
  std::vfprintf(stderr, format, values);
  va_end(values);
  std::fputc('\n', stderr);
}

// On the terminal and in the log, which the application has not opened yet.
void ReportStartFailure(const UserFolders& folders, const char* reason) {
  Say("%s", reason);
  if (std::FILE* log = std::fopen(folders.Written(UserFolders::Kind::State, Application::kLogPath).c_str(), "w")) {
    std::fprintf(log, "%s\n", reason);
    std::fclose(log);
  }
}

// Where written files go. With --dir the game folder holds everything, as it always has.
// Otherwise the game reads its shipped data from where it was installed (or the current
// folder when it runs from a build) and writes into the user's folders.
std::optional<UserFolders> ChooseFolders(RunOptions& options) {
  // Files named on the command line are where the player's shell says, whichever folder the
  // game then works in.
  std::error_code error;
  const std::filesystem::path workingFolder = std::filesystem::current_path(error);
  if (!error) options.AnchorPaths(workingFolder.string());
  if (!options.gameFolder.empty()) {
    if (platform::ChangeDirectory(options.gameFolder)) return UserFolders();
    Say("cannot use the game folder %s: %s", options.gameFolder.c_str(), std::strerror(errno));
    return std::nullopt;
  }
  std::optional<UserFolders> folders = UserFolders::FromEnvironment(platform::EnvironmentValue);
  if (!folders) {
    Say("cannot find the home folder for the game's files; give it a folder with --dir");
    return std::nullopt;
  }
  const std::string installed = InstalledDataFolder(platform::ExecutableFolder(), QF_DATA_FROM_BINARY);
  if (!installed.empty()) {
    if (!platform::ChangeDirectory(installed)) {
      Say("cannot use the game's data folder %s: %s", installed.c_str(), std::strerror(errno));
      return std::nullopt;
    }
  }
  return folders;
}

// A console log that cannot be written would lose every line unseen: said before anything starts.
bool ConsoleLogWritable(const std::string& path) {
  if (path.empty()) return true;
  std::FILE* file = std::fopen(path.c_str(), "a");
  if (!file) {
    Say("cannot write the console log %s: %s", path.c_str(), std::strerror(errno));
    return false;
  }
  std::fclose(file);
  return true;
}

// The statistics are written when a game ends, through a new file in their folder: a folder that
// cannot take them is said before anything starts, not after the match.
bool StatsWritable(const std::string& path) {
  if (path.empty()) return true;
  const std::string folder = std::filesystem::path(path).parent_path().string();
  if (access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0) return true;
  Say("cannot write the statistics file %s: %s", path.c_str(), std::strerror(errno));
  return false;
}

// The game from its first frame to its last; the exit status.
int Play(const RunOptions& options, platform::Window& window, const UserFolders& folders,
         std::unique_ptr<SoundPreload> sounds, platform::Script& script, bool& visitWebsite) {
  Application application(options, &window, folders);
  // Why no renderer started has been said.
  if (!application.Initialise(options.renderer, options.bitsPerPixel)) return 1;
  window.HideCursor();
  application.InitialiseInput();
  application.InitialiseSound(sounds.get());
  sounds.reset();
  application.ReportMissingFiles();
  std::string replayError;
  if (!options.replayPath.empty() && !application.StartReplay(options.replayPath, replayError)) {
    Say("cannot play the replay %s: %s", options.replayPath.c_str(), replayError.c_str());
    application.Log("Cannot play the replay %s: %s", options.replayPath.c_str(), replayError.c_str());
    return 2;
  }

  FramePacer pacer;
  for (int frame = 0;; ++frame) {
    script.PostEvents(frame, window);
    window.PumpEvents();
    platform::WindowMessage message;
    if (window.TakeMessage(message)) {
      if (message.kind == platform::MessageKind::Quit) break;
      application.HandleMessage(message);
    }
    application.Frame();
    if (options.frameLimit >= 0 && frame + 1 >= options.frameLimit) application.RequestQuit();
    if (application.QuitRequested()) break;
    pacer.EndFrame(application.FrameRateCap());
  }
  visitWebsite = application.VisitWebsite();
  return 0;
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
  if (!folders || !ConsoleLogWritable(options.consoleLogPath) || !StatsWritable(options.statsPath)) return 2;
  platform::Script script;
  std::string scriptError;
  if (!options.scriptPath.empty() && !script.Load(options.scriptPath, scriptError)) {
    Say("%s", scriptError.c_str());
    return 2;
  }

  // Checking a replay needs no window, no sound and no drawing: only the game.
  if (options.verify) {
    if (options.replayPath.empty()) {
      Say("--verify needs --replay FILE\nTry '%s --help' for the options.", kProgram);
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
  std::vector<std::vector<unsigned char>> icons;
  for (std::size_t i = 0; i < kWindowIconCount; ++i)
    icons.emplace_back(kWindowIconPngs[i].bytes, kWindowIconPngs[i].bytes + kWindowIconPngs[i].size);
  std::unique_ptr<platform::Window> window = platform::Window::Create(
      {kWindowTitle, options.fullscreen, options.renderer == RunOptions::kOpenGL, options.FrameRateCap() > 0, icons});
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
  const int status = Play(options, *window, *folders, std::move(sounds), script, visitWebsite);
  window.reset();
  if (visitWebsite) platform::OpenUrl(kMakerWebsite);
  platform::StopPlatform();
  return status;
}
