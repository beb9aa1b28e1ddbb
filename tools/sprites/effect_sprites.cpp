// Soft sprites: smoke, fire, explosions, sparks, blood and armour fragments. The particles
// scale and fade them, so they are drawn with soft alpha falling to nothing at the edge.
#include <algorithm>
#include <cmath>

#include "sprites.h"

namespace content {

// Hashes the four integer lattice corners around (x, y) and blends them with a smoothed bilinear
// mix. Unsigned arithmetic wraps modulo 2^32, so large or negative cell numbers are well defined.
// Each hash keeps 16 bits scaled to [0, 1], and a blend of such values stays in that range. At
// whole-number points both fractions are zero and the result is exactly that corner's hash.
double ValueNoise(double x, double y, int seed) {
  const auto hash = [seed](int ix, int iy) {
    std::uint32_t h = static_cast<std::uint32_t>(ix) * 374761393u + static_cast<std::uint32_t>(iy) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xffff) / 65535.0;
  };
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  const double fx = x - ix, fy = y - iy;
  // The 3t² - 2t³ curve has zero slope at both cell edges, which hides the grid seams; fx = 0.25
  // gives sx = 0.15625, and fx = 0.5 gives 0.5.
  const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const double top = hash(ix, iy) + (hash(ix + 1, iy) - hash(ix, iy)) * sx;
  const double bottom = hash(ix, iy + 1) + (hash(ix + 1, iy + 1) - hash(ix, iy + 1)) * sx;
  return top + (bottom - top) * sy;
}

