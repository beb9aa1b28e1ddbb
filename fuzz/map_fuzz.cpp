// Map files: the .qfm reader, and the legacy importer on the same bytes.
#include "fuzz_support.h"
#include "map/game_map.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::AsFile(data, size, "Data/Maps/fuzz.qfm");
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    GameMap map;
    map.read(file);
    std::fclose(file);
  }
  GameMap empty;
  empty.importLegacy(path, true);
  return 0;
}
