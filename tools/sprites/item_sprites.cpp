// Hard-edged sprites: the soldier's head, helmet and jetpack, the editors' marks, the
// pick-ups and the projectiles. Strong dark outlines keep them readable on white.
#include <algorithm>

#include "sprites.h"

namespace content {
namespace {

const Colour kWhite = Rgb(255, 255, 255);

// The stick figure's head: a solid disc, like the body's black lines.
Canvas Head() {
  Canvas canvas(8, 8);
  canvas.Fill(Circle(4, 4, 3.9), kInk);
  return canvas;
}

// Drawn 1 pixel left of and 2 pixels above the head's corner, so the dome hugs the top
// half of the 8 x 8 head and the brim sticks out one pixel on each side.
Canvas Helmet() {
  Canvas canvas(10, 7);
  const Shape dome = Union({Minus(Ellipse(5, 6, 4.6, 5.6), Box(0, 5.2, 10, 7)), Box(0, 4.6, 10, 6.2)});
  canvas.FillOutlined(dome, kOlive, kInk, 0.6);
  canvas.Fill(Capsule(3, 2.2, 6, 1.6, 0.6), Rgb(140, 152, 100));
  return canvas;
}

// Worn on the back at 0.8 scale: two tanks and a nozzle.
Canvas Jetpack(int width, int height) {
  Canvas canvas(width, height);
  const double s = width / 12.0;
  const Shape tanks = Union({Capsule(3.5 * s, 3 * s, 3.5 * s, height - 4 * s, 2.6 * s),
                             Capsule(8.5 * s, 3 * s, 8.5 * s, height - 4 * s, 2.6 * s)});
  canvas.FillOutlined(
      Polygon(
          {{4 * s, height - 3.5 * s}, {8 * s, height - 3.5 * s}, {9 * s, height - 0.3 * s}, {3 * s, height - 0.3 * s}}),
      kSteel, kInk, 0.6 * s);
  canvas.FillOutlined(tanks, Rgb(150, 156, 166), kInk, 0.8 * s);
  canvas.Fill(Box(1 * s, height * 0.45, 11 * s, height * 0.45 + 1.6 * s), Rgb(200, 60, 30));
  canvas.Fill(Capsule(2.8 * s, 3.5 * s, 2.8 * s, height * 0.4, 0.6 * s), Rgb(215, 220, 228));
  canvas.Fill(Capsule(7.8 * s, 3.5 * s, 7.8 * s, height * 0.4, 0.6 * s), Rgb(215, 220, 228));
  return canvas;
}

// Mouse pointer for the editors; its top-left pixel is the hot spot.
Canvas Cursor() {
  Canvas canvas(16, 16);
  const Shape arrow = Polygon({{1, 1}, {1, 13}, {4.2, 10.2}, {6.5, 15}, {8.6, 14}, {6.4, 9.4}, {10.5, 9.4}});
  canvas.FillOutlined(arrow, kInk, kWhite, 1.0);
  return canvas;
}

// The animator's selected vertex: a red ring with a clear middle.
Canvas VertexMark() {
  Canvas canvas(8, 8);
  canvas.Fill(Minus(Circle(4, 4, 3.8), Circle(4, 4, 2.2)), Rgb(230, 20, 20));
  return canvas;
}

Canvas HealthPack() {
  Canvas canvas(16, 16);
  canvas.FillOutlined(Union({Box(1.5, 3, 14.5, 14.5), Box(5.5, 1.2, 10.5, 3.5)}), kWhite, kInk, 1.0);
  canvas.Fill(Union({Box(6.5, 5, 9.5, 13), Box(4, 7.5, 12, 10.5)}), Rgb(215, 20, 20));
  return canvas;
}

// Drawn at 1.25 scale: a plated vest with shoulder straps.
Canvas ArmourVest() {
  Canvas canvas(16, 16);
  const Shape vest =
      Polygon({{3, 1}, {6, 1}, {6.5, 4}, {9.5, 4}, {10, 1}, {13, 1}, {14.8, 5}, {14, 15}, {2, 15}, {1.2, 5}});
  canvas.FillOutlined(vest, Rgb(52, 84, 140), kInk, 0.9);
  canvas.Fill(Box(4, 7, 12, 8.2), Rgb(30, 52, 96));
  canvas.Fill(Box(4, 10.5, 12, 11.7), Rgb(30, 52, 96));
  canvas.Fill(Capsule(3.2, 3, 3.2, 12, 0.6), Rgb(120, 156, 214));
  return canvas;
}

// Drawn at 0.5 to 0.8 scale: an olive crate with three cartridges on top.
Canvas AmmoBox() {
  Canvas canvas(32, 32);
  for (int i = 0; i < 3; ++i) {
    const double x = 9.5 + i * 6.5;
    canvas.FillOutlined(Union({Box(x - 2, 7, x + 2, 15), Ellipse(x, 7, 2, 4)}), Rgb(214, 170, 60), kInk, 1.2);
    canvas.Fill(Box(x - 2, 12, x + 2, 15), Rgb(170, 110, 40));
  }
  canvas.FillOutlined(Box(3, 14, 29, 29), kOlive, kInk, 1.6);
  canvas.Fill(Box(3, 14, 29, 17.5), Rgb(70, 80, 44));
  canvas.Fill(Box(13, 20, 19, 26), Rgb(230, 220, 170));
  canvas.Fill(Box(15, 21, 17, 25), kInk);
  return canvas;
}

Canvas JetpackPickup() {
  Canvas canvas(32, 32);
  const Canvas pack = Jetpack(20, 24);
  canvas.Paint([](double x, double y) {
    const double dx = (x - 16) / 5.0, dy = (y - 28.5) / 3.5;
    Colour flame = Rgb(255, 150, 30);
    flame.a = std::max(0.0, 1.0 - (dx * dx + dy * dy));
    return flame;
  });
  for (int y = 0; y < pack.Height(); ++y)
    for (int x = 0; x < pack.Width(); ++x) canvas.Blend(x + 6, y + 2, pack.At(x, y));
  return canvas;
}

// Sticks to walls; its rotation puts the flat side against the surface below it.
Canvas C4Charge() {
  Canvas canvas(8, 6);
  canvas.FillOutlined(Box(0.8, 1.2, 7.2, 5.4), Rgb(196, 170, 110), kInk, 0.7);
  canvas.Fill(Circle(5.6, 2.6, 0.9), Rgb(255, 20, 20));
  canvas.Fill(Box(1.6, 3.6, 4.6, 4.4), Rgb(60, 60, 60));
  return canvas;
}

Canvas Grenade() {
  Canvas canvas(8, 8);
  canvas.FillOutlined(Ellipse(4, 4.6, 2.8, 3.0), Rgb(60, 84, 40), kInk, 0.7);
  canvas.Fill(Box(3, 0.6, 5.2, 2.2), kSteel);
  canvas.Fill(Circle(6.3, 1.4, 0.8), kSteelLight);
  canvas.Fill(Circle(3.2, 3.6, 0.8), Rgb(120, 150, 90));
  return canvas;
}

// Nose to the left; the game turns it half round along its flight.
Canvas Rocket() {
  Canvas canvas(16, 6);
  canvas.FillOutlined(Polygon({{11, 3}, {15.5, 0.3}, {15.5, 5.7}}), kSteel, kInk, 0.5);
  canvas.FillOutlined(Union({Box(4, 1.6, 14, 4.4), Polygon({{0.5, 3}, {4.2, 1.6}, {4.2, 4.4}})}), Rgb(170, 176, 186),
                      kInk, 0.6);
  canvas.Fill(Polygon({{0.5, 3}, {4.2, 1.6}, {4.2, 4.4}}), Rgb(210, 30, 20));
  return canvas;
}

Canvas MachineGunShell() {
  Canvas canvas(6, 3);
  canvas.Fill(Capsule(1.2, 1.5, 4.8, 1.5, 1.1), Rgb(206, 160, 50));
  canvas.Fill(Box(4.2, 0.4, 5.6, 2.6), Rgb(150, 108, 30));
  return canvas;
}

Canvas ShotgunShell() {
  Canvas canvas(8, 4);
  canvas.Fill(Box(0.5, 0.5, 6, 3.5), Rgb(190, 30, 30));
  canvas.Fill(Box(5.5, 0.2, 7.6, 3.8), Rgb(206, 160, 50));
  return canvas;
}

}  // namespace

std::vector<NamedSprite> SoldierSprites() {
  std::vector<NamedSprite> sprites;
  sprites.emplace_back("Head", Head());
  sprites.emplace_back("helmet", Helmet());
  sprites.emplace_back("jetpack", Jetpack(12, 16));
  sprites.emplace_back("Cursor", Cursor());
  sprites.emplace_back("VertSel", VertexMark());
  return sprites;
}

std::vector<NamedSprite> ItemSprites() {
  std::vector<NamedSprite> sprites;
  sprites.emplace_back("pwr_ammo", AmmoBox());
  sprites.emplace_back("pwr_health", HealthPack());
  sprites.emplace_back("pwr_armour", ArmourVest());
  sprites.emplace_back("pwr_jetpack", JetpackPickup());
  sprites.emplace_back("c4charge", C4Charge());
  sprites.emplace_back("grenade", Grenade());
  sprites.emplace_back("rocket", Rocket());
  sprites.emplace_back("mgshell", MachineGunShell());
  sprites.emplace_back("sgshell", ShotgunShell());
  return sprites;
}

}  // namespace content
