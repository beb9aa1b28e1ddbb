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

// The brain's rules, numbered as they changed. A replay names the rules it was recorded under
// and plays its bots by them, so that games saved by earlier builds still play as they did.
enum class BotRules : int {
  kFirst = 0,        // the levels only scale the profiles' numbers; team bots roam at random
  kLevelsApart = 1,  // the levels' own skills; team bots push towards the enemy's side
  kSharper = 2,      // the levels further apart: trigger and aiming speed, sure shots, teammates spared
  kSparing = 3,      // skilled bots fire only within a shot's reach and clear of their own bodies and teammates
  kUnstuck = 4,      // levels but Normal stop for a fight only where their shots could hurt
};
inline constexpr BotRules kLatestBotRules = BotRules::kUnstuck;
// A stored number as rules this program knows; false for any other.
bool BotRulesFromNumber(int number, BotRules& rules);

// The numbers a bot plays by at one level.
struct BotTraits {
  float acc = 0.0f;             // aiming slack in degrees
  int camp = 0;                 // percent chance of lying in wait
  float aimRate = 1.0f;         // times the soldier's own aiming speed
  float decisionPace = 1.0f;    // times the time between roaming decisions
  int scanBudget = 2;           // visibility tests per frame when looking for a target
  int recheckFrames = 5;        // frames between checks that the target is still in sight
  float reactionTime = 0.0f;    // before a newly seen enemy is fired at
  float leadShare = 0.0f;       // how much of a moving target's travel during the flight is led
  bool picksTargets = false;    // the weakest and the last attacker before the nearest
  bool picksWeapons = false;    // the weapon for the range, and never a weapon that hurts itself
  bool dodges = false;          // jumps out of the line of fire of the target facing it
  float mendBelow = 0.0f;       // health under which it heads for health and armour; 0 never
  bool seeksEnemySide = false;  // in team games: roams to the enemy, over walls, and tires of waiting
  float triggerChance = 10.0f;  // percent of frames a weapon fired shot by shot is fired while aimed
  bool sparesTeam = false;      // holds fire while a teammate stands in the line of fire
  bool sureShots = false;       // fires only while the aim is on the target's body, however far
  bool knowsReach = false;      // holds fire while the target is beyond the reach of its shots
  bool sparesItself = false;    // holds fire while its own body lies in the way of the shot
  float spareCone = 0.0f;       // degrees each side the line kept clear of teammates widens by, out to
                                // the shot's reach; 0 keeps only the line to the target clear
  bool stopsOnlyArmed = false;  // walks on from its target while holding an empty weapon or the blaster
  bool knowsItsArm = false;     // walks on from a target steeper than its aim can bend
};

// The profile's numbers at a level. Scaled values stay within these bounds: acc 0.25 to 30
// degrees, camp 0 to 75, aimRate 0.35 to 4, decisionPace 0.5 to 1.5, scanBudget 1 to 4. The
// skills are the level's own under the rules, whatever the profile.
BotTraits ScaledTraits(const BotProfile& profile, BotSkill skill, BotRules rules = kLatestBotRules);

// The chosen level is kept in its own small text file of "Name=value" lines; the line
// "BotSkill=Hard" holds it. Lines it does not know are passed over.
inline constexpr const char* kBotSkillPath = "Data\\botskill.cfg";
// The level stored in the file; Normal when the file or the line is missing or unreadable.
BotSkill LoadBotSkill(const std::string& path);
// Replaces the file through a temporary one; false with a reason when it cannot be written.
bool SaveBotSkill(const std::string& path, BotSkill skill, std::string& error);
