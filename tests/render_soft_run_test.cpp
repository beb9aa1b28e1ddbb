#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "game_run.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The real program headless with "-d3d": the software back end starts, draws the front end
// with the shipped content (windowed and scaled to full screen) and shuts down.
TEST(SoftwareRun, DrawsWithTheSoftwareBackEndFromStartToShutdown) {
  for (bool fullscreen : {false, true}) {
    GameFolder folder;
    std::vector<std::string> options = {"-d3d", "--frames", "20", "--fixed-step", "--seed", "1"};
    if (fullscreen) options.push_back("--fullscreen");
    ASSERT_EQ(folder.Run(options), 0) << folder.Errors();
    const std::string log = folder.ReadFile("Log.txt");
    const std::vector<std::string> lines = Lines(log);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Initializing D3D...");
    EXPECT_EQ(lines.back(), "Shutting down D3D...");
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    EXPECT_EQ(log.find("Couldn't"), std::string::npos) << log;
  }
}

// The same scripted game through both back ends: F12 writes the screenshot either way, and the
// two pictures agree. Text is placed differently by design (the software back end hangs it
// from its top-left corner, OpenGL sits it on a baseline half a font lower), so the share of
// differing pixels allowed here leaves room for the HUD's text.
TEST(SoftwareRun, ScreenshotOfAGameMatchesTheOpenGLOne) {
  const std::string script =
      "5 key tap Grave\n8 type map dm1 4\n20 key tap Enter\n22 key tap Grave\n90 key tap F12\n";
  std::string shots[2];
  for (int i = 0; i < 2; ++i) {
    GameFolder folder;
    folder.WriteFile("shot.txt", script);
    ASSERT_EQ(folder.Run({i == 0 ? "-d3d" : "-ogl", "--frames", "100", "--fixed-step", "--seed", "1", "--script",
                          folder.At("shot.txt")}),
              0)
        << folder.Errors();
    shots[i] = folder.ReadFile("Screenshots/Screen0.tga");
    ASSERT_EQ(shots[i].size(), 1440018u) << (i == 0 ? "software" : "OpenGL");
  }
  int differing = 0;
  bool uniform = true;
  for (std::size_t at = 18; at < shots[0].size(); at += 3) {
    int largest = 0;
    for (std::size_t k = 0; k < 3; ++k)
      largest = std::max(largest, std::abs(static_cast<unsigned char>(shots[0][at + k]) -
                                           static_cast<unsigned char>(shots[1][at + k])));
    if (largest > 12) ++differing;
    uniform = uniform && shots[0].compare(at, 3, shots[0], 18, 3) == 0;
  }
  EXPECT_FALSE(uniform) << "the game drew nothing";
  EXPECT_LE(differing, 800 * 600 / 50) << differing << " pixels differ";
}

TEST(SoftwareRun, OpenGLWordWinsOverTheSoftwareOne) {
  GameFolder folder;
  ASSERT_EQ(folder.Run({"-d3d", "-ogl", "--frames", "2", "--fixed-step"}), 0) << folder.Errors();
  EXPECT_EQ(Lines(folder.ReadFile("Log.txt")).front(), "Initializing OpenGL...");
}

}  // namespace
