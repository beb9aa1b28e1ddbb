/*
 * Draws the in-game HUD and advances its timers. StepHud runs each step: it fades the centre
 * message, ranks soldiers for the scoreboard in free-for-all and scrolls the chat lines. DrawHud
 * then draws the followed soldier's health, ammo, armour and fuel block and weapon bar. It also
 * draws the centre message, a scoreboard or the two team scores, and the chat lines. Layout is in
 * pixels on an 800 by 600 screen.
 */
#include "game/hud.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "game/game.h"
#include "game/messages.h"
#include "render/graphics_table.h"
#include "render/renderer.h"
#include "soldier/soldier.h"
#include "weapons/weapon.h"

namespace {

constexpr int kWeaponSpacing = 33;
constexpr Colour kRowText{255, 255, 255, 200};
constexpr Colour kBlueScore{0, 0, 200, 200};
constexpr Colour kRedScore{200, 0, 0, 200};
constexpr Colour kChatColour{255, 0, 0, 180};

void DrawWeaponBar(const Soldier& player, Renderer& renderer, const GraphicsTable* sprites) {
  if (!sprites) return;
  const int count = static_cast<int>(player.weapons.size());
  // The bar is centred on x 400: 4 weapons start at 400 - 66 = 334, each 33 pixels further right.
  const int left = WeaponBarLeft(count);
  for (int i = 0; i < count; ++i) {
    const SpriteDef* sprite = sprites->SpriteAt(player.weapons[i]->Sprite());
    if (!sprite) continue;
    const bool selected = i == player.currentWeapon;
    // The selected weapon is full size and opaque; the others are at 0.7 scale and alpha 100.
    const float scale = selected ? 1.0f : 0.7f;
    renderer.DrawSpriteDefScaled(*sprite, static_cast<float>(left + kWeaponSpacing * i), 10.0f, scale, scale,
                                 selected ? 255 : 100, 0.0f);
  }
}

void DrawPlayerBlock(const Soldier& player, const Game& game, Renderer& renderer, const GraphicsTable* sprites) {
  DrawWeaponBar(player, renderer, sprites);
  Font* font = game.SmallFont();

  const int health = player.HealthPercent();
  renderer.FillRect(10, 10, 110, 20, Colour(100, 0, 0, 255));
  // The bar is 100 pixels wide, so a health percent maps to pixels one to one.
  renderer.FillRect(10, 10, static_cast<float>(10 + health), 20, Colour(255, 0, 0, 255));
  renderer.DrawTextInRect(font, {10, 14, 110, 24}, kRowText, "Health: %d%%", health);

  const Weapon* weapon = player.CurrentWeaponObject();
  const int ammo = weapon ? weapon->Ammo() : 0;
  renderer.FillRect(10, 25, 110, 35, Colour(80, 80, 0, 255));
  // A weapon at 15 of 30 rounds fills 50 pixels; no weapon gives a zero-length bar.
  renderer.FillRect(10, 25, 10 + AmmoBarLength(ammo, weapon ? weapon->FullAmmo() : 0), 35, Colour(150, 150, 0, 255));
  renderer.DrawTextInRect(font, {10, 29, 110, 39}, kRowText, "Ammo: %d", ammo);

  int top = 40;
  if (player.armour > 0.0f) {
    renderer.FillRect(10, 40, 110, 50, Colour(0, 0, 0, 255));
    renderer.FillRect(10, 40, 10 + player.armour, 50, Colour(100, 100, 100, 255));
    renderer.DrawTextInRect(font, {10, 44, 110, 54}, kRowText, "Armor: %d%%", static_cast<int>(player.armour));
    // An armour row pushes the jet fuel row down from y 40 to 55.
    top = 55;
  }
  if (player.jetFuel > 0.0f) {
    const float t = static_cast<float>(top);
    renderer.FillRect(10, t, 110, t + 10, Colour(0, 0, 50, 255));
    renderer.FillRect(10, t, 10 + player.jetFuel, t + 10, Colour(0, 0, 200, 255));
    renderer.DrawTextInRect(font, {10, top + 4, 110, top + 14}, kRowText, "Jet Fuel: %d%%",
                            static_cast<int>(player.jetFuel));
  }
}

void DrawCentreMessage(const Game& game, Renderer& renderer) {
  // The quit prompt hides the message, and StepHud holds its timer meanwhile.
  if (game.centreMessageTimer <= 0.0f || game.quitPrompt) return;
  renderer.DrawTextInRect(game.SmallFont(), {0, 0, 800, 600},
                          Colour(0, 0, 0, CentreMessageAlpha(game.centreMessageTimer)), "%s",
                          game.centreMessage.c_str());
}

void DrawScoreboard(const Game& game, Renderer& renderer) {
  if (game.arcadeMode) return;
  const std::vector<int>& order = game.scoreboardOrder;
  // The leader is written last, at the top of the column rising from the bottom.
  int y = 584 - 14 * (static_cast<int>(order.size()) - 1);
  for (const int slot : order) {
    const Soldier& soldier = game.soldiers[slot];
    // The local slot's row is bold; dead soldiers are drawn fainter.
    Font* font = slot == game.LocalSlot() ? game.SmallBoldFont() : game.SmallFont();
    // A name may hold '%', so it is an argument, never part of the format.
    renderer.DrawText(font, 8, y, Colour(0, 0, 0, soldier.alive ? 200 : 100), "%s: %d",
                      soldier.GetName(game.playerName).c_str(), soldier.frags);
    y += 14;
  }
}

void DrawTeamScores(const Game& game, Renderer& renderer) {
  const int blue = game.teamScores[Game::kBlue];
  const int red = game.teamScores[Game::kRed];
  // The leader is bold and one row above the other, at 566; on a tie red takes that place.
  const bool blueLeads = blue > red;
  renderer.DrawText(blueLeads ? game.SmallBoldFont() : game.SmallFont(), 8, blueLeads ? 566 : 580, kBlueScore,
                    "Score: %d/%d", blue, game.GetFragLimit());
  renderer.DrawText(blueLeads ? game.SmallFont() : game.SmallBoldFont(), 8, blueLeads ? 580 : 566, kRedScore,
                    "Score: %d/%d", red, game.GetFragLimit());
}

void DrawChatLines(const Game& game, Renderer& renderer) {
  if (game.arcadeMode) return;
  for (int i = 0; i < kChatLineCount; ++i) {
    const std::string& line = game.chatLines[i];
    if (line.empty()) continue;
    // A kill line is drawn bold without its first character.
    const bool kill = IsKillLine(line);
    renderer.DrawText(kill ? game.SmallBoldFont() : game.SmallFont(), 160, 40 + 14 * i, kChatColour, "%s",
                      line.c_str() + (kill ? 1 : 0));
  }
}

}  // namespace

