#include <gtest/gtest.h>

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

TEST(SoftwareRun, OpenGLWordWinsOverTheSoftwareOne) {
  GameFolder folder;
  ASSERT_EQ(folder.Run({"-d3d", "-ogl", "--frames", "2", "--fixed-step"}), 0) << folder.Errors();
  EXPECT_EQ(Lines(folder.ReadFile("Log.txt")).front(), "Initializing OpenGL...");
}

}  // namespace
