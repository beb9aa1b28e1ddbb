// Bot levels: what each makes of a profile's numbers, their names, and the file that keeps
// the chosen one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/application.h"
#include "bots/bot_profiles.h"
#include "bots/bot_skill.h"
#include "temp_folder.h"

namespace {

BotProfile Profile(float acc, int camp) {
  BotProfile profile;
  profile.acc = acc;
  profile.camp = camp;
  return profile;
}

TEST(BotSkill, EachLevelScalesTheProfileWithinItsBounds) {
  const struct {
    BotSkill skill;
    float acc;
    int camp;
    BotTraits expected;
  } cases[] = {
      {BotSkill::kEasy, 4, 40, {10, 20, 0.35f, 1.5f, 1}},
      {BotSkill::kNormal, 4, 40, {4, 40, 1, 1, 2}},
      {BotSkill::kHard, 4, 40, {2, 50, 1, 0.75f, 3}},
      {BotSkill::kInsane, 4, 40, {1, 60, 4, 0.5f, 3}},
      // The bounds: slack 0.25 to 30 degrees, camping at most 75.
      {BotSkill::kEasy, 20, 0, {30, 0, 0.35f, 1.5f, 1}},
      {BotSkill::kInsane, 0.5f, 70, {0.25f, 75, 4, 0.5f, 3}},
      {BotSkill::kHard, 0, 65, {0.25f, 75, 1, 0.75f, 3}},
      // A bot that never lies in wait does not start to.
      {BotSkill::kInsane, 5, -1, {1.25f, -1, 4, 0.5f, 3}},
      // Normal is the profile as read, even outside the bounds of the other levels.
      {BotSkill::kNormal, 0, 100, {0, 100, 1, 1, 2}},
      {BotSkill::kNormal, 45.5f, -1, {45.5f, -1, 1, 1, 2}},
  };
  for (const auto& c : cases) {
    const BotTraits t = ScaledTraits(Profile(c.acc, c.camp), c.skill);
    const std::string what =
        std::string(BotSkillName(c.skill)) + " acc " + std::to_string(c.acc) + " camp " + std::to_string(c.camp);
    EXPECT_FLOAT_EQ(t.acc, c.expected.acc) << what;
    EXPECT_EQ(t.camp, c.expected.camp) << what;
    EXPECT_FLOAT_EQ(t.aimRate, c.expected.aimRate) << what;
    EXPECT_FLOAT_EQ(t.decisionPace, c.expected.decisionPace) << what;
    EXPECT_EQ(t.scanBudget, c.expected.scanBudget) << what;
  }
}

TEST(BotSkill, NamesReadInAnyCase) {
  BotSkill skill = BotSkill::kHard;
  EXPECT_FALSE(ParseBotSkill("", skill));
  EXPECT_FALSE(ParseBotSkill("hardest", skill));
  EXPECT_EQ(skill, BotSkill::kHard);
  for (const char* text : {"easy", "EASY", "Easy"}) {
    EXPECT_TRUE(ParseBotSkill(text, skill)) << text;
    EXPECT_EQ(skill, BotSkill::kEasy) << text;
  }
  ASSERT_TRUE(ParseBotSkill("insane", skill));
  EXPECT_STREQ(BotSkillName(skill), "Insane");
  EXPECT_EQ(BotSkillFromNumber(2), BotSkill::kHard);
  EXPECT_EQ(BotSkillFromNumber(7), BotSkill::kNormal);
}

TEST(BotSkill, TheChosenLevelIsKeptInItsOwnFile) {
  TempFolder folder;
  const std::string path = folder.At("botskill.cfg");
  EXPECT_EQ(LoadBotSkill(path), BotSkill::kNormal);  // no file yet

  std::string error;
  ASSERT_TRUE(SaveBotSkill(path, BotSkill::kInsane, error)) << error;
  EXPECT_EQ(folder.ReadFile("botskill.cfg"), "BotSkill=Insane\n");
  EXPECT_EQ(LoadBotSkill(path), BotSkill::kInsane);

  folder.WriteFile("botskill.cfg", "# written by hand\r\nVolume=3\r\nBotSkill=hard\r\n");
  EXPECT_EQ(LoadBotSkill(path), BotSkill::kHard);
  folder.WriteFile("botskill.cfg", "BotSkill=brutal\n");
  EXPECT_EQ(LoadBotSkill(path), BotSkill::kNormal);

  // No folder to write in, or a folder standing where the file should go: the write fails, says
  // so, and leaves no half-written file beside it.
  EXPECT_FALSE(SaveBotSkill(folder.At("missing/botskill.cfg"), BotSkill::kEasy, error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
  TempFolder blocked;
  std::filesystem::create_directory(blocked.At("botskill.cfg"));
  EXPECT_FALSE(SaveBotSkill(blocked.At("botskill.cfg"), BotSkill::kEasy, error));
  EXPECT_NE(error.find("botskill.cfg"), std::string::npos) << error;
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(blocked.Path()))
    left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"botskill.cfg"});
}

TEST(BotSkill, AChangedLevelOutlivesTheRunAndAnUnchangedOneWritesNothing) {
  TempFolder folder;
  folder.WriteFile("Data/Prefs.dat", "");
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder.Path());
  RunOptions options;
  options.fixedStep = true;
  { Application run(options, nullptr); }
  EXPECT_FALSE(folder.Exists("Data/botskill.cfg"));
  {
    Application run(options, nullptr);
    run.SetBotSkill(BotSkill::kHard);
  }
  EXPECT_EQ(folder.ReadFile("Data/botskill.cfg"), "BotSkill=Hard\n");
  {
    Application run(options, nullptr);
    EXPECT_EQ(run.GetBotSkill(), BotSkill::kHard);
  }
  std::filesystem::current_path(previous);
}

}  // namespace
