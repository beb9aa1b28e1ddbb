// The console commands that start and change a game, run headless on a real Application.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "console/commands.h"
#include "console/console.h"
#include "game/game.h"
#include "game_run.h"
#include "input/input.h"
#include "map/game_map.h"
#include "platform/files.h"

namespace {

// Each test gets its own scoped application whose data folder receives copies of the dm1 map, the
// weapon table and the bot file, read from the source tree.
class GameCommandsTest : public testing::Test {
 protected:
  GameCommandsTest() {
    // The member ScopedApplication is built before this body runs, so its folder already exists
    // when the three files are written into it.
    for (const char* file : {"Data/Maps/dm1.qfm", "Data/QFwep.wtb", "Data/BotFiles/Bots.cfg"})
      scoped.Folder().WriteFile(file, ReadWholeFile(SourcePath(file)));
  }

  // The lines the command printed.
  std::vector<std::string> Run(const std::string& line) {
    // The console's line count is taken before the command runs, so the returned vector holds only
    // the lines this one command printed.
    const std::size_t before = console.Lines().size();
    // The third argument is true exactly when a game exists at the moment of the call; tests that
    // check "No game running." depend on it being read fresh each time.
    ExecuteCommand(console, line, App().Game() != nullptr);
    // The iterator offset is cast to ptrdiff_t because iterator arithmetic takes a signed
    // difference while size() is unsigned.
    return {console.Lines().begin() + static_cast<std::ptrdiff_t>(before), console.Lines().end()};
  }
  using Lines = std::vector<std::string>;

  // Declared before the console, so the application is built first and torn down last.
  ScopedApplication scoped;
  Console console{nullptr, ""};
};

TEST_F(GameCommandsTest, MapStartsAGameWithItsClientCountAndMode) {
  // reply defaults to empty, meaning the command is expected to print nothing at all.
  struct Case {
    const char* line;
    int soldiers;
    int mode;
    Lines reply = {};
  };
  // "map dm1 500 team" expects 128 soldiers, so an oversized count is capped rather than refused.
  // "coop" still yields free for all.
  const Case cases[] = {
      {"map dm1", 6, Game::kFreeForAll},
      {"map dm1 3", 3, Game::kFreeForAll},
      {"map dm1 500 team", 128, Game::kTeamGame},
      // A count that does not read keeps the default, and says so.
      {"map dm1 many", 6, Game::kFreeForAll, {"\"many\" is not a number: 6 clients."}},
      {"map dm1 4 ctf", 4, Game::kCaptureTheFlag},
      {"map dm1 4 coop", 4, Game::kFreeForAll},
  };
  // Each case starts a new game over the one before, so the checks also cover replacing a running
  // game.
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.line), c.reply) << c.line;
    Game* game = App().Game();
    ASSERT_NE(game, nullptr) << c.line;
    EXPECT_EQ(game->SoldierCount(), c.soldiers) << c.line;
    EXPECT_EQ(game->mode, c.mode) << c.line;
    // teamGame is expected to be true only for the team mode, so the capture-the-flag case keeps
    // it false.
    EXPECT_EQ(game->teamGame, c.mode == Game::kTeamGame) << c.line;
    EXPECT_EQ(game->map.fileName, "dm1.qfm");
    EXPECT_FALSE(game->map.platforms.empty());
  }
  // An unsupported mode ends with its first frame.
  Run("map dm1 4 ctf");
  // The capture-the-flag game is started fresh here because the loop left a coop game running.
  App().Game()->RunFrame();
  EXPECT_TRUE(App().Game()->IsFinished());

  // A bare "map" with no name prints the short-of-parameters line and starts nothing.
  EXPECT_EQ(Run("map"), Lines{"Not enough parameter thingies..."});

  // The blank map reads no file and plays free for all; its soldiers have nowhere to spawn.
  Run("map new 3 team");
  ASSERT_NE(App().Game(), nullptr);
  EXPECT_EQ(App().Game()->mode, Game::kFreeForAll);
  EXPECT_EQ(App().Game()->map.fileName, "new.qfm");
  EXPECT_TRUE(App().Game()->map.platforms.empty());
  EXPECT_EQ(App().Game()->SoldierCount(), 3);
  // 310 frames pass with no platforms or spawn points, and the player is still not alive at the
  // end.
  for (int frame = 0; frame < 310; ++frame) App().Game()->RunFrame();
  EXPECT_FALSE(App().Game()->Player().alive);
}

