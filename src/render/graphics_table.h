#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/renderer.h"
#include "render/sprite.h"

// Every image the game draws: the textures of the image folders and the named sprites the
// tables cut from them. Filled at start-up, unchanged afterwards, so sprite indexes stay valid.
class GraphicsTable {
 public:
  // Lines about what was loaded and what was not go to log.
  explicit GraphicsTable(Renderer* renderer, LogSink log = {});
  ~GraphicsTable();
  GraphicsTable(const GraphicsTable&) = delete;
  GraphicsTable& operator=(const GraphicsTable&) = delete;

  // Loads every "*.tga" of the folder (a game path, "Data\MapObjects"), in name order.
  void LoadImageDirectory(const std::string& directory);
  // Reads a sprite or entity table; false only when the file cannot be opened.
  bool LoadSpriteTable(const std::string& path);

  // First texture of that name (the bare file name, case-sensitive), or null.
  const Texture* FindTexture(const std::string& name) const;
  // First sprite of that name, or null.
  const SpriteDef* FindSprite(const std::string& name) const;
  // Index of the first sprite of that name; 0 when there is none.
  int FindSpriteIndex(const std::string& name) const;
  // Null for -1 and for any index outside the registry.
  const SpriteDef* SpriteAt(int index) const;

  int SpriteCount() const { return static_cast<int>(sprites.size()); }
  int TextureCount() const { return static_cast<int>(textures.size()); }

  static constexpr int kMaxLineLength = 254;

 private:
  struct NamedSprite {
    std::string name;
    std::unique_ptr<SpriteDef> sprite;
  };
  void AddSpriteLine(const std::string& line, const std::string& textureName);

  std::vector<NamedSprite> sprites;
  // Effects look sprites up by name as they are made, many times a frame.
  std::unordered_map<std::string, int> firstIndexOfName;
  std::vector<std::unique_ptr<Texture>> textures;
  Renderer* renderer;
  LogSink log;
};
