#pragma once
#include <string>

struct BotProfile;

// How hard the bots play. Normal is each profile exactly as read; the other levels scale the
// numbers the brain takes from a profile, and nothing else of the brain changes.
enum class BotSkill : int { kEasy = 0, kNormal = 1, kHard = 2, kInsane = 3 };
inline constexpr int kBotSkillCount = 4;

// "Easy", "Normal", "Hard", "Insane".
const char* BotSkillName(BotSkill skill);
// A level from its name, in any case; false (and skill untouched) for anything else.
bool ParseBotSkill(const std::string& text, BotSkill& skill);
// A stored number as a level; out of range gives Normal.
BotSkill BotSkillFromNumber(int number);

// The numbers a bot plays by at one level.
struct BotTraits {
  float acc = 0.0f;           // aiming slack in degrees
  int camp = 0;               // percent chance of lying in wait
  float aimRate = 1.0f;       // times the soldier's own aiming speed
  float decisionPace = 1.0f;  // times the time between roaming decisions
  int scanBudget = 2;         // visibility tests per frame when looking for a target
};

// The profile's numbers at a level. Scaled values stay within these bounds: acc 0.25 to 30
// degrees, camp 0 to 75, aimRate 0.5 to 2, decisionPace 0.5 to 1.5, scanBudget 1 to 4.
BotTraits ScaledTraits(const BotProfile& profile, BotSkill skill);

// The chosen level is kept in its own small text file of "Name=value" lines; the line
// "BotSkill=Hard" holds it. Lines it does not know are passed over.
inline constexpr const char* kBotSkillPath = "Data\\botskill.cfg";
// The level stored in the file; Normal when the file or the line is missing or unreadable.
BotSkill LoadBotSkill(const std::string& path);
// Replaces the file through a temporary one; false with a reason when it cannot be written.
bool SaveBotSkill(const std::string& path, BotSkill skill, std::string& error);
