// Draws the desktop icon, the game's stick figure with a gun and a jetpack, at every size the
// desktop asks for. Each size is drawn afresh rather than scaled, with thicker strokes where
// the picture is small, so the figure stays readable at 16 pixels.
#include <algorithm>
#include <string>

#include "canvas.h"
#include "files.h"
#include "png_image.h"

namespace {

using namespace content;

constexpr int kSizes[] = {16, 32, 48, 64, 128, 256};
// The picture is designed on a 64-unit square.
constexpr double kDesign = 64.0;

Pixels DrawIcon(int size) {
  const double k = size / kDesign;
  // At least about 1.2 pixels of half-width for the limbs, whatever the size.
  const double limb = std::max(2.2, 1.2 / k);
  auto at = [k](double v) { return v * k; };
  auto capsule = [&](double x0, double y0, double x1, double y1, double r) {
    return Capsule(at(x0), at(y0), at(x1), at(y1), at(r));
  };
  auto box = [&](double l, double t, double r, double b) { return Box(at(l), at(t), at(r), at(b)); };

  Canvas canvas(size, size);
  const double corner = 12;
  const Shape tile = Union(
      {box(2 + corner, 2, 62 - corner, 62), box(2, 2 + corner, 62, 62 - corner),
       Circle(at(2 + corner), at(2 + corner), at(corner)), Circle(at(62 - corner), at(2 + corner), at(corner)),
       Circle(at(2 + corner), at(62 - corner), at(corner)), Circle(at(62 - corner), at(62 - corner), at(corner))});
  canvas.Fill(tile, Rgb(118, 176, 226));
  canvas.Fill(Minus(tile, box(0, 0, 64, 52)), Rgb(96, 132, 70));

  const Colour ink = Rgb(28, 28, 36);
  const Colour flame = Rgb(255, 168, 40);
  canvas.Fill(Polygon({{at(20.5), at(34)}, {at(26.5), at(34)}, {at(23.5), at(45)}}), flame);
  canvas.Fill(box(20, 23, 27, 34), Rgb(90, 90, 100));
  canvas.Fill(Union({Circle(at(30), at(15), at(6.5)),                                            // head
                     capsule(30, 21, 30, 38, limb),                                              // body
                     capsule(30, 27, 42, 28, limb),                                              // arm holding the gun
                     capsule(30, 27, 37, 33, limb),                                              // arm on the grip
                     capsule(30, 38, 22, 51, limb),                                              // legs
                     capsule(30, 38, 38, 51, limb), box(38, 24, 57, 29), box(40, 28, 44, 34)}),  // gun and grip
              ink);
  return ToPixels(canvas);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = GameFolderFromArgs(argc, argv);
  if (folder.empty()) return 2;
  bool ok = true;
  for (const int size : kSizes) {
    const std::vector<std::uint8_t> png = EncodePng(DrawIcon(size));
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    ok = !png.empty() && WriteGameFile(folder, "packaging/icons/" + name + ".png", png) && ok;
  }
  return ok ? 0 : 1;
}
