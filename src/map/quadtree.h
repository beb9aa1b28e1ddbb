#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "map/geometry.h"
#include "map/platform.h"

struct QuadtreeNode {
  int32_t level = 1;  // remaining depth when built; only the debug overlay's line width
  bool marked = false;  // set when collectNodes returns the node; cleared by the overlay
  std::vector<const Platform*> platforms;  // overlapping platforms, borders included, map order
  WorldRect rect;
  // None, or exactly four: top-left, top-right, bottom-left, bottom-right.
  std::unique_ptr<QuadtreeNode[]> children;

  bool hasChildren() const { return children != nullptr; }
};

// Broad phase of every platform query: segment queries test the platforms of the
// deepest node holding the whole segment, box queries those of the deepest non-empty
// nodes the boxes overlap.
class PlatformQuadtree {
 public:
  static constexpr int kDepth = 4;

  void build(const std::list<Platform>& platforms, const WorldRect& rect, int depth,
             bool stopWhenFew);
  void clear() { root_.reset(); }

  // Null until the first build.
  const QuadtreeNode* root() const { return root_.get(); }
  QuadtreeNode* root() { return root_.get(); }

  // The deepest node containing both end points; the root when none does, null when unbuilt.
  const QuadtreeNode* findNode(float x0, float y0, float xe, float ye) const;
  // Appends to out the deepest non-empty nodes that both boxes overlap strictly, marking them.
  void collectNodes(const WorldRect& boxA, const WorldRect& boxB,
                    std::vector<QuadtreeNode*>& out);

 private:
  std::unique_ptr<QuadtreeNode> root_;
};
