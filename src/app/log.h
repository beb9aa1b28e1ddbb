#pragma once
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <string>

// Where a loader that has no log of its own sends its lines; empty drops them.
using LogSink = std::function<void(const std::string&)>;
// One printf-style line to a sink; nothing is formatted when the sink is empty.
void LogTo(const LogSink& log, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Log.txt: one formatted line per event, flushed at once so a crash loses nothing already said.
class LogFile {
 public:
  static constexpr std::size_t kLineCapacity = 512;

  // A log that cannot be created loses its lines silently.
  void Open(const std::string& path);
  void Close();
  ~LogFile() { Close(); }

  // printf rules; an empty format writes nothing; a line longer than the buffer is cut.
  void Write(const char* format, std::va_list values);

 private:
  std::FILE* file = nullptr;
  char line[kLineCapacity];
};
