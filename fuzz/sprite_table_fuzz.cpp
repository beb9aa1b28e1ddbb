// The graphics and entity tables (QFgfx.gtb, QFents.etb), over one small texture that the
// software renderer loads without a window, so that lines naming it go on to build sprites.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <vector>

#include "fuzz_support.h"
#include "render/d3d_renderer.h"
#include "render/graphics_table.h"

namespace {

constexpr int kSide = 8;

// One uncompressed 32-bit picture, kSide pixels square, written under every name the shipped
// tables give their textures so that their lines, the fuzzer's seeds, find it.
void WriteTexture() {
  std::vector<std::uint8_t> bytes(18 + kSide * kSide * 4, 0x80);
  const std::uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, kSide, 0, kSide, 0, 32, 8};
  std::copy(std::begin(header), std::end(header), bytes.begin());
  for (const char* path : {"Data/QFeffects.tga", "Data/QFitems.tga", "Data/QFweapons.tga"}) {
    std::FILE* file = std::fopen(path, "wb");
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0) {
      std::fprintf(stderr, "cannot write the fuzz texture %s\n", path);
      std::abort();
    }
  }
}

// Made once: without a window its device fails, but its textures load all the same.
Renderer& TextureLoader() {
  static const std::unique_ptr<Renderer> renderer = [] {
    fuzz::Game();
    WriteTexture();
    return std::make_unique<D3DRenderer>(nullptr, 800, 600, 32);
  }();
  return *renderer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Renderer& renderer = TextureLoader();
  const std::string path = fuzz::AsFile(data, size, "Data/fuzz.gtb");
  GraphicsTable table(&renderer);
  table.LoadImageDirectory("Data");
  table.LoadSpriteTable(path);
  return 0;
}
