// The ten guns, in hand and on the floor as pick-ups. Each picture points left (the
// unmirrored soldier's facing) and fits the size the weapon catalogue gives it; the grip
// and muzzle points there match the drawings below.
#include <stdexcept>
#include <string>

#include "sprites.h"
#include "weapon_catalogue.h"

namespace content {
namespace {

constexpr double kEdge = 0.6;  // outline thickness in pixels

// Fills the shape and rings it in ink. Later parts are painted over earlier ones, so each drawing
// goes from back to front.
void Part(Canvas& c, const Shape& s, Colour colour) { c.FillOutlined(s, colour, kInk, kEdge); }

// A 12 by 8 canvas with the grip at the right, then the frame, then a light upper part. Every
// drawing's canvas size must equal its catalogue entry, or WeaponSprites throws.
Canvas Platinum() {
  Canvas c(12, 8);
  Part(c, Polygon({{7, 3.5}, {10.8, 3.5}, {11.4, 7.6}, {8, 7.6}}), kSteel);
  Part(c, Box(2, 3, 11, 4.4), kSteel);
  Part(c, Box(0.6, 0.9, 11.4, 3.4), Rgb(196, 200, 210));
  c.Fill(Box(3, 1.6, 10, 2.1), Rgb(235, 238, 245));
  return c;
}

// The wooden piece at the right, the grip, the receiver and the dark oval come first, then the
// olive barrel at the left, each overlapping the one before.
Canvas GrenadeLauncher() {
  Canvas c(22, 10);
  Part(c, Polygon({{18, 2}, {21.5, 2.5}, {21.5, 8}, {19, 6}}), kWood);
  Part(c, Polygon({{14, 5.5}, {16.5, 5.5}, {17, 9.6}, {14.5, 9.6}}), kSteel);
  Part(c, Box(9, 2, 20, 6), kSteel);
  Part(c, Ellipse(12, 5, 3.4, 3.8), Rgb(40, 42, 48));
  Part(c, Box(0.6, 1, 9, 5.5), kOlive);
  c.Fill(Box(1.5, 1.8, 8, 2.6), Rgb(130, 144, 90));
  return c;
}

// The rear piece and the two parts hanging below come first. The body and its raised strip are
// drawn last, so their lower edge covers the tops of those parts.
Canvas M4() {
  Canvas c(26, 9);
  Part(c, Polygon({{19.5, 1.2}, {25.5, 1.8}, {25.5, 6.5}, {23, 6.5}, {19.5, 3.8}}), kSteel);
  Part(c, Polygon({{12.5, 4}, {15, 4}, {14.3, 8.6}, {12, 8.3}}), kSteel);
  Part(c, Polygon({{16.5, 4}, {18.5, 4}, {19.3, 8}, {17.3, 8}}), kSteel);
  Part(c, Box(0.6, 1.5, 8, 2.8), kSteel);
  Part(c, Box(6, 1, 13, 4.2), Rgb(44, 46, 52));
  Part(c, Union({Box(12, 0.8, 20, 4.4), Box(13.5, 0.1, 18, 1)}), kSteel);
  c.Fill(Box(7, 2, 12, 2.6), kSteelLight);
  return c;
}

// The sight is one union of a tube and two taller end pieces, so a single outline runs round all
// three.
Canvas SniperRifle() {
  Canvas c(32, 9);
  Part(c, Polygon({{24.5, 2.6}, {31.5, 3}, {31.5, 7.8}, {28, 7.8}, {24.5, 5.5}}), kWood);
  Part(c, Polygon({{21, 5}, {23, 5}, {23.8, 8.6}, {21.8, 8.6}}), kWood);
  Part(c, Box(0.6, 3.3, 14, 4.7), kSteel);
  Part(c, Box(12, 2.8, 20, 5.5), kWood);
  Part(c, Box(18, 2.6, 25, 5.5), kSteel);
  Part(c, Union({Box(14, 0.4, 23, 2.2), Box(13.4, 0.1, 15, 2.5), Box(22, 0.1, 23.6, 2.5)}), Rgb(30, 32, 36));
  c.Fill(Box(15.5, 0.9, 21, 1.4), kSteelLight);
  return c;
}

// The end caps are drawn after the tube and stand a little taller than it, so they cover its ends.
Canvas RocketLauncher() {
  Canvas c(30, 10);
  Part(c, Polygon({{16, 6}, {18.5, 6}, {19, 9.6}, {16.5, 9.6}}), kSteel);
  Part(c, Box(9, 0.2, 11, 1.8), kSteel);
  Part(c, Box(0.6, 1.5, 29.4, 6.5), kOlive);
  Part(c, Box(0.4, 1, 2.6, 7), kSteel);
  Part(c, Box(26.8, 0.8, 29.6, 7.2), kSteel);
  c.Fill(Box(3, 2.4, 26, 3.2), Rgb(130, 144, 90));
  c.Fill(Box(20, 4, 24, 5.6), Rgb(200, 170, 40));
  return c;
}

// The stock and grip form one union, so the ink runs round their joint outline instead of across
// the join.
Canvas Shotgun() {
  Canvas c(26, 8);
  Part(c,
       Union({Polygon({{17.5, 1}, {25.5, 2.3}, {25.5, 7.3}, {22.5, 7.3}, {17.5, 4.2}}),
              Polygon({{17, 3.8}, {19.5, 3.8}, {20.3, 7.4}, {18, 7.4}})}),
       kWood);
  Part(c, Box(0.6, 1, 13, 2.6), kSteel);
  Part(c, Box(12, 0.8, 18, 4.2), kSteel);
  Part(c, Box(4, 2.4, 11, 4.4), kWood);
  c.Fill(Box(5, 3, 10, 3.4), Rgb(150, 100, 60));
  return c;
}

Canvas Flamer() {
  Canvas c(26, 11);
  Part(c, Polygon({{15, 4}, {17.5, 4}, {18, 10.6}, {15.5, 10.6}}), kSteel);
  Part(c, Capsule(9, 7.6, 13.5, 7.6, 2.4), Rgb(190, 40, 30));
  Part(c, Union({Box(16, 1.5, 25.5, 5), Box(5, 1.5, 16.5, 4.5)}), kSteel);
  Part(c, Box(0.6, 2, 6, 4), Rgb(40, 42, 48));
  c.Fill(Circle(1.5, 3, 0.8), Rgb(255, 150, 30));
  c.Fill(Box(6, 2.2, 15, 2.8), kSteelLight);
  return c;
}

Canvas Blaster() {
  Canvas c(20, 10);
  Part(c, Polygon({{12, 5}, {14.5, 5}, {15, 9.6}, {12.5, 9.6}}), kSteel);
  Part(c, Polygon({{0.6, 2}, {6, 1}, {18, 1}, {19.5, 3}, {19.5, 5.5}, {6, 5.5}, {0.6, 4}}), Rgb(44, 48, 64));
  Part(c, Box(3, 0.4, 4.6, 6.2), Rgb(40, 110, 255));
  c.Fill(Box(7, 2.6, 17, 3.4), Rgb(90, 170, 255));
  return c;
}

// A brick of plastic explosive with its detonator and aerial.
Canvas C4() {
  // The aerial is drawn first, so the brick covers its lower end.
  Canvas c(12, 10);
  Part(c, Capsule(8.6, 3.4, 10.8, 0.8, 0.5), kSteel);
  Part(c, Box(0.6, 2, 9, 9.2), Rgb(196, 170, 110));
  c.Fill(Box(0.6, 4.6, 9, 6), Rgb(40, 40, 40));
  c.Fill(Circle(3, 3.4, 0.9), Rgb(255, 20, 20));
  return c;
}

Canvas Sapper() {
  Canvas c(24, 10);
  Part(c, Polygon({{15, 5}, {17.5, 5}, {18, 9.6}, {15.5, 9.6}}), kSteel);
  Part(c, Box(9, 0.8, 22.5, 5.5), Rgb(44, 50, 44));
  Part(c, Box(0.6, 1.5, 10, 4.5), kSteel);
  // Three green bars 2.8 units apart, slightly taller than the barrel, are filled without an
  // outline.
  for (int i = 0; i < 3; ++i) c.Fill(Box(2 + i * 2.8, 1.2, 3.2 + i * 2.8, 4.8), Rgb(40, 220, 60));
  Part(c, Capsule(17, 2.8, 21, 2.8, 1.1), Rgb(60, 200, 70));
  return c;
}

// Matches the catalogue's section name exactly, including case. A name with no drawing throws
// std::logic_error, which nothing in the tool catches, so the program ends instead of writing an
// empty picture.
Canvas Draw(const std::string& section) {
  if (section == "Platinum") return Platinum();
  if (section == "GL") return GrenadeLauncher();
  if (section == "M4") return M4();
  if (section == "SR") return SniperRifle();
  if (section == "RL") return RocketLauncher();
  if (section == "SG") return Shotgun();
  if (section == "Flamer") return Flamer();
  if (section == "Blaster") return Blaster();
  if (section == "C4") return C4();
  if (section == "Sapper") return Sapper();
  throw std::logic_error("no drawing for weapon " + section);
}

}  // namespace

// Walks kWeaponArt in its own order and names each sprite by art.sprite, not by its section. A
// size mismatch throws and names the section.
std::vector<NamedSprite> WeaponSprites() {
  std::vector<NamedSprite> sprites;
  for (const WeaponArt& art : kWeaponArt) {
    Canvas canvas = Draw(art.section);
    if (canvas.Width() != art.width || canvas.Height() != art.height)
      throw std::logic_error(std::string("weapon picture size differs from the catalogue: ") + art.section);
    sprites.emplace_back(art.sprite, std::move(canvas));
  }
  return sprites;
}

}  // namespace content
