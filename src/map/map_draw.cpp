#include "map/game_map.h"
#include "render/renderer.h"

namespace {

constexpr Colour kBorder{0, 0, 0, 255};
constexpr Colour kBody{255, 255, 255, 255};
constexpr Colour kEmptyNode{255, 0, 0, 255};
constexpr Colour kNodeOutline{0, 255, 0, 255};

void DrawNode(Renderer& renderer, QuadtreeNode& node, WorldPoint camera, bool editorOpen) {
  if (node.hasChildren()) {
    for (int i = 0; i < 4; ++i) DrawNode(renderer, node.children[i], camera, editorOpen);
  }
  if (!node.marked && !editorOpen) return;
  const WorldRect& r = node.rect;
  const float x1 = r.x1 - camera.x, y1 = r.y1 - camera.y;
  const float x2 = r.x2 - camera.x, y2 = r.y2 - camera.y;
  if (node.platforms.empty()) renderer.FillRect(x1, y1, x2, y2, kEmptyNode);
  renderer.SetLineSmoothing(true);
  renderer.SetLineWidth(static_cast<float>(node.level));
  renderer.DrawRectOutline(x1, y1, x2, y2, kNodeOutline);
  renderer.SetLineWidth(1.0f);
  renderer.SetLineSmoothing(false);
  node.marked = false;
}

}  // namespace

void Platform::drawBorder(Renderer& renderer, WorldPoint camera) const {
  if (!isVisible(camera)) return;
  const float x1 = rect.x1 - camera.x, y1 = rect.y1 - camera.y;
  const float x2 = rect.x2 - camera.x, y2 = rect.y2 - camera.y;
  const float cx = centre.x - camera.x;
  renderer.DrawRectOutline(x1, y1, x2, y2, kBorder);
  if (bounce.y == 0.0f) return;
  // A bouncer carries a dark line over its top that fades towards both ends.
  renderer.DrawLine(x1, y1 - 1, cx + 1, y1 - 1, Colour(0, 0, 0, 50), Colour(0, 0, 0, 255));
  renderer.DrawLine(x2, y1 - 1, cx - 1, y1 - 1, Colour(0, 0, 0, 50), Colour(0, 0, 0, 255));
  renderer.DrawLine(x1, y1 - 2, cx + 1, y1 - 2, Colour(0, 0, 0, 0), Colour(0, 0, 0, 100));
  renderer.DrawLine(x2, y1 - 2, cx - 1, y1 - 2, Colour(0, 0, 0, 0), Colour(0, 0, 0, 100));
}

void Platform::drawBody(Renderer& renderer, WorldPoint camera) const {
  if (!isVisible(camera)) return;
  renderer.FillRect(rect.x1 + 1 - camera.x, rect.y1 + 1 - camera.y, rect.x2 - 1 - camera.x,
                    rect.y2 - 1 - camera.y, kBody);
}

void GameMap::draw(Renderer& renderer, WorldPoint camera) const {
  for (const Platform& p : platforms) p.drawBorder(renderer, camera);
  for (const Platform& p : platforms) p.drawBody(renderer, camera);
}

void GameMap::drawQuadtree(Renderer& renderer, WorldPoint camera, bool editorOpen) {
  if (QuadtreeNode* root = quadtree.root()) DrawNode(renderer, *root, camera, editorOpen);
}
