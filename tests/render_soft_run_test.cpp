#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "game_run.h"
#include "render_fixture.h"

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

// Pixels of the region [x1, x2) x [y1, y2) that differ by more than 12 levels in a channel.
int Differing(const Shot& a, const Shot& b, int x1, int y1, int x2, int y2) {
  int differing = 0;
  for (int y = y1; y < y2; ++y)
    for (int x = x1; x < x2; ++x) {
      const Rgb p = a.At(x, y), q = b.At(x, y);
      differing += std::abs(p.r - q.r) > 12 || std::abs(p.g - q.g) > 12 || std::abs(p.b - q.b) > 12;
    }
  return differing;
}

// The same scripted game through both back ends: F12 writes the screenshot either way, and the
// two pictures agree, the HUD's text and the console's included, to one pixel in 200.
TEST(SoftwareRun, ScreenshotsOfAGameMatchTheOpenGLOnes) {
  // The player alone, spawned by frame 400; then the console opened over the game.
  const std::string script = ConsoleCommand(5, "map dm1 1") + ConsoleCommand(330, "give armour") +
                             "400 key tap F12\n410 key tap Grave\n420 key tap F12\n";
  Shot shots[2][2] = {{Shot(""), Shot("")}, {Shot(""), Shot("")}};
  for (int i = 0; i < 2; ++i) {
    GameFolder folder;
    folder.WriteFile("shot.txt", script);
    ASSERT_EQ(folder.Run({i == 0 ? "-d3d" : "-ogl", "--frames", "425", "--fixed-step", "--seed", "1", "--script",
                          folder.At("shot.txt")}),
              0)
        << folder.Errors();
    for (int k = 0; k < 2; ++k) {
      shots[i][k] = Shot(folder.ReadFile("Screenshots/Screen" + std::to_string(k) + ".tga"));
      ASSERT_TRUE(shots[i][k].Valid()) << (i == 0 ? "software " : "OpenGL ") << k;
    }
  }
  struct Region {
    const char* name;
    int shot, x1, y1, x2, y2;
  };
  const Region regions[] = {
      {"health, ammunition and armour rows", 0, 0, 0, 130, 60},
      {"scoreboard", 0, 0, 560, 200, 600},
      {"whole game screen", 0, 0, 0, 800, 600},
      {"console over the game", 1, 0, 0, 800, 600},
  };
  for (const Region& r : regions) {
    const int differing = Differing(shots[0][r.shot], shots[1][r.shot], r.x1, r.y1, r.x2, r.y2);
    EXPECT_LE(differing * 200, (r.x2 - r.x1) * (r.y2 - r.y1)) << r.name << ": " << differing << " pixels differ";
  }
  EXPECT_GT(InkOf(shots[1][0], 0, 0, 130, 60).brightest, 0) << "no HUD drawn";
}

TEST(SoftwareRun, OpenGLWordWinsOverTheSoftwareOne) {
  GameFolder folder;
  ASSERT_EQ(folder.Run({"-d3d", "-ogl", "--frames", "2", "--fixed-step"}), 0) << folder.Errors();
  EXPECT_EQ(Lines(folder.ReadFile("Log.txt")).front(), "Initializing OpenGL...");
}

}  // namespace
