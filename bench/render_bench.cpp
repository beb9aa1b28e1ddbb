// Run headless: SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy render_bench
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frame_scene.h"
#include "render/gl_renderer.h"

// This is the environment passed to posix_spawn, so the SDL drivers set below reach the child.
extern char** environ;

namespace {

namespace fs = std::filesystem;

void DrawFrame(benchmark::State& state) {
  // The lambda gives null with a reason when the OpenGL renderer has no context here, and
  // TimeBenchmarkFrames then skips the run.
  TimeBenchmarkFrames(state, true, [](platform::Window* window, std::string& whyNot) -> std::unique_ptr<Renderer> {
    auto renderer = std::make_unique<GLRenderer>(window, 800, 600, 32);
    if (renderer->HasContext()) return renderer;
    whyNot = "no OpenGL context";
    return nullptr;
  });
}
BENCHMARK(DrawFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// A game folder whose Data mirrors the shipped one by links; the preferences stay out of it.
void MirrorData(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  for (const auto& entry : fs::directory_iterator(from)) {
    // The preferences file is skipped at every depth, so the mirror never links to the shipped
    // one.
    if (entry.path().filename() == "Prefs.dat") continue;
    if (entry.is_directory())
      MirrorData(entry.path(), to / entry.path().filename());
    else
      fs::create_symlink(entry.path(), to / entry.path().filename());
  }
}

// The whole program from start to its first presented frame, then its shutdown.
void StartToFirstFrame(benchmark::State& state) {
  const fs::path folder = MakeBenchFolder();
  MirrorData(fs::path(QF_SOURCE_DIR) / "Data", folder / "Data");
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // words owns the strings and argv points into their buffers, so words must outlive every spawn;
  // argv ends with the null that posix_spawn needs.
  std::vector<std::string> words = {QF_BINARY, "--dir", folder.string(), "--frames", "1", "--fixed-step"};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  for (auto _ : state) {
    pid_t child = 0;
    int status = 0;
    // A failed spawn, a failed wait, a signal or a nonzero exit each skip the run and stop the
    // timing.
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0 || waitpid(child, &status, 0) < 0 ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the game did not run");
      break;
    }
  }
  fs::remove_all(folder);
}
// Wall time, because the work happens in the child process; each of the ten iterations is a whole
// start and shutdown.
BENCHMARK(StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
