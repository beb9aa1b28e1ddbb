#include "bots/bot_skill.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "bots/bot_profiles.h"
#include "platform/files.h"

namespace {

struct Scaling {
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
  float triggerChance;
  bool sparesTeam;
  bool sureShots;
  bool knowsReach;
  bool sparesItself;
  float spareCone;
};

constexpr const char* kNames[kBotSkillCount] = {"Easy", "Normal", "Hard", "Insane"};

// Easy bots aim loosely and slowly, take their time over every choice, are slow to open fire
// and go on firing at a target that went behind a wall; the harder levels tighten the aim,
// quicken the hands and add the skills of a practised player. Camping grows with the level: a
// skilled bot waits for its target a little more often than it runs into it. The first rules
// used only the first five columns.
constexpr Scaling kLevelsApart[kBotSkillCount] = {
    {2.5f, 0.5f, 0.5f, 1.5f, 1, 10, 90.0f, 0.0f, false, false, false, 0.0f, 10.0f, false, false, false, false, 0.0f},
    {1.0f, 1.0f, 1.0f, 1.0f, 2, 5, 0.0f, 0.0f, false, false, false, 0.0f, 10.0f, false, false, false, false, 0.0f},
    {0.5f, 1.25f, 1.5f, 0.75f, 3, 2, 20.0f, 0.5f, false, true, false, 40.0f, 10.0f, false, false, false, false, 0.0f},
    {0.25f, 1.5f, 2.0f, 0.5f, 4, 1, 0.0f, 1.0f, true, true, true, 60.0f, 10.0f, false, false, false, false, 0.0f},
};
// Further apart. How often a bot pulls the trigger and how fast its aim swings decide most
// fights, so Easy fires half as often and swings its aim slower still, and Insane fires the
// moment its weapon is ready and swings its aim four times as fast as a player's keys, but
// only while the shot would meet the body (a helmet stops a sniper's neck shot whole). The
// skilled levels hold fire while a teammate stands in the way. Insane looks at three soldiers
// a frame and checks sight of its target every other frame, as Hard does: that keeps its
// thinking within half again of Normal's.
constexpr Scaling kSharper[kBotSkillCount] = {
    {2.5f, 0.5f, 0.35f, 1.5f, 1, 10, 120.0f, 0.0f, false, false, false, 0.0f, 5.0f, false, false, false, false, 0.0f},
    {1.0f, 1.0f, 1.0f, 1.0f, 2, 5, 0.0f, 0.0f, false, false, false, 0.0f, 10.0f, false, false, false, false, 0.0f},
    {0.5f, 1.25f, 1.0f, 0.75f, 3, 2, 30.0f, 0.5f, false, true, false, 40.0f, 15.0f, true, false, false, false, 0.0f},
    {0.25f, 1.5f, 4.0f, 0.5f, 3, 2, 0.0f, 1.0f, true, true, true, 60.0f, 100.0f, true, true, false, false, 0.0f},
};

// Most of the kills in team games on long open floors were of teammates: shots fired at
// enemies far beyond a bullet's reach, which could only meet a teammate on the way; shots
// that missed by the aim's slack or the weapon's spread, or flew on past the target; and
// teammates that stepped into a bullet's path while it flew. The skilled levels fire only
// within reach, and Insane keeps teammates out of the whole path a shot may take. Hard keeps
// only the line to its target clear: kept out of the whole path it held fire so often that it
// lost a third of its lead over Easy on the maps where teams meet at close quarters. Both hold
// fire while their own body is in the shot's way: a bot that fired in the frame it turned
// round, its arm still on the far side, or steeply down past its legs, shot itself.
constexpr Scaling kSparing[kBotSkillCount] = {
    {2.5f, 0.5f, 0.35f, 1.5f, 1, 10, 120.0f, 0.0f, false, false, false, 0.0f, 5.0f, false, false, false, false, 0.0f},
    {1.0f, 1.0f, 1.0f, 1.0f, 2, 5, 0.0f, 0.0f, false, false, false, 0.0f, 10.0f, false, false, false, false, 0.0f},
    {0.5f, 1.25f, 1.0f, 0.75f, 3, 2, 30.0f, 0.5f, false, true, false, 40.0f, 15.0f, true, false, true, true, 0.0f},
    {0.25f, 1.5f, 4.0f, 0.5f, 3, 2, 0.0f, 1.0f, true, true, true, 60.0f, 100.0f, true, true, true, true, 3.0f},
};

const Scaling& ScalingOf(BotSkill skill, BotRules rules) {
  const Scaling* table = rules >= BotRules::kSparing ? kSparing : rules >= BotRules::kSharper ? kSharper : kLevelsApart;
  return table[static_cast<int>(skill)];
}

constexpr const char* kSkillKey = "BotSkill=";

constexpr float kLeastAcc = 0.25f;
constexpr float kMostAcc = 30.0f;
// Beyond this a bot would spend most of its decisions lying still.
constexpr int kMostCamp = 75;

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

const char* BotSkillName(BotSkill skill) { return kNames[static_cast<int>(skill)]; }

bool ParseBotSkill(const std::string& text, BotSkill& skill) {
  const std::string wanted = Lower(text);
  for (int i = 0; i < kBotSkillCount; ++i) {
    if (Lower(kNames[i]) == wanted) {
      skill = static_cast<BotSkill>(i);
      return true;
    }
  }
  return false;
}

BotSkill BotSkillFromNumber(int number) {
  return number >= 0 && number < kBotSkillCount ? static_cast<BotSkill>(number) : BotSkill::kNormal;
}

bool BotRulesFromNumber(int number, BotRules& rules) {
  if (number < static_cast<int>(BotRules::kFirst) || number > static_cast<int>(kLatestBotRules)) return false;
  rules = static_cast<BotRules>(number);
  return true;
}

BotTraits ScaledTraits(const BotProfile& profile, BotSkill skill, BotRules rules) {
  BotTraits traits;
  traits.acc = profile.acc;
  traits.camp = profile.camp;
  const bool skills = rules >= BotRules::kLevelsApart;
  traits.seeksEnemySide = skills;
  // Normal plays the profile as read, even values outside the bounds the other levels keep.
  if (skill == BotSkill::kNormal) return traits;
  const Scaling& scaling = ScalingOf(skill, rules);
  traits.acc = std::clamp(profile.acc * scaling.accFactor, kLeastAcc, kMostAcc);
  // A negative camp (a bot that never lies in wait) stays so at every level.
  if (profile.camp >= 0)
    traits.camp =
        std::clamp(static_cast<int>(static_cast<float>(profile.camp) * scaling.campFactor + 0.5f), 0, kMostCamp);
  traits.aimRate = scaling.aimRate;
  traits.decisionPace = scaling.decisionPace;
  traits.scanBudget = scaling.scanBudget;
  if (!skills) return traits;
  traits.recheckFrames = scaling.recheckFrames;
  traits.reactionTime = scaling.reactionTime;
  traits.leadShare = scaling.leadShare;
  traits.picksTargets = scaling.picksTargets;
  traits.picksWeapons = scaling.picksWeapons;
  traits.dodges = scaling.dodges;
  traits.mendBelow = scaling.mendBelow;
  traits.triggerChance = scaling.triggerChance;
  traits.sparesTeam = scaling.sparesTeam;
  traits.sureShots = scaling.sureShots;
  traits.knowsReach = scaling.knowsReach;
  traits.sparesItself = scaling.sparesItself;
  traits.spareCone = scaling.spareCone;
  // Two bots that could not hurt each other, with an empty weapon or the blaster, or each too
  // steeply above the other for its arm, stood facing each other until a third came by. Easy
  // still stops below a target it cannot aim at: walking on, it kept out of the line of fire
  // of the levels above and played closer to them.
  const bool unstuck = rules >= BotRules::kUnstuck;
  traits.stopsOnlyArmed = unstuck;
  traits.knowsItsArm = unstuck && (skill == BotSkill::kHard || skill == BotSkill::kInsane);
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
