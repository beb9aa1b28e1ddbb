#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/gamepad.h"

struct SDL_Window;
struct _SDL_GameController;

namespace platform {

// The messages the game's window procedure handles; keys travel separately (see RawKeyEvent).
enum class MessageKind { Quit, LeftButtonDown, LeftButtonUp, RightButtonDown, RightButtonUp, Character };

struct WindowMessage {
  MessageKind kind;
  int character = 0;
};

// A key press or release by the system's own key code, for the keyboard device to translate.
struct RawKeyEvent {
  int scancode;
  bool pressed;
};

// Where the 800 x 600 picture lands in the window, in window pixels (letterboxed when full screen).
struct PictureRect {
  int x, y, width, height;
};

class Window {
 public:
  static constexpr int kScreenWidth = 800;
  static constexpr int kScreenHeight = 600;

  struct Options {
    std::string title;
    bool fullscreen = false;
    bool openGL = true;          // a window that will carry an OpenGL context must be made for it
    bool syncToDisplay = false;  // present in step with the display where the driver can
    // The window's icon as PNG files, one for each size drawn; none when empty.
    std::vector<std::vector<unsigned char>> iconPngs = {};
  };

  // Null when no window can be had at all.
  static std::unique_ptr<Window> Create(const Options& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Drains the system's event queue: keys into the key queue, pointer motion into the
  // cursor position, everything the window procedure handles into the message queue.
  void PumpEvents();
  bool TakeMessage(WindowMessage& message);
  std::vector<RawKeyEvent> TakeKeyEvents();
  // True once after the window lost the keyboard focus (the keyboard must be re-read).
  bool TakeFocusLost();
  // The game controller's presses and releases since the last call. One pad is used: the
  // first plugged in, before or during play; when it goes, the next one present takes over.
  std::vector<PadEvent> TakePadEvents() { return pad.TakeEvents(); }
  // Alt+Enter switches between the window and desktop full screen; the Enter of that press
  // never reaches the keyboard. True once after such a switch.
  bool TakeFullscreenToggled();
  void SetFullscreen(bool on);
  bool IsFullscreen() const;

  void HideCursor();
  // The pointer in 800 x 600 screen pixels.
  int CursorX() const { return cursorX; }
  int CursorY() const { return cursorY; }

  PictureRect Picture() const;
  bool IsOpenGL() const { return openGL; }
  // Why a window asked to carry OpenGL was made without it; empty otherwise.
  const std::string& OpenGLFailure() const { return openGLFailure; }
  bool SyncsToDisplay() const { return syncToDisplay; }
  // For a renderer made from now on.
  void SetSyncToDisplay(bool on) { syncToDisplay = on; }
  SDL_Window* Handle() const { return window; }

  // Screen pixels to window pixels, for input that is injected rather than typed.
  void ScreenToWindow(int screenX, int screenY, int& windowX, int& windowY) const;

 private:
  Window(SDL_Window* window, bool openGL, std::string openGLFailure, bool syncToDisplay);
  void WindowToScreen(int windowX, int windowY, int& screenX, int& screenY) const;
  // False for a key the window acts on itself rather than handing to the keyboard.
  bool ForKeyboard(int scancode, bool pressed);
  void OpenPad(int deviceIndex);
  void ClosePad();

  SDL_Window* window;
  bool openGL;
  std::string openGLFailure;
  bool syncToDisplay;
  std::deque<WindowMessage> messages;
  std::vector<RawKeyEvent> keyEvents;
  bool focusLost = false;
  _SDL_GameController* controller = nullptr;
  int controllerId = -1;
  PadReader pad;
  bool fullscreenToggled = false;
  bool altDown[2] = {false, false};  // left, right, as the events tell
  bool swallowEnterUp = false;
  int cursorX = kScreenWidth / 2;
  int cursorY = kScreenHeight / 2;
};

// SDL is started once for video and events by the entry point and stopped at exit. A file that
// outgrows the process's size limit then fails its write instead of ending the game.
bool StartPlatform();
// Closes what StartPlatform opened, and releases the fonts' lookup tables.
void StopPlatform();
// After StartPlatform: no display could be opened, and the windowing library fell back on a
// surface nobody sees without being asked for it by name.
bool DisplayMissing();

}  // namespace platform
