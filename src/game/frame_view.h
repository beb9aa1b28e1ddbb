#pragma once

class Console;
class GraphicsTable;
class InputSystem;
class Renderer;

// What a shown frame of the game is drawn with, handed over by the game's owner frame by
// frame. A frame without a renderer is played unseen, as a replay check, a replay's scout and
// a map check play theirs.
struct FrameView {
  Renderer* renderer = nullptr;
  const GraphicsTable* graphics = nullptr;
  const InputSystem* keyboard = nullptr;  // only the quadtree overlay looks at it
  Console* console = nullptr;             // drawn over the game
  int framesPerSecond = 0;                // shown while showfps is on
  bool hasPointer = false;                // the tools' cursor follows the pointer
  int pointerX = 0;
  int pointerY = 0;
};
