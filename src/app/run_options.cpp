#include "app/run_options.h"

#include <filesystem>

namespace {

bool ParseNumber(const std::string& word, long long& value) {
  try {
    std::size_t used = 0;
    value = std::stoll(word, &used);
    return used == word.size();
  } catch (...) {
    return false;
  }
}

void Anchor(std::string& path, const std::string& folder) {
  if (!path.empty() && path.front() != '/') path = (std::filesystem::path(folder) / path).string();
}

}  // namespace

RunOptions RunOptions::Parse(const std::vector<std::string>& words) {
  RunOptions options;
  // The words left after the long options form the classic command line.
  std::string commandLine;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    const bool hasValue = i + 1 < words.size();
    long long number = 0;
    if (word == "--dir" && hasValue) {
      options.gameFolder = words[++i];
    } else if (word == "--frames" && hasValue) {
      if (ParseNumber(words[++i], number) && number >= 0) options.frameLimit = static_cast<int>(number);
    } else if (word == "--seed" && hasValue) {
      if (ParseNumber(words[++i], number) && number >= 0) options.seed = static_cast<unsigned>(number);
    } else if (word == "--script" && hasValue) {
      options.scriptPath = words[++i];
    } else if (word == "--console-log" && hasValue) {
      options.consoleLogPath = words[++i];
    } else if (word == "--stats" && hasValue) {
      options.statsPath = words[++i];
    } else if (word == "--fps-cap" && hasValue) {
      if (ParseNumber(words[++i], number) && number > 0 && number <= 1000)
        options.frameRateCap = static_cast<int>(number);
    } else if (word == "--uncapped") {
      options.uncapped = true;
    } else if (word == "--fixed-step") {
      options.fixedStep = true;
    } else if (word == "--fullscreen") {
      options.fullscreen = true;
    } else {
      commandLine += word + " ";
    }
  }
  if (commandLine.find("-32") != std::string::npos) options.bitsPerPixel = 32;
  if (commandLine.find("-ogl") == std::string::npos && commandLine.find("-d3d") != std::string::npos)
    options.renderer = kDirect3D;
  return options;
}

void RunOptions::AnchorPaths(const std::string& folder) {
  Anchor(scriptPath, folder);
  Anchor(consoleLogPath, folder);
  Anchor(statsPath, folder);
}