TEST_F(GameCommandsTest, AMapThatCannotBeReadLeavesTheRunningGameAsItWas) {
  // The explicit length of 9 is needed because the literal holds zero bytes that would otherwise
  // end the string early. These nine bytes are expected to fail the map reader.
  scoped.Folder().WriteFile("Data/Maps/broken.qfm", std::string("\x40\x00\x00\x00short", 9));
  Run("map dm1");
  const Game* running = App().Game();
  ASSERT_NE(running, nullptr);
  // Neither a missing file nor an unreadable one replaces the game: the Game pointer stays the
  // same object.
  for (const char* line : {"map nowhere", "map broken"}) {
    Run(line);
    EXPECT_EQ(App().Game(), running) << line;
  }
  // The default frag limit of 30 is still in place, so the running game's settings were not
  // touched either.
  EXPECT_EQ(Run("fraglimit"), Lines{"fraglimit: 30"});
}

TEST_F(GameCommandsTest, GameSettingsAndTheirReplies) {
  // With no game, god refuses before doing anything else.
  EXPECT_EQ(Run("god"), Lines{"god needs a running game."});
  Run("map dm1");
  Game& game = *App().Game();

  EXPECT_EQ(Run("fraglimit"), Lines{"fraglimit: 30"});
  Run("fraglimit 10");
  EXPECT_EQ(game.GetFragLimit(), 10);
  // fraglimit takes exactly one word. Text with trailing letters such as "20x" is rejected whole,
  // so the limit stays at the 10 set before.
  EXPECT_EQ(Run("fraglimit 10 20"), Lines{"fraglimit takes one number."});
  EXPECT_EQ(Run("fraglimit abc"), Lines{"\"abc\" is not a number."});
  EXPECT_EQ(Run("fraglimit 20x"), Lines{"\"20x\" is not a number."});
  EXPECT_EQ(game.GetFragLimit(), 10);

  // Runs of spaces are collapsed and the ends trimmed: "  The   Long  Hall " is stored as "The
  // Long Hall".
  Run("mapname  The   Long  Hall ");
  EXPECT_EQ(game.map.name, "The Long Hall");
  EXPECT_EQ(Run("mapname"), Lines{"\"The Long Hall\""});

  EXPECT_EQ(Run("god"), Lines{"Godmode ON"});
  EXPECT_TRUE(game.Player().godMode);
  EXPECT_EQ(Run("god"), Lines{"Godmode OFF"});
  // Command names are matched case-sensitively, so "GOD" is unknown, unlike botskill levels below.
  EXPECT_EQ(Run("GOD"), Lines{"Unknown command \"GOD\"; help lists the commands."});

  EXPECT_EQ(Run("give"), Lines{"Give what? all, health, armour, head, slowmo or jetpack."});
  EXPECT_EQ(Run("give banana"), Lines{"There is no \"banana\" to give: all, health, armour, head, slowmo or jetpack."});
  // A valid give prints nothing. Armour becomes 100.
  EXPECT_EQ(Run("give armour"), Lines{});
  EXPECT_EQ(game.Player().armour, 100.0f);
  Run("give all");
  // "give all" hands over one weapon per definition in the table and leaves Platinum selected.
  EXPECT_EQ(game.Player().weapons.size(), game.Weapons().Definitions().size());
  EXPECT_EQ(game.Player().CurrentWeaponObject()->SectionName(), "Platinum");

  // The tools they open come later; the codes must be harmless meanwhile.
  Run("editor");
  // These commands must run without error and leave the map as it was.
  Run("animator");
  Run("import nowhere.map");
  EXPECT_EQ(game.map.name, "The Long Hall");

  // maxclients only answers with fixed lines: a refusal with a game, a missing-parameter line
  // without a number, and "No game running." once the game is destroyed.
  EXPECT_EQ(Run("maxclients 5"), Lines{"That don't work."});
  EXPECT_EQ(Run("maxclients"), Lines{"Not enough parameter thingies..."});
  App().DestroyGame();
  EXPECT_EQ(Run("maxclients 5"), Lines{"No game running."});
}

TEST_F(GameCommandsTest, BotSkillForEveryBotOrOneTeamOfTheRunningGame) {
  // Level names are read case-insensitively ("HARD"). The team form needs a running game, while
  // the plain form sets the application-wide level.
  EXPECT_EQ(Run("botskill"), Lines{"botskill: Normal"});
  EXPECT_EQ(Run("botskill hard red"), Lines{"No game running."});
  EXPECT_EQ(Run("botskill HARD"), Lines{"botskill: Hard"});
  EXPECT_EQ(App().GetBotSkill(), BotSkill::kHard);

  Run("map dm1 4 team");
  Game& game = *App().Game();
  // A new game copies the application-wide level to its teams.
  EXPECT_EQ(game.BotSkillOf(Game::kRed), BotSkill::kHard);
  // The team form changes only that team in this game. Red keeps Hard and the application keeps
  // Hard.
  EXPECT_EQ(Run("botskill easy blue"), Lines{"botskill: Easy for the blue team"});
  EXPECT_EQ(game.BotSkillOf(Game::kBlue), BotSkill::kEasy);
  EXPECT_EQ(game.BotSkillOf(Game::kRed), BotSkill::kHard);
  // One team's level is for this game only.
  EXPECT_EQ(App().GetBotSkill(), BotSkill::kHard);

  // Only red and blue are accepted as teams, and an unknown level changes nothing.
  EXPECT_EQ(Run("botskill easy green"), Lines{"botskill: the team is red or blue"});
  EXPECT_EQ(Run("botskill superb"), Lines{"botskill: easy, normal, hard or insane"});
  EXPECT_EQ(App().GetBotSkill(), BotSkill::kHard);

  // The plain form during a game sets every team, including kNoTeam, as well as the application
  // level.
  Run("botskill insane");
  for (const int team : {Game::kNoTeam, Game::kRed, Game::kBlue})
    EXPECT_EQ(game.BotSkillOf(team), BotSkill::kInsane) << team;
}

