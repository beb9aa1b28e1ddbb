#pragma once
#include <string>

struct BotProfile;

// How hard the bots play. Normal is each profile exactly as read and the brain's own rules
// alone; the other levels scale the numbers the brain takes from a profile, and add or hold
// back the skills that separate a strong player from a weak one.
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
  int recheckFrames = 5;      // frames between checks that the target is still in sight
  float reactionTime = 0.0f;  // before a newly seen enemy is fired at
  float leadShare = 0.0f;     // how much of a moving target's travel during the flight is led
  bool picksTargets = false;  // the weakest and the last attacker before the nearest
  bool picksWeapons = false;  // the weapon for the range, and never a weapon that hurts itself
  bool dodges = false;        // jumps out of the line of fire of the target facing it
  float mendBelow = 0.0f;     // health under which it heads for health and armour; 0 never
};

// The profile's numbers at a level. Scaled values stay within these bounds: acc 0.25 to 30
// degrees, camp 0 to 75, aimRate 0.5 to 2, decisionPace 0.5 to 1.5, scanBudget 1 to 4. The
// skills are the level's own, whatever the profile.
BotTraits ScaledTraits(const BotProfile& profile, BotSkill skill);

// The chosen level is kept in its own small text file of "Name=value" lines; the line
// "BotSkill=Hard" holds it. Lines it does not know are passed over.
inline constexpr const char* kBotSkillPath = "Data\\botskill.cfg";
// The level stored in the file; Normal when the file or the line is missing or unreadable.
BotSkill LoadBotSkill(const std::string& path);
// Replaces the file through a temporary one; false with a reason when it cannot be written.
bool SaveBotSkill(const std::string& path, BotSkill skill, std::string& error);
