#include "bots/bot_skill.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "bots/bot_profiles.h"
#include "platform/files.h"

namespace {

struct Scaling {
  const char* name;
  float accFactor;
  float campFactor;
  float aimRate;
  float decisionPace;
  int scanBudget;
  int recheckFrames;
  float reactionTime;
  float leadShare;
  bool picksTargets;
  bool picksWeapons;
  bool dodges;
  float mendBelow;
};

// Easy bots aim loosely and slowly, take their time over every choice, are slow to open fire
// and go on firing at a target that went behind a wall; the harder levels tighten the aim,
// quicken the hands and add the skills of a practised player. Camping grows with the level: a
// skilled bot waits for its target a little more often than it runs into it.
constexpr Scaling kScalings[kBotSkillCount] = {
    {"Easy", 2.5f, 0.5f, 0.5f, 1.5f, 1, 10, 90.0f, 0.0f, false, false, false, 0.0f},
    {"Normal", 1.0f, 1.0f, 1.0f, 1.0f, 2, 5, 0.0f, 0.0f, false, false, false, 0.0f},
    {"Hard", 0.5f, 1.25f, 1.5f, 0.75f, 3, 2, 20.0f, 0.5f, false, true, false, 40.0f},
    {"Insane", 0.25f, 1.5f, 2.0f, 0.5f, 4, 1, 0.0f, 1.0f, true, true, true, 60.0f},
};
constexpr const char* kSkillKey = "BotSkill=";

constexpr float kLeastAcc = 0.25f;
constexpr float kMostAcc = 30.0f;
// Beyond this a bot would spend most of its decisions lying still.
constexpr int kMostCamp = 75;

const Scaling& ScalingOf(BotSkill skill) { return kScalings[static_cast<int>(skill)]; }

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

const char* BotSkillName(BotSkill skill) { return ScalingOf(skill).name; }

bool ParseBotSkill(const std::string& text, BotSkill& skill) {
  const std::string wanted = Lower(text);
  for (int i = 0; i < kBotSkillCount; ++i) {
    if (Lower(kScalings[i].name) == wanted) {
      skill = static_cast<BotSkill>(i);
      return true;
    }
  }
  return false;
}

BotSkill BotSkillFromNumber(int number) {
  return number >= 0 && number < kBotSkillCount ? static_cast<BotSkill>(number) : BotSkill::kNormal;
}

BotTraits ScaledTraits(const BotProfile& profile, BotSkill skill) {
  BotTraits traits;
  traits.acc = profile.acc;
  traits.camp = profile.camp;
  // Normal plays the profile as read, even values outside the bounds the other levels keep.
  if (skill == BotSkill::kNormal) return traits;
  const Scaling& scaling = ScalingOf(skill);
  traits.acc = std::clamp(profile.acc * scaling.accFactor, kLeastAcc, kMostAcc);
  // A negative camp (a bot that never lies in wait) stays so at every level.
  if (profile.camp >= 0)
    traits.camp =
        std::clamp(static_cast<int>(static_cast<float>(profile.camp) * scaling.campFactor + 0.5f), 0, kMostCamp);
  traits.aimRate = scaling.aimRate;
  traits.decisionPace = scaling.decisionPace;
  traits.scanBudget = scaling.scanBudget;
  traits.recheckFrames = scaling.recheckFrames;
  traits.reactionTime = scaling.reactionTime;
  traits.leadShare = scaling.leadShare;
  traits.picksTargets = scaling.picksTargets;
  traits.picksWeapons = scaling.picksWeapons;
  traits.dodges = scaling.dodges;
  traits.mendBelow = scaling.mendBelow;
  return traits;
}

BotSkill LoadBotSkill(const std::string& path) {
  std::ifstream file(platform::NativePath(path));
  BotSkill skill = BotSkill::kNormal;
  for (std::string line; std::getline(file, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind(kSkillKey, 0) == 0 && ParseBotSkill(line.substr(std::string(kSkillKey).size()), skill)) break;
  }
  return skill;
}

bool SaveBotSkill(const std::string& path, BotSkill skill, std::string& error) {
  const std::string text = std::string(kSkillKey) + BotSkillName(skill) + "\n";
  return platform::WriteFileSafely(path, text.data(), text.size(), error);
}
