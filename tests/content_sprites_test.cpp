// Every sprite the program looks up by name must be cut from a real, loadable image.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace {

const std::string kData = std::string(QF_SOURCE_DIR) + "/Data/";

struct Rect {
  std::string image;
  int left, top, right, bottom;
};

// The table syntax: "[image]" selects an image; "name l,t,r,b" cuts a sprite. First wins.
void ReadSpriteTable(const std::string& path, std::map<std::string, Rect>& sprites) {
  std::ifstream table(path);
  // An ASSERT inside a void helper only returns from the helper. The calling test is marked failed
  // and goes on with whatever was read.
  ASSERT_TRUE(table) << path;
  // Sprite lines that come before the first "[image]" header are tagged with the image name
  // UNDEFINED.
  std::string image = "UNDEFINED";
  for (std::string line; std::getline(table, line);) {
    if (!line.empty() && line[0] == '[') {
      // Drops the first and last character, so "[Gfx/a.tga]" selects "Gfx/a.tga".
      image = line.substr(1, line.size() - 2);
      continue;
    }
    char name[256];
    Rect rect{image, 0, 0, 0, 0};
    // Only lines with a name and all four numbers count. Because emplace keeps the first
    // definition, QFgfx.gtb, being read first, wins over QFents.etb for the same name.
    if (std::sscanf(line.c_str(), "%255s %d,%d,%d,%d", name, &rect.left, &rect.top, &rect.right, &rect.bottom) == 5)
      sprites.emplace(name, rect);
  }
}

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> bgra;  // rows from the bottom, as stored
  // Rows are stored bottom-up, so top row 0 of a 64-high image is stored row 63. Byte 3 of each
  // four-byte BGRA pixel is the alpha.
  int AlphaAt(int x, int yFromTop) const { return bgra[((height - 1 - yFromTop) * width + x) * 4 + 3]; }
};

// Accepts only 2, 4, 8 and so on up to 512, so sides of 1 and 1024 are rejected.
bool PowerOfTwoSide(int side) {
  for (int p = 2; p <= 512; p *= 2)
    if (side == p) return true;
  return false;
}

// What the OpenGL loader accepts: type 2, no colour map, 32 bits, sides 2 to 512.
Image LoadTga(const std::string& path) {
  const std::string bytes = ReadWholeFile(path);
  Image image;
  EXPECT_GE(bytes.size(), 18u) << path;
  if (bytes.size() < 18) return image;
  const auto u8 = [&](int i) { return static_cast<std::uint8_t>(bytes[i]); };
  // Header byte 0 is the ID length, byte 1 the colour map type, byte 2 the image type (2 is
  // uncompressed true colour) and byte 16 the bits per pixel.
  EXPECT_EQ(u8(0), 0) << path << ": pixels are read from offset 18";
  EXPECT_EQ(u8(1), 0) << path;
  EXPECT_EQ(u8(2), 2) << path;
  EXPECT_EQ(u8(16), 32) << path;
  // Width and height are little-endian 16-bit values at bytes 12 and 14.
  image.width = u8(12) | u8(13) << 8;
  image.height = u8(14) | u8(15) << 8;
  EXPECT_TRUE(PowerOfTwoSide(image.width) && PowerOfTwoSide(image.height)) << path;
  EXPECT_EQ(bytes.size(), 18u + static_cast<std::size_t>(image.width) * image.height * 4) << path;
  image.bgra.assign(bytes.begin() + 18, bytes.end());
  // Too little pixel data resets the result to an empty Image. The caller's width check then fails
  // instead of AlphaAt reading past the vector.
  if (image.bgra.size() < static_cast<std::size_t>(image.width) * image.height * 4) image = Image{};
  return image;
}

std::vector<std::string> WeaponSprites() {
  std::vector<std::string> names;
  std::ifstream table(kData + "QFwep.wtb");
  for (std::string line; std::getline(table, line);)
    if (line.rfind("Sprite=", 0) == 0) names.push_back(line.substr(7));
  return names;
}

TEST(ContentSprites, EveryLookedUpNameIsAVisibleRectangleOfALoadableImage) {
  std::map<std::string, Rect> sprites;
  ReadSpriteTable(kData + "QFgfx.gtb", sprites);
  ReadSpriteTable(kData + "QFents.etb", sprites);

  std::vector<std::string> names = {"Cursor",      "Head",       "helmet",  "jetpack",  "Flame01",    "smoke1",
                                    "gsmoke1",     "explosion1", "flash01", "spark",    "bloods0",    "bloods1",
                                    "bloods2",     "respawn",    "VertSel", "pwr_ammo", "pwr_health", "pwr_armour",
                                    "pwr_jetpack", "c4charge",   "grenade", "rocket",   "mgshell",    "sgshell",
                                    "laserspot",   "af0",        "af1",     "af2",      "af3"};
  const std::vector<std::string> weapons = WeaponSprites();
  // Exactly ten Sprite= lines are expected, one per weapon section.
  ASSERT_EQ(weapons.size(), 10u);
  names.insert(names.end(), weapons.begin(), weapons.end());

  std::map<std::string, Image> images;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const auto found = sprites.find(name);
    ASSERT_NE(found, sprites.end()) << "no table defines it";
    const Rect& r = found->second;
    // Each image file is loaded once and shared by every sprite cut from it.
    if (!images.count(r.image)) images[r.image] = LoadTga(kData + r.image);
    const Image& image = images[r.image];
    ASSERT_GT(image.width, 0) << r.image;
    // Right and bottom are exclusive: the rectangle 0,0,8,8 covers columns and rows 0 to 7 and
    // fits an 8-wide image.
    EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= image.width && r.bottom <= image.height && r.left < r.right &&
                r.top < r.bottom);
    int visible = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) visible += image.AlphaAt(x, y) > 0;
    EXPECT_GT(visible, 0) << "the rectangle is empty";
  }
}

// The soldier is drawn from the head sprite's corner at fixed offsets; the helmet is placed
// one pixel left of and two above the head's corner and must cover it from above.
TEST(ContentSprites, HeadIsEightSquareAndTheHelmetCapsIt) {
  std::map<std::string, Rect> sprites;
  ReadSpriteTable(kData + "QFgfx.gtb", sprites);
  ReadSpriteTable(kData + "QFents.etb", sprites);
  ASSERT_TRUE(sprites.count("Head") && sprites.count("helmet"));
  const Rect head = sprites["Head"], helmet = sprites["helmet"];
  EXPECT_EQ(head.right - head.left, 8);
  EXPECT_EQ(head.bottom - head.top, 8);
  // A width of at least 10 covers the 8-pixel head, plus the one pixel the helmet starts to its
  // left and one pixel on its right.
  EXPECT_GE(helmet.right - helmet.left, 10);
  EXPECT_GE(helmet.bottom - helmet.top, 4);
  EXPECT_LE(helmet.bottom - helmet.top, 10);
}

}  // namespace
