/*
 * Collects what each soldier does in a match and writes it out. Reset must run first: it sizes the
 * per-soldier totals, the per-life trackers and the per-powerup take counts. Spawned starts each
 * life, Frame runs once per frame of a live soldier and Died ends the life. Shot, Hit and
 * PowerupTaken count events as they happen, and each ignores slots or kinds out of range.
 * FormatMatchStats turns the totals into a line-based text report, and Transfer writes or reads
 * the same state through a StateArchive.
 */
#include "game/match_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "map/powerup.h"
#include "map/state_archive.h"

namespace {

// Stored times are in frames; dividing by 80 gives seconds.
constexpr float kUnitsPerSecond = 80.0f;
// Indexed by death cause and by powerup kind; their order gives the names used in the report.
constexpr const char* kCauseKeys[SoldierStats::kCauses] = {"shot", "blownup", "burnt", "fell", "jetpack", "bled"};
constexpr const char* kPowerupNames[SoldierStats::kPowerupKinds] = {"ammo", "health", "armour", "weapon", "jetpack"};

WorldRect PointBox(WorldPoint p) { return {p.x, p.y, p.x, p.y}; }

// Grows the box by the point; false, with the box restarted at the point, once it no longer
// fits a square of the given side.
bool StaysInside(WorldRect& box, WorldPoint p, float side) {
  box = {std::min(box.x1, p.x), std::min(box.y1, p.y), std::max(box.x2, p.x), std::max(box.y2, p.y)};
  // Example with side 10: box (0,0)-(0,0) and point (4, 8) give (0,0)-(4,8), which fits. A later
  // point (12, 0) makes the box 12 wide, so it restarts at (12, 0).
  if (box.x2 - box.x1 <= side && box.y2 - box.y1 <= side) return true;
  box = PointBox(p);
  return false;
}

const char* PowerupName(int kind) {
  return kind >= 0 && kind < SoldierStats::kPowerupKinds ? kPowerupNames[kind] : "unknown";
}

// format must take exactly one double, and the text is cut at 63 characters.
std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Example: 200 frames give "2.5".
std::string Seconds(float units) { return Format("%.1f", units / kUnitsPerSecond); }

// "name:value,name:value" over the non-zero entries; "-" when all are zero.
template <class Array, class Name, class Value>
std::string List(const Array& values, Name name, Value value) {
  std::string text;
  for (int i = 0; i < static_cast<int>(values.size()); ++i) {
    // Zero entries are left out, so a weapon that was never held or fired does not appear.
    if (values[i] == 0) continue;
    if (!text.empty()) text += ',';
    text += std::string(name(i)) + ':' + value(values[i]);
  }
  return text.empty() ? "-" : text;
}

std::string WholeNumber(int value) { return std::to_string(value); }

}  // namespace

int SoldierStats::Deaths() const {
  int total = 0;
  // Sums every cause. Suicides are already counted under their cause and are not added again.
  for (int count : deaths) total += count;
  return total;
}

void MatchStats::Reset(int soldierCount, int powerupCount) {
  // Negative counts give empty lists, and every earlier total is cleared.
  soldiers.assign(std::max(0, soldierCount), SoldierStats{});
  lives.assign(soldiers.size(), Life{});
  powerupTakes.assign(std::max(0, powerupCount), 0);
  gameTime = 0.0f;
}

void MatchStats::Spawned(int slot) {
  if (slot < 0 || slot >= SoldierCount()) return;
  // A new life starts with empty tracking, and its first Frame then anchors it.
  lives[slot] = Life{};
  soldiers[slot].lives += 1;
}

