// Builds the shipped maps into Data/Maps of the given game folder.
#include <cstdio>
#include <filesystem>

#include "files.h"
#include "map_layouts.h"

int main(int argc, char** argv) {
  const std::string folder = content::GameFolderFromArgs(argc, argv);
  // Exit code 2 means no usable game folder was named, kept apart from 1, which means some map
  // failed to save.
  if (folder.empty()) return 2;
  const std::filesystem::path maps = std::filesystem::path(folder) / "Data" / "Maps";
  std::error_code error;
  // Errors here are not reported directly; a missing folder surfaces as save failures below.
  std::filesystem::create_directories(maps, error);
  bool ok = true;
  for (const content::MapLayout& layout : content::ShippedMaps()) {
    const MapFileResult saved = layout.map.save((maps / layout.fileName).string());
    if (!saved) {
      std::fprintf(stderr, "%s: %s\n", layout.fileName.c_str(), saved.message.c_str());
      // Keep going, so one bad map does not stop the others being written.
      ok = false;
    }
  }
  return ok ? 0 : 1;
}
