#pragma once
#include <cstdint>

class Game;
class Soldier;

// A living soldier as the game shows it this frame: body and arms, the jetpack on its back,
// head and helmet, the weapon in hand, and above it the name and a fading health bar.
void DrawSoldier(Soldier& soldier, Game& game);
// The same picture without a step of the frame (no bleeding); the health bar fades by the
// application's speed factor, which is 0 while a still picture is drawn.
void DrawSoldierStill(Soldier& soldier, Game& game);

// The health bar's colour channels for a health percentage: green when full, red when low.
struct HealthBarColour {
  std::uint8_t red, green;
};
HealthBarColour HealthBarColourOf(int healthPercent);
// The bar's alpha for its remaining time: opaque from 30 on, then fading out.
std::uint8_t HealthBarAlpha(float timer);
// Whether the name tag and health bar are shown: arcade mode hides bots' outside team games.
bool ShowsNameTag(const Soldier& soldier, const Game& game);
