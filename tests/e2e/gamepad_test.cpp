// A game controller drives the menus and the player through the same keys and actions as the
// keyboard: the real binary with scripted pad reports.
#include <gtest/gtest.h>

#include <string>

#include "game_run.h"
#include "render_fixture.h"

namespace {

TEST(Gamepad, ThePadWalksTheMenusAndSwitchesTheSoundOff) {
  GameFolder folder;
  // Down three times to the options, A into them, down to the sound and A to switch it.
  folder.WriteFile("script.txt",
                   "5 pad tap dpdown\n8 pad axis lefty 30000\n9 pad axis lefty 0\n11 pad tap dpdown\n"
                   "14 pad tap a\n17 pad tap dpdown\n20 pad tap a\n");
  ASSERT_EQ(folder.Run({"--frames", "40", "--fixed-step", "--seed", "1", "--script", folder.At("script.txt")}), 0)
      << folder.Errors();
  const std::string options = folder.ReadFile("Data/Prefs.dat");
  ASSERT_EQ(options.size(), 36u);
  EXPECT_EQ(options[29], 0) << "the sound is still on";
}

TEST(Gamepad, TheTriggerFiresAndStartPausesTheGame) {
  GameFolder folder;
  folder.WriteFile("script.txt", ConsoleCommand(5, "map dm1 1") +
                                     "400 key tap F12\n"
                                     "410 pad axis righttrigger 32767\n"
                                     "440 pad axis righttrigger 0\n"
                                     "450 key tap F12\n"
                                     "460 pad tap start\n"
                                     "470 key tap F12\n"
                                     "520 key tap F12\n");
  ASSERT_EQ(folder.Run({"-d3d", "--frames", "530", "--fixed-step", "--seed", "1", "--script", folder.At("script.txt")}),
            0)
      << folder.Errors();
  const Shot before(folder.ReadFile("Screenshots/Screen0.tga"));
  const Shot fired(folder.ReadFile("Screenshots/Screen1.tga"));
  const Shot paused(folder.ReadFile("Screenshots/Screen2.tga"));
  const Shot later(folder.ReadFile("Screenshots/Screen3.tga"));
  ASSERT_TRUE(before.Valid() && fired.Valid() && paused.Valid() && later.Valid());
  EXPECT_NE(AmmoRow(fired), AmmoRow(before)) << "the trigger did not fire";
  EXPECT_TRUE(paused.Bytes() == later.Bytes()) << "something moved while paused";
}

}  // namespace
