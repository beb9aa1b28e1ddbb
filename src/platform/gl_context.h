#pragma once
#include <memory>
#include <string>

namespace platform {

class Window;

// An OpenGL compatibility context on the game window, current on the main thread.
class GLContext {
 public:
  // Null when the window was not made for OpenGL or no context can be had, with the reason in
  // failure.
  static std::unique_ptr<GLContext> Create(Window& window, std::string& failure);
  ~GLContext();
  GLContext(const GLContext&) = delete;
  GLContext& operator=(const GLContext&) = delete;

  // Shows what was drawn since the last swap. Drawing offscreen (headless), where the driver
  // can say when a frame is done, waits for the frame before this one first: nothing else
  // holds a software rasterizer back there, and it would keep every frame's work in memory
  // while the game ran ahead of it.
  void Swap();
  // A single-buffered surface (as headless runs get) draws straight into what is shown.
  bool DoubleBuffered() const { return doubleBuffered; }
  // The window's drawing surface in pixels.
  void DrawableSize(int& width, int& height) const;

 private:
  // The driver's frame fences, offscreen and when it has them (OpenGL 3.2 or GL_ARB_sync).
  struct Fences;

  GLContext(Window& window, void* context, bool doubleBuffered);

  Window& window;
  void* context;
  bool doubleBuffered;
  std::unique_ptr<Fences> fences;
};

}  // namespace platform