void MatchStats::Frame(int slot, const Presence& presence, float sf) {
  if (slot < 0 || slot >= SoldierCount()) return;
  SoldierStats& s = soldiers[slot];
  Life& life = lives[slot];
  const WorldPoint p = presence.position;
  // The first frame of a life anchors both boxes and the last position there, so the jump to the
  // spawn place adds no distance.
  if (!life.started) {
    life.started = true;
    life.last = p;
    life.stillBox = life.roamBox = PointBox(p);
  }
  // Distance is the straight-line step from last frame's position.
  s.distance += std::hypot(p.x - life.last.x, p.y - life.last.y);
  life.last = p;
  // highest keeps the smallest y seen; the first live frame simply takes its y.
  s.highest = s.everAlive ? std::min(s.highest, p.y) : p.y;
  s.everAlive = true;

  s.aliveTime += sf;
  if (presence.weaponKind >= 0 && presence.weaponKind < SoldierStats::kWeaponKinds)
    s.heldTime[presence.weaponKind] += sf;
  if (presence.jetting) {
    s.jetTime += sf;
    // A burst counts only on the frame when jetting starts.
    if (!life.wasJetting) s.jetBursts += 1;
  }
  life.wasJetting = presence.jetting;

  // still grows while the soldier stays inside a kStillBox square and drops to 0 once it leaves;
  // longestStill keeps the largest value reached.
  life.still = StaysInside(life.stillBox, p, kStillBox) ? life.still + sf : 0.0f;
  s.longestStill = std::max(s.longestStill, life.still);
  // Waiting for a target in one place is the point of lying in wait, not being stuck.
  if (presence.lyingInWait) {
    life.roamBox = PointBox(p);
    life.roam = 0.0f;
  } else {
    life.roam = StaysInside(life.roamBox, p, kStillBox) ? life.roam + sf : 0.0f;
  }
  // stuck is set once per life, so a life counts as stuck at most once, however long it stays.
  if (life.roam > kStuckTime && !life.stuck) {
    life.stuck = true;
    s.stuckLives += 1;
  }
}

void MatchStats::Died(int slot, int killer, int cause) {
  if (slot < 0 || slot >= SoldierCount()) return;
  SoldierStats& s = soldiers[slot];
  // An out-of-range cause still ends the life but is counted under no cause. A killer equal to the
  // slot counts as a suicide.
  if (cause >= 0 && cause < SoldierStats::kCauses) s.deaths[cause] += 1;
  if (killer == slot) s.suicides += 1;
  // Clearing the life makes the next Frame restart the boxes wherever the soldier then is.
  lives[slot] = Life{};
}

void MatchStats::Shot(int slot, int weaponKind) {
  if (slot < 0 || slot >= SoldierCount() || weaponKind < 0 || weaponKind >= SoldierStats::kWeaponKinds) return;
  soldiers[slot].shots[weaponKind] += 1;
}

void MatchStats::Hit(int attacker, int victim, int weaponKind) {
  if (attacker == victim || attacker < 0 || attacker >= SoldierCount()) return;
  // Hits on oneself, and hits with kind 0, are not counted, while Shot does count kind 0.
  if (weaponKind <= 0 || weaponKind >= SoldierStats::kWeaponKinds) return;
  soldiers[attacker].hits[weaponKind] += 1;
}

void MatchStats::PowerupTaken(int slot, int powerupIndex, int powerupKind) {
  // The take is counted for the powerup even when the slot or kind is out of range.
  if (powerupIndex >= 0 && powerupIndex < static_cast<int>(powerupTakes.size())) powerupTakes[powerupIndex] += 1;
  if (slot < 0 || slot >= SoldierCount() || powerupKind < 0 || powerupKind >= SoldierStats::kPowerupKinds) return;
  soldiers[slot].powerups[powerupKind] += 1;
}

const char* WeaponKindName(int kind) {
  static constexpr const char* kNames[SoldierStats::kWeaponKinds] = {"None", "Platinum", "GL",      "M4", "SR",    "RL",
                                                                     "SG",   "Flamer",   "Blaster", "C4", "Sapper"};
  // Kind 0 and any out-of-range kind read as "None".
  return kind > 0 && kind < SoldierStats::kWeaponKinds ? kNames[kind] : kNames[0];
}

