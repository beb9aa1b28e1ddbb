#include "platform/gl_context.h"

#include <cstdio>
#include <cstring>

#include <SDL.h>
#include <SDL_opengl.h>

#include "platform/window.h"

namespace platform {

std::unique_ptr<GLContext> GLContext::Create(Window& window, std::string& failure) {
  if (!window.IsOpenGL()) {
    failure = window.OpenGLFailure().empty() ? "the window was made without OpenGL" : window.OpenGLFailure();
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window.Handle());
  if (!context) {
    failure = SDL_GetError();
    return nullptr;
  }
  if (SDL_GL_MakeCurrent(window.Handle(), context) != 0) {
    failure = SDL_GetError();
    SDL_GL_DeleteContext(context);
    return nullptr;
  }
  // In step with the display where the driver offers it (adaptive first, so a late frame
  // shows at once instead of waiting a whole refresh); the main loop's frame cap covers the
  // rest. Unpaced runs never wait here.
  if (!window.SyncsToDisplay() || (SDL_GL_SetSwapInterval(-1) != 0 && SDL_GL_SetSwapInterval(1) != 0))
    SDL_GL_SetSwapInterval(0);
  int doubleBuffered = 0;
  SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &doubleBuffered);
  return std::unique_ptr<GLContext>(new GLContext(window, context, doubleBuffered != 0));
}

struct GLContext::Fences {
  PFNGLFENCESYNCPROC fenceSync = nullptr;
  PFNGLCLIENTWAITSYNCPROC clientWaitSync = nullptr;
  PFNGLDELETESYNCPROC deleteSync = nullptr;
  GLsync previousFrame = nullptr;

  static std::unique_ptr<Fences> Find() {
    // A window on a display is held back by presenting; an offscreen surface takes frames as
    // fast as they come, so only there must the game wait for the driver itself.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "offscreen") != 0) return nullptr;
    int major = 0, minor = 0;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version || std::sscanf(version, "%d.%d", &major, &minor) != 2) return nullptr;
    if ((major < 3 || (major == 3 && minor < 2)) && !SDL_GL_ExtensionSupported("GL_ARB_sync")) return nullptr;
    auto fences = std::make_unique<Fences>();
    fences->fenceSync = reinterpret_cast<PFNGLFENCESYNCPROC>(SDL_GL_GetProcAddress("glFenceSync"));
    fences->clientWaitSync = reinterpret_cast<PFNGLCLIENTWAITSYNCPROC>(SDL_GL_GetProcAddress("glClientWaitSync"));
    fences->deleteSync = reinterpret_cast<PFNGLDELETESYNCPROC>(SDL_GL_GetProcAddress("glDeleteSync"));
    if (!fences->fenceSync || !fences->clientWaitSync || !fences->deleteSync) return nullptr;
    return fences;
  }

  void WaitForPreviousFrame() {
    constexpr GLuint64 kOneSecond = 1000000000;
    if (previousFrame) {
      // A frame that takes longer than a second is given up on rather than waited for forever.
      clientWaitSync(previousFrame, GL_SYNC_FLUSH_COMMANDS_BIT, kOneSecond);
      deleteSync(previousFrame);
    }
    previousFrame = fenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  }

  void Release() {
    if (previousFrame) deleteSync(previousFrame);
    previousFrame = nullptr;
  }
};

GLContext::GLContext(Window& window, void* context, bool doubleBuffered)
    : window(window), context(context), doubleBuffered(doubleBuffered), fences(Fences::Find()) {}

GLContext::~GLContext() {
  if (fences) fences->Release();
  SDL_GL_MakeCurrent(window.Handle(), nullptr);
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
}

void GLContext::DrawableSize(int& width, int& height) const {
  SDL_GL_GetDrawableSize(window.Handle(), &width, &height);
}

void GLContext::Swap() {
  // The fence goes in before the swap so that it covers this frame's drawing; the wait is for
  // the frame before, which lets this one be drawn while the game goes on to the next.
  if (fences) fences->WaitForPreviousFrame();
  SDL_GL_SwapWindow(window.Handle());
}

}  // namespace platform