void RankSoldiers(std::vector<Soldier>& soldiers, std::vector<int>& order) {
  order.resize(soldiers.size());
  std::iota(order.begin(), order.end(), 0);
  // Most frags first; among equals the higher slot first, because the lower one is taken
  // out earlier from the bottom of the list and so gets the worse rank. No two slots compare
  // equal, so a plain sort gives the one order without a stable sort's scratch buffer.
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    if (soldiers[a].frags != soldiers[b].frags) return soldiers[a].frags > soldiers[b].frags;
    return a > b;
  });
  for (std::size_t i = 0; i < order.size(); ++i) soldiers[order[i]].rank = static_cast<int>(i) + 1;
}

void StepHud(Game& game, float sf) {
  if (game.centreMessageTimer > 0.0f && !game.quitPrompt)
    game.centreMessageTimer = std::max(0.0f, game.centreMessageTimer - 2.0f * sf);
  // Ranks are kept only outside team games, where the scoreboard uses them.
  if (!game.teamGame) RankSoldiers(game.soldiers, game.scoreboardOrder);
  game.chatLinesTimer -= sf;
  // Each time the timer runs out it restarts at kChatLineTime and the chat lines scroll once.
  if (game.chatLinesTimer < 0.0f) {
    game.chatLinesTimer = kChatLineTime;
    ScrollChatLines(game.chatLines);
  }
}

void DrawHud(const Game& game, Renderer& renderer, const GraphicsTable* sprites) {
  // The player block shows only while the followed soldier lives.
  if (!game.soldiers.empty() && game.Followed().alive) DrawPlayerBlock(game.Followed(), game, renderer, sprites);
  DrawCentreMessage(game, renderer);
  if (!game.teamGame)
    DrawScoreboard(game, renderer);
  else
    DrawTeamScores(game, renderer);
  DrawChatLines(game, renderer);
}

int WeaponBarLeft(int weaponCount) { return 400 - (weaponCount * kWeaponSpacing) / 2; }

float AmmoBarLength(int ammo, int fullAmmo) {
  // A weapon with no full ammo count gives an empty bar rather than dividing by zero.
  if (fullAmmo <= 0) return 0.0f;
  return static_cast<float>(ammo) * (100.0f / static_cast<float>(fullAmmo));
}

std::uint8_t CentreMessageAlpha(float timer) {
  // Alpha follows the timer: 300 gives 255, 120 gives 120, 0 or less gives 0.
  if (timer > 255.0f) return 255;
  if (timer <= 0.0f) return 0;
  return static_cast<std::uint8_t>(timer);
}
