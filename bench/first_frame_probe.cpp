// Preloaded into the game by bench/startup.sh. At the first frame the game presents it writes
// the wall time since launch and the CPU time the process has used so far, then ends the
// process at once: shutting down is not part of starting.
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

struct SDL_Window;

namespace {

long long Nanoseconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// QF_LAUNCHED_NS holds the wall clock (nanoseconds since the epoch) read just before the game
// was started; the figures go to the file QF_PROBE_OUT as "wall_ms cpu_ms".
[[noreturn]] void ReportAndExit() {
  const long long cpu = Nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
  const long long now = Nanoseconds(CLOCK_REALTIME);
  const char* launched = std::getenv("QF_LAUNCHED_NS");
  const char* out = std::getenv("QF_PROBE_OUT");
  if (launched && out)
    if (std::FILE* file = std::fopen(out, "w")) {
      std::fprintf(file, "%.2f %.2f\n", (now - std::atoll(launched)) / 1e6, cpu / 1e6);
      std::fclose(file);
    }
  _exit(0);
}

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// The two ways the game presents a frame: the OpenGL swap and the software device's surface.
extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
  Next<void (*)(SDL_Window*)>("SDL_GL_SwapWindow")(window);
  ReportAndExit();
}

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
  Next<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface")(window);
  ReportAndExit();
}
