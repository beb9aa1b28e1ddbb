#pragma once
#include <sys/types.h>

#include <string>

// A virtual X server (Xvfb, 1024 x 768, 24 bits) for one test, started on a display number it
// picks itself and stopped with the object; for what only a real window shows.
class VirtualDisplay {
 public:
  VirtualDisplay();
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // ":N"; empty when no server could be started.
  const std::string& Name() const { return name; }

 private:
  pid_t server = -1;
  std::string name;
};
