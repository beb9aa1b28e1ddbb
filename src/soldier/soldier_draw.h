#pragma once
#include <cstdint>

class Camera;
class Game;
class Soldier;

// A living soldier as the game shows it after its frame: body and arms, the jetpack on its
// back, head and helmet, the weapon in hand, above it the name and a fading health bar, and
// what its weapons cast (a laser sight, a beam).
void DrawSoldier(const Soldier& soldier, const Game& game, Camera& camera);

// The health bar's colour channels for a health percentage: green when full, red when low.
struct HealthBarColour {
  std::uint8_t red, green;
};
HealthBarColour HealthBarColourOf(int healthPercent);
// The bar's alpha for its remaining time: opaque from 30 on, then fading out.
std::uint8_t HealthBarAlpha(float timer);
// Whether the name tag and health bar are shown: arcade mode hides bots' outside team games.
bool ShowsNameTag(const Soldier& soldier, const Game& game);
