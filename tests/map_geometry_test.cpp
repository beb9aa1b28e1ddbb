/*
 * Checks map geometry against hand-worked numbers. Platform answers single-rectangle queries:
 * point containment, segment tracing, box sweeps and push-out. GameMap works out its bounds and a
 * platform quadtree from its platform list when rebuildBounds runs, and its own queries run those
 * platform methods over the quadtree nodes they reach. Tests add platforms with addPlatform and
 * call rebuildBounds before any tree query, because a map that was never rebuilt finds nothing
 * through the tree. The parameterised suites each run a table of cases against one platform.
 * CheckNode works out every quadtree node's expected contents again from the platform list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "map/game_map.h"

namespace {

// setRect is how a platform outside a map gets its rectangle, so the tests of Platform's own
// methods need no GameMap.
Platform MakePlatform(float x1, float y1, float x2, float y2) {
  Platform p;
  p.setRect(x1, y1, x2, y2);
  return p;
}

// Builds the default 16 x 24 box around a centre, so Box(100, 80) is (92, 68)-(108, 92). The
// sweep, push and collect tests below work their expected numbers from these half sizes.
WorldRect Box(float cx, float cy, float halfW = 8, float halfH = 12) {
  return {cx - halfW, cy - halfH, cx + halfW, cy + halfH};
}

// Bounds are the union of the platform rectangles, widened by 250 on every side. So (0,0)-(100,40)
// gives (-250,-250)-(350,290). Adding (-500,100)-(-400,600) moves x1 to -750 and y2 to 850, while
// y1 and x2 still come from the first platform.
TEST(MapBounds, GrowPlatformUnionBy250AndEmptyMapIsZero) {
  GameMap map;
  EXPECT_FLOAT_EQ(map.bounds.x1, -1.0f);  // fresh map before any rebuild
  map.addPlatform(0, 0, 100, 40);
  map.rebuildBounds();
  EXPECT_EQ(map.bounds.x1, -250.0f);
  EXPECT_EQ(map.bounds.y1, -250.0f);
  EXPECT_EQ(map.bounds.x2, 350.0f);
  EXPECT_EQ(map.bounds.y2, 290.0f);
  // The centre is the midpoint of the rectangle: (0+100)/2 and (0+40)/2.
  EXPECT_EQ(map.platforms.front().centre.x, 50.0f);
  EXPECT_EQ(map.platforms.front().centre.y, 20.0f);

  map.addPlatform(-500, 100, -400, 600);
  map.rebuildBounds();
  EXPECT_EQ(map.bounds.x1, -750.0f);
  EXPECT_EQ(map.bounds.y1, -250.0f);
  EXPECT_EQ(map.bounds.x2, 350.0f);
  EXPECT_EQ(map.bounds.y2, 850.0f);

  // With no platforms the bounds collapse to zero, not to a 250 margin around nothing. The root
  // still exists with an empty list, so queries run and report no contact.
  GameMap empty;
  empty.rebuildBounds();
  EXPECT_EQ(empty.bounds.x1, 0.0f);
  EXPECT_EQ(empty.bounds.x2, 0.0f);
  ASSERT_NE(empty.quadtree.root(), nullptr);
  EXPECT_TRUE(empty.quadtree.root()->platforms.empty());
  EXPECT_EQ(empty.findPlatformHit(-10, -10, 10, 10, 0).side, kSideNone);
  EXPECT_FALSE(empty.isSegmentBlocked(-10, -10, 10, 10));
}

// Tree queries depend on rebuildBounds. Here the segment crosses the platform's left face at x =
// 0, yet it is neither hit nor blocked.
TEST(MapBounds, QueriesOnANeverBuiltMapFindNothing) {
  GameMap map;
  map.addPlatform(0, 0, 100, 40);  // no rebuildBounds yet: no quadtree
  EXPECT_EQ(map.findPlatformHit(-10, 10, 50, 10, 0).side, kSideNone);
  EXPECT_FALSE(map.isSegmentBlocked(-10, 10, 50, 10));
  std::vector<QuadtreeNode*> nodes;
  map.collectNodes(Box(50, 20), Box(50, 20), nodes);
  EXPECT_TRUE(nodes.empty());
  EXPECT_TRUE(map.isPointInPlatform(0, 0));  // the plain list scan needs no tree
}

// removePlatform rebuilds straight away. The bounds now come from b alone (200 - 250 = -50), the
// root lists only b, and a segment through a's old place hits nothing. A second removal of the
// same pointer finds nothing and returns false.
TEST(MapEditing, RemovingAPlatformRebuildsTheTreeAtOnce) {
  GameMap map;
  const Platform* a = map.addPlatform(0, 0, 100, 40);
  const Platform* b = map.addPlatform(200, 0, 300, 40);
  map.rebuildBounds();
  EXPECT_TRUE(map.removePlatform(a));
  EXPECT_FALSE(map.removePlatform(a));
  EXPECT_EQ(map.bounds.x1, -50.0f);
  EXPECT_EQ(map.quadtree.root()->platforms, std::vector<const Platform*>{b});
  EXPECT_EQ(map.findPlatformHit(-10, 20, 50, 20, 0).side, kSideNone);
}

// Containment includes all four edges, so both corners are inside, while points a thousandth past
// x1 or y2 are not.
TEST(PlatformContainsPoint, BordersCountAsInside) {
  const Platform p = MakePlatform(10, 20, 30, 40);
  EXPECT_TRUE(p.containsPoint(10, 20));
  EXPECT_TRUE(p.containsPoint(30, 40));
  EXPECT_FALSE(p.containsPoint(9.999f, 30));
  EXPECT_FALSE(p.containsPoint(20, 40.001f));
}

// One traceSegment case: a segment from (x0, y0) to (xe, ye), the flags passed in, and the
// expected side, contact point (px, py) and fraction t.
struct TraceCase {
  const char* what;
  float x0, y0, xe, ye;
  uint32_t flags;
  int side;
  float px, py, t;
};

// Platform (100, 200)-(200, 240) for every case.
class TraceSegmentTest : public testing::TestWithParam<TraceCase> {};

// On a miss the point is the segment's end, t is 1 and the platform pointer is null. On a hit the
// pointer is the platform that was traced.
TEST_P(TraceSegmentTest, ReportsFaceContactAndFraction) {
  const TraceCase& c = GetParam();
  const Platform p = MakePlatform(100, 200, 200, 240);
  const SegmentHit h = p.traceSegment(c.x0, c.y0, c.xe, c.ye, c.flags);
  EXPECT_EQ(h.side, c.side) << c.what;
  EXPECT_FLOAT_EQ(h.point.x, c.px) << c.what;
  EXPECT_FLOAT_EQ(h.point.y, c.py) << c.what;
  EXPECT_FLOAT_EQ(h.t, c.t) << c.what;
  EXPECT_EQ(h.platform, c.side == kSideNone ? nullptr : &p) << c.what;
}

// Worked cases. The diagonal from (90,195) reaches x = 100 halfway along, at y = 205, which lies
// within 200..240, so it hits the left face at t 0.5. With 0x20 the side faces are skipped, and
// the segment crosses y = 200 at x = 95, outside 100..200, so it misses. Rising from 260 to 230,
// the bottom face at 240 comes after 20 of 30. Starting at (150,220), x = 100 lies five segment
// lengths back, at y = 215.
INSTANTIATE_TEST_SUITE_P(
    Cases, TraceSegmentTest,
    testing::Values(
        TraceCase{"diagonal into the left face", 90, 195, 110, 215, 0, kSideLeft, 100, 205, 0.5f},
        TraceCase{"same segment, sides ignored: crosses y1 left of x1", 90, 195, 110, 215, 0x20,
                  kSideNone, 110, 215, 1.0f},
        TraceCase{"horizontal from the right", 250, 220, 150, 220, 0, kSideRight, 200, 220, 0.5f},
        TraceCase{"vertical onto the top", 150, 180, 150, 220, 0, kSideTop, 150, 200, 0.5f},
        TraceCase{"vertical up into the bottom", 150, 260, 150, 230, 0, kSideBottom, 150, 240,
                  20.0f / 30.0f},
        TraceCase{"vertical onto the top, tops ignored", 150, 180, 150, 220, 0x10, kSideNone, 150,
                  220, 1.0f},
        TraceCase{"face beyond the end", 50, 220, 90, 220, 0, kSideNone, 90, 220, 1.0f},
        TraceCase{"passes above", 50, 150, 250, 190, 0, kSideNone, 250, 190, 1.0f},
        TraceCase{"zero length inside", 150, 220, 150, 220, 0, kSideNone, 150, 220, 1.0f},
        // Starting inside, the side face behind the start is found before anything ahead.
        TraceCase{"start inside reports the face behind", 150, 220, 160, 221, 0, kSideLeft, 100,
                  215, 5.0f}),
    [](const testing::TestParamInfo<TraceCase>& info) { return "Case" + std::to_string(info.index); });


// One sweepBox case: the platform rectangle, the box centre's start and target, and the expected
// side, stopped centre and fraction.
struct SweepCase {
  const char* what;
  WorldRect platform;
  WorldPoint from, to;
  int side;
  WorldPoint centre;
  float t;
};

class SweepBoxTest : public testing::TestWithParam<SweepCase> {};

// hit must start with the target as its centre, so that a miss leaves it there with t 1. On a hit,
// sweepBox overwrites centre with the point where the box stops and sets t, side and platform.
TEST_P(SweepBoxTest, StopsTheBoxAtTheFirstFace) {
  const SweepCase& c = GetParam();
  const Platform p = MakePlatform(c.platform.x1, c.platform.y1, c.platform.x2, c.platform.y2);
  SweepHit hit;
  hit.startCentre = c.from;
  hit.centre = c.to;
  p.sweepBox(Box(c.from.x, c.from.y), Box(c.to.x, c.to.y), hit);
  EXPECT_EQ(hit.side, c.side) << c.what;
  EXPECT_EQ(hit.platform, c.side == kSideNone ? nullptr : &p) << c.what;
  EXPECT_NEAR(hit.centre.x, c.centre.x, 1e-4) << c.what;
  EXPECT_NEAR(hit.centre.y, c.centre.y, 1e-4) << c.what;
  EXPECT_NEAR(hit.t, c.t, 1e-6) << c.what;
}

// Falling: the box bottom goes from 92 to 107 and the top face is at 100, 8 of 15 along, so the
// centre stops at 80 + 8 = 88. Moving right by 10 at the same time gives x = 100 + 10·8/15. At the
// wall the right edge goes from 188 to 203, reaching 200 at 0.8, so the centre is 192 and y is
// 100.8. A box whose bottom rests exactly on a floor top and moves level touches nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, SweepBoxTest,
    testing::Values(
        // Falling straight: corners 2 and 3 touch together, the centre ends halfH above the top.
        SweepCase{"falls onto the top", {0, 100, 200, 140}, {100, 80}, {100, 95}, kSideTop,
                  {100, 88}, 8.0f / 15.0f},
        SweepCase{"falls down and right", {0, 100, 200, 140}, {100, 80}, {110, 95}, kSideTop,
                  {113.333333f - 8, 88}, 8.0f / 15.0f},
        SweepCase{"runs right into a wall", {200, 0, 240, 200}, {180, 100}, {195, 101}, kSideLeft,
                  {192, 100.8f}, 0.8f},
        SweepCase{"rises into a ceiling", {0, 0, 200, 40}, {100, 60}, {100, 45}, kSideBottom,
                  {100, 52}, 8.0f / 15.0f},
        // Level sideways motion traces the two leading corners against side faces.
        SweepCase{"level move into a wall", {200, 0, 240, 200}, {180, 100}, {195, 100}, kSideLeft,
                  {192, 100}, 0.8f},
        SweepCase{"level move along a floor is no contact", {0, 112, 400, 140}, {100, 100},
                  {110, 100}, kSideNone, {110, 100}, 1.0f},
        SweepCase{"passes beside", {0, 100, 50, 140}, {100, 80}, {100, 95}, kSideNone, {100, 95},
                  1.0f}),
    [](const testing::TestParamInfo<SweepCase>& info) { return "Case" + std::to_string(info.index); });

// One pushBoxOut case: the box centre, the expected side, the box after the push, and whether the
// platform becomes the support.
struct PushCase {
  const char* what;
  WorldPoint boxCentre;
  int side;
  WorldRect after;
  bool support;
};

// Wide thin platform (0, 100)-(400, 120): 400 x 20, centre (200, 110).
class PushBoxOutTest : public testing::TestWithParam<PushCase> {};

// Each offset from the platform centre is taken as a share of the platform's full size, and the
// larger share decides the axis. At (20,95) the box is 180/400 = 45% across and 15/20 = 75% up, so
// it goes onto the top. Its bottom is set to 100, and only a push onto the top sets support.
TEST_P(PushBoxOutTest, ComparesOffsetsAsPercentages) {
  const PushCase& c = GetParam();
  const Platform p = MakePlatform(0, 100, 400, 120);
  WorldRect box = Box(c.boxCentre.x, c.boxCentre.y);
  PushOutResult result;
  p.pushBoxOut(box, result);
  EXPECT_EQ(result.side, c.side) << c.what;
  EXPECT_EQ(result.platform, c.side == kSideNone ? nullptr : &p) << c.what;
  EXPECT_EQ(result.support, c.support ? &p : nullptr) << c.what;
  EXPECT_FLOAT_EQ(box.x1, c.after.x1) << c.what;
  EXPECT_FLOAT_EQ(box.y1, c.after.y1) << c.what;
  EXPECT_FLOAT_EQ(box.x2, c.after.x2) << c.what;
  EXPECT_FLOAT_EQ(box.y2, c.after.y2) << c.what;
}

// At (300,115) both shares are 25%, and the tie goes sideways, so x1 becomes 400. At (20,110) the
// vertical share is 0, so the box goes left, to x2 = 0. At (20,88) the box bottom is exactly 100,
// which counts as touching and not overlapping, so the box is unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, PushBoxOutTest,
    testing::Values(
        // Near the left end: 45% across but 75% up, so onto the top.
        PushCase{"near an end, above the centre line", {20, 95}, kSideTop, {12, 76, 28, 100}, true},
        PushCase{"near an end, below the centre line", {380, 125}, kSideBottom,
                 {372, 120, 388, 144}, false},
        PushCase{"equal percentages go sideways", {300, 115}, kSideRight, {400, 103, 416, 127},
                 false},
        PushCase{"level with the centre goes sideways", {20, 110}, kSideLeft, {-16, 98, 0, 122},
                 false},
        PushCase{"touching the top face is no overlap", {20, 88}, kSideNone, {12, 76, 28, 100},
                 false}),
    [](const testing::TestParamInfo<PushCase>& info) { return "Case" + std::to_string(info.index); });

// The map version returns a new result on each call. The sunk box (bottom 107) is lifted until its
// bottom is the floor top at 100, and a box far from both platforms gets back null pointers and
// kSideNone.
TEST(MapPushBoxOut, ClearsTheResultAndPushesThroughEveryNearPlatform) {
  GameMap map;
  const Platform* floor = map.addPlatform(0, 100, 400, 120);
  map.addPlatform(1000, 100, 1400, 120);
  map.rebuildBounds();
  WorldRect sunk = Box(200, 95);
  const PushOutResult pushed = map.pushBoxOut(sunk);
  EXPECT_EQ(pushed.platform, floor);
  EXPECT_EQ(pushed.support, floor);
  EXPECT_EQ(pushed.side, kSideTop);
  EXPECT_FLOAT_EQ(sunk.y2, 100.0f);

  WorldRect clear = Box(700, 50);
  const PushOutResult none = map.pushBoxOut(clear);
  EXPECT_EQ(none.platform, nullptr);
  EXPECT_EQ(none.support, nullptr);
  EXPECT_EQ(none.side, kSideNone);
}

// Every edge counts, so a platform that only touches a node's rectangle belongs to that node.
// CheckNode holds the tree to this rule.
bool Overlaps(const Platform& p, const WorldRect& r) {
  return p.rect.y1 <= r.y2 && p.rect.y2 >= r.y1 && p.rect.x1 <= r.x2 && p.rect.x2 >= r.x1;
}

// Checks every node against the building rules; returns the deepest depth reached.
int CheckNode(const GameMap& map, const QuadtreeNode& node, int depth) {
  // The expected list follows the order of map.platforms, so every node must list its platforms in
  // the order they were added.
  std::vector<const Platform*> expected;
  for (const Platform& p : map.platforms) {
    if (Overlaps(p, node.rect)) expected.push_back(&p);
  }
  EXPECT_EQ(node.platforms, expected) << "depth " << depth;
  // The level counts down from 4 at the root to 1 at depth 3. Depth 4 also expects 1.
  EXPECT_EQ(node.level, depth < 4 ? 4 - depth : 1) << "depth " << depth;
  // A node splits only when it is above depth 4 and holds at least two platforms, so leaves with
  // zero or one platform stay whole.
  const bool shouldSplit = depth < 4 && node.platforms.size() >= 2;
  EXPECT_EQ(node.hasChildren(), shouldSplit) << "depth " << depth;
  int deepest = depth;
  if (node.hasChildren()) {
    // Child 0 ends at the parent's centre and child 3 starts there, so those two are the opposite
    // quadrants.
    const WorldPoint c = node.rect.centre();
    EXPECT_EQ(node.children[0].rect.x2, c.x);
    EXPECT_EQ(node.children[0].rect.y2, c.y);
    EXPECT_EQ(node.children[3].rect.x1, c.x);
    EXPECT_EQ(node.children[3].rect.y1, c.y);
    for (int i = 0; i < 4; ++i) deepest = std::max(deepest, CheckNode(map, node.children[i], depth + 1));
  }
  return deepest;
}

// One platform leaves the root unsplit at level 4. After that, three small platforms close
// together keep forcing splits down to depth 4, and the far platform at 1000 stretches the bounds
// to (-250,-250)-(1260,1260).
TEST(PlatformQuadtree, SplitsOnlyNodesHoldingTwoOrMorePlatformsFourLevelsDown) {
  GameMap map;
  map.addPlatform(0, 0, 10, 10);
  map.rebuildBounds();
  EXPECT_FALSE(map.quadtree.root()->hasChildren());
  EXPECT_EQ(map.quadtree.root()->level, 4);

  map.addPlatform(20, 0, 30, 10);
  map.addPlatform(0, 20, 10, 30);
  map.addPlatform(1000, 1000, 1010, 1010);
  map.rebuildBounds();
  EXPECT_EQ(CheckNode(map, *map.quadtree.root(), 0), 4);
}

// findNode returns the deepest node whose rectangle holds the whole segment. A segment across the
// root's centre straddles every child, so the result is the root. collectNodes returns only nodes
// that have platforms, and marks each one it returns.
TEST(PlatformQuadtree, FindNodeAndCollectNodesPickTheDeepestFittingNodes) {
  GameMap map;
  const Platform* a = map.addPlatform(0, 0, 10, 10);
  map.addPlatform(20, 0, 30, 10);
  map.addPlatform(1000, 1000, 1010, 1010);
  map.rebuildBounds();
  const QuadtreeNode* root = map.quadtree.root();

  // A segment across the root's centre fits no child.
  const WorldPoint c = root->rect.centre();
  EXPECT_EQ(map.quadtree.findNode(c.x - 5, c.y - 5, c.x + 5, c.y + 5), root);
  const QuadtreeNode* small = map.quadtree.findNode(1, 1, 2, 2);
  EXPECT_FALSE(small->hasChildren());
  EXPECT_TRUE(small->rect.contains(1, 1));
  EXPECT_NE(std::find(small->platforms.begin(), small->platforms.end(), a), small->platforms.end());

  std::vector<QuadtreeNode*> nodes;
  map.collectNodes(Box(5, 5), Box(5, 6), nodes);
  ASSERT_FALSE(nodes.empty());
  for (const QuadtreeNode* n : nodes) {
    EXPECT_TRUE(n->marked);
    EXPECT_FALSE(n->platforms.empty());
  }
  // Over an empty quadrant the walk descends into it and finds nothing.
  nodes.clear();
  // With these bounds the centre is (505,505). Box(1000,0) lies in the upper-right quadrant, which
  // holds no platform; the platform at 1000 lies below the centre.
  map.collectNodes(Box(1000, 0), Box(1000, 1), nodes);
  EXPECT_TRUE(nodes.empty());
}

// The segment runs 300 along y = 50 and meets the left face at x = 200 after 100, so t is 1/3.
// twin has the same rectangle and the same t, but the platform added earlier is the one reported.
// far's face at 300 comes later.
TEST(FindPlatformHit, NearestFaceWinsAndTiesKeepTheEarlierPlatform) {
  GameMap map;
  const Platform* far = map.addPlatform(300, 0, 320, 100);
  const Platform* near = map.addPlatform(200, 0, 220, 100);
  const Platform* twin = map.addPlatform(200, 0, 220, 100);
  map.rebuildBounds();
  const SegmentHit h = map.findPlatformHit(100, 50, 400, 50, 0);
  EXPECT_EQ(h.platform, near);
  EXPECT_NE(h.platform, twin);
  EXPECT_NE(h.platform, far);
  EXPECT_EQ(h.side, kSideLeft);
  EXPECT_FLOAT_EQ(h.t, 1.0f / 3.0f);
  EXPECT_TRUE(map.isSegmentBlocked(100, 50, 400, 50));
  // The vertical-face test is skipped with 0x20, so the level segment passes.
  EXPECT_EQ(map.findPlatformHit(100, 50, 400, 50, 0x20).side, kSideNone);
  // At y = 150 the segment runs below every platform (each spans y 0..100), so nothing blocks it.
  EXPECT_FALSE(map.isSegmentBlocked(100, 150, 400, 150));
}

}  // namespace
