#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

class GraphicsTable;
class Renderer;
class ResultsScene;

// What the owner gives a match as it starts: where its files are, the settings it plays
// with and, when it is shown, the renderer and the graphics. A match set up with none of the
// optional parts plays from files alone, unseen, with no application around it.
struct GameSetUp {
  // Fonts come from it; none for a match nobody sees.
  Renderer* renderer = nullptr;
  // Sprites by name; none gives every sprite index 0.
  const GraphicsTable* graphics = nullptr;
  // The path to read a game file from ("Data\\LDefault.qfv"): a user's saved copy first.
  std::function<std::string(const std::string& gamePath)> readable = [](const std::string& path) { return path; };
  // Keeps what is on screen once this frame ends; none where nothing is shown.
  std::function<void()> saveScreenshot;
  // Writes a game file where the user's own copies go, whole or not at all, and tells the
  // player when it failed ("Unable to save " + what ...); false then. None saves nothing.
  std::function<bool(const std::string& gamePath, const std::string& what,
                     const std::function<bool(std::FILE*)>& write)>
      saveUserFile;
  // The results screen's scenery, kept by the owner across games; none keeps the match's own.
  ResultsScene* results = nullptr;
  bool arcadeMode = false;
  bool botChat = false;
  int graphicsQuality = 2;
  bool dynamicEffectsScaling = true;
  std::string playerName = "Player";
  // The match's generator starts from this.
  std::uint32_t seed = 1;
};
