#pragma once
#include <string>

// A fresh folder under the system's temporary directory, removed with everything in it
// when the object goes (kept when QF_KEEP_TEMP is set, for looking at a failed run).
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path; }
  // Path of a file inside, from a path relative to the folder ("Data/Prefs.dat").
  std::string At(const std::string& relative) const { return path + "/" + relative; }

  std::string ReadFile(const std::string& relative) const;
  bool Exists(const std::string& relative) const;
  // Writes a real file, replacing a link that stood there.
  void WriteFile(const std::string& relative, const std::string& bytes) const;

 private:
  std::string path;
};

// Reads a whole file; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);
