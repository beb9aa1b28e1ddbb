// The animator in the real binary, headless: opened from the console in a running game, a
// vertex picked and moved with scripted mouse clicks, the Save button clicked, Escape back to
// the game. The saved body file differs from the shipped one in exactly the moved vertex.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "anim/skeleton_animation.h"
#include "game_run.h"

namespace {

std::string Line(int frame, const std::string& event) { return std::to_string(frame) + " " + event + "\n"; }

LowerAnimationSet ReadBody(const std::string& path) {
  LowerAnimationSet set;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  EXPECT_NE(file, nullptr) << path;
  if (!file) return set;
  EXPECT_TRUE(set.read(file));
  std::fclose(file);
  return set;
}

std::string Float(float value) {
  std::string bytes(4, '\0');
  std::memcpy(bytes.data(), &value, 4);
  return bytes;
}

TEST(AnimatorScript, ADraggedVertexIsSavedOverTheShippedFileAndNothingElseChanges) {
  GameFolder folder;
  const std::string shippedBody = ReadWholeFile(SourcePath("Data/LDefault.qfv"));
  const std::string shippedArms = ReadWholeFile(SourcePath("Data/UDefault.qfv"));
  ASSERT_FALSE(shippedBody.empty());

  // The Standing animation's first frame is shown with its origin at (400, 300); its neck is
  // where the click goes.
  const WorldPoint neck = ReadBody(SourcePath("Data/LDefault.qfv")).animations[0].frames[0].vertex(0);
  const int neckX = static_cast<int>(std::lround(400.0f + neck.x));
  const int neckY = static_cast<int>(std::lround(300.0f + neck.y));
  const int toX = 437, toY = 243;

  std::string script = ConsoleCommand(5, "map dm1 1") + ConsoleCommand(40, "animator");
  script += Line(70, "mouse " + std::to_string(neckX) + " " + std::to_string(neckY));
  script += Line(72, "button left down") + Line(74, "button left up");
  script += Line(76, "mouse " + std::to_string(toX) + " " + std::to_string(toY));
  script += Line(78, "button right down") + Line(80, "button right up");
  script += Line(82, "mouse 200 535");  // "Save"
  script += Line(84, "button left down") + Line(86, "button left up");
  // The animator takes every code while open, the screenshot's too; Escape gives them back.
  script += Line(90, "key tap F12") + Line(100, "key tap Escape") + Line(110, "key tap F12");
  folder.WriteFile("script.txt", script);

  ASSERT_EQ(folder.Run({"-d3d", "--fixed-step", "--seed", "1", "--script", folder.At("script.txt"), "--console-log",
                        folder.At("console.txt"), "--frames", "130"}),
            0)
      << folder.Errors();
  ASSERT_NE(folder.ReadFile("console.txt").find("Load successful."), std::string::npos);

  // Standing's record starts with its speed and frame count; the neck is its first vertex.
  std::string expected = shippedBody;
  expected.replace(8, 8, Float(static_cast<float>(toX - 400)) + Float(static_cast<float>(toY - 300)));
  const std::string savedBody = folder.ReadFile("Data/LDefault.qfv");
  EXPECT_NE(savedBody, shippedBody);
  EXPECT_EQ(savedBody, expected);
  EXPECT_EQ(folder.ReadFile("Data/UDefault.qfv"), shippedArms);
  EXPECT_FALSE(folder.Exists("Data/LDefault.qfv.tmp"));

  // The files in the game folder were replaced, not written through to what they linked to.
  EXPECT_EQ(ReadWholeFile(SourcePath("Data/LDefault.qfv")), shippedBody);

  EXPECT_FALSE(folder.Exists("Screenshots/Screen1.tga"));
  EXPECT_TRUE(folder.Exists("Screenshots/Screen0.tga")) << "the game takes codes again once the animator closed";
  EXPECT_EQ(folder.ReadFile("Log.txt").find("Unable to save"), std::string::npos);
}

}  // namespace
