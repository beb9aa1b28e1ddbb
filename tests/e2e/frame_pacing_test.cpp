// Frame pacing seen from outside: an idle menu in a real window sleeps between frames.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "game_run.h"
#include "virtual_display.h"

namespace {

double ChildrenCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

class IdleMenu : public testing::TestWithParam<const char*> {};

TEST_P(IdleMenu, SleepsBetweenFramesInARealWindow) {
  VirtualDisplay display;
  if (display.Name().empty()) GTEST_SKIP() << "no X server could be started (Xvfb missing?)";
  GameFolder folder;
  constexpr int kFrames = 90;
  const double cpuBefore = ChildrenCpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(folder.Run({GetParam(), "--frames", std::to_string(kFrames)},
                       {{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", display.Name()}}),
            0)
      << folder.Errors();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double cpu = ChildrenCpuSeconds() - cpuBefore;
  // The menu draws a few dozen frames a second at most; a busy machine only makes it slower.
  EXPECT_GT(wall, 0.9 * kFrames / 30.0);
  // Start-up and shutdown aside, the game spends that time asleep.
  EXPECT_LT(cpu, 0.5 * wall) << "cpu " << cpu << " s in " << wall << " s";
}

INSTANTIATE_TEST_SUITE_P(BothRenderers, IdleMenu, testing::Values("-ogl", "-d3d"));

}  // namespace