TEST_F(GameCommandsTest, SaveWritesIntoTheMapsFolderOnly) {
  // Without a map, save refuses both with and without a name.
  EXPECT_EQ(Run("save"), Lines{"No map loaded."});
  EXPECT_EQ(Run("save arena"), Lines{"No map loaded."});
  Run("map dm1");
  Run("mapname Arena");

  // The name gets the Maps folder and the .qfm extension. The map's fileName becomes arena.qfm, so
  // a later bare "save" reuses it.
  EXPECT_EQ(Run("save arena"), Lines{"Saved map to \"Data\\Maps\\arena.qfm\"."});
  EXPECT_EQ(App().Game()->map.fileName, "arena.qfm");
  // The file is removed first so the bare save below must write it anew, and the reread proves
  // that it did.
  std::remove("Data/Maps/arena.qfm");
  EXPECT_EQ(Run("save"), Lines{"Saved map to \"Data\\Maps\\arena.qfm\"."});
  std::FILE* file = std::fopen("Data/Maps/arena.qfm", "rb");
  ASSERT_NE(file, nullptr);
  GameMap reread;
  // Reading the saved file back with GameMap::read checks that the name and the platform count
  // survive a round trip.
  EXPECT_TRUE(reread.read(file));
  std::fclose(file);
  EXPECT_EQ(reread.name, "Arena");
  EXPECT_EQ(reread.platforms.size(), App().Game()->map.platforms.size());

  // A name with a path part is refused, nothing is written one folder up, and fileName keeps
  // arena.qfm.
  EXPECT_EQ(Run("save ../escape"), Lines{"Could not save \"Data\\Maps\\../escape.qfm\": not a file name."});
  EXPECT_FALSE(scoped.Folder().Exists("Data/escape.qfm"));
  EXPECT_EQ(App().Game()->map.fileName, "arena.qfm");

  std::remove("Data/Maps/arena.qfm");
  std::remove("Data/Maps/dm1.qfm");
  std::remove("Data/Maps");
  // With the map files and the folder removed, save fails and the reply carries the folder and the
  // system's error text.
  const Lines failed = Run("save");
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0], "Could not save \"Data\\Maps\\arena.qfm\": cannot use the folder Data/Maps: No such file or directory.");
}

TEST_F(GameCommandsTest, SaveRefusesNamesItCouldNotOpenAgainAndSaysWhy) {
  Run("map new");
  // The blank map has no name to save under, and "new" itself is refused because that name opens a
  // blank map instead of a file.
  EXPECT_EQ(Run("save"), Lines{"This map has no name yet: save NAME."});
  EXPECT_EQ(Run("save new"), Lines{"The name \"new\" opens a blank map; save under another name."});
  EXPECT_FALSE(scoped.Folder().Exists("Data/Maps/new.qfm"));

  // 256 bytes is one over the 255-byte limit on map names, so nothing is written.
  Run("mapname " + std::string(256, 'x'));
  EXPECT_EQ(Run("save long"), Lines{"Could not save \"Data\\Maps\\long.qfm\": map name is longer than 255 bytes."});
  EXPECT_FALSE(scoped.Folder().Exists("Data/Maps/long.qfm"));
}

TEST_F(GameCommandsTest, TheResultsFollowTheCountdownUntilEscapeEndsTheGame) {
  Run("map dm1");
  // Forcing gameOver starts the end countdown; after 262 frames the game still exists and shows
  // the results.
  App().Game()->gameOver = true;
  for (int frame = 0; frame < 262; ++frame) App().Frame();
  ASSERT_NE(App().Game(), nullptr);
  EXPECT_TRUE(App().Game()->IsShowingResults());
  App().Frame();
  ASSERT_NE(App().Game(), nullptr);
  // Escape during the results ends the game on the next frame, and the log then holds the game's
  // average line.
  App().HandleMenuKey(key::kEscape);
  App().Frame();
  EXPECT_EQ(App().Game(), nullptr);
  EXPECT_NE(scoped.LogText().find("Average SF for game: "), std::string::npos);
}

}  // namespace
