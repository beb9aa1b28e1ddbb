/*
 * Keeps the map's platforms in a list and answers collision queries through a quadtree built over
 * them. rebuildBounds recomputes the padded bounds and rebuilds the quadtree, and removePlatform
 * calls it itself; after addPlatform the caller must call it. The query methods first ask the
 * quadtree for a node covering the segment or box, then test only that node's platforms.
 */
#include "map/game_map.h"

Platform* GameMap::addPlatform(float x1, float y1, float x2, float y2) {
  // A list element never moves, so the returned pointer stays usable while other platforms are
  // added.
  Platform& platform = platforms.emplace_back();
  platform.setRect(x1, y1, x2, y2);
  return &platform;
}

bool GameMap::removePlatform(const Platform* platform) {
  for (auto it = platforms.begin(); it != platforms.end(); ++it) {
    if (&*it != platform) continue;
    platforms.erase(it);
    rebuildBounds();
    return true;
  }
  return false;
}

void GameMap::rebuildBounds() {
  // With no platforms the bounds stay all zero.
  bounds = {0.0f, 0.0f, 0.0f, 0.0f};
  bool first = true;
  for (const Platform& p : platforms) {
    // Each platform is padded by kBoundsMargin: a platform at (0, 0, 100, 50) grows to (-250,
    // -250, 350, 300).
    const WorldRect grown{p.rect.x1 - kBoundsMargin, p.rect.y1 - kBoundsMargin,
                          p.rect.x2 + kBoundsMargin, p.rect.y2 + kBoundsMargin};
    if (first) {
      bounds = grown;
      first = false;
      continue;
    }
    if (grown.x1 < bounds.x1) bounds.x1 = grown.x1;
    if (grown.y1 < bounds.y1) bounds.y1 = grown.y1;
    if (grown.x2 > bounds.x2) bounds.x2 = grown.x2;
    if (grown.y2 > bounds.y2) bounds.y2 = grown.y2;
  }
  quadtree.build(platforms, bounds, PlatformQuadtree::kDepth, true);
}

bool GameMap::isPointInPlatform(float x, float y) const {
  for (const Platform& p : platforms) {
    if (p.containsPoint(x, y)) return true;
  }
  return false;
}

SegmentHit GameMap::findPlatformHit(float x0, float y0, float xe, float ye,
                                    uint32_t flags) const {
  SegmentHit best;
  best.point = {xe, ye};
  // Without a node, best keeps the segment's end point as its point and reports no hit.
  const QuadtreeNode* node = quadtree.findNode(x0, y0, xe, ye);
  if (node == nullptr) return best;
  for (const Platform* p : node->platforms) {
    const SegmentHit h = p->traceSegment(x0, y0, xe, ye, flags);
    // Keeps the hit with the smallest t, the one nearest the start, and ignores traces that report
    // no side.
    if (h.side != kSideNone && h.t < best.t) best = h;
  }
  return best;
}

bool GameMap::isSegmentBlocked(float x0, float y0, float xe, float ye) const {
  const QuadtreeNode* node = quadtree.findNode(x0, y0, xe, ye);
  if (node == nullptr) return false;
  for (const Platform* p : node->platforms) {
    // Flags 0 and an early return: any platform crossing the segment is enough.
    if (p->traceSegment(x0, y0, xe, ye, 0).side != kSideNone) return true;
  }
  return false;
}

void GameMap::collectNodes(const WorldRect& boxA, const WorldRect& boxB,
                           std::vector<QuadtreeNode*>& out) {
  quadtree.collectNodes(boxA, boxB, out);
}

PushOutResult GameMap::pushBoxOut(WorldRect& box) {
  PushOutResult result;
  // Cleared rather than recreated so its storage is reused each call; the box is passed as both
  // query boxes.
  pushOutNodes.clear();
  quadtree.collectNodes(box, box, pushOutNodes);
  for (const QuadtreeNode* node : pushOutNodes) {
    // Each platform may move the box, so later platforms test the box as the earlier ones left it.
    for (const Platform* p : node->platforms) p->pushBoxOut(box, result);
  }
  return result;
}
