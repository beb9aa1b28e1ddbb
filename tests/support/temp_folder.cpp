/*
 * Creates a uniquely named folder with mkdtemp and removes it with its contents on destruction
 * unless QF_KEEP_TEMP is set. It reads and writes files by paths relative to that folder.
 */
#include "temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quillfray-XXXXXX").string();
  // mkdtemp fills in the XXXXXX inside the buffer itself, so pattern then holds the name that was
  // made.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  path = pattern;
}

TempFolder::~TempFolder() {
  if (std::getenv("QF_KEEP_TEMP")) return;
  std::error_code error;
  // The error_code form keeps removal failures from throwing out of a destructor.
  std::filesystem::remove_all(path, error);
}

std::string TempFolder::ReadFile(const std::string& relative) const { return ReadWholeFile(At(relative)); }

bool TempFolder::Exists(const std::string& relative) const { return std::filesystem::exists(At(relative)); }

void TempFolder::WriteFile(const std::string& relative, const std::string& bytes) const {
  const std::filesystem::path target = At(relative);
  std::filesystem::create_directories(target.parent_path());
  // Removing first means a link is replaced by a real file rather than written through to the
  // linked file.
  std::filesystem::remove(target);
  std::ofstream(target, std::ios::binary) << bytes;
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}
