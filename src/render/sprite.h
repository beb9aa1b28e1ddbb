#pragma once

class Texture;

// A named rectangle inside a loaded image; owned by the graphics table.
struct SpriteDef {
  const Texture* texture = nullptr;
  float tu1 = 0, tv1 = 0, tu2 = 0, tv2 = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
};
