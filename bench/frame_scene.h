#pragma once
// The frame both renderer benchmarks draw, so their figures compare like with like.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "render/renderer.h"

namespace platform {
class Window;
}

// A fresh scratch folder for a benchmark's files.
std::filesystem::path MakeBenchFolder();

// Makes the back end on the window; null, with the reason, when it cannot draw here.
using RendererMaker = std::function<std::unique_ptr<Renderer>(platform::Window* window, std::string& whyNot)>;

// Times frames of 200 filled rectangles, 500 gradient lines, 300 blended 32 x 32 sprites
// (every third turned) and 20 lines of text, each presented, in a headless window.
void TimeBenchmarkFrames(benchmark::State& state, bool openGLWindow, const RendererMaker& makeRenderer);
