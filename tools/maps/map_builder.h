#pragma once

#include <string>
#include <utility>

#include "map/game_map.h"

namespace content {

// Soldiers are 24 high: a spawn point or pick-up sits a little above the top it stands on.
inline constexpr float kSpawnLift = 20.0f;
inline constexpr float kItemLift = 16.0f;

// A map put together platform by platform, with spawn points and pick-ups placed by the top
// they stand on.
class MapBuilder {
 public:
  explicit MapBuilder(const std::string& title) { map.name = title; }

  void solid(float x1, float y1, float x2, float y2) { map.addPlatform(x1, y1, x2, y2); }
  void bouncer(float x1, float y1, float x2, float y2, float by) {
    map.addPlatform(x1, y1, x2, y2)->setBounce(0.0f, by);
  }
  // The same platform and its image across x = 0, as the editor's mirror switch makes them.
  void solidPair(float x1, float y1, float x2, float y2) {
    solid(x1, y1, x2, y2);
    solid(-x2, y1, -x1, y2);
  }
  void spawn(float x, float standTop, int team = 0) { map.spawnPoints.push_back({x, standTop - kSpawnLift, team}); }
  void item(int kind, float x, float standTop, const std::string& name = "None") {
    Powerup& p = map.powerups.emplace_back();
    p.kind = kind;
    p.position = {x, standTop - kItemLift};
    p.itemName = name;
  }
  void weapon(const std::string& section, float x, float standTop) { item(Powerup::kWeapon, x, standTop, section); }

  GameMap finish() {
    map.rebuildBounds();
    return std::move(map);
  }

 private:
  GameMap map;
};

}  // namespace content
