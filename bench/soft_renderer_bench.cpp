// Run headless on one core: SDL_VIDEODRIVER=offscreen taskset -c 0 soft_renderer_bench
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "frame_scene.h"
#include "render/d3d_renderer.h"

namespace {

// The frame the OpenGL benchmark draws, on the software back end.
void SoftwareFrame(benchmark::State& state) {
  TimeBenchmarkFrames(state, false, [](platform::Window* window, std::string& whyNot) -> std::unique_ptr<Renderer> {
    auto renderer = std::make_unique<D3DRenderer>(window, 800, 600, 32);
    if (renderer->HasDevice()) return renderer;
    whyNot = "no software device";
    return nullptr;
  });
}
BENCHMARK(SoftwareFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
