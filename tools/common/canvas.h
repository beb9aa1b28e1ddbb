#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "tga.h"

namespace content {

// Straight-alpha colour, every component 0 to 1.
struct Colour {
  double r = 0, g = 0, b = 0, a = 1;
};

constexpr Colour Rgb(int r, int g, int b, double a = 1.0) { return {r / 255.0, g / 255.0, b / 255.0, a}; }

// A region of the plane; pixel (i, j) covers [i, i+1) x [j, j+1).
using Shape = std::function<bool(double x, double y)>;
using Point = std::pair<double, double>;

Shape Circle(double cx, double cy, double radius);
Shape Ellipse(double cx, double cy, double rx, double ry);
Shape Box(double left, double top, double right, double bottom);
Shape Capsule(double x0, double y0, double x1, double y1, double radius);
Shape Polygon(std::vector<Point> points);
Shape Union(std::vector<Shape> shapes);
Shape Minus(Shape shape, Shape cut);
// The shape grown by about `by` pixels, for outlines.
Shape Grown(Shape shape, double by);

class Canvas {
 public:
  Canvas(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }

  // Paints the colour over the shape, anti-aliased with 4 x 4 samples per pixel.
  void Fill(const Shape& shape, Colour colour);
  // Paints the shape in `outline` grown by `thickness`, then the shape itself in `colour`.
  void FillOutlined(const Shape& shape, Colour colour, Colour outline, double thickness = 1.0);
  // Paints a field of colour: the function answers each pixel centre's colour and opacity.
  void Paint(const std::function<Colour(double x, double y)>& field);
  void Blend(int x, int y, Colour colour, double coverage = 1.0);

  Colour At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  void Set(int x, int y, Colour colour) { pixels_[static_cast<std::size_t>(y) * width_ + x] = colour; }

 private:
  int width_;
  int height_;
  std::vector<Colour> pixels_;
};

// Converts to 8-bit pixels. Fully transparent pixels take the colour of their visible
// neighbours so that linear filtering does not pull a grey or white fringe into edges.
Pixels ToPixels(const Canvas& canvas);

}  // namespace content
