/*
 * Turns a script's text into a frame-sorted list of events and feeds them, frame by frame, into
 * SDL's event queue as keyboard, mouse, pad, text and quit events. Parse checks each line and
 * appends one or more events, then sorts them stably by frame, so events due in the same frame
 * keep the order they were added. PostEvents moves a cursor through the sorted list. Parse resets
 * the cursor, and a call for an earlier frame than the last posts nothing.
 */
#include "platform/script.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/files.h"
#include "platform/gamepad.h"
#include "platform/key_names.h"
#include "platform/window.h"

namespace platform {
namespace {

// Far beyond any run (about 145 days at 80 frames a second), and far enough below the
// largest int that a tap's release and a typed text's keys still have frames to go to.
constexpr int kLastFrame = 1000000000;
// Each typed character takes two frames, so the longest text ends at most 200000 frames after its
// start: from kLastFrame that is frame 1000200000, still well inside an int.
constexpr std::size_t kMaxTypedText = 100000;

// std::stoi throws on text that is not a number or is out of int range, and the used count rejects
// trailing characters, so "12x" fails while "+12" passes.
bool ParseInt(const std::string& word, int& value) {
  if (word.empty()) return false;
  std::size_t used = 0;
  try {
    value = std::stoi(word, &used);
  } catch (...) {
    return false;
  }
  return used == word.size();
}

// Letters are looked up under their capital key name, so 'a' and 'A' press the same key.
// Characters other than letters, digits, space and period give -1 and are sent as text only.
int KeyCodeOfCharacter(char c) {
  if (std::isalpha(static_cast<unsigned char>(c)))
    return KeyCodeOfName(std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(c)))));
  if (std::isdigit(static_cast<unsigned char>(c))) return KeyCodeOfName(std::string(1, c));
  if (c == ' ') return KeyCodeOfName("Space");
  if (c == '.') return KeyCodeOfName("Period");
  return -1;
}

// The scancode carries the key; sym is filled in from SDL's current layout for that scancode.
void PushKey(const Window& window, int keyCode, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.windowID = SDL_GetWindowID(window.Handle());
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = static_cast<SDL_Scancode>(keyCode);
  event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
  SDL_PushEvent(&event);
}

}  // namespace

bool Script::Load(const std::string& path, std::string& error) {
  std::ifstream file(NativePath(path));
  if (!file) {
    error = "Cannot read input script " + path;
    return false;
  }
  std::stringstream text;
  text << file.rdbuf();
  return Parse(text.str(), path, error);
}

// A bad line clears what earlier lines added, so a failed parse leaves no script. Line numbers
// count blank and comment lines too.
bool Script::Parse(const std::string& text, const std::string& sourceName, std::string& error) {
  events.clear();
  next = 0;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    std::string problem;
    if (!ParseLine(line, problem)) {
      error = sourceName + ", line " + std::to_string(number) + ": " + problem;
      events.clear();
      return false;
    }
  }
  // The sort is stable, so a tap on frame 5 places its release among the frame-6 events in the
  // order its line was read.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.frame < b.frame; });
  return true;
}

bool Script::ParseLine(const std::string& rawLine, std::string& problem) {
  // Everything from the first '#' is dropped, so typed text can never contain one.
  const std::string line = rawLine.substr(0, rawLine.find('#'));
  std::istringstream words(line);
  std::string frameWord, verb;
  if (!(words >> frameWord)) return true;  // blank or comment
  int frame = 0;
  if (!ParseInt(frameWord, frame) || frame < 0) {
    problem = "expected a frame number, found \"" + frameWord + "\"";
    return false;
  }
  if (frame > kLastFrame) {
    problem = "frame number above " + std::to_string(kLastFrame);
    return false;
  }
  if (!(words >> verb)) {
    problem = "missing event after the frame number";
    return false;
  }
  std::vector<std::string> rest;
  for (std::string word; words >> word;) rest.push_back(word);

  // The key name is checked before the action. Events pushed before a bad action is found are
  // thrown away, because Parse clears the list on failure. "key tap X" on frame 5 gives a press on
  // frame 5 and a release on frame 6.
  if (verb == "key") {
    const int keyCode = rest.size() == 2 ? KeyCodeOfName(rest[1]) : -1;
    if (keyCode < 0) {
      problem = "expected: key down|up|tap KEYNAME";
      return false;
    }
    if (rest[0] == "down" || rest[0] == "tap") events.push_back({frame, Kind::KeyDown, keyCode});
    if (rest[0] == "up") events.push_back({frame, Kind::KeyUp, keyCode});
    if (rest[0] == "tap") events.push_back({frame + 1, Kind::KeyUp, keyCode});
    if (rest[0] != "down" && rest[0] != "up" && rest[0] != "tap") {
      problem = "key action must be down, up or tap";
      return false;
    }
    return true;
  }
  if (verb == "type") {
    // The text is everything after the verb, spaces included.
    const std::size_t start = line.find("type") + 5;
    const std::string typed = start <= line.size() ? line.substr(start) : std::string();
    if (typed.size() > kMaxTypedText) {
      problem = "text longer than " + std::to_string(kMaxTypedText) + " characters";
      return false;
    }
    // Only printable ASCII, from space (32) to tilde (126), can be typed.
    for (char c : typed)
      if (c < ' ' || c > '~') {
        problem = std::string("cannot type the character '") + c + "'";
        return false;
      }
    AddTypedText(frame, typed);
    return true;
  }
  if (verb == "mouse") {
    int x = 0, y = 0;
    // Coordinates are taken as screen positions and converted to window positions only when the
    // event is posted.
    if (rest.size() != 2 || !ParseInt(rest[0], x) || !ParseInt(rest[1], y)) {
      problem = "expected: mouse X Y";
      return false;
    }
    events.push_back({frame, Kind::Mouse, x, y});
    return true;
  }
  if (verb == "button") {
    if (rest.size() != 2 || (rest[0] != "left" && rest[0] != "right") || (rest[1] != "down" && rest[1] != "up")) {
      problem = "expected: button left|right down|up";
      return false;
    }
    events.push_back({frame, rest[1] == "down" ? Kind::ButtonDown : Kind::ButtonUp, rest[0] == "left" ? 0 : 1});
    return true;
  }
  if (verb == "pad") {
    // The range matches Sint16, so the cast made when posting keeps the value.
    if (rest.size() == 3 && rest[0] == "axis") {
      const int axis = PadAxisOfName(rest[1]);
      int value = 0;
      if (axis < 0 || !ParseInt(rest[2], value) || value < -32768 || value > 32767) {
        problem = "expected: pad axis AXIS VALUE (-32768 to 32767)";
        return false;
      }
      events.push_back({frame, Kind::PadAxis, axis, value});
      return true;
    }
    const int button = rest.size() == 2 ? PadButtonOfName(rest[1]) : -1;
    if (button < 0 || (rest[0] != "down" && rest[0] != "up" && rest[0] != "tap")) {
      problem = "expected: pad down|up|tap BUTTON or pad axis AXIS VALUE";
      return false;
    }
    // down and tap press the button, up and tap release it; a tap's release lands one frame later.
    if (rest[0] != "up") events.push_back({frame, Kind::PadDown, button});
    if (rest[0] != "down") events.push_back({rest[0] == "tap" ? frame + 1 : frame, Kind::PadUp, button});
    return true;
  }
  if (verb == "quit" && rest.empty()) {
    events.push_back({frame, Kind::Quit});
    return true;
  }
  problem = "unknown event \"" + verb + "\"";
  return false;
}

