#pragma once

namespace platform {

// Keeps an X11 protocol error from ending the program: Xlib's own handler exits at the first
// one. The call that caused it fails, and says so, as any other failure does.
void SurviveX11Errors();

}  // namespace platform
