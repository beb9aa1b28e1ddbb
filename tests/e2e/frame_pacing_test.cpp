// Frame pacing seen from outside: an idle menu in a real window sleeps between frames.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "game_run.h"

namespace {

// A virtual X server for one test, started on a display number it picks itself.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    int ready[2];
    if (pipe(ready) != 0) return;
    server = fork();
    if (server == 0) {
      close(ready[0]);
      const std::string fd = std::to_string(ready[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ready[1]);
    // The server writes its display number once it accepts clients; end of file means it died.
    char number[16] = {};
    ssize_t got = 0;
    while (server > 0 && got < static_cast<ssize_t>(sizeof number) - 1) {
      const ssize_t n = read(ready[0], number + got, sizeof number - 1 - got);
      if (n <= 0) break;
      got += n;
      if (number[got - 1] == '\n') break;
    }
    close(ready[0]);
    if (got > 1 && number[got - 1] == '\n') {
      number[got - 1] = '\0';
      name = std::string(1, ':').append(number);
    }
  }
  ~VirtualDisplay() {
    if (server <= 0) return;
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
  }
  // Empty when no server could be started.
  const std::string& Name() const { return name; }

 private:
  pid_t server = -1;
  std::string name;
};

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
