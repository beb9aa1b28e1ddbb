#include "app/log.h"

#include "platform/files.h"

void LogFile::Open(const std::string& path) {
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
