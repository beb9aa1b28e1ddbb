#pragma once

#include <string>
#include <vector>

#include "map/game_map.h"

namespace content {

struct MapLayout {
  std::string fileName;  // inside Data/Maps
  GameMap map;
};

// Every shipped map, built with the map code itself and ready to save.
std::vector<MapLayout> ShippedMaps();
// The maps added after the first five, in the order they are shipped.
std::vector<MapLayout> MoreMaps();

}  // namespace content