namespace {

// Two octaves of noise, about 0 to 1.
double Cloudy(double x, double y, int seed) {
  // The weights add to 1, so the result stays in [0, 1]. The cells are 5 and 2.5 canvas units
  // wide, and the second layer's seed is shifted so its corners differ from the first layer's.
  return 0.65 * ValueNoise(x / 5.0, y / 5.0, seed) + 0.35 * ValueNoise(x / 2.5, y / 2.5, seed + 17);
}

// t is clamped, so v below edge0 gives 0 and v above edge1 gives 1; SmoothStep(0.35, 1.0, 0.675)
// has t = 0.5 and returns 0.5.
double SmoothStep(double edge0, double edge1, double v) {
  const double t = std::clamp((v - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// t is clamped, so callers can pass distances past either end and get the end colour; alpha is
// blended along with the colour channels.
Colour Mixed(Colour a, Colour b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A round puff whose edge is broken up by noise.
Canvas Puff(int size, Colour centre, Colour edge, double opacity, int seed) {
  Canvas canvas(size, size);
  const double c = size / 2.0, radius = size / 2.0 - 1.0;
  canvas.Paint([&](double x, double y) {
    const double r = std::hypot(x - c, y - c) / radius;
    const double n = Cloudy(x, y, seed);
    // Noise moves the radius by up to ±0.225 before the fade, which frays the rim. With n = 0.5
    // and r = 0.5, t is about 0.23 and body is about 0.86.
    const double body = 1.0 - SmoothStep(0.35, 1.0, r + (n - 0.5) * 0.45);
    Colour colour = Mixed(centre, edge, r + (n - 0.5) * 0.3);
    colour.a = opacity * body * (0.75 + 0.25 * n);
    return colour;
  });
  return canvas;
}

// Noise is sampled at x * 32 / size, so the 64 and 32 pixel fireballs have the same number of
// noise cells across. The colour bands run white to yellow up to whiteCore, yellow to orange up to
// 0.6, and orange to red up to 1. With whiteCore 0.22, r = 0.41 lands halfway between yellow and
// orange.
Canvas Fireball(int size, int seed, double whiteCore) {
  Canvas canvas(size, size);
  const double c = size / 2.0, radius = size / 2.0 - 1.0;
  const Colour white = Rgb(255, 252, 220), yellow = Rgb(255, 214, 70), orange = Rgb(245, 120, 20),
               red = Rgb(180, 40, 10);
  canvas.Paint([&](double x, double y) {
    const double n = Cloudy(x * 32.0 / size, y * 32.0 / size, seed);
    const double r = std::hypot(x - c, y - c) / radius + (n - 0.5) * 0.35;
    Colour colour = r < whiteCore ? Mixed(white, yellow, r / whiteCore)
                    : r < 0.6     ? Mixed(yellow, orange, (r - whiteCore) / (0.6 - whiteCore))
                                  : Mixed(orange, red, (r - 0.6) / 0.4);
    colour.a = 1.0 - SmoothStep(0.45, 1.0, r);
    return colour;
  });
  return canvas;
}

// Muzzle flash: a bright tongue from the centre towards +x (rotated by the shot angle),
// with two short side spikes; the left half stays clear because it sits in the barrel.
Canvas MuzzleFlash() {
  Canvas canvas(32, 16);
  const double cx = 16.0, cy = 8.0;
  canvas.Paint([&](double x, double y) {
    const double along = (x - cx) / 15.0;
    const double across = std::abs(y - cy) / 7.0;
    if (along < -0.08) return Colour{1, 1, 1, 0};
    // The tongue's allowed half-width, 0.9(1 - along)(0.35 + along), peaks at along = 0.325 (about
    // 0.41) and shrinks to nothing at the tip. The 0.05 floor keeps the divisor above zero.
    const double tongue = std::max(0.0, 1.0 - across / std::max(0.05, 0.9 * (1.0 - along) * (0.35 + along)));
    // A vertical bar 1.6 units either side of x = 19 is strongest on the centre row and fades
    // towards the top and bottom.
    const double spike = std::max(0.0, 1.0 - std::abs(x - cx - 3.0) / 1.6) * std::max(0.0, 1.0 - across);
    const double glow = std::max(0.0, 1.0 - std::hypot((x - cx - 2) / 6.0, (y - cy) / 4.0));
    const double a = std::clamp(1.3 * std::max({tongue * (1.0 - 0.6 * along), spike, glow}), 0.0, 1.0);
    Colour colour = Mixed(Rgb(255, 236, 140), Rgb(255, 110, 10), along * 1.3 + across * 0.6);
    colour.a = a;
    return colour;
  });
  return canvas;
}

// The colour reaches rim at coreRadius, because Mixed clamps beyond it. Alpha is 1 inside
// coreRadius, falls linearly to 0 at distance size / 2, and is then squared. For the spark, r =
// 0.675 gives 0.5, which squares to 0.25.
Canvas Glow(int size, Colour core, Colour rim, double coreRadius) {
  Canvas canvas(size, size);
  const double c = size / 2.0, radius = size / 2.0;
  canvas.Paint([&](double x, double y) {
    const double r = std::hypot(x - c, y - c) / radius;
    Colour colour = Mixed(core, rim, r / coreRadius);
    colour.a = r < coreRadius ? 1.0 : std::max(0.0, 1.0 - (r - coreRadius) / (1.0 - coreRadius));
    colour.a *= colour.a;
    return colour;
  });
  return canvas;
}

// A soft ring of light where a soldier is about to appear.
Canvas RespawnRing() {
  Canvas canvas(16, 16);
  canvas.Paint([](double x, double y) {
    const double r = std::hypot(x - 8.0, y - 8.0);
    // Ring alpha peaks 5.5 units from the centre and is zero inside 3.3 and beyond 7.7. The core
    // adds up to 0.35 and tints the middle towards the lighter blue.
    const double ring = std::max(0.0, 1.0 - std::abs(r - 5.5) / 2.2);
    const double core = std::max(0.0, 1.0 - r / 3.5) * 0.35;
    Colour colour = Mixed(Rgb(40, 150, 255), Rgb(140, 220, 255), core * 2.0);
    colour.a = std::clamp(ring + core, 0.0, 1.0);
    return colour;
  });
  return canvas;
}

Canvas BloodBlob(int variant) {
  Canvas canvas(8, 8);
  const Colour dark = Rgb(120, 0, 0), bright = Rgb(190, 10, 10);
  // Variants 0 and 1 have their own shapes; any other value draws the third.
  switch (variant) {
    case 0:
      canvas.Fill(Circle(4, 4, 3.2), dark);
      canvas.Fill(Circle(3.5, 3.5, 1.8), bright);
      break;
    case 1:
      canvas.Fill(Union({Circle(3, 4.5, 2.5), Circle(5.2, 3.2, 1.8), Circle(5.5, 6, 1.2)}), dark);
      canvas.Fill(Circle(3, 4, 1.3), bright);
      break;
    default:
      canvas.Fill(Union({Ellipse(4, 4, 3.4, 2.2), Circle(6.3, 6.2, 1.1), Circle(1.6, 1.8, 0.9)}), dark);
      canvas.Fill(Ellipse(3.6, 3.6, 1.8, 1.0), bright);
      break;
  }
  return canvas;
}

Canvas ArmourFragment(int variant) {
  constexpr Point kShapes[4][5] = {
      {{1, 1}, {6.5, 2}, {5, 6.8}, {1.5, 5}, {1, 1}},
      {{2, 0.8}, {7, 3}, {4, 7}, {0.8, 4}, {2, 0.8}},
      {{0.8, 2}, {5, 0.8}, {7.2, 5}, {3, 7}, {0.8, 2}},
      {{1.5, 1.5}, {7, 1}, {6, 4}, {2, 6.8}, {1.5, 1.5}},
  };
  Canvas canvas(8, 8);
  // variant indexes the table directly, so it must lie between 0 and 3. Each row repeats its first
  // point, but only the first four points go to Polygon.
  const auto& p = kShapes[variant];
  canvas.FillOutlined(Polygon({p[0], p[1], p[2], p[3]}), Rgb(92, 104, 124), kInk, 0.7);
  canvas.Fill(Capsule(p[0].first + 1, p[0].second + 1, p[1].first - 1, p[1].second + 0.5, 0.5),
              Rgb(170, 182, 200, 0.9));
  return canvas;
}

}  // namespace

// Fixed seeds make every run draw the same pictures, and each name stays paired with its canvas in
// list order.
std::vector<NamedSprite> EffectSprites() {
  std::vector<NamedSprite> sprites;
  sprites.emplace_back("explosion1", Fireball(64, 11, 0.22));
  sprites.emplace_back("Flame01", Fireball(32, 23, 0.12));
  sprites.emplace_back("smoke1", Puff(32, Rgb(96, 96, 100), Rgb(140, 140, 146), 0.85, 5));
  sprites.emplace_back("gsmoke1", Puff(32, Rgb(176, 172, 164), Rgb(205, 202, 196), 0.7, 9));
  sprites.emplace_back("flash01", MuzzleFlash());
  sprites.emplace_back("respawn", RespawnRing());
  sprites.emplace_back("spark", Glow(8, Rgb(255, 250, 190), Rgb(255, 150, 20), 0.35));
  sprites.emplace_back("laserspot", Glow(8, Rgb(255, 220, 220), Rgb(255, 0, 0), 0.3));
  for (int i = 0; i < 3; ++i) sprites.emplace_back("bloods" + std::to_string(i), BloodBlob(i));
  for (int i = 0; i < 4; ++i) sprites.emplace_back("af" + std::to_string(i), ArmourFragment(i));
  return sprites;
}

}  // namespace content
