#include "platform/gl_context.h"

#include <SDL.h>

#include "platform/window.h"

namespace platform {

std::unique_ptr<GLContext> GLContext::Create(Window& window) {
  if (!window.IsOpenGL()) return nullptr;
  SDL_GLContext context = SDL_GL_CreateContext(window.Handle());
  if (!context) return nullptr;
  if (SDL_GL_MakeCurrent(window.Handle(), context) != 0) {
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

GLContext::GLContext(Window& window, void* context, bool doubleBuffered)
    : window(window), context(context), doubleBuffered(doubleBuffered) {}

GLContext::~GLContext() {
  SDL_GL_MakeCurrent(window.Handle(), nullptr);
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
}

void GLContext::DrawableSize(int& width, int& height) const {
  SDL_GL_GetDrawableSize(window.Handle(), &width, &height);
}

void GLContext::Swap() { SDL_GL_SwapWindow(window.Handle()); }

}  // namespace platform
