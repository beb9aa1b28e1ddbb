#pragma once
#include <string>
#include <vector>

#include "map/geometry.h"

class Game;
class GameMap;
struct SpawnPoint;

// A place on the map the check found wrong, and what is wrong there.
struct MapCheckMark {
  WorldPoint at;
  std::string what;
};

// What a match of bots on a map showed about it.
struct MapCheckReport {
  float gameSeconds = 0.0f;
  int lives = 0;
  int falls = 0;
  int stuckLives = 0;
  int jetBursts = 0;
  int weaponsNeverTaken = 0;
  int pitSpawns = 0;
  std::vector<MapCheckMark> marks;
};

// Bots on the map for the number of frames: a match the caller made for the check alone,
// stepped unseen; slot 0, the player nobody plays, stands idle and is left out. Falls are marked where the soldier last
// stood, weapons never taken where they lie, spawn points with nothing beneath them where they are.
MapCheckReport CheckMap(Game& match, int frames);
// Whether a soldier coming in at the spawn point falls with no platform below to land on.
bool DropsIntoPit(const GameMap& map, const SpawnPoint& spawn);
// The lines the console shows for a report.
std::vector<std::string> MapCheckLines(const MapCheckReport& report);
