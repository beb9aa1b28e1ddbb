#include "platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdint>
#include <utility>

#include "platform/font_face.h"
#include "platform/window_icon.h"
#include "platform/x11_errors.h"

namespace platform {

bool StartPlatform() {
  std::signal(SIGXFSZ, SIG_IGN);
  // Before SDL starts, so that SDL's own handler hands on to this one.
  SurviveX11Errors();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
  // Pads are a comfort: the game runs without them.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  return true;
}

bool DisplayMissing() {
  const char* current = SDL_GetCurrentVideoDriver();
  if (!current) return true;
  const std::string driver = current;
  if (driver != "offscreen" && driver != "dummy") return false;
  // Asked for by name (tests, servers that render to files): the invisible surface is wanted.
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  std::string wanted = asked ? asked : "";
  std::transform(wanted.begin(), wanted.end(), wanted.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return wanted.find(driver) == std::string::npos;
}

void StopPlatform() {
  ReleaseFontLookup();
  SDL_Quit();
}

std::unique_ptr<Window> Window::Create(const Options& options) {
  // Resizable: the picture is letterboxed into whatever size the player gives the window.
  Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
  int width = kScreenWidth, height = kScreenHeight;
  if (options.fullscreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Made as large as the desktop from the start: without a window manager nobody honours the
    // full-screen request, and a window left at 800 x 600 would show the picture cropped.
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
      width = desktop.w;
      height = desktop.h;
    }
  }
  SDL_Window* window = nullptr;
  bool openGL = options.openGL;
  std::string openGLFailure;
  if (openGL) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              flags | SDL_WINDOW_OPENGL);
    // Without OpenGL the window is still worth having: the software renderer can draw in it.
    if (!window) {
      openGL = false;
      openGLFailure = SDL_GetError();
    }
  }
  if (!window)
    window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!window) return nullptr;
  SetWindowIcon(window, options.iconPngs);
  return std::unique_ptr<Window>(new Window(window, openGL, std::move(openGLFailure), options.syncToDisplay));
}

Window::Window(SDL_Window* window, bool openGL, std::string openGLFailure, bool syncToDisplay)
    : window(window), openGL(openGL), openGLFailure(std::move(openGLFailure)), syncToDisplay(syncToDisplay) {}

Window::~Window() {
  ClosePad();
  SDL_DestroyWindow(window);
}

void Window::OpenPad(int deviceIndex) {
  if (controller || !SDL_IsGameController(deviceIndex)) return;
  controller = SDL_GameControllerOpen(deviceIndex);
  if (controller) controllerId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
}

void Window::ClosePad() {
  pad.ReleaseAll();
  if (controller) SDL_GameControllerClose(controller);
  controller = nullptr;
  controllerId = -1;
}

void Window::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        messages.push_back({MessageKind::Quit});
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // The keyboard device reports changes, not the system's auto-repeat.
        if (!event.key.repeat && ForKeyboard(event.key.keysym.scancode, event.type == SDL_KEYDOWN))
          keyEvents.push_back({static_cast<int>(event.key.keysym.scancode), event.type == SDL_KEYDOWN});
        break;
      case SDL_TEXTINPUT:
        // The game's fonts hold the printable ASCII characters; the rest of the UTF-8 is dropped.
        for (const char* c = event.text.text; *c; ++c)
          if (*c >= ' ' && *c <= '~') messages.push_back({MessageKind::Character, *c});
        break;
      case SDL_MOUSEMOTION:
        WindowToScreen(event.motion.x, event.motion.y, cursorX, cursorY);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        WindowToScreen(event.button.x, event.button.y, cursorX, cursorY);
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        if (event.button.button == SDL_BUTTON_LEFT)
          messages.push_back({down ? MessageKind::LeftButtonDown : MessageKind::LeftButtonUp});
        else if (event.button.button == SDL_BUTTON_RIGHT)
          messages.push_back({down ? MessageKind::RightButtonDown : MessageKind::RightButtonUp});
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        OpenPad(event.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (event.cdevice.which == controllerId) {
          ClosePad();
          for (int index = 0; index < SDL_NumJoysticks() && !controller; ++index) OpenPad(index);
        }
        break;
      // Reports of another pad than the one in use are ignored; scripts report as no pad at all.
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        if (event.cbutton.which == controllerId || event.cbutton.which < 0)
          pad.Button(event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
        break;
      case SDL_CONTROLLERAXISMOTION:
        if (event.caxis.which == controllerId || event.caxis.which < 0) pad.Axis(event.caxis.axis, event.caxis.value);
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focusLost = true;
        break;
      default:
        break;
    }
  }
}

