#pragma once
#include <array>
#include <string>
#include <vector>

#include "map/geometry.h"

struct Powerup;
class StateArchive;

// What one soldier did over a match. Times are in speed-factor units (80 to a second).
struct SoldierStats {
  static constexpr int kCauses = 6;        // DeathCause
  static constexpr int kWeaponKinds = 11;  // WeaponKind, 0 the plain weapon
  static constexpr int kPowerupKinds = 5;  // Powerup::Kind

  std::array<int, kCauses> deaths{};
  int suicides = 0;
  std::array<int, kWeaponKinds> shots{};
  std::array<int, kWeaponKinds> hits{};
  std::array<float, kWeaponKinds> heldTime{};  // alive with each kind in hand
  std::array<int, kPowerupKinds> powerups{};
  float aliveTime = 0.0f;
  float jetTime = 0.0f;
  int jetBursts = 0;
  float distance = 0.0f;
  float highest = 0.0f;  // the smallest y the centre reached; valid once alive
  bool everAlive = false;
  float longestStill = 0.0f;  // the longest stay inside a kStillBox square
  int lives = 0;
  int stuckLives = 0;  // lives with more than kStuckTime in such a square, lying in wait apart

  int Deaths() const;
};

// Counts per soldier and per powerup over one game, and writes them as text. The game tells
// it what happens; it reads nothing itself.
class MatchStats {
 public:
  static constexpr float kStillBox = 40.0f;
  static constexpr float kStuckTime = 20.0f * 80.0f;

  // What the game feeds in every frame for one living soldier, after it moved.
  struct Presence {
    WorldPoint position;
    int weaponKind = 0;    // in hand, 0 for none
    bool jetting = false;  // the jetpack pushed this frame
    bool lyingInWait = false;
  };

  // Fresh counts for this many soldiers and powerups.
  void Reset(int soldiers, int powerups);
  void AddTime(float speedFactor) { gameTime += speedFactor; }
  float GameTime() const { return gameTime; }

  // A new life starts at its spawn point; the jump there is no travel.
  void Spawned(int slot);
  void Frame(int slot, const Presence& presence, float speedFactor);
  // killer is a slot or -1; the soldier's own slot is a suicide.
  void Died(int slot, int killer, int cause);
  void Shot(int slot, int weaponKind);
  // Damage reaching another soldier; hurting oneself is no hit.
  void Hit(int attacker, int victim, int weaponKind);
  void PowerupTaken(int slot, int powerupIndex, int powerupKind);

  const SoldierStats& Of(int slot) const { return soldiers.at(slot); }
  int PowerupTakes(int index) const { return index >= 0 && index < int(powerupTakes.size()) ? powerupTakes[index] : 0; }
  int SoldierCount() const { return static_cast<int>(soldiers.size()); }
  // Every count so far, written or read back into counts already sized for the same match.
  void Transfer(StateArchive& archive);

 private:
  // Where the current life of a soldier stands.
  struct Life {
    bool started = false;
    WorldPoint last;
    bool wasJetting = false;
    WorldRect stillBox;  // positions since the stay began
    float still = 0.0f;
    WorldRect roamBox;  // the same, started afresh while lying in wait
    float roam = 0.0f;
    bool stuck = false;
  };

  std::vector<SoldierStats> soldiers;
  std::vector<Life> lives;
  std::vector<int> powerupTakes;
  float gameTime = 0.0f;
};

// What the header of the statistics names.
struct MatchHeader {
  std::string mapName;
  std::string mapFile;
  int mode = 1;
  unsigned seed = 0;
  WorldRect platformExtent;  // the union of the platforms
  int spawnPoints = 0;
  int redSpawns = 0;
  int blueSpawns = 0;
};

// One soldier as the statistics name it.
struct MatchSoldier {
  int slot = 0;
  int team = 0;
  int frags = 0;
  std::string name;
};

// The plain text of the statistics: header lines, one line per soldier, one per powerup.
std::string FormatMatchStats(const MatchStats& stats, const MatchHeader& header,
                             const std::vector<MatchSoldier>& soldiers, const std::vector<const Powerup*>& powerups);
// The weapon kind's short name ("M4", "GL" ...); "None" for 0 and unknown kinds.
const char* WeaponKindName(int kind);
