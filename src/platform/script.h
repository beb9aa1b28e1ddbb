#pragma once
#include <string>
#include <vector>

namespace platform {

class Window;

// Timed input read from a file, fed into the same event queue as real input, so a script
// drives exactly what a player drives. One event a line, '#' starts a comment:
//   FRAME key down|up|tap KEYNAME    FRAME type TEXT    FRAME mouse X Y
//   FRAME button left|right down|up  FRAME quit
//   FRAME pad down|up|tap BUTTON     FRAME pad axis AXIS VALUE
// Pad buttons and axes go by SDL's names ("a", "start", "dpup"; "leftx", "righttrigger"),
// axis values from -32768 to 32767.
class Script {
 public:
  // On failure, error names the file and line.
  bool Load(const std::string& path, std::string& error);
  bool Parse(const std::string& text, const std::string& sourceName, std::string& error);

  // Posts every event scheduled for this frame (frames count from 0).
  void PostEvents(int frame, const Window& window);

  enum class Kind { KeyDown, KeyUp, Mouse, ButtonDown, ButtonUp, Quit, PadDown, PadUp, PadAxis, Text };
  struct Event {
    int frame;
    Kind kind;
    int a = 0;  // key code, mouse x, button (0 left, 1 right), pad button or axis, typed character
    int b = 0;  // mouse y or axis value
  };
  const std::vector<Event>& Events() const { return events; }

 private:
  bool ParseLine(const std::string& line, std::string& problem);
  void AddTypedText(int frame, const std::string& text);

  std::vector<Event> events;
  std::size_t next = 0;
};

}  // namespace platform
