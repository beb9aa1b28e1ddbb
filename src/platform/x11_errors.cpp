#include "platform/x11_errors.h"

// Xlib's header defines words such as Window, None and Status: it stays in this file.
#include <X11/Xlib.h>

namespace platform {
namespace {

int IgnoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

void SurviveX11Errors() {
  // SDL probes OpenGL on X11 with a context of its own; where the display has no driver for it
  // the refusal arrives as an error that nobody traps, and Xlib would end the game before it
  // could turn to the software renderer. SDL passes the errors it does not trap on to this.
  XSetErrorHandler(IgnoreError);
}

}  // namespace platform
