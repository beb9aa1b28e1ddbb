#pragma once
#include <array>
#include <vector>

#include "app/random.h"
#include "map/geometry.h"

class Game;
class GraphicsTable;
class Renderer;

// The scenery of the free-for-all results screen. The application keeps it for the whole
// run, so the remains of every finished game stay on the later results screens too.
class ResultsScene {
 public:
  static constexpr int kSkylinePoints = 21;
  static constexpr float kSkylineStep = 40.0f;
  static constexpr int kPiecesPerSoldier = 10;

  struct Remain {
    enum Kind : int { kHead = 0, kLine = 1 };
    int kind = kHead;
    WorldPoint a;
    WorldPoint b;
  };

  // The end of a game: ten remains for every soldier beyond the podium's three, and a new
  // skyline.
  void Prepare(int soldierCount, RandomGenerator& random);

  std::vector<Remain> remains;
  std::array<float, kSkylinePoints> skyline{};
};

// One results frame between BeginFrame and EndFrame: the two team scores, or the skyline,
// the remains and the podium with the three best soldiers. The podium figures' animations
// advance by the speed factor. Sprites may be null (then none are drawn).
void DrawResults(Game& game, const ResultsScene& scene, Renderer& renderer, const GraphicsTable* sprites,
                 float speedFactor);
