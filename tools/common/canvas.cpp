/*
 * Builds sprite images from shapes given as point tests. Each Shape answers whether a point lies
 * inside it, and the combinators build new tests out of old ones. Canvas samples those tests
 * inside every pixel and blends the coverage over straight-alpha colours. ToPixels then bleeds
 * colour into fully transparent pixels and packs the result as 8-bit RGBA.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace content {

Shape Circle(double cx, double cy, double radius) {
  return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius; };
}

Shape Ellipse(double cx, double cy, double rx, double ry) {
  return [=](double x, double y) {
    const double u = (x - cx) / rx, v = (y - cy) / ry;
    return u * u + v * v <= 1.0;
  };
}

Shape Box(double left, double top, double right, double bottom) {
  return [=](double x, double y) { return x >= left && x < right && y >= top && y < bottom; };
}

Shape Capsule(double x0, double y0, double x1, double y1, double radius) {
  return [=](double x, double y) {
    const double dx = x1 - x0, dy = y1 - y0;
    const double lengthSquared = dx * dx + dy * dy;
    // Projects the point onto the segment; clamping t to 0..1 measures past the ends to the
    // nearest endpoint. A zero-length segment makes the capsule a circle at (x0, y0).
    double t = lengthSquared > 0 ? ((x - x0) * dx + (y - y0) * dy) / lengthSquared : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double px = x0 + t * dx - x, py = y0 + t * dy - y;
    return px * px + py * py <= radius * radius;
  };
}

Shape Polygon(std::vector<Point> points) {
  return [points = std::move(points)](double x, double y) {
    bool inside = false;
    // This is an even-odd ray cast: each edge that crosses the horizontal line through y, to the
    // right of the point, flips inside. j starts at the last point so the closing edge is tested.
    // The crossing test skips horizontal edges, so the division never has yj equal to yi.
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const auto [xi, yi] = points[i];
      const auto [xj, yj] = points[j];
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
  };
}

Shape Union(std::vector<Shape> shapes) {
  return [shapes = std::move(shapes)](double x, double y) {
    return std::any_of(shapes.begin(), shapes.end(), [&](const Shape& s) { return s(x, y); });
  };
}

Shape Minus(Shape shape, Shape cut) {
  return [=](double x, double y) { return shape(x, y) && !cut(x, y); };
}

Shape Grown(Shape shape, double by) {
  return [=](double x, double y) {
    if (shape(x, y)) return true;
    // Probes 16 directions, 22.5 degrees apart, at distance `by`; a point counts when the shape
    // lies there in any of them.
    for (int step = 0; step < 16; ++step) {
      const double angle = step * 3.14159265358979323846 / 8.0;
      if (shape(x + by * std::cos(angle), y + by * std::sin(angle))) return true;
    }
    return false;
  };
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, Colour{0, 0, 0, 0}) {}

void Canvas::Blend(int x, int y, Colour colour, double coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // Coverage scales the colour's alpha, then source-over compositing runs in straight alpha. Half
  // coverage of opaque red over an empty pixel gives a = 0.5 and outA = 0.5, so r = 0.5 / 0.5 = 1.
  const double a = std::clamp(colour.a * coverage, 0.0, 1.0);
  if (a <= 0) return;
  Colour& d = pixels_[static_cast<std::size_t>(y) * width_ + x];
  const double outA = a + d.a * (1 - a);
  if (outA <= 0) return;
  d.r = (colour.r * a + d.r * d.a * (1 - a)) / outA;
  d.g = (colour.g * a + d.g * d.a * (1 - a)) / outA;
  d.b = (colour.b * a + d.b * d.a * (1 - a)) / outA;
  d.a = outA;
}

void Canvas::Fill(const Shape& shape, Colour colour) {
  constexpr int kSamples = 4;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx)
          if (shape(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples)) ++hits;
      if (hits > 0) Blend(x, y, colour, static_cast<double>(hits) / (kSamples * kSamples));
    }
  }
}

void Canvas::FillOutlined(const Shape& shape, Colour colour, Colour outline, double thickness) {
  // The grown outline is painted first so that the shape covers its inner part, leaving only a
  // rim.
  Fill(Grown(shape, thickness), outline);
  Fill(shape, colour);
}

void Canvas::Paint(const std::function<Colour(double x, double y)>& field) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) Blend(x, y, field(x + 0.5, y + 0.5));
}

Pixels ToPixels(const Canvas& canvas) {
  const int w = canvas.Width(), h = canvas.Height();
  std::vector<Colour> colours(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) colours[static_cast<std::size_t>(y) * w + x] = canvas.At(x, y);

  // Two passes of colour bleeding into invisible pixels (alpha stays 0).
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<Colour> next = colours;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        Colour& target = next[static_cast<std::size_t>(y) * w + x];
        // Only pixels transparent before this pass change. Reading from colours while writing to
        // next keeps newly bled pixels from feeding the same pass.
        if (colours[static_cast<std::size_t>(y) * w + x].a > 0) continue;
        double weight = 0, r = 0, g = 0, b = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            const Colour& n = colours[static_cast<std::size_t>(ny) * w + nx];
            // Pass 0 weighs visible neighbours by their alpha. Pass 1 also lets pixels coloured in
            // pass 0 (alpha 0, nonzero rgb) contribute at weight 0.01, so colour reaches a second
            // ring while visible neighbours still dominate. Black bled pixels count as uncoloured.
            const double nw = pass == 0 ? n.a : (n.a > 0 ? n.a : (n.r + n.g + n.b > 0 ? 0.01 : 0));
            weight += nw;
            r += n.r * nw;
            g += n.g * nw;
            b += n.b * nw;
          }
        }
        // Alpha stays 0, so only filtering ever sees this colour. A pixel with no weighted
        // neighbours keeps its old colour.
        if (weight > 0) target = Colour{r / weight, g / weight, b / weight, 0};
      }
    }
    colours = std::move(next);
  }

  Pixels out;
  out.width = w;
  out.height = h;
  out.rgba.resize(static_cast<std::size_t>(w) * h * 4);
  // Clamps and then rounds to nearest, so components outside 0..1 cannot wrap around a byte.
  const auto byte = [](double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
  for (std::size_t i = 0; i < colours.size(); ++i) {
    out.rgba[i * 4 + 0] = byte(colours[i].r);
    out.rgba[i * 4 + 1] = byte(colours[i].g);
    out.rgba[i * 4 + 2] = byte(colours[i].b);
    out.rgba[i * 4 + 3] = byte(colours[i].a);
  }
  return out;
}

}  // namespace content
