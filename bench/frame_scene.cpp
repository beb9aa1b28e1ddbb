/*
 * Draws one fixed frame of rectangles, gradient lines, sprites and text through any Renderer and
 * times it with Google Benchmark, inside a scratch folder. TimeBenchmarkFrames starts the
 * platform, the window, an Application and the back end the caller's RendererMaker builds, then
 * writes the disc picture the sprites use and loops DrawFrame. It then tears down and restores the
 * working folder. Every position is the index times a constant, modulo the screen size, so each
 * run draws the same frame.
 */
#include "frame_scene.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/application.h"
#include "platform/window.h"

namespace {

namespace fs = std::filesystem;

// A 32 x 32 translucent disc, as the effects are.
void WriteDiscTga(const fs::path& path) {
  // Eighteen header bytes, zero except the fields set below, then 32 x 32 pixels of four bytes
  // each: 4114 bytes in all.
  std::string bytes(18, '\0');
  bytes[2] = 2;
  bytes[12] = 32;
  bytes[14] = 32;
  bytes[16] = 32;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const int dx = x - 16, dy = y - 16;
      // Inside a radius of 16 around pixel (16, 16): x=16, y=4 gives 0+144<256, inside; the corner
      // x=0, y=0 gives 512, outside, so its fourth byte is zero.
      const bool inside = dx * dx + dy * dy < 256;
      bytes += std::string{'\x40', '\x80', '\xF0', inside ? '\xC0' : '\x00'};
    }
  std::ofstream(path, std::ios::binary) << bytes;
}

void DrawFrame(Renderer& renderer, const Texture& disc, Font* font) {
  renderer.BeginFrame();
  for (int i = 0; i < 200; ++i) {
    const float x = static_cast<float>((i * 37) % 760), y = static_cast<float>((i * 53) % 560);
    renderer.FillRect(x, y, x + 40, y + 30, Colour(i, 255 - i, 128, 200));
  }
  for (int i = 0; i < 500; ++i) {
    const float x = static_cast<float>((i * 13) % 800), y = static_cast<float>((i * 29) % 600);
    renderer.DrawLine(x, y, 800 - x, 600 - y, Colour(255, 0, 0), Colour(0, 0, 255));
  }
  renderer.BindTexture(&disc);
  // The back end decides how rows map to texture coordinates.
  const float bottom = disc.TexCoordV(32);
  for (int i = 0; i < 300; ++i) {
    const float x = static_cast<float>((i * 41) % 770), y = static_cast<float>((i * 17) % 570);
    renderer.DrawSprite(x, y, x + 32, y + 32, 0, 0, 1, bottom, 180, i % 3 == 0 ? static_cast<float>(i) : 0.0f);
  }
  renderer.BindTexture(nullptr);
  for (int i = 0; i < 20; ++i)
    renderer.DrawText(font, 10, 10 + i * 28, Colour(0, 0, 0), "Line %d of the frame's text: 0123456789", i);
  renderer.EndFrame();
}

}  // namespace

fs::path MakeBenchFolder() {
  std::string pattern = (fs::temp_directory_path() / "qf_bench_XXXXXX").string();
  // mkdtemp fills in the Xs inside the string's own buffer; if it fails, the temporary folder
  // itself is used.
  return mkdtemp(pattern.data()) ? fs::path(pattern) : fs::temp_directory_path();
}

void TimeBenchmarkFrames(benchmark::State& state, bool openGLWindow, const RendererMaker& makeRenderer) {
  // The last argument 0 keeps a driver already set in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const fs::path folder = MakeBenchFolder();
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
    std::unique_ptr<platform::Window> window = platform::Window::Create({"bench", false, openGLWindow});
    Application application(options, window.get());
    std::string whyNot;
    std::unique_ptr<Renderer> renderer = makeRenderer(window.get(), whyNot);
    if (!renderer) {
      state.SkipWithError(whyNot.c_str());
    } else {
      WriteDiscTga(folder / "disc.tga");
      std::unique_ptr<Texture> disc = renderer->LoadTexture((folder / "disc.tga").string());
      std::unique_ptr<Font> font = renderer->CreateFont("Arial", 14, 0);
      for (auto _ : state) DrawFrame(*renderer, *disc, font.get());
      // kIsRate divides the iteration count by the elapsed time, which gives frames per second.
      state.counters["frames_per_second"] =
          benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    }
  }
  platform::StopPlatform();
  fs::current_path(previous);
  fs::remove_all(folder);
}
