/*
 * Gives the content tools two helpers: one writes bytes or text to a path inside a game folder,
 * creating any folders it needs, and one reads that folder from the command line.
 */
#include "files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace content {

bool WriteGameFile(const std::string& gameFolder, const std::string& relativePath,
                   const std::vector<std::uint8_t>& bytes) {
  const std::filesystem::path path = std::filesystem::path(gameFolder) / relativePath;
  std::error_code error;
  // Folder creation errors are ignored; a missing folder shows up as the open below failing.
  std::filesystem::create_directories(path.parent_path(), error);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
    return false;
  }
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // The stream's state after the write reports a failed or short write; the file closes when out
  // leaves scope.
  return static_cast<bool>(out);
}

bool WriteGameText(const std::string& gameFolder, const std::string& relativePath, const std::string& text) {
  return WriteGameFile(gameFolder, relativePath, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// Prints usage and returns an empty string unless exactly one argument follows the program name,
// so callers test for empty.
std::string GameFolderFromArgs(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <game folder>\n", argc > 0 ? argv[0] : "generator");
    return {};
  }
  return argv[1];
}

}  // namespace content
