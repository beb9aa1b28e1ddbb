/*
 * Draws the platforms and the quadtree debug overlay through the camera. Platform borders and
 * bodies skip platforms isVisible rejects for the camera position. DrawNode recurses through the
 * quadtree and, for nodes that are marked or when the editor is open, fills empty nodes red and
 * outlines them green, then clears the mark so a node shows again only when marked anew.
 */
#include "map/game_map.h"
#include "render/camera.h"
#include "render/renderer.h"

namespace {

constexpr Colour kBorder{0, 0, 0, 255};
constexpr Colour kBody{255, 255, 255, 255};
constexpr Colour kEmptyNode{255, 0, 0, 255};
constexpr Colour kNodeOutline{0, 255, 0, 255};

void DrawNode(Camera& camera, Renderer& renderer, QuadtreeNode& node, bool editorOpen) {
  // Children are drawn before their parent, so a parent's outline lies over its children.
  if (node.hasChildren()) {
    for (int i = 0; i < 4; ++i) DrawNode(camera, renderer, node.children[i], editorOpen);
  }
  if (!node.marked && !editorOpen) return;
  const WorldRect& r = node.rect;
  // Red fill marks nodes holding no platforms; it goes before the outline so the outline stays on
  // top.
  if (node.platforms.empty()) camera.FillRect(r.x1, r.y1, r.x2, r.y2, kEmptyNode);
  renderer.SetLineSmoothing(true);
  // Line width equals the node's level, so nodes at different levels show with different widths.
  renderer.SetLineWidth(static_cast<float>(node.level));
  camera.DrawRect(r.x1, r.y1, r.x2, r.y2, kNodeOutline);
  // Restores width 1 and turns smoothing off for whatever draws next.
  renderer.SetLineWidth(1.0f);
  renderer.SetLineSmoothing(false);
  node.marked = false;
}

}  // namespace

void Platform::drawBorder(Camera& camera) const {
  if (!isVisible({camera.X(), camera.Y()})) return;
  const float x1 = rect.x1, y1 = rect.y1, x2 = rect.x2, cx = centre.x;
  camera.DrawRect(x1, y1, x2, rect.y2, kBorder);
  // A zero vertical bounce means no bouncer line.
  if (bounce.y == 0.0f) return;
  // A bouncer carries a dark line over its top that fades towards both ends.
  camera.DrawLine(x1, y1 - 1, cx + 1, y1 - 1, Colour(0, 0, 0, 50), Colour(0, 0, 0, 255));
  camera.DrawLine(x2, y1 - 1, cx - 1, y1 - 1, Colour(0, 0, 0, 50), Colour(0, 0, 0, 255));
  camera.DrawLine(x1, y1 - 2, cx + 1, y1 - 2, Colour(0, 0, 0, 0), Colour(0, 0, 0, 100));
  camera.DrawLine(x2, y1 - 2, cx - 1, y1 - 2, Colour(0, 0, 0, 0), Colour(0, 0, 0, 100));
}

void Platform::drawBody(Camera& camera) const {
  if (!isVisible({camera.X(), camera.Y()})) return;
  // Inset by one pixel so the platform's own border stays visible around its body.
  camera.FillRect(rect.x1 + 1, rect.y1 + 1, rect.x2 - 1, rect.y2 - 1, kBody);
}

void GameMap::draw(Camera& camera) const {
  for (const Platform& p : platforms) p.drawBorder(camera);
  for (const Platform& p : platforms) p.drawBody(camera);
}

void GameMap::drawQuadtree(Camera& camera, Renderer& renderer, bool editorOpen) {
  if (QuadtreeNode* root = quadtree.root()) DrawNode(camera, renderer, *root, editorOpen);
}
