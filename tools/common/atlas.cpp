/*
 * Lays sprite canvases out on one sheet and reports where each one landed. Add collects entries in
 * order, Pack gives each a top-left corner, and Image and TableSection read those corners. Image
 * and TableSection therefore give meaningful results only after Pack has succeeded.
 */
#include "atlas.h"

#include <algorithm>
#include <numeric>

namespace content {

Atlas::Atlas(std::string fileName, int width, int height)
    : fileName_(std::move(fileName)), width_(width), height_(height) {}

void Atlas::Add(std::string spriteName, Canvas canvas) {
  entries_.push_back(Entry{std::move(spriteName), std::move(canvas)});
}

bool Atlas::Pack() {
  std::vector<std::size_t> order(entries_.size());
  std::iota(order.begin(), order.end(), 0);
  // The stable sort keeps sprites of equal height in the order they were added. Only the visiting
  // order changes; entries_ itself stays in add order, and that is the order Image and
  // TableSection use.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return entries_[a].canvas.Height() > entries_[b].canvas.Height();
  });
  // A one-pixel clear border keeps linear filtering (and the repeat wrap at the image
  // edges) from pulling a neighbour's pixels into a sprite.
  int x = 1, y = 1, shelfHeight = 0;
  for (const std::size_t index : order) {
    Entry& entry = entries_[index];
    const int w = entry.canvas.Width(), h = entry.canvas.Height();
    // When the sprite plus its one-pixel gap would pass the right edge, a new shelf starts below
    // the tallest sprite so far. For example, width 64, x 40 and w 30 give 71 > 64, so x resets to
    // 1.
    if (x + w + 1 > width_) {
      x = 1;
      y += shelfHeight + 1;
      shelfHeight = 0;
    }
    // A sprite wider than the sheet still fails after the wrap, and so does one that runs past the
    // bottom. Entries placed before the failure keep their corners.
    if (x + w + 1 > width_ || y + h + 1 > height_) return false;
    entry.left = x;
    entry.top = y;
    x += w + 1;
    shelfHeight = std::max(shelfHeight, h);
  }
  return true;
}

Canvas Atlas::Image() const {
  Canvas image(width_, height_);
  for (const Entry& entry : entries_)
    for (int y = 0; y < entry.canvas.Height(); ++y)
      for (int x = 0; x < entry.canvas.Width(); ++x) image.Set(entry.left + x, entry.top + y, entry.canvas.At(x, y));
  return image;
}

std::string Atlas::TableSection() const {
  std::string text = "[" + fileName_ + "]\n";
  for (const Entry& entry : entries_) {
    text += entry.name + " " + std::to_string(entry.left) + "," + std::to_string(entry.top) + "," +
            std::to_string(entry.left + entry.canvas.Width()) + "," +
            std::to_string(entry.top + entry.canvas.Height()) + "\n";
  }
  return text;
}

}  // namespace content
