#include "render/graphics_table.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "platform/files.h"
#include "platform/soft_image.h"
#include "render/tga.h"

namespace {

// Why the renderer refused an image: read again with the reader its back end uses. Only refused
// images pay for the second reading.
std::string WhyRefused(const Renderer* renderer, const std::string& path) {
  if (!renderer) return "there is no renderer";
  std::string reason;
  if (renderer->IsDirect3D()) {
    platform::SoftImage image;
    platform::ReadSoftImage(platform::NativePath(path), image, reason);
  } else {
    TgaImage image;
    ReadTgaFile(platform::NativePath(path), TgaRules{}, image, reason);
  }
  return reason.empty() ? "the renderer could not make a texture of it" : reason;
}

}  // namespace

GraphicsTable::GraphicsTable(Renderer* renderer, LogSink log) : renderer(renderer), log(std::move(log)) {}

GraphicsTable::~GraphicsTable() {
  // Sprites point into the textures: they go first.
  sprites.clear();
  textures.clear();
}

void GraphicsTable::LoadImageDirectory(const std::string& directory) {
  for (const std::string& fileName : platform::ListFiles(directory, "*.tga")) {
    const std::string path = directory + "\\" + fileName;
    std::unique_ptr<Texture> texture = renderer ? renderer->LoadTexture(path) : nullptr;
    if (!texture) {
      LogTo(log, "Couldn't load %s: %s", path.c_str(), WhyRefused(renderer, path).c_str());
      continue;
    }
    texture->name = fileName;
    LogTo(log, "Loaded %s (%d x %d)", fileName.c_str(), texture->width, texture->height);
    textures.push_back(std::move(texture));
  }
}

bool GraphicsTable::LoadSpriteTable(const std::string& path) {
  std::ifstream file(platform::NativePath(path), std::ios::binary);
  if (!file) return false;
  std::string textureName = "UNDEFINED";
  std::string line;
  while (std::getline(file, line)) {
    // Tables authored on Windows end their lines with a carriage return as well.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kMaxLineLength) line.resize(kMaxLineLength);
    if (!line.empty() && line.front() == '[') {
      // "[QFitems.tga]": the brackets go, the rest names the texture.
      textureName = line.size() >= 2 ? line.substr(1, line.size() - 2) : std::string();
      continue;
    }
    AddSpriteLine(line, textureName);
  }
  return true;
}

void GraphicsTable::AddSpriteLine(const std::string& line, const std::string& textureName) {
  char name[kMaxLineLength + 2];
  int left = 0, top = 0, right = 0, bottom = 0;
  // Blank lines and lines without all five fields add nothing and say nothing.
  if (std::sscanf(line.c_str(), "%255s %d,%d,%d,%d", name, &left, &top, &right, &bottom) != 5) return;
  const Texture* texture = FindTexture(textureName);
  if (!texture) {
    LogTo(log, "Couldn't find %s", textureName.c_str());
    return;
  }
  // A rectangle reaching past its texture would sample beyond the image; it is cut to the
  // texture's edges, and the sprite keeps its place so later sprites keep their indices.
  const int clampedLeft = std::clamp(left, 0, texture->width), clampedRight = std::clamp(right, 0, texture->width);
  const int clampedTop = std::clamp(top, 0, texture->height), clampedBottom = std::clamp(bottom, 0, texture->height);
  if (clampedLeft != left || clampedRight != right || clampedTop != top || clampedBottom != bottom) {
    LogTo(log, "Sprite \"%s\" reaches outside \"%s\" (%d x %d); cut to its edges", name, textureName.c_str(),
          texture->width, texture->height);
    left = clampedLeft;
    right = clampedRight;
    top = clampedTop;
    bottom = clampedBottom;
  }
  auto sprite = std::make_unique<SpriteDef>();
  *sprite = {texture,
             texture->TexCoordU(left),
             texture->TexCoordV(top),
             texture->TexCoordU(right),
             texture->TexCoordV(bottom),
             left,
             top,
             right,
             bottom};
  // Lookups by name answer the first sprite of that name; later namesakes are reached by index.
  firstIndexOfName.emplace(name, static_cast<int>(sprites.size()));
  sprites.push_back({name, std::move(sprite)});
  LogTo(log, "Loaded \"%s\" from \"%s\"", name, textureName.c_str());
}

const Texture* GraphicsTable::FindTexture(const std::string& name) const {
  for (const auto& texture : textures)
    if (texture->name == name) return texture.get();
  return nullptr;
}

const SpriteDef* GraphicsTable::FindSprite(const std::string& name) const {
  const auto found = firstIndexOfName.find(name);
  return found == firstIndexOfName.end() ? nullptr : sprites[static_cast<std::size_t>(found->second)].sprite.get();
}

int GraphicsTable::FindSpriteIndex(const std::string& name) const {
  const auto found = firstIndexOfName.find(name);
  return found == firstIndexOfName.end() ? 0 : found->second;
}

const SpriteDef* GraphicsTable::SpriteAt(int index) const {
  if (index < 0 || index >= static_cast<int>(sprites.size())) return nullptr;
  return sprites[static_cast<std::size_t>(index)].sprite.get();
}
