/*
 * Draws a soldier through its camera: black skeleton lines first, then jetpack, head, helmet and
 * weapon sprites placed by skeleton vertices, then an optional name tag with a fading health bar,
 * and last what each weapon casts. The helpers change shared renderer state (line width,
 * smoothing, sprite mirroring) and put it back before returning, so later drawing finds width 1,
 * no smoothing and no mirroring. The exported functions after DrawSoldier compute the bar's colour
 * and alpha and decide whether the tag appears.
 */
#include "soldier/soldier_draw.h"

#include <algorithm>

#include "game/game.h"
#include "render/renderer.h"
#include "soldier/soldier.h"
#include "weapons/weapon.h"

namespace {

constexpr int kBodyLines[5][2] = {{0, 1}, {1, 2}, {2, 4}, {1, 3}, {3, 5}};
constexpr int kArmLines[4][2] = {{0, 1}, {1, 3}, {0, 2}, {2, 4}};
// Armoured soldiers get thicker lines; DrawBody restores width 1 afterwards.
constexpr float kArmouredLineWidth = 5.0f;
constexpr Colour kInk{0, 0, 0, 255};

void DrawBody(const Soldier& soldier, Camera& camera, Renderer& renderer) {
  renderer.SetLineSmoothing(true);
  if (soldier.armour > 0.0f) renderer.SetLineWidth(kArmouredLineWidth);
  for (const auto& line : kBodyLines) {
    const WorldPoint& a = soldier.lowerSkeleton.vertex(line[0]);
    const WorldPoint& b = soldier.lowerSkeleton.vertex(line[1]);
    camera.DrawLine(a.x, a.y, b.x, b.y, kInk, kInk);
  }
  for (const auto& line : kArmLines) {
    const WorldPoint& a = soldier.upperSkeleton.vertex(line[0]);
    const WorldPoint& b = soldier.upperSkeleton.vertex(line[1]);
    camera.DrawLine(a.x, a.y, b.x, b.y, kInk, kInk);
  }
  renderer.SetLineWidth(1.0f);
  renderer.SetLineSmoothing(false);
}

void DrawJetpack(const Soldier& soldier, Camera& camera, int sprite) {
  const WorldPoint& neck = soldier.lowerSkeleton.vertex(0);
  const WorldPoint& hip = soldier.lowerSkeleton.vertex(1);
  // The pack sits 4 units behind the back, on the side opposite the facing, halfway between neck
  // and hip.
  const float back = soldier.facing == Soldier::kRight ? -4.0f : 4.0f;
  camera.DrawSprite(sprite, (neck.x + hip.x) / 2.0f + back, (neck.y + hip.y) / 2.0f, 0.8f, 0.8f, 255, 0.0f);
}

void DrawHeadAndWeapon(const Soldier& soldier, const Game& game, Camera& camera, Renderer& renderer) {
  const WorldPoint& neck = soldier.lowerSkeleton.vertex(0);
  if (soldier.hasHead) {
    // The head sprite's corner is 4 left of and 8 above the neck; the helmet sits one unit wider
    // and two higher.
    camera.DrawSpriteAt(game.SpriteIndex("Head"), neck.x - 4.0f, neck.y - 8.0f, 255);
    if (soldier.hasHelmet) camera.DrawSpriteAt(game.SpriteIndex("helmet"), neck.x - 5.0f, neck.y - 10.0f, 255);
  }
  if (const Weapon* weapon = soldier.CurrentWeaponObject()) {
    const bool facingRight = soldier.facing == Soldier::kRight;
    // Sprites are drawn facing left; a soldier facing right holds the mirror image.
    if (facingRight) renderer.SetMirrorSprites(true);
    const WorldPoint& hand = soldier.upperSkeleton.vertex(3);
    // Mirrored sprites take the mirrored angle: an aim of 30 degrees becomes 330.
    weapon->Draw(soldier.facing, hand.x, hand.y, facingRight ? 360.0f - soldier.aimAngle : soldier.aimAngle, camera);
    renderer.SetMirrorSprites(false);
  }
}

void DrawNameTag(const Soldier& soldier, const Game& game, Camera& camera) {
  const WorldPoint& neck = soldier.lowerSkeleton.vertex(0);
  const float x = soldier.position.x;
  const Colour teamColours[3] = {{0, 0, 0, 100}, {200, 0, 0, 100}, {0, 0, 200, 100}};
  // A team outside 0..2 is drawn in the neutral colour.
  const Colour colour = soldier.team >= 0 && soldier.team <= 2 ? teamColours[soldier.team] : teamColours[0];
  Font* font = soldier.slot == game.LocalSlot() ? game.SmallBoldFont() : game.SmallFont();
  const std::string name = soldier.GetName(game.playerName);
  // A box 24 wide centred on the body, 8 tall, ending 12 above the neck.
  const TextRect tag{static_cast<int>(x - 12.0f), static_cast<int>(neck.y - 20.0f), static_cast<int>(x + 12.0f),
                     static_cast<int>(neck.y - 12.0f)};
  camera.PrintInRect(font, tag, colour, "%s", name.c_str());

  if (soldier.healthBarTimer <= 0.0f) return;
  const int health = soldier.HealthPercent();
  const HealthBarColour bar = HealthBarColourOf(health);
  const float left = x - 10.0f;
  // The width is health/5 in whole units: 100% gives 20, and 99% gives 19.
  camera.FillRect(left, neck.y - 30.0f, left + static_cast<float>(health / 5), neck.y - 27.0f,
                  Colour(bar.red, bar.green, 0, HealthBarAlpha(soldier.healthBarTimer)));
}

}  // namespace

void DrawSoldier(const Soldier& soldier, const Game& game, Camera& camera) {
  Renderer* renderer = camera.GetRenderer();
  // Without a renderer nothing at all is drawn.
  if (!renderer) return;
  DrawBody(soldier, camera, *renderer);
  if (soldier.jetFuel > 0.0f) DrawJetpack(soldier, camera, game.worldSprites.jetpack);
  DrawHeadAndWeapon(soldier, game, camera, *renderer);
  if (ShowsNameTag(soldier, game)) DrawNameTag(soldier, game, camera);
  // Weapon casts are drawn after the rest of the soldier.
  for (const auto& weapon : soldier.weapons) weapon->DrawCast(game, camera);
}

HealthBarColour HealthBarColourOf(int healthPercent) {
  // Beyond 0..102 the channel would not fit a byte.
  const int percent = healthPercent < 0 ? 0 : healthPercent > 102 ? 102 : healthPercent;
  const auto green = static_cast<std::uint8_t>(static_cast<float>(percent) * 2.5f);
  return {static_cast<std::uint8_t>(255 - green), green};
}

std::uint8_t HealthBarAlpha(float timer) {
  if (timer >= 30.0f) return 255;
  // Below 30 the alpha falls linearly: a timer of 20 gives 165, and 10 gives 82.
  return static_cast<std::uint8_t>(timer * 8.25f);
}

bool ShowsNameTag(const Soldier& soldier, const Game& game) {
  // Hidden only in arcade mode outside team games, and never for the local soldier.
  return !game.arcadeMode || game.teamGame || soldier.slot == game.LocalSlot();
}
