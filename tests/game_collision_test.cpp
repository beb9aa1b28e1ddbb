#include <gtest/gtest.h>

#include <vector>

#include "app_fixture.h"
#include "game/collision.h"
#include "soldier/soldier.h"

namespace {

// A standing figure at (x, y): neck 10 above, hip 2 below, knees and feet spread.
void Place(Soldier& soldier, float x, float y) {
  soldier.alive = true;
  soldier.position = {x, y};
  const WorldPoint pose[6] = {{x, y - 10}, {x, y + 2}, {x - 3, y + 7}, {x + 3, y + 7}, {x - 5, y + 12}, {x + 5, y + 12}};
  for (int i = 0; i < 6; ++i) soldier.lowerSkeleton.vertex(i) = pose[i];
}

class Collision : public ::testing::Test {
 protected:
  Collision() : soldiers(3) {
    for (Soldier& soldier : soldiers) soldier.alive = false;
    map.addPlatform(100, 0, 200, 100);
    map.rebuildBounds();
  }

  TraceResult Trace(float x1, float y1, float x2, float y2, std::uint32_t flags = kTracePlatforms | kTraceSoldiers) {
    TraceResult result;
    TraceSoldiersAndPlatforms(soldiers, map, x1, y1, x2, y2, result, flags);
    return result;
  }

  ScopedApplication scoped;
  std::vector<Soldier> soldiers;
  GameMap map;
};

TEST_F(Collision, MissGivesTheEndPoint) {
  Place(soldiers[1], 40, 300);
  const TraceResult result = Trace(0, 200, 90, 210);
  EXPECT_EQ(result.t, 1.0f);
  EXPECT_EQ(result.point, (WorldPoint{90, 210}));
  EXPECT_EQ(result.start, (WorldPoint{0, 200}));
  EXPECT_EQ(result.platform, nullptr);
  EXPECT_EQ(result.soldier, nullptr);
  EXPECT_FALSE(result.head);
}

TEST_F(Collision, SoldierLevelWithAPlatformFaceWins) {
  // The spine stands exactly on the platform's left face.
  Place(soldiers[2], 100, 50);
  TraceResult result = Trace(50, 48, 150, 48);
  EXPECT_EQ(result.soldier, &soldiers[2]);
  EXPECT_EQ(result.platform, nullptr);
  EXPECT_FLOAT_EQ(result.t, 0.5f);

  // Further along, the platform comes first; with soldiers alone the soldier behind it shows.
  Place(soldiers[2], 120, 50);
  result = Trace(50, 48, 150, 48);
  EXPECT_EQ(result.platform, &map.platforms.front());
  EXPECT_EQ(result.side, kSideLeft);
  EXPECT_EQ(result.soldier, nullptr);
  result = Trace(50, 48, 150, 48, kTraceSoldiers);
  EXPECT_EQ(result.soldier, &soldiers[2]);
  EXPECT_FLOAT_EQ(result.point.x, 120);

  Place(soldiers[2], 60, 50);
  result = Trace(0, 48, 150, 48, kTracePlatforms);
  EXPECT_EQ(result.platform, &map.platforms.front());
}

TEST_F(Collision, EqualHitsGoToTheLowerSlotAndDeadSoldiersAreSkipped) {
  Place(soldiers[1], 50, 300);
  Place(soldiers[2], 50, 300);
  EXPECT_EQ(Trace(0, 298, 90, 298).soldier, &soldiers[1]);
  soldiers[1].alive = false;
  EXPECT_EQ(Trace(0, 298, 90, 298).soldier, &soldiers[2]);
  soldiers[2].alive = false;
  EXPECT_EQ(Trace(0, 298, 90, 298).soldier, nullptr);
}

TEST_F(Collision, BodyWinsOverANearerHead) {
  Soldier& soldier = soldiers[0];
  Place(soldier, 50, 300);
  // From above-left through the head box (around y 292..301) down to the hip.
  SoldierHit hit;
  soldier.HitTest(40, 290, 60, 303, hit);
  EXPECT_EQ(hit.soldier, &soldier);
  EXPECT_FALSE(hit.head);

  // Stopping short of the head box misses.
  soldier.HitTest(30, 285, 44, 285, hit);
  EXPECT_EQ(hit.soldier, nullptr);
}

TEST_F(Collision, HeadBoxFacesAndHeadlessSoldiers) {
  Soldier& soldier = soldiers[0];
  Place(soldier, 50, 300);  // neck (50, 290): head box 46..54 x 282..291
  // A shot from the left at the height of the head, ending before the spine.
  SoldierHit hit;
  soldier.HitTest(30, 285, 49, 285, hit);
  ASSERT_EQ(hit.soldier, &soldier);
  EXPECT_TRUE(hit.head);
  EXPECT_EQ(hit.point, (WorldPoint{46, 285}));
  EXPECT_FLOAT_EQ(hit.t, 16.0f / 19.0f);

  // From above onto the top face.
  soldier.HitTest(48, 270, 49, 284, hit);
  ASSERT_EQ(hit.soldier, &soldier);
  EXPECT_TRUE(hit.head);
  EXPECT_FLOAT_EQ(hit.point.y, 282);

  soldier.hasHead = false;
  soldier.HitTest(30, 285, 49, 285, hit);
  EXPECT_EQ(hit.soldier, nullptr);
  EXPECT_EQ(hit.point, (WorldPoint{49, 285}));
  EXPECT_EQ(hit.t, 1.0f);
}

TEST_F(Collision, QuickRejectionAboveTheSoldier) {
  Soldier& soldier = soldiers[0];
  Place(soldier, 50, 300);
  soldier.lowerSkeleton.vertex(0) = {50, 275};  // a long spine reaching far above the position
  SoldierHit hit;
  // Starts 13 above, ends 21 above: rejected before the spine is looked at.
  soldier.HitTest(30, 287, 70, 279, hit);
  EXPECT_EQ(hit.soldier, nullptr);
  // Starts 13 above, ends 19 above: tested, and the spine is hit.
  soldier.HitTest(30, 287, 70, 281, hit);
  EXPECT_EQ(hit.soldier, &soldier);
}

TEST_F(Collision, ZeroLengthSegmentsHitNothing) {
  Place(soldiers[0], 50, 300);
  EXPECT_EQ(Trace(50, 286, 50, 286).soldier, nullptr);  // inside the head box
  EXPECT_EQ(Trace(50, 295, 50, 295).soldier, nullptr);  // on the spine
  const TraceResult inside = Trace(150, 50, 150, 50);
  EXPECT_EQ(inside.platform, nullptr);
  EXPECT_EQ(inside.soldier, nullptr);
}

TEST(SegmentIntersection, BordersCountAndParallelLinesMiss) {
  WorldPoint q;
  EXPECT_TRUE(IntersectSegments({0, 0}, {0, 10}, {-5, 5}, {5, 5}, q));
  EXPECT_EQ(q, (WorldPoint{0, 5}));
  EXPECT_TRUE(IntersectSegments({0, 0}, {0, 10}, {-5, 10}, {0, 10}, q));  // end on end
  EXPECT_FALSE(IntersectSegments({0, 0}, {0, 10}, {1, 0}, {1, 10}, q));
  EXPECT_FALSE(IntersectSegments({0, 0}, {0, 10}, {-5, 11}, {5, 11}, q));
  EXPECT_FALSE(IntersectSegments({0, 0}, {0, 10}, {1, 5}, {5, 5}, q));
}

}  // namespace
