/*
 * Builds and queries a quadtree over the map's platforms. BuildNode gives each node the platforms
 * touching its rectangle, borders included, and splits it into four quadrants until the depth runs
 * out. With stopWhenFew it also stops early once fewer than two platforms remain. findNode walks
 * down to the deepest node holding both ends of a segment, and collectNodes gathers and marks the
 * deepest non-empty nodes that both boxes overlap.
 */
#include "map/quadtree.h"

namespace {

void BuildNode(QuadtreeNode& node, const std::list<Platform>& platforms, const WorldRect& rect,
               int depth, bool stopWhenFew) {
  node.rect = rect;
  for (const Platform& p : platforms) {
    if (p.rect.y1 <= rect.y2 && p.rect.y2 >= rect.y1 && p.rect.x1 <= rect.x2 &&
        p.rect.x2 >= rect.x1) {
      node.platforms.push_back(&p);
    }
  }
  if (depth <= 0) return;
  // level is set only where depth remains. With depth 4, the levels down the tree are 4, 3, 2, 1,
  // and the depth-0 leaves keep the default of 1.
  node.level = depth;
  --depth;
  // The early stop comes after level is set, so a node with one platform keeps its level but gets
  // no children.
  if (node.platforms.size() < 2 && stopWhenFew) return;

  const WorldPoint c = rect.centre();
  const WorldRect quadrants[4] = {
      {rect.x1, rect.y1, c.x, c.y},
      {c.x, rect.y1, rect.x2, c.y},
      {rect.x1, c.y, c.x, rect.y2},
      {c.x, c.y, rect.x2, rect.y2},
  };
  node.children = std::make_unique<QuadtreeNode[]>(4);
  // Each child rescans the full platform list, not its parent's subset.
  for (int i = 0; i < 4; ++i) BuildNode(node.children[i], platforms, quadrants[i], depth, stopWhenFew);
}

bool ContainsSegment(const QuadtreeNode& n, float x0, float y0, float xe, float ye) {
  return n.rect.contains(x0, y0) && n.rect.contains(xe, ye);
}

// Every containing child is visited in order, so on a shared border the last one wins.
void Visit(const QuadtreeNode& n, float x0, float y0, float xe, float ye,
           const QuadtreeNode*& result) {
  if (!ContainsSegment(n, x0, y0, xe, ye)) return;
  result = &n;
  if (!n.hasChildren()) return;
  for (int i = 0; i < 4; ++i) Visit(n.children[i], x0, y0, xe, ye, result);
}

void Collect(QuadtreeNode& n, const WorldRect& a, const WorldRect& b,
             std::vector<QuadtreeNode*>& out) {
  // Empty nodes are neither returned nor descended into.
  if (n.platforms.empty()) return;
  bool descended = false;
  if (n.hasChildren()) {
    for (int i = 0; i < 4; ++i) {
      QuadtreeNode& k = n.children[i];
      // A child is entered only when both boxes overlap it strictly. When no child qualifies, this
      // node itself is returned.
      if (a.overlapsStrictly(k.rect) && b.overlapsStrictly(k.rect)) {
        Collect(k, a, b, out);
        descended = true;
      }
    }
  }
  if (!descended) {
    n.marked = true;
    out.push_back(&n);
  }
}

}  // namespace

void PlatformQuadtree::build(const std::list<Platform>& platforms, const WorldRect& rect,
                             int depth, bool stopWhenFew) {
  root_ = std::make_unique<QuadtreeNode>();
  BuildNode(*root_, platforms, rect, depth, stopWhenFew);
}

const QuadtreeNode* PlatformQuadtree::findNode(float x0, float y0, float xe, float ye) const {
  if (!root_) return nullptr;
  const QuadtreeNode* result = root_.get();
  Visit(*root_, x0, y0, xe, ye, result);
  return result;
}

void PlatformQuadtree::collectNodes(const WorldRect& boxA, const WorldRect& boxB,
                                    std::vector<QuadtreeNode*>& out) {
  if (root_) Collect(*root_, boxA, boxB, out);
}
