// Kill and frag messages and the chat lines: the texts per cause, who sees which centre
// message, and how lines enter, scroll and leave the five chat lines.
#include <gtest/gtest.h>

#include <string>

#include "app_fixture.h"
#include "console/console.h"
#include "game/game.h"
#include "game/hud.h"
#include "game/messages.h"

namespace {

TEST(KillMessages, EveryCauseHasItsTextOrNone) {
  struct Case {
    int cause;
    bool suicide;
    const char* text;
  };
  // Shot and bled out have no suicide text, and falling off has none with a killer. Causes outside
  // the list, such as 9 and -1, give an empty text.
  const Case cases[] = {
      {kDeathBlownUp, true, "# [ Vic blew himself up ]"},
      {kDeathBurnt, true, "# [ Vic flame-grilled his own nuts ]"},
      {kDeathFellOff, true, "# [ Vic missed his step ]"},
      {kDeathJetpack, true, "# [ Vic fell on his own jetpack ]"},
      {kDeathShot, true, ""},
      {kDeathBledOut, true, ""},
      {kDeathShot, false, "# [ Vic got fragged by Kay ]"},
      {kDeathBlownUp, false, "# [ Vic's innards were rearranged by Kay ]"},
      {kDeathBurnt, false, "# [ Vic was incinerated by Kay ]"},
      {kDeathJetpack, false, "# [ Vic tried to catch Kay's jetpack ]"},
      {kDeathBledOut, false, "# [ Vic was decapitated by Kay ]"},
      {kDeathFellOff, false, ""},
      {9, false, ""},
      {-1, true, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KillMessage(c.cause, c.suicide, "Vic", "Kay"), c.text) << c.cause << (c.suicide ? " suicide" : "");
}

TEST(ChatLines, FillFromTheTopThenTheOldestScrollsOff) {
  ChatLines lines;
  for (int i = 1; i <= 6; ++i) PushChatLine(lines, "line " + std::to_string(i));
  EXPECT_EQ(lines, (ChatLines{"line 2", "line 3", "line 4", "line 5", "line 6"}));

  // After a scroll the new line goes into the first free place, not below an empty one.
  ScrollChatLines(lines);
  ScrollChatLines(lines);
  EXPECT_EQ(lines, (ChatLines{"line 4", "line 5", "line 6", "", ""}));
  PushChatLine(lines, "new");
  EXPECT_EQ(lines, (ChatLines{"line 4", "line 5", "line 6", "new", ""}));
}

class GameMessagesTest : public testing::Test {
 protected:
  GameMessagesTest() {
    // Two bots and a player named Hero make three slots, 0 being the player. The centre message
    // set when the game starts is cleared, so tests see only their own.
    scoped.Folder().WriteFile("Data/BotFiles/Bots.cfg", "bot\n{\n\tname=Ann\n}\nbot\n{\n\tname=Bob\n}\n");
    scoped.App().SetPlayerName("Hero");
    game = std::make_unique<Game>(3, Game::kFreeForAll, App().NewGameSetUp(true));
    game->SetUpPlayers();
    game->centreMessage.clear();
    game->centreMessageTimer = 0.0f;
  }
  // Slot 0 yields the player name Hero through GetName.
  std::string Name(int slot) { return game->SoldierAt(slot).GetName("Hero"); }

  ScopedApplication scoped;
  std::unique_ptr<Game> game;
};

TEST_F(GameMessagesTest, DeathsAreAnnouncedWithTheSoldiersNames) {
  // The arguments are the victim, the killer's slot and the cause. Slot 0 killed by slot 0 counts
  // as a suicide, so the text is "missed his step".
  game->AnnounceDeath(game->SoldierAt(0), 0, kDeathFellOff);
  game->AnnounceDeath(game->SoldierAt(2), 0, kDeathBledOut);
  game->AnnounceDeath(game->SoldierAt(0), 1, kDeathJetpack);
  EXPECT_EQ(game->chatLines[0], "# [ Hero missed his step ]");
  EXPECT_EQ(game->chatLines[1], "# [ " + Name(2) + " was decapitated by Hero ]");
  EXPECT_EQ(game->chatLines[2], "# [ Hero tried to catch " + Name(1) + "'s jetpack ]");
  // Each announced line restarts the chat timer at kChatLineTime.
  EXPECT_FLOAT_EQ(game->chatLinesTimer, kChatLineTime);
  // A death announces no frag: the centre stays empty.
  EXPECT_EQ(game->centreMessage, "");

  // No killer, a killer that is no soldier, and causes without a text say nothing.
  for (const int killer : {-1, 3, 1000, -7}) game->AnnounceDeath(game->SoldierAt(1), killer, kDeathShot);
  game->AnnounceDeath(game->SoldierAt(1), 2, kDeathFellOff);
  game->AnnounceDeath(game->SoldierAt(1), 1, kDeathShot);
  EXPECT_EQ(game->chatLines[3], "");
}

TEST_F(GameMessagesTest, AnnouncementsReachTheConsoleAndNamesWithPerCentSignsStayPlainText) {
  game->playerName = "%s%n%d";
  MatchEvents events;
  // The first TakeEvents drains what setting up left behind, so the second collects only the two
  // lines below.
  game->TakeEvents(events);
  game->AnnounceDeath(game->SoldierAt(0), 0, kDeathBlownUp);
  game->AnnounceSpeech(game->SoldierAt(1), "100% sure");
  const std::string bob = game->SoldierAt(1).GetName("");
  // The per-cent signs come through unchanged in both the chat line and the console event.
  EXPECT_EQ(game->chatLines[0], "# [ %s%n%d blew himself up ]");
  EXPECT_EQ(game->chatLines[1], bob + ": 100% sure");
  game->TakeEvents(events);
  EXPECT_EQ(events, (MatchEvents{{MatchEvent::kConsoleLine, "# [ %s%n%d blew himself up ]"},
                                 {MatchEvent::kConsoleLine, bob + ": 100% sure"}}));
}

TEST_F(GameMessagesTest, OnlyThePlayerGetsFragMessages) {
  struct Case {
    const char* what;
    int killer, victim;
    std::string centre;
  };
  const Case cases[] = {
      {"player frags a bot", 0, 2, "You fragged " + Name(2)},
      {"a bot frags the player", 1, 0, "You were fragged by " + Name(1)},
      {"a bot frags a bot", 1, 2, ""},
      {"the player's own hand", 0, 0, ""},
  };
  for (const Case& c : cases) {
    game->centreMessage.clear();
    game->centreMessageTimer = 0.0f;
    game->CreditFrag(game->SoldierAt(c.killer), game->SoldierAt(c.victim));
    EXPECT_EQ(game->centreMessage, c.centre) << c.what;
    // A frag message sets the timer to kFragMessageTime; cases with no message leave it at 0.
    EXPECT_FLOAT_EQ(game->centreMessageTimer, c.centre.empty() ? 0.0f : kFragMessageTime) << c.what;
  }

  // Once the end countdown runs nobody is told of frags any more.
  game->centreMessage.clear();
  // EndGame starts the end countdown, after which CreditFrag sets no centre message.
  game->EndGame();
  game->CreditFrag(game->SoldierAt(0), game->SoldierAt(1));
  EXPECT_EQ(game->centreMessage, "");
}

TEST_F(GameMessagesTest, ATeamKillByThePlayerStillSaysYouFragged) {
  auto team = std::make_unique<Game>(3, Game::kTeamGame, App().NewGameSetUp(true));
  team->SetUpPlayers();
  // In a three-slot team game, slots 0 and 2 end up on the same team.
  ASSERT_EQ(team->SoldierAt(0).team, team->SoldierAt(2).team);
  team->CreditFrag(team->SoldierAt(0), team->SoldierAt(2));
  EXPECT_EQ(team->centreMessage, "You fragged " + team->SoldierAt(2).GetName("Hero"));
  // The team kill costs the player a frag, leaving -1, but the message still reads "You fragged".
  EXPECT_EQ(team->SoldierAt(0).frags, -1);
}

TEST_F(GameMessagesTest, LinesScrollAway200UnitsAfterTheLastOneThenOneEvery200) {
  for (const char* text : {"a", "b", "c"}) game->AddChatLine(text);
  // Each new line resets the timer to 200 whatever it held.
  game->chatLinesTimer = 150.0f;  // the first two lines came earlier
  game->AddChatLine("d");         // and restart the wait
  EXPECT_FLOAT_EQ(game->chatLinesTimer, 200.0f);

  auto runUnits = [&](int units) {
    for (int i = 0; i < units; ++i) StepHud(*game, 1.0f);
  };
  // A scroll happens only once the timer is below 0, so each line leaves after 201 steps of 1.0,
  // not 200.
  runUnits(200);  // the timer reaches exactly 0: not below it yet
  EXPECT_EQ(game->chatLines, (ChatLines{"a", "b", "c", "d", ""}));
  runUnits(1);
  EXPECT_EQ(game->chatLines, (ChatLines{"b", "c", "d", "", ""}));
  runUnits(200);
  EXPECT_EQ(game->chatLines[0], "b");
  runUnits(1);
  EXPECT_EQ(game->chatLines[0], "c");
  // Three more waits of 201 clear c, d and one empty place, leaving all five lines empty.
  runUnits(3 * 201);
  EXPECT_EQ(game->chatLines, ChatLines{});
}

}  // namespace
