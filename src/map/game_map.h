#pragma once

#include <cstdint>
#include <cstdio>
#include <list>
#include <string>
#include <vector>

#include "map/geometry.h"
#include "map/platform.h"
#include "map/powerup.h"
#include "map/quadtree.h"
#include "map/spawn_point.h"

class Camera;
class Renderer;

// Outcome of reading or writing a map file; message says what went wrong.
struct MapFileResult {
  bool ok = true;
  std::string message;

  static MapFileResult Failure(std::string text) { return {false, std::move(text)}; }
  explicit operator bool() const { return ok; }
};

class GameMap {
 public:
  static constexpr size_t kMaxNameLength = 255;
  static constexpr float kBoundsMargin = 250.0f;

  std::string name = "Noname";
  std::string fileName;
  WorldRect bounds{-1.0f, -1.0f, 1.0f, 1.0f};  // always computed, never read
  std::list<Platform> platforms;  // element addresses stay valid until removal
  std::vector<SpawnPoint> spawnPoints;
  std::list<Powerup> powerups;
  PlatformQuadtree quadtree;  // empty until the first rebuildBounds

  // Reads a .qfm from the file's current position; on failure the map is left unchanged.
  MapFileResult read(std::FILE* file);
  // Writes the .qfm layout; refuses a name the reader could not take back.
  MapFileResult write(std::FILE* file) const;
  // Writes to a temporary file beside path and renames it over path only when complete.
  MapFileResult save(const std::string& path) const;
  // Fills an empty map in the open editor from the older layout; otherwise does nothing.
  MapFileResult importLegacy(const std::string& path, bool editorOpen);

  // Appended with bounce (0, 0); the caller calls rebuildBounds after its changes.
  Platform* addPlatform(float x1, float y1, float x2, float y2);
  // Removes the platform and rebuilds at once, so the quadtree never keeps a dangling
  // pointer; objects holding the platform must forget it too (Soldier::ForgetPlatform).
  bool removePlatform(const Platform* platform);
  // Recomputes the bounds from the platforms and rebuilds the quadtree.
  void rebuildBounds();

  bool isPointInPlatform(float x, float y) const;
  SegmentHit findPlatformHit(float x0, float y0, float xe, float ye, uint32_t flags) const;
  bool isSegmentBlocked(float x0, float y0, float xe, float ye) const;
  void collectNodes(const WorldRect& boxA, const WorldRect& boxB,
                    std::vector<QuadtreeNode*>& out);
  PushOutResult pushBoxOut(WorldRect& box);

  // All borders first, then all bodies, so touching platforms merge into one white shape.
  void draw(Camera& camera) const;
  // The debug overlay: marked nodes (every node while the editor is open); the renderer's
  // line width and smoothing are set around each outline.
  void drawQuadtree(Camera& camera, Renderer& renderer, bool editorOpen);

 private:
  // Reused by pushBoxOut, which every colliding world object calls each frame.
  std::vector<QuadtreeNode*> pushOutNodes;
};

// Reads only the leading name field of a .qfm, for the map list.
MapFileResult ReadMapName(std::FILE* file, std::string& name);
