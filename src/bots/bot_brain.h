#pragma once

class Game;
class Soldier;

// The bot's state for a fresh life: roaming in a random direction, no target.
void ResetBot(Soldier& bot, Game& game);
// One frame of a bot's thinking, before its movement: where to go, whom to fight, when to
// fire. It acts only through the soldier's and the weapon's controls. Slot 0 is the
// player and is left alone.
void BotThink(Soldier& bot, Game& game);
