// Run headless on one core: SDL_VIDEODRIVER=offscreen taskset -c 0 soft_renderer_bench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/application.h"
#include "platform/window.h"
#include "render/d3d_renderer.h"

namespace {

namespace fs = std::filesystem;

fs::path MakeTempFolder() {
  std::string pattern = (fs::temp_directory_path() / "qf_soft_bench_XXXXXX").string();
  return mkdtemp(pattern.data()) ? fs::path(pattern) : fs::temp_directory_path();
}

// A 32 x 32 translucent disc, as the effects are.
void WriteDiscTga(const fs::path& path) {
  std::string bytes(18, '\0');
  bytes[2] = 2;
  bytes[12] = 32;
  bytes[14] = 32;
  bytes[16] = 32;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const int dx = x - 16, dy = y - 16;
      const bool inside = dx * dx + dy * dy < 256;
      bytes += std::string{'\x40', '\x80', '\xF0', inside ? '\xC0' : '\x00'};
    }
  std::ofstream(path, std::ios::binary) << bytes;
}

// The frame the OpenGL benchmark draws: 200 filled rectangles, 500 gradient lines, 300
// blended 32 x 32 sprites (every third turned), 20 lines of text; presented in the window.
void SoftwareFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const fs::path folder = MakeTempFolder();
  const fs::path previous = fs::current_path();
  fs::current_path(folder);
  if (!platform::StartPlatform()) {
    state.SkipWithError("no video");
    return;
  }
  {
    RunOptions options;
    options.fixedStep = true;
    options.seed = 1;
    std::unique_ptr<platform::Window> window = platform::Window::Create({"bench", false, false});
    Application application(options, window.get());
    D3DRenderer renderer(window.get(), 800, 600, 32);
    if (!renderer.HasDevice()) {
      state.SkipWithError("no software device");
    } else {
      WriteDiscTga(folder / "disc.tga");
      std::unique_ptr<Texture> disc = renderer.LoadTexture((folder / "disc.tga").string());
      std::unique_ptr<Font> font = renderer.CreateFont("Arial", 14, 0);
      for (auto _ : state) {
        renderer.BeginFrame();
        for (int i = 0; i < 200; ++i) {
          const float x = static_cast<float>((i * 37) % 760), y = static_cast<float>((i * 53) % 560);
          renderer.FillRect(x, y, x + 40, y + 30, Colour(i, 255 - i, 128, 200));
        }
        for (int i = 0; i < 500; ++i) {
          const float x = static_cast<float>((i * 13) % 800), y = static_cast<float>((i * 29) % 600);
          renderer.DrawLine(x, y, 800 - x, 600 - y, Colour(255, 0, 0), Colour(0, 0, 255));
        }
        renderer.BindTexture(disc.get());
        for (int i = 0; i < 300; ++i) {
          const float x = static_cast<float>((i * 41) % 770), y = static_cast<float>((i * 17) % 570);
          renderer.DrawSprite(x, y, x + 32, y + 32, 0, 0, 1, 1, 180, i % 3 == 0 ? static_cast<float>(i) : 0.0f);
        }
        renderer.BindTexture(nullptr);
        for (int i = 0; i < 20; ++i)
          renderer.DrawText(font.get(), 10, 10 + i * 28, Colour(0, 0, 0), "Line %d of the frame's text: 0123456789", i);
        renderer.EndFrame();
      }
      state.counters["frames_per_second"] =
          benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    }
  }
  platform::StopPlatform();
  fs::current_path(previous);
  fs::remove_all(folder);
}
BENCHMARK(SoftwareFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
