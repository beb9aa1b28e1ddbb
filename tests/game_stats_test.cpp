// Match statistics: what the counts make of a soldier's frames, deaths, shots and pickups,
// and the text they are written as.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/match_stats.h"
#include "map/powerup.h"

namespace {

using Presence = MatchStats::Presence;

// Frames of one soldier walking from x0 by step per frame, at y.
void Walk(MatchStats& stats, int slot, float x0, float step, int frames, bool lyingInWait = false) {
  for (int i = 0; i < frames; ++i) stats.Frame(slot, {{x0 + step * i, 0.0f}, 1, false, lyingInWait}, 1.0f);
}

TEST(MatchStats, TravelCountsMovesWithinALifeButNotTheJumpToASpawnPoint) {
  MatchStats stats;
  stats.Reset(2, 0);
  stats.Spawned(1);
  Walk(stats, 1, 0.0f, 2.0f, 11);  // 20 units
  stats.Died(1, 0, 0);
  stats.Spawned(1);
  Walk(stats, 1, 5000.0f, 0.0f, 3);  // far away: a new life, not travel
  stats.Frame(1, {{5000.0f, -300.0f}, 1, false, false}, 1.0f);

  const SoldierStats& s = stats.Of(1);
  EXPECT_FLOAT_EQ(s.distance, 320.0f);
  EXPECT_FLOAT_EQ(s.highest, -300.0f);
  EXPECT_EQ(s.lives, 2);
  EXPECT_FLOAT_EQ(s.aliveTime, 15.0f);
  EXPECT_FLOAT_EQ(s.heldTime[1], 15.0f);
}

TEST(MatchStats, AJetBurstIsARunOfPushingFrames) {
  MatchStats stats;
  stats.Reset(1, 0);
  stats.Spawned(0);
  const bool pattern[] = {false, true, true, true, false, true, false, false, true, true};
  for (bool jetting : pattern) stats.Frame(0, {{0.0f, 0.0f}, 1, jetting, false}, 1.0f);
  EXPECT_EQ(stats.Of(0).jetBursts, 3);
  EXPECT_FLOAT_EQ(stats.Of(0).jetTime, 6.0f);

  // A burst cut short by death is not continued by the first push of the next life.
  stats.Died(0, 0, 3);
  stats.Spawned(0);
  stats.Frame(0, {{0.0f, 0.0f}, 1, true, false}, 1.0f);
  EXPECT_EQ(stats.Of(0).jetBursts, 4);
}

TEST(MatchStats, StayingInOneSquareIsStillAndLongStaysOutsideLyingInWaitAreStuck) {
  const int stuckFrames = static_cast<int>(MatchStats::kStuckTime) + 10;
  struct Case {
    const char* what;
    float step;  // per frame, along x
    bool lyingInWait;
    int stuckLives;
  };
  const Case cases[] = {
      {"pacing inside the square", 40.0f / stuckFrames, false, 1},
      {"walking out of it", 0.5f, false, 0},
      {"lying in wait there", 0.0f, true, 0},
  };
  for (const Case& c : cases) {
    MatchStats stats;
    stats.Reset(1, 0);
    stats.Spawned(0);
    Walk(stats, 0, 0.0f, c.step, stuckFrames, c.lyingInWait);
    EXPECT_EQ(stats.Of(0).stuckLives, c.stuckLives) << c.what;
  }

  // The walk leaves the square after 80 frames; the longest stay is the time at rest after it,
  // and one life is stuck once however long it stays.
  MatchStats stats;
  stats.Reset(1, 0);
  stats.Spawned(0);
  Walk(stats, 0, 0.0f, 0.5f, 200);
  Walk(stats, 0, 1000.0f, 0.0f, 2 * stuckFrames);
  EXPECT_NEAR(stats.Of(0).longestStill, 2.0f * stuckFrames, 1.0f);
  EXPECT_EQ(stats.Of(0).stuckLives, 1);
}

TEST(MatchStats, DeathsShotsHitsAndPickupsAreCountedForWhomTheyBelong) {
  MatchStats stats;
  stats.Reset(3, 2);
  stats.Died(1, 1, 3);   // fell
  stats.Died(1, 2, 0);   // shot by 2
  stats.Died(2, -1, 5);  // bled, nobody to blame
  stats.Shot(2, 3);
  stats.Shot(2, 3);
  stats.Hit(2, 1, 3);
  stats.Hit(2, 2, 5);  // its own rocket: no hit
  stats.Hit(-1, 1, 5);
  stats.PowerupTaken(1, 1, Powerup::kWeapon);
  stats.PowerupTaken(2, 1, Powerup::kWeapon);
  stats.Died(7, 0, 0);  // slots the game does not have change nothing
  stats.Shot(7, 3);

  EXPECT_EQ(stats.Of(1).Deaths(), 2);
  EXPECT_EQ(stats.Of(1).deaths[3], 1);
  EXPECT_EQ(stats.Of(1).suicides, 1);
  EXPECT_EQ(stats.Of(2).deaths[5], 1);
  EXPECT_EQ(stats.Of(2).suicides, 0);
  EXPECT_EQ(stats.Of(2).shots[3], 2);
  EXPECT_EQ(stats.Of(2).hits[3], 1);
  EXPECT_EQ(stats.Of(2).hits[5], 0);
  EXPECT_EQ(stats.Of(1).powerups[Powerup::kWeapon], 1);
  EXPECT_EQ(stats.PowerupTakes(0), 0);
  EXPECT_EQ(stats.PowerupTakes(1), 2);
}

TEST(MatchStats, TheTextNamesTheMatchAndHasOneLinePerSoldierAndPowerup) {
  MatchStats stats;
  stats.Reset(2, 1);
  stats.AddTime(800.0f);
  stats.Spawned(1);
  stats.Frame(1, {{10.0f, -50.0f}, 3, false, false}, 160.0f);
  stats.Shot(1, 3);
  stats.Died(1, 0, 1);
  stats.PowerupTaken(1, 0, Powerup::kWeapon);
  Powerup rocket;
  rocket.kind = Powerup::kWeapon;
  rocket.itemName = "RL";
  rocket.position = {120.0f, -40.0f};

  const std::string text = FormatMatchStats(stats, {"Two Words", "two.qfm", 2, 7, {-10, -200, 900, 40}, 6, 2, 1},
                                            {{0, 2, 1, "Player"}, {1, 1, -1, "Big Ed"}}, {&rocket});
  EXPECT_EQ(text,
            "quillfray-stats 1\n"
            "map Two Words\n"
            "file two.qfm\n"
            "mode team\n"
            "seed 7\n"
            "time 10.0\n"
            "extent -10 -200 900 40\n"
            "spawns 6 red=2 blue=1\n"
            "soldier slot=0 team=2 frags=1 deaths=0 shot=0 blownup=0 burnt=0 fell=0 jetpack=0 bled=0 suicides=0 "
            "lives=0 alive=0.0 held=- shots=- hits=- powerups=- jettime=0.0 jetbursts=0 distance=0 highest=- "
            "still=0.0 stuck=0 name=Player\n"
            "soldier slot=1 team=1 frags=-1 deaths=1 shot=0 blownup=1 burnt=0 fell=0 jetpack=0 bled=0 suicides=0 "
            "lives=1 alive=2.0 held=M4:2.0 shots=M4:1 hits=- powerups=weapon:1 jettime=0.0 jetbursts=0 distance=0 "
            "highest=-50 still=2.0 stuck=0 name=Big Ed\n"
            "powerup index=0 kind=weapon x=120 y=-40 taken=1 item=RL\n");
}

}  // namespace
