// The rules of a soldier's name tag and health bar. What the figure looks like on screen is
// checked by the end-to-end game tests on the real renderers.
#include "soldier/soldier_draw.h"

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "game/game.h"

namespace {

TEST(SoldierDraw, HealthBarGoesFromGreenToRedAndFadesInItsLast30Units) {
  struct Colour {
    int health, red, green;
  };
  for (const Colour& c : {Colour{100, 5, 250}, Colour{50, 130, 125}, Colour{1, 253, 2}, Colour{0, 255, 0},
                          Colour{-20, 255, 0}, Colour{250, 0, 255}}) {
    const HealthBarColour bar = HealthBarColourOf(c.health);
    EXPECT_EQ(bar.red, c.red) << c.health;
    EXPECT_EQ(bar.green, c.green) << c.health;
  }
  struct Alpha {
    float timer;
    int alpha;
  };
  for (const Alpha& a :
       {Alpha{50, 255}, Alpha{30, 255}, Alpha{29.9f, 246}, Alpha{15, 123}, Alpha{0.1f, 0}, Alpha{0, 0}})
    EXPECT_EQ(HealthBarAlpha(a.timer), a.alpha) << a.timer;
}

TEST(SoldierDraw, ArcadeModeHidesOnlyBotTagsOutsideTeamGames) {
  ScopedApplication scoped;
  Game ffa(2, Game::kFreeForAll, App().NewGameSetUp(true));
  Game team(2, Game::kTeamGame, App().NewGameSetUp(true));
  Soldier player, bot;
  bot.slot = 1;
  for (Game* game : {&ffa, &team}) {
    game->arcadeMode = false;
    EXPECT_TRUE(ShowsNameTag(player, *game));
    EXPECT_TRUE(ShowsNameTag(bot, *game));
    game->arcadeMode = true;
    EXPECT_TRUE(ShowsNameTag(player, *game));
  }
  EXPECT_FALSE(ShowsNameTag(bot, ffa));
  EXPECT_TRUE(ShowsNameTag(bot, team));
}

}  // namespace
