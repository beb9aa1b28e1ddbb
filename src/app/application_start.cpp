// Starting up on whatever the machine offers: the renderer that can start, and a word on the
// terminal for whatever the player would otherwise miss.
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>

#include "app/application.h"
#include "console/console.h"
#include "frontend/frontend.h"
#include "platform/window.h"
#include "render/d3d_renderer.h"
#include "render/gl_renderer.h"

bool Application::StartRenderer(RunOptions::RendererKind kind, int bitsPerPixel) {
  std::string openGLFailure;
  if (kind == RunOptions::kOpenGL) {
    renderer = std::make_unique<GLRenderer>(window, kScreenWidth, kScreenHeight, bitsPerPixel, LogLines());
    // Without a window nothing draws anyway: tests and tools that only load stop here.
    if (renderer->Started() || !window) return renderer->Started();
    // A black window helps nobody: the software renderer needs no OpenGL, so the game plays.
    openGLFailure = renderer->StartFailure();
    renderer.reset();
    Tell("OpenGL cannot start (%s): drawing with the software renderer instead", openGLFailure.c_str());
  }
  renderer = std::make_unique<D3DRenderer>(window, kScreenWidth, kScreenHeight, bitsPerPixel, LogLines());
  if (renderer->Started() || !window) return renderer->Started();
  Tell("no renderer can start: %s%s%ssoftware renderer: %s", openGLFailure.empty() ? "" : "OpenGL: ",
       openGLFailure.c_str(), openGLFailure.empty() ? "" : "; ", renderer->StartFailure().c_str());
  return false;
}

void Application::WarnWhenNothingIsSaved() {
  const std::string reason = folders.Unwritable();
  if (reason.empty()) return;
  constexpr const char* kNotSaved = "Settings, replays and screenshots will not be saved:";
  Tell("%s %s", kNotSaved, reason.c_str());
  frontEnd->SetMainMenuNotice({kNotSaved, reason});
}

void Application::ReportFailedSave(const std::string& what, const std::string& reason) {
  Log("Unable to save %s: %s", what.c_str(), reason.c_str());
  if (console) console->Print("Unable to save %s: %s", what.c_str(), reason.c_str());
}

void Application::Tell(const char* format, ...) {
  char line[1024];
  std::va_list values;
  va_start(values, format);
  std::vsnprintf(line, sizeof line, format, values);
  va_end(values);
  std::fprintf(stderr, "%s: %s\n", kProgram, line);
  Log("%s", line);
}
