#pragma once
#include <cstdint>
#include <vector>

class Game;
class GraphicsTable;
class Renderer;
class Soldier;

// Sets every soldier's rank for a free-for-all game (1 the leader) and fills order with the
// slots from the leader down, the scoreboard's order. Among equal frags the lower slot ranks
// worse. The order's storage is reused from frame to frame.
void RankSoldiers(std::vector<Soldier>& soldiers, std::vector<int>& order);

// The HUD's part of a frame's step: the centre message fades, the free-for-all ranks are
// worked out and the chat lines scroll, whether or not anything is shown.
void StepHud(Game& game, float speedFactor);
// The HUD over the world: the player's weapons and vital statistics, the centre message, the
// scores and the chat lines. Without sprites the weapon bar is left out.
void DrawHud(const Game& game, Renderer& renderer, const GraphicsTable* sprites);

// Left end of the weapon bar for that many weapons.
int WeaponBarLeft(int weaponCount);
// Filled length of the 100-pixel ammunition bar; none for a weapon without full ammunition.
float AmmoBarLength(int ammo, int fullAmmo);
// The centre message is black while its timer is above 255, then fades with it.
std::uint8_t CentreMessageAlpha(float timer);