std::string FormatMatchStats(const MatchStats& stats, const MatchHeader& header,
                             const std::vector<MatchSoldier>& soldiers, const std::vector<const Powerup*>& powerups) {
  std::string text = "quillfray-stats 1\n";
  text += "map " + header.mapName + "\n";
  text += "file " + header.mapFile + "\n";
  // Mode 2 prints team, mode 4 prints ctf, and any other value prints ffa.
  text += std::string("mode ") + (header.mode == 2 ? "team" : header.mode == 4 ? "ctf" : "ffa") + "\n";
  text += "seed " + std::to_string(header.seed) + "\n";
  text += "time " + Seconds(stats.GameTime()) + "\n";
  const WorldRect& e = header.platformExtent;
  text += "extent " + Format("%.0f", e.x1) + " " + Format("%.0f", e.y1) + " " + Format("%.0f", e.x2) + " " +
          Format("%.0f", e.y2) + "\n";
  text += "spawns " + std::to_string(header.spawnPoints) + " red=" + std::to_string(header.redSpawns) +
          " blue=" + std::to_string(header.blueSpawns) + "\n";

  const auto kindName = [](int i) { return WeaponKindName(i); };
  for (const MatchSoldier& soldier : soldiers) {
    // Soldiers whose slot has no statistics are left out of the report.
    if (soldier.slot < 0 || soldier.slot >= stats.SoldierCount()) continue;
    const SoldierStats& s = stats.Of(soldier.slot);
    std::string line = "soldier slot=" + std::to_string(soldier.slot) + " team=" + std::to_string(soldier.team) +
                       " frags=" + std::to_string(soldier.frags) + " deaths=" + std::to_string(s.Deaths());
    for (int cause = 0; cause < SoldierStats::kCauses; ++cause)
      line += std::string(" ") + kCauseKeys[cause] + "=" + std::to_string(s.deaths[cause]);
    line += " suicides=" + std::to_string(s.suicides) + " lives=" + std::to_string(s.lives);
    line += " alive=" + Seconds(s.aliveTime);
    line += " held=" + List(s.heldTime, kindName, Seconds);
    line += " shots=" + List(s.shots, kindName, WholeNumber);
    line += " hits=" + List(s.hits, kindName, WholeNumber);
    line += " powerups=" + List(s.powerups, PowerupName, WholeNumber);
    line += " jettime=" + Seconds(s.jetTime) + " jetbursts=" + std::to_string(s.jetBursts);
    line += " distance=" + Format("%.0f", s.distance);
    // A soldier who was never alive prints "-", since highest was never set for it.
    line += " highest=" + (s.everAlive ? Format("%.0f", s.highest) : std::string("-"));
    line += " still=" + Seconds(s.longestStill) + " stuck=" + std::to_string(s.stuckLives);
    line += " name=" + soldier.name + "\n";
    text += line;
  }
  // Powerup i is matched to the take count at index i, so the list must follow the order in which
  // the takes were counted.
  for (int i = 0; i < static_cast<int>(powerups.size()); ++i) {
    const Powerup& p = *powerups[i];
    text += "powerup index=" + std::to_string(i) + " kind=" + PowerupName(p.kind) +
            " x=" + Format("%.0f", p.position.x) + " y=" + Format("%.0f", p.position.y) +
            " taken=" + std::to_string(stats.PowerupTakes(i)) + " item=" + p.itemName + "\n";
  }
  return text;
}

void MatchStats::Transfer(StateArchive& archive) {
  // Reading and writing go through the same order. The counts of soldiers, lives and powerups are
  // not stored, so both sides must first be sized the same way by Reset.
  for (SoldierStats& s : soldiers) {
    archive.Field(s.deaths);
    archive.Field(s.suicides);
    archive.Field(s.shots);
    archive.Field(s.hits);
    archive.Field(s.heldTime);
    archive.Field(s.powerups);
    archive.Field(s.aliveTime);
    archive.Field(s.jetTime);
    archive.Field(s.jetBursts);
    archive.Field(s.distance);
    archive.Field(s.highest);
    archive.Field(s.everAlive);
    archive.Field(s.longestStill);
    archive.Field(s.lives);
    archive.Field(s.stuckLives);
  }
  for (Life& life : lives) {
    archive.Field(life.started);
    archive.Field(life.last);
    archive.Field(life.wasJetting);
    archive.Field(life.stillBox);
    archive.Field(life.still);
    archive.Field(life.roamBox);
    archive.Field(life.roam);
    archive.Field(life.stuck);
  }
  for (int& takes : powerupTakes) archive.Field(takes);
  archive.Field(gameTime);
}
