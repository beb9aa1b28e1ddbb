// The map editor on the real binary, headless: "map new" opens it on the blank map, scripted
// mouse clicks drag out a platform, place a spawn point and delete another, and the console's "save" writes a
// map that "maplist" lists and "map" loads again.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "game_run.h"
#include "render_fixture.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& l : lines)
    if (l == line) return true;
  return false;
}

// Reads the little-endian fields of a map file in order.
class MapBytes {
 public:
  explicit MapBytes(std::string bytes) : bytes(std::move(bytes)) {}
  std::uint32_t U32() {
    std::uint32_t v = 0;
    if (at + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + at, 4);
    at += 4;
    return v;
  }
  float F32() {
    const std::uint32_t bits = U32();
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
  }
  std::string Text(std::size_t n) {
    const std::string s = at + n <= bytes.size() ? bytes.substr(at, n) : std::string();
    at += n;
    return s;
  }
  bool AtEnd() const { return at == bytes.size(); }

 private:
  std::string bytes;
  std::size_t at = 0;
};

TEST(EditorScript, ClicksBuildAMapThatSavesListsAndLoads) {
  GameFolder folder;
  // The editor's view puts the world origin at the middle of the screen: screen (413, 313)
  // is world (13, 13), screen (500, 400) world (100, 100).
  const std::string script = ConsoleCommand(2, "map new") +
                             "40 mouse 413 313\n"
                             "42 button left down\n"
                             "44 mouse 460 350\n"
                             "46 mouse 500 400\n"
                             "50 button left up\n"
                             "52 key tap DownArrow\n"  // spawn points
                             "56 mouse 450 290\n"
                             "58 button left down\n"
                             "59 button left up\n"
                             "60 mouse 300 200\n"  // a second spawn point, then deleted again
                             "61 button left down\n"
                             "62 button left up\n"
                             "63 button right down\n"
                             "64 button right up\n" +
                             ConsoleCommand(66, "mapname Test Arena") + ConsoleCommand(110, "save arena") +
                             ConsoleCommand(140, "maplist") + ConsoleCommand(170, "map arena");
  folder.WriteFile("script.txt", script);
  ASSERT_EQ(folder.Run({"--fixed-step", "--seed", "1", "--script", folder.At("script.txt"), "--console-log",
                        folder.At("console.txt"), "--frames", "220"}),
            0)
      << folder.Errors();

  const std::vector<std::string> console = Lines(folder.ReadFile("console.txt"));
  EXPECT_TRUE(Contains(console, "Saved map to \"Data\\Maps\\arena.qfm\".")) << folder.ReadFile("console.txt");
  EXPECT_TRUE(Contains(console, "arena")) << "maplist";
  EXPECT_TRUE(Contains(console, "Load successful.")) << folder.ReadFile("console.txt");

  // The platform snapped from (13, 13)-(100, 100) to (8, 8)-(96, 96), no bounce; the spawn
  // point as clicked, unsnapped, for any team; no powerups.
  MapBytes map(folder.ReadFile("Data/Maps/arena.qfm"));
  const std::uint32_t nameLength = map.U32();
  EXPECT_EQ(map.Text(nameLength), "Test Arena");
  const float bounds[4] = {map.F32(), map.F32(), map.F32(), map.F32()};
  EXPECT_EQ(bounds[0], 8 - 250.0f);
  EXPECT_EQ(bounds[3], 96 + 250.0f);
  ASSERT_EQ(map.U32(), 1u);
  const float platform[6] = {map.F32(), map.F32(), map.F32(), map.F32(), map.F32(), map.F32()};
  EXPECT_EQ(std::vector<float>(platform, platform + 6), (std::vector<float>{8, 8, 96, 96, 0, 0}));
  ASSERT_EQ(map.U32(), 1u);
  EXPECT_EQ(map.F32(), 50.0f);
  EXPECT_EQ(map.F32(), -10.0f);
  EXPECT_EQ(map.U32(), 0u);
  EXPECT_EQ(map.U32(), 0u);
  EXPECT_TRUE(map.AtEnd());
}

TEST(EditorScript, LeavingTheEditorOnAMapWithoutSpawnPointsSaysWhyNobodyEnters) {
  // Main menu: down twice to "Map Editor", Enter; Escape leaves the editor for the game.
  GameFolder folder;
  folder.WriteFile("script.txt",
                   "5 key tap DownArrow\n"
                   "7 key tap DownArrow\n"
                   "9 key tap Enter\n"
                   "30 key tap Escape\n"
                   "430 key tap F12\n");
  ASSERT_EQ(folder.Run({"-d3d", "--fixed-step", "--seed", "1", "--script", folder.At("script.txt"), "--console-log",
                        folder.At("console.txt"), "--frames", "440"}),
            0)
      << folder.Errors();
  const std::string console = folder.ReadFile("console.txt");
  const std::string said = "Nobody can enter: this map has no spawn points.\n";
  EXPECT_NE(console.find(said), std::string::npos) << console;
  EXPECT_EQ(console.find(said), console.rfind(said)) << "said once";

  // Long after the welcome has faded, the reason stands in dark letters mid-screen.
  const Shot shot(folder.ReadFile("Screenshots/Screen0.tga"));
  ASSERT_TRUE(shot.Valid());
  int dark = 0;
  for (int y = 280; y < 320; ++y)
    for (int x = 200; x < 600; ++x) {
      const Rgb c = shot.At(x, y);
      dark += c.r < 100 && c.g < 100 && c.b < 100;
    }
  EXPECT_GT(dark, 100);
}

}  // namespace
