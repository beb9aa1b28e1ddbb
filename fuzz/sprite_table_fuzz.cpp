// The graphics and entity tables (QFgfx.gtb, QFents.etb), over one small texture.
#include "fuzz_support.h"
#include "render/graphics_table.h"
#include "render/renderer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::AsFile(data, size, "Data/fuzz.gtb");
  GraphicsTable table(fuzz::Game().Renderer());
  table.LoadImageDirectory("Data");
  table.LoadSpriteTable(path);
  return 0;
}