// For "Hi" at frame 10: Shift down, H down and text 'H' on frame 10; H up and Shift up on 11; then
// i down and text 'i' on 12, and i up on 13. A comma has no key and yields only its text event.
void Script::AddTypedText(int frame, const std::string& text) {
  // One key every other frame: down with the character it types, then up (with Shift around
  // capitals), so no frame carries more than a handful of events. Characters the game's
  // keyboard has no key for arrive as typed text alone, as from another keyboard layout.
  const int shift = KeyCodeOfName("LeftShift");
  for (char c : text) {
    const int keyCode = KeyCodeOfCharacter(c);
    const bool capital = std::isupper(static_cast<unsigned char>(c));
    if (capital) events.push_back({frame, Kind::KeyDown, shift});
    if (keyCode >= 0) events.push_back({frame, Kind::KeyDown, keyCode});
    events.push_back({frame, Kind::Text, static_cast<unsigned char>(c)});
    if (keyCode >= 0) events.push_back({frame + 1, Kind::KeyUp, keyCode});
    if (capital) events.push_back({frame + 1, Kind::KeyUp, shift});
    frame += 2;
  }
}

// Posts everything due up to and including this frame, so events in frames the caller skipped are
// posted late rather than lost.
void Script::PostEvents(int frame, const Window& window) {
  for (; next < events.size() && events[next].frame <= frame; ++next) {
    const Event& scripted = events[next];
    SDL_Event event{};
    switch (scripted.kind) {
      case Kind::KeyDown:
      case Kind::KeyUp:
        PushKey(window, scripted.a, scripted.kind == Kind::KeyDown);
        // continue skips the SDL_PushEvent at the end, since PushKey has already pushed the event.
        continue;
      case Kind::Mouse: {
        int x = 0, y = 0;
        window.ScreenToWindow(scripted.a, scripted.b, x, y);
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = SDL_GetWindowID(window.Handle());
        event.motion.x = x;
        event.motion.y = y;
        break;
      }
      case Kind::ButtonDown:
      case Kind::ButtonUp: {
        int x = 0, y = 0;
        // The script gives a click no position of its own, so it lands where the window's cursor
        // is, converted the same way as a mouse event's position.
        window.ScreenToWindow(window.CursorX(), window.CursorY(), x, y);
        event.type = scripted.kind == Kind::ButtonDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = SDL_GetWindowID(window.Handle());
        event.button.button = scripted.a == 0 ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
        event.button.state = scripted.kind == Kind::ButtonDown ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        break;
      }
      case Kind::Quit:
        event.type = SDL_QUIT;
        break;
      case Kind::Text:
        event.type = SDL_TEXTINPUT;
        event.text.windowID = SDL_GetWindowID(window.Handle());
        // The event was zero-initialised, so the one-character string is already terminated.
        event.text.text[0] = static_cast<char>(scripted.a);
        break;
      // Reported as from no pad (-1): the window takes them whatever pad is plugged in.
      case Kind::PadDown:
      case Kind::PadUp:
        event.type = scripted.kind == Kind::PadDown ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        event.cbutton.which = -1;
        event.cbutton.button = static_cast<Uint8>(scripted.a);
        event.cbutton.state = scripted.kind == Kind::PadDown ? SDL_PRESSED : SDL_RELEASED;
        break;
      case Kind::PadAxis:
        event.type = SDL_CONTROLLERAXISMOTION;
        event.caxis.which = -1;
        event.caxis.axis = static_cast<Uint8>(scripted.a);
        event.caxis.value = static_cast<Sint16>(scripted.b);
        break;
    }
    SDL_PushEvent(&event);
  }
}

}  // namespace platform
