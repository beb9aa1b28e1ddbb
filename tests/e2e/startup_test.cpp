#include <gtest/gtest.h>

#include <string>

#include "game_run.h"

namespace {

const std::vector<std::string> kShortRun = {"--frames", "5", "--fixed-step", "--seed", "1"};

TEST(Startup, ShortRunLeavesMarkersLogAndPreferences) {
  GameFolder folder;
  ASSERT_EQ(folder.Run(kShortRun), 0) << folder.Errors();
  EXPECT_EQ(folder.ReadFile("prelog.txt"), "------------1\n2\n3\n");
  EXPECT_TRUE(folder.Exists("Log.txt"));

  const std::string prefs = folder.ReadFile("Data/Prefs.dat");
  ASSERT_EQ(prefs.size(), 36u);
  EXPECT_EQ(prefs.substr(0, 7), std::string("Player\0", 7));
  EXPECT_EQ(prefs[24], 2);
  EXPECT_EQ(prefs.substr(28, 8), std::string("\0\1\1\0\0\0\0\0", 8));
}

TEST(Startup, PreferencesKeepTheirReservedBytes) {
  GameFolder folder;
  std::string record(36, '\0');
  record.replace(0, 3, "Zed");
  record[24] = 1;
  record[33] = 7;
  record[34] = 8;
  record[35] = 9;
  folder.WriteFile("Data/Prefs.dat", record);
  ASSERT_EQ(folder.Run(kShortRun), 0) << folder.Errors();
  EXPECT_EQ(folder.ReadFile("Data/Prefs.dat"), record);
}

TEST(Startup, SameSeedAndScriptGiveTheSameLog) {
  GameFolder first, second;
  ASSERT_EQ(first.Run(kShortRun), 0);
  ASSERT_EQ(second.Run(kShortRun), 0);
  EXPECT_EQ(first.ReadFile("Log.txt"), second.ReadFile("Log.txt"));
}

TEST(Startup, ScriptedQuitEndsTheRun) {
  GameFolder folder;
  folder.WriteFile("quit.txt", "3 quit\n");
  // Without the script the run would never end.
  ASSERT_EQ(folder.Run({"--fixed-step", "--script", folder.At("quit.txt")}), 0) << folder.Errors();
  EXPECT_EQ(folder.ReadFile("Data/Prefs.dat").size(), 36u);
}

TEST(Startup, BadScriptStopsTheProgramWithFileAndLine) {
  GameFolder folder;
  folder.WriteFile("bad.txt", "1 key tap Grave\n2 key tap Nowhere\n");
  EXPECT_NE(folder.Run({"--frames", "5", "--script", folder.At("bad.txt")}), 0);
  EXPECT_NE(folder.Errors().find("bad.txt, line 2"), std::string::npos) << folder.Errors();
  EXPECT_FALSE(folder.Exists("Log.txt"));

  EXPECT_NE(folder.Run({"--frames", "5", "--script", folder.At("missing.txt")}), 0);
  EXPECT_NE(folder.Errors().find("missing.txt"), std::string::npos);
}

}  // namespace