bool Window::TakeMessage(WindowMessage& message) {
  if (messages.empty()) return false;
  message = messages.front();
  messages.pop_front();
  return true;
}

std::vector<RawKeyEvent> Window::TakeKeyEvents() {
  std::vector<RawKeyEvent> events;
  events.swap(keyEvents);
  return events;
}

bool Window::TakeFocusLost() {
  const bool lost = focusLost;
  focusLost = false;
  return lost;
}

bool Window::ForKeyboard(int scancode, bool pressed) {
  if (scancode == SDL_SCANCODE_LALT || scancode == SDL_SCANCODE_RALT) {
    altDown[scancode == SDL_SCANCODE_RALT] = pressed;
    return true;
  }
  if (scancode != SDL_SCANCODE_RETURN) return true;
  if (pressed && (altDown[0] || altDown[1])) {
    SetFullscreen(!IsFullscreen());
    fullscreenToggled = true;
    swallowEnterUp = true;
    return false;
  }
  if (!pressed && swallowEnterUp) {
    swallowEnterUp = false;
    return false;
  }
  return true;
}

bool Window::TakeFullscreenToggled() {
  const bool toggled = fullscreenToggled;
  fullscreenToggled = false;
  return toggled;
}

void Window::SetFullscreen(bool on) {
  if (on == IsFullscreen()) return;
  if (on) {
    // Sized to the desktop first: without a window manager nobody else resizes it, and the
    // picture would stay in an 800 x 600 corner of the screen.
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window), &desktop) == 0) {
      SDL_SetWindowPosition(window, 0, 0);
      SDL_SetWindowSize(window, desktop.w, desktop.h);
    }
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowSize(window, kScreenWidth, kScreenHeight);
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
}

bool Window::IsFullscreen() const { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::HideCursor() { SDL_ShowCursor(SDL_DISABLE); }

PictureRect Window::Picture() const {
  int width = kScreenWidth, height = kScreenHeight;
  SDL_GetWindowSize(window, &width, &height);
  // Largest 4:3 picture that fits, centred; bars fill the rest.
  const double scale = std::min(static_cast<double>(width) / kScreenWidth, static_cast<double>(height) / kScreenHeight);
  const int pictureWidth = static_cast<int>(kScreenWidth * scale);
  const int pictureHeight = static_cast<int>(kScreenHeight * scale);
  return {(width - pictureWidth) / 2, (height - pictureHeight) / 2, std::max(pictureWidth, 1),
          std::max(pictureHeight, 1)};
}

void Window::WindowToScreen(int windowX, int windowY, int& screenX, int& screenY) const {
  const PictureRect picture = Picture();
  screenX = std::clamp((windowX - picture.x) * kScreenWidth / picture.width, 0, kScreenWidth - 1);
  screenY = std::clamp((windowY - picture.y) * kScreenHeight / picture.height, 0, kScreenHeight - 1);
}

void Window::ScreenToWindow(int screenX, int screenY, int& windowX, int& windowY) const {
  const PictureRect picture = Picture();
  // Aim at the middle of the screen pixel so the way back lands on the same pixel.
  windowX = picture.x + (2 * screenX + 1) * picture.width / (2 * kScreenWidth);
  windowY = picture.y + (2 * screenY + 1) * picture.height / (2 * kScreenHeight);
}

}  // namespace platform
