#pragma once
#include "app/random.h"
#include "map/geometry.h"

class Game;
class Soldier;
class Weapon;
struct BotTraits;

// What a skilled bot knows beyond its profile's numbers (the levels' own rules), and how team
// bots find the fight. Every choice draws only from the game's random generator.

// Frames a shot of the weapon kind takes to fly the distance; 0 for the instant ones.
float FlightTime(int kind, float distance);
// Where to aim so that a shot of the kind fired from `from` meets a target now at `aim` and
// moving at `velocity`: ahead of it by `share` of its travel during the flight.
WorldPoint LeadPoint(int kind, WorldPoint from, WorldPoint aim, WorldPoint velocity, float share);
// How little a bot wants to fight this enemy at this distance, as the level chooses: the
// nearest, or also the weakest and the one that hurt it last. Lower is better.
float TargetCost(const Soldier& bot, const Soldier& enemy, float distance, const BotTraits& traits);
// How well a weapon of the kind fights at the distance in this game; 0 when not at all.
float RangeFit(int kind, float distance, const Game& game);
// Switches to the carried weapon with ammunition that fits the distance best.
void TakeWeaponForRange(Soldier& bot, float distance, const Game& game);
// How far a shot of the kind flies before it is spent; infinity for those that fly until they
// meet something.
float ShotReach(int kind);
// Whether a living teammate stands in the line from the bot to `to`, where a shot would meet it.
// With a cone (degrees each side), the line widens with the distance and runs on past `to` as
// far as a shot of the kind may fly, and a teammate within the kind's blast of `to` counts too.
bool TeammateInLine(const Soldier& bot, WorldPoint to, const Game& game, int kind = 0, float cone = 0.0f);
// Whether the bot's own body lies in the first stretch of a shot from the weapon fired now: a
// muzzle on the far side of the body (its arms not yet turned with it) or a steep aim past its legs.
bool OwnBodyInTheWay(Soldier& bot, const Weapon& weapon);
// Whether the blast of the kind's shot would reach the bot itself.
bool WithinOwnSplash(int kind, float distance);
// Leaves the line of fire of a target that faces the bot: jumps now and then, and at once
// when hurt. Counts down the bot's dodge timer.
void Dodge(Soldier& bot, const Soldier& target, bool hurt, float sf, RandomGenerator& random);
// The direction (Soldier::kLeft or kRight) of the nearest present health or armour powerup
// the bot can walk to, or Soldier::kNone.
int DirectionToMending(const Soldier& bot, const Game& game);
// The direction of the enemy team's spawn points, or Soldier::kNone when the bot is among
// them already or the map gives the teams no sides.
int DirectionToEnemySide(const Soldier& bot, const Game& game);
