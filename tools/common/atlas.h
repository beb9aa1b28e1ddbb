#pragma once

#include <string>
#include <vector>

#include "canvas.h"

namespace content {

// Packs sprite canvases into one power-of-two image and writes the table section that
// cuts them out again: a "[file]" header and one "name left,top,right,bottom" line each.
class Atlas {
 public:
  Atlas(std::string fileName, int width, int height);

  void Add(std::string spriteName, Canvas canvas);
  // Places every sprite (tallest first, shelf by shelf, a clear pixel around each);
  // false when they do not fit.
  bool Pack();

  const std::string& FileName() const { return fileName_; }
  Canvas Image() const;
  std::string TableSection() const;

 private:
  struct Entry {
    std::string name;
    Canvas canvas;
    int left = 0;
    int top = 0;
  };
  std::string fileName_;
  int width_;
  int height_;
  std::vector<Entry> entries_;
};

}  // namespace content
