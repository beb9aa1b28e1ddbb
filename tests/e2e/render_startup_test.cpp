/*
 * Checks the renderer's start-up in the real binary through Log.txt. The first test writes its own
 * images and tables into a bare game folder and expects every image to be reported, good or
 * broken, before any table entry, with OpenGL opened first and shut down last. The second runs the
 * shipped data and expects no errors. The third points SDL at missing GL libraries and expects a
 * logged, explained fallback to the software renderer that still draws the game.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "game_run.h"
#include "render_fixture.h"

namespace {

// std::getline drops each '\n', and a final newline yields no empty last line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// An 18-byte uncompressed true-colour header followed by width * height * 3 bytes of 0x7F. Only
// the low byte of each size is written, so sizes must stay under 256. For example, 32 x 16 gives
// 18 + 1536 bytes.
std::string Tga(int width, int height) {
  std::string bytes(18, '\0');
  bytes[2] = 2;
  bytes[12] = static_cast<char>(width);
  bytes[14] = static_cast<char>(height);
  bytes[16] = 24;
  return bytes + std::string(static_cast<std::size_t>(width) * height * 3, '\x7F');
}

TEST(RenderStartup, LoadsImagesThenTablesAndShutsTheRendererDownLast) {
  GameFolder folder(false);
  folder.WriteFile("Data/items.tga", Tga(32, 16));
  // 100 bytes leave 82 bytes of pixels against the 1536 the header promises, which the log reports
  // as data shorter than its pixels.
  folder.WriteFile("Data/broken.tga", Tga(32, 16).substr(0, 100));
  folder.WriteFile("Data/MapObjects/crate.tga", Tga(8, 8));
  folder.WriteFile("Data/QFgfx.gtb", "[items.tga]\nCursor 0,0,8,8\n");
  folder.WriteFile("Data/QFents.etb", "[crate.tga]\ncrate 0,0,8,8\n[items.tga]\nrespawn 8,0,16,8\n");
  ASSERT_EQ(folder.Run({"--frames", "3", "--fixed-step", "--seed", "1"}), 0) << folder.Errors();

  const std::vector<std::string> log = Lines(folder.ReadFile("Log.txt"));
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "Initializing OpenGL...");
  EXPECT_EQ(log.back(), "Shutting down OpenGL...");
  const std::vector<std::string> loading = {
      "Couldn't load Data\\broken.tga: the data is shorter than its 32 x 16 pixels",
      "Loaded items.tga (32 x 16)",
      "Loaded crate.tga (8 x 8)",
      "Loaded \"Cursor\" from \"items.tga\"",
      "Loaded \"crate\" from \"crate.tga\"",
      "Loaded \"respawn\" from \"items.tga\"",
  };
  // The loading lines are expected straight after the first line, so the log needs at least one
  // more line than that list.
  ASSERT_GE(log.size(), loading.size() + 1);
  EXPECT_EQ(std::vector<std::string>(log.begin() + 1, log.begin() + 1 + loading.size()), loading);
}

TEST(RenderStartup, ShippedDataLoadsWithoutErrors) {
  GameFolder folder;
  ASSERT_EQ(folder.Run({"--frames", "2", "--fixed-step", "--seed", "1"}), 0) << folder.Errors();
  const std::string log = folder.ReadFile("Log.txt");
  EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
  EXPECT_EQ(log.find("Couldn't"), std::string::npos) << log;
  EXPECT_NE(log.find(".tga ("), std::string::npos) << log;
  EXPECT_NE(log.find("Loaded \"Cursor\" from "), std::string::npos) << log;
}

TEST(RenderStartup, FallsBackToTheSoftwareRendererWhenOpenGLCannotStart) {
  GameFolder folder;
  // No OpenGL library to be had: OpenGL reports it, says why, and the software renderer plays.
  folder.WriteFile("script.txt", ConsoleCommand(2, "map dm1 4") + "60 key tap F12\n");
  // These variables send SDL to library paths that do not exist, so OpenGL cannot start.
  const int code = folder.Run({"--frames", "70", "--fixed-step", "--seed", "1", "--script", folder.At("script.txt")},
                              {{"SDL_VIDEO_EGL_DRIVER", "/nonexistent/libEGL.so"},
                               {"SDL_OPENGL_LIBRARY", "/nonexistent/libGL.so"}});
  ASSERT_EQ(code, 0) << folder.Errors();
  const std::string said = "OpenGL cannot start (Could not load EGL library): drawing with the software renderer instead";
  EXPECT_EQ(folder.Errors(), "quillfray: " + said + "\n");
  const std::vector<std::string> log = Lines(folder.ReadFile("Log.txt"));
  ASSERT_GE(log.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 5),
            (std::vector<std::string>{"Initializing OpenGL...", "FATAL ERROR: Unable to set display mode.",
                                      "Shutting down OpenGL...", said, "Initializing D3D..."}));
  EXPECT_EQ(log.back(), "Shutting down D3D...");
  // The game was drawn: the shot is not one flat colour.
  const Shot shot(folder.ReadFile("Screenshots/Screen0.tga"));
  ASSERT_TRUE(shot.Valid());
  int colours = 0;
  // Samples every seventh pixel of row 300 and counts those unlike the row's first pixel, stopping
  // once two are found.
  for (int x = 0; x < 800 && colours < 2; x += 7) colours += shot.At(x, 300) != shot.At(0, 300);
  EXPECT_GE(colours, 2);
}

}  // namespace
