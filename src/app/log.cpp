/*
 * Formats printf-style lines into fixed buffers and hands each one to a sink function, or to a
 * file flushed after every line.
 */
#include "app/log.h"

#include "platform/files.h"

void LogTo(const LogSink& log, const char* format, ...) {
  if (!log) return;
  char line[LogFile::kLineCapacity];
  std::va_list values;
  va_start(values, format);
  std::vsnprintf(line, sizeof line, format, values);
  va_end(values);
  log(line);
}

void LogFile::Open(const std::string& path) {
  // Closing first lets Open be called again without leaving the earlier file open.
  Close();
  file = std::fopen(platform::NativePath(path).c_str(), "w");
}

void LogFile::Close() {
  if (file) std::fclose(file);
  file = nullptr;
}

void LogFile::Write(const char* format, std::va_list values) {
  if (!format || !*format) return;
  std::vsnprintf(line, sizeof line, format, values);
  if (!file) return;
  std::fputs(line, file);
  std::fputc('\n', file);
  std::fflush(file);
}
