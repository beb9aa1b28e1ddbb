#pragma once
// Shared by the fuzz targets: one windowless Application in a scratch game folder (loaders log
// through it), and the fuzzer's bytes handed to loaders that read a file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/application.h"

namespace fuzz {

// Made on the first input and kept for the whole run, as the game keeps its Application.
inline Application& Game() {
  static const std::unique_ptr<Application> application = [] {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quillfray-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "Data" / "Maps");
    std::filesystem::current_path(folder);
    RunOptions options;
    options.fixedStep = true;
    options.seed = 1;
    return std::make_unique<Application>(options, nullptr);
  }();
  return *application;
}

// Writes the input over the game file at path ("Data/binds.cfg") and gives that path back.
inline std::string AsFile(const std::uint8_t* data, std::size_t size, const std::string& path) {
  Game();
  // A target whose file cannot be written would fuzz nothing at all, so it stops at once.
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
    std::fprintf(stderr, "cannot write the fuzz input to %s\n", path.c_str());
    std::abort();
  }
  return path;
}

inline std::string AsText(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
