// The menus' key handling driven directly, inside an application in a temporary game folder
// (no window, renderer or sound: what the keys do shows in the menu state, the preferences,
// the player name and the game they start).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "frontend/frontend.h"
#include "game/game.h"
#include "game/replay.h"
#include "game_run.h"
#include "input/input.h"
#include "map/game_map.h"
#include "net/session.h"

namespace {

// Fixture for the menu tests; gtest builds it anew for each test, so every test starts with its
// own temporary game folder and a FrontEnd on the main menu's first entry, driven only through
// HandleKey.
class MenuTest : public testing::Test {
 protected:
  // Sends the same key `times` times in a row; a count of zero or less sends nothing.
  void Press(int k, int times = 1) {
    for (int i = 0; i < times; ++i) menu.HandleKey(k);
  }
  // From the main menu's first entry to entry `entry`, selected.
  void Choose(int entry) {
    // Up stops at the top entry, so pressing it once per main entry reaches entry 0 from any
    // cursor; the downs then count straight to `entry`. Each test can therefore call Choose again
    // after Escape without tracking where the cursor was left.
    Press(key::kUpArrow, FrontEnd::kMainEntries);
    Press(key::kDownArrow, entry);
    Press(key::kEnter);
  }
  // Real map files: the list shows their titles, sorted by file name.
  void WriteMaps(int count) {
    // One small map serves every file: a single platform and three spawn points. Only the title
    // changes, so `count` files give titles "Zone 0" onward with matching file names m0, m1 and so
    // on.
    GameMap map;
    map.addPlatform(-300, 0, 300, 40);
    map.spawnPoints = {{-200, -20, 1}, {200, -20, 2}, {0, -20, 0}};
    map.rebuildBounds();
    for (int i = 0; i < count; ++i) {
      map.name = "Zone " + std::to_string(i);
      const std::string path = scoped.Folder().At("Data/Maps/m" + std::to_string(i) + ".qfm");
      scoped.Folder().WriteFile("Data/Maps/m" + std::to_string(i) + ".qfm", "");  // makes the folder
      // Mode "wb" truncates the empty file written just above, so only the map's own bytes remain.
      std::FILE* file = std::fopen(path.c_str(), "wb");
      ASSERT_NE(file, nullptr);
      // An ASSERT in a void helper ends only this helper, not the calling test.
      ASSERT_TRUE(static_cast<bool>(map.write(file)));
      std::fclose(file);
    }
  }
  void OpenOptions() {
    Choose(FrontEnd::kOptionsEntry);
    // Later presses assume the options screen, so the test stops here if the entry did not open
    // it.
    ASSERT_EQ(menu.State(), FrontEnd::kOptions);
  }

  // Members are built in declaration order, so the application exists before `menu` and outlives
  // it; the menu's keys change that application's preferences, name and game.
  ScopedApplication scoped;
  FrontEnd menu;
};

// Up at entry 0 stays at 0, and ten downs stop on entry 6, the last one.
TEST_F(MenuTest, MainMenuCursorStopsAtBothEnds) {
  Press(key::kUpArrow);
  EXPECT_EQ(menu.Cursor(), 0);
  Press(key::kDownArrow, 10);
  EXPECT_EQ(menu.Cursor(), 6);
  EXPECT_EQ(menu.EntryText(menu.Cursor()), "Join Game");
  // Sideways keys and Escape do nothing on the main menu.
  for (int k : {key::kLeftArrow, key::kRightArrow, key::kEscape, key::kA, key::kBackspace}) Press(k);
  EXPECT_EQ(menu.State(), FrontEnd::kMainMenu);
  EXPECT_EQ(menu.Cursor(), 6);
}

// Seven maps open with the cursor on 7 / 2 = 3, and the list clamps at 0 and 6 like the main menu.
TEST_F(MenuTest, MapSelectionOpensOnTheMiddleMapOfAFreshList) {
  WriteMaps(7);  // written after start-up: entering the screen must rescan
  Choose(FrontEnd::kFfaGame);
  EXPECT_EQ(menu.State(), FrontEnd::kMapSelectionFfa);
  // The map list is the active column on entry; the settings sit in the columns beside it.
  EXPECT_EQ(menu.Column(), FrontEnd::kMapColumn);
  ASSERT_EQ(menu.EntryCount(), 7);
  EXPECT_EQ(menu.Cursor(), 3);
  EXPECT_EQ(menu.EntryText(3), "Zone 3");
  Press(key::kDownArrow, 10);
  EXPECT_EQ(menu.Cursor(), 6);
  Press(key::kUpArrow, 10);
  EXPECT_EQ(menu.Cursor(), 0);
}

TEST_F(MenuTest, EscapeHighlightsTheEntryThatLedToTheScreen) {
  // The loop depends on each Escape leaving the main menu, so Choose can start over from there.
  for (int entry : {FrontEnd::kFfaGame, FrontEnd::kTeamGame, FrontEnd::kOptionsEntry}) {
    Choose(entry);
    ASSERT_NE(menu.State(), FrontEnd::kMainMenu) << entry;
    Press(key::kEscape);
    EXPECT_EQ(menu.State(), FrontEnd::kMainMenu) << entry;
    // Escape keeps the cursor on the entry that was chosen, unlike ReturnToMainMenu, which resets
    // it to 0.
    EXPECT_EQ(menu.Cursor(), entry);
  }
}

TEST_F(MenuTest, ClientCountAndFragLimitStepWithinTheirRanges) {
  struct Case {
    int entry, column, key, presses, expectedClients, expectedFrags;
  };
  // Column 0 holds the client count and column 2 the frag limit. From 4 clients, three ups give 7
  // in FFA and 10 in a team game; from 30 frags, a hundred downs stop at 5.
  const Case cases[] = {
      {FrontEnd::kFfaGame, 0, key::kUpArrow, 100, 32, 30},   // one by one up to 32
      {FrontEnd::kFfaGame, 0, key::kDownArrow, 100, 1, 30},  // down to 1
      {FrontEnd::kFfaGame, 0, key::kUpArrow, 3, 7, 30},
      {FrontEnd::kTeamGame, 0, key::kUpArrow, 100, 32, 30},  // two by two, staying even
      {FrontEnd::kTeamGame, 0, key::kDownArrow, 100, 2, 30},
      {FrontEnd::kTeamGame, 0, key::kUpArrow, 3, 10, 30},
      {FrontEnd::kFfaGame, 2, key::kUpArrow, 1000, 4, 1000},  // fives up to 1000
      {FrontEnd::kTeamGame, 2, key::kDownArrow, 100, 4, 5},   // down to 5
  };
  for (const Case& c : cases) {
    Choose(c.entry);
    // Both settings start afresh every time the screen is chosen.
    ASSERT_EQ(menu.MaxClients(), 4);
    ASSERT_EQ(menu.FragLimit(), 30);
    // Three steps left stop at the outer column; one right reaches the frag limit.
    Press(c.column == 0 ? key::kLeftArrow : key::kRightArrow, c.column == 0 ? 3 : 1);
    // Starting from kMapColumn, three lefts end at 0 and one right at 2, so the map column lies
    // between them.
    ASSERT_EQ(menu.Column(), c.column);
    Press(c.key, c.presses);
    EXPECT_EQ(menu.MaxClients(), c.expectedClients) << c.entry << " " << c.key << " x" << c.presses;
    EXPECT_EQ(menu.FragLimit(), c.expectedFrags) << c.entry << " " << c.key << " x" << c.presses;
    // Back to the main menu so the next case's Choose starts from there.
    Press(key::kEscape);
  }
}

TEST_F(MenuTest, EmptyMapListOffersNothingToMoveOrSelect) {
  for (int entry : {FrontEnd::kFfaGame, FrontEnd::kTeamGame}) {
    Choose(entry);
    // With no map files the list is empty, yet the cursor still reads 0.
    EXPECT_EQ(menu.EntryCount(), 0);
    EXPECT_EQ(menu.Cursor(), 0);
    // Moving, Enter and Space on the empty list start no game and leave the screen as it is.
    for (int k : {key::kDownArrow, key::kUpArrow, key::kEnter, key::kSpace}) Press(k);
    EXPECT_EQ(menu.Cursor(), 0);
    EXPECT_EQ(scoped.App().Game(), nullptr);
    EXPECT_EQ(menu.State(), entry == FrontEnd::kFfaGame ? FrontEnd::kMapSelectionFfa : FrontEnd::kMapSelectionTeam);
    Press(key::kEscape);
  }
}

TEST_F(MenuTest, SelectingAMapStartsAGameWithTheChosenSettings) {
  WriteMaps(3);
  Choose(FrontEnd::kTeamGame);
  // Trace: left to the client column; two ups at a team game's step of 2 take 4 to 8; two rights
  // reach the frag column, where three downs of 5 take 30 to 15; one left returns to the maps, and
  // down moves from the middle map (3 / 2 = 1) to index 2, file m2.qfm.
  Press(key::kLeftArrow);
  Press(key::kUpArrow, 2);  // 8 clients
  Press(key::kRightArrow, 2);
  Press(key::kDownArrow, 3);  // frag limit 15
  Press(key::kLeftArrow);
  Press(key::kDownArrow);  // the last map
  Press(key::kEnter);

  const Game* game = scoped.App().Game();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->map.fileName, "m2.qfm");
  EXPECT_EQ(game->GetFragLimit(), 15);
  EXPECT_EQ(game->mode, Game::kTeamGame);
  EXPECT_EQ(game->SoldierCount(), 8);
  // The menu waits on its screen until the game has finished.
  EXPECT_EQ(menu.State(), FrontEnd::kMapSelectionTeam);
  // ReturnToMainMenu sends the cursor back to entry 0.
  menu.ReturnToMainMenu();
  EXPECT_EQ(menu.State(), FrontEnd::kMainMenu);
  EXPECT_EQ(menu.Cursor(), 0);
}

TEST_F(MenuTest, FinishedGameReturnsTheApplicationsMenusToTheFirstEntry) {
  WriteMaps(1);
  Application& app = scoped.App();
  FrontEnd& menus = app.FrontEnd();
  // Through the application: down to Team Game, Enter opens its map list, and Enter on the only
  // map starts the game.
  for (int k : {key::kDownArrow, key::kEnter, key::kEnter}) app.HandleMenuKey(k);
  ASSERT_NE(app.Game(), nullptr);
  // While the game runs its keys no longer reach the menus.
  app.HandleMenuKey(key::kEscape);
  EXPECT_EQ(menus.State(), FrontEnd::kMapSelectionTeam);
  // After Finish, a single Frame is enough for the application to drop the game and reset the
  // menus.
  app.Game()->Finish();
  app.Frame();
  EXPECT_EQ(app.Game(), nullptr);
  EXPECT_EQ(menus.State(), FrontEnd::kMainMenu);
  EXPECT_EQ(menus.Cursor(), 0);
}

TEST_F(MenuTest, AMapThatVanishedStartsNothing) {
  WriteMaps(2);
  Choose(FrontEnd::kFfaGame);
  // The list was scanned when the screen opened, so it still shows two maps; the cursor sits on 2
  // / 2 = 1, which is the file just deleted.
  std::remove(scoped.Folder().At("Data/Maps/m1.qfm").c_str());
  Press(key::kSpace);
  EXPECT_EQ(scoped.App().Game(), nullptr);
  EXPECT_EQ(menu.State(), FrontEnd::kMapSelectionFfa);
}

TEST_F(MenuTest, MapEditorAndQuitEntries) {
  Choose(FrontEnd::kMapEditor);
  ASSERT_NE(scoped.App().Game(), nullptr);
  // The editor's game object must be destroyed before the next entry is chosen.
  scoped.App().DestroyGame();

  EXPECT_FALSE(scoped.App().ExitScreenShowing());
  Choose(FrontEnd::kQuit);
  // Quit only shows the farewell screen; quitting waits for a key there, as FarewellScreen checks.
  EXPECT_TRUE(scoped.App().ExitScreenShowing());
  EXPECT_FALSE(scoped.App().QuitRequested());
}

TEST_F(MenuTest, HostGameOpensTheLobbyAndJoinGameTakesTheAddress) {
  // Hosting opens the network at once and lists the host as the lobby's first entry.
  Choose(FrontEnd::kHostGame);
  ASSERT_EQ(menu.State(), FrontEnd::kLobby);
  ASSERT_NE(scoped.App().Network(), nullptr);
  EXPECT_EQ(menu.EntryText(0), "Player (Blue) - you");
  // The host's Enter goes on to the maps, and Escape there comes back to the open lobby.
  Press(key::kEnter);
  EXPECT_EQ(menu.State(), FrontEnd::kMapSelectionFfa);
  Press(key::kEscape);
  EXPECT_EQ(menu.State(), FrontEnd::kLobby);
  Press(key::kEscape);
  EXPECT_EQ(menu.State(), FrontEnd::kMainMenu);
  // Leaving the lobby closes the network.
  EXPECT_EQ(scoped.App().Network(), nullptr);

  Choose(FrontEnd::kJoinGame);
  ASSERT_EQ(menu.State(), FrontEnd::kJoinAddress);
  // The address field starts filled; three backspaces remove its last three characters, and a
  // letter is accepted like a digit or a period.
  Press(key::kBackspace, 3);
  Press(key::kDigit0 + 2);
  Press(key::kPeriod);
  Press(key::kA);
  EXPECT_EQ(menu.EntryText(0), "Address: 127.0.2.a");
  // Nine characters are shown at this point, so ten backspaces empty the field, with the last
  // press landing on empty text.
  Press(key::kBackspace, 10);
  Press(key::kSpace);  // a port needs an address before it
  for (const int k : {key::kDigit0 + 1, key::kDigit0 + 2, key::kDigit0 + 7, key::kPeriod, key::kDigit0,
                      key::kPeriod, key::kDigit0, key::kPeriod, key::kDigit0 + 1})
    Press(k);
  // Space stands for the colon before the port, once.
  Press(key::kSpace, 2);
  for (const int k : {key::kDigit0 + 2, key::kDigit0 + 4, key::kDigit0 + 6, key::kDigit0 + 8, key::kDigit0})
    Press(k);
  EXPECT_EQ(menu.JoinAddress(), "127.0.0.1:24680");
  // Enter connects as a client: a network exists, but it is not the host.
  Press(key::kEnter);
  EXPECT_EQ(menu.State(), FrontEnd::kLobby);
  ASSERT_NE(scoped.App().Network(), nullptr);
  EXPECT_FALSE(scoped.App().Network()->IsHost());
  Press(key::kEscape);
  EXPECT_EQ(scoped.App().Network(), nullptr);
}

TEST_F(MenuTest, TheHostsTabStartsATeamGameWithTheFragLimitChosen) {
  WriteMaps(1);
  Choose(FrontEnd::kHostGame);
  ASSERT_EQ(menu.State(), FrontEnd::kLobby);
  // Tab from the lobby opens the team map list, whereas Enter leads to the FFA list.
  Press(key::kTab);
  ASSERT_EQ(menu.State(), FrontEnd::kMapSelectionTeam);
  // One right goes from the map column to the frag column; three downs of 5 take 30 to 15.
  Press(key::kRightArrow);
  Press(key::kDownArrow, 3);  // frag limit 15
  Press(key::kEnter);
  // The host alone is enough players: the game begins at the next frame, for everyone.
  Application& app = scoped.App();
  // The game starts on a later frame, so this allows up to five frames for it to appear.
  for (int frame = 0; frame < 5 && !app.Game(); ++frame) app.Frame();
  ASSERT_NE(app.Game(), nullptr);
  EXPECT_EQ(app.Game()->mode, Game::kTeamGame);
  EXPECT_EQ(app.Game()->GetFragLimit(), 15);
}

TEST_F(MenuTest, OptionValuesChangeWithSidewaysKeysAndSelect) {
  OpenOptions();
  Preferences& prefs = scoped.App().Prefs();
  EXPECT_EQ(menu.EntryText(FrontEnd::kGraphicsQuality), "Graphics Quality: High");

  // Two downs from the name row reach Graphics Quality. Its values run from 0 (Low) to 2 (High);
  // sideways keys stop at the ends, while select steps up and wraps, so Medium becomes High and
  // then Low.
  Press(key::kDownArrow, 2);
  Press(key::kRightArrow);  // stops at High
  EXPECT_EQ(prefs.graphicsQuality, 2);
  Press(key::kLeftArrow, 5);  // stops at Low
  EXPECT_EQ(prefs.graphicsQuality, 0);
  EXPECT_EQ(menu.EntryText(FrontEnd::kGraphicsQuality), "Graphics Quality: Low");
  Press(key::kRightArrow);
  EXPECT_EQ(menu.EntryText(FrontEnd::kGraphicsQuality), "Graphics Quality: Medium");
  Press(key::kEnter, 2);  // select steps up and wraps from High to Low
  EXPECT_EQ(prefs.graphicsQuality, 0);

  Press(key::kDownArrow);
  // Right sets effects scaling to 1, and Space works as select, toggling it back to 0.
  Press(key::kRightArrow);
  EXPECT_EQ(prefs.dynamicEffectsScaling, 1);
  EXPECT_EQ(menu.EntryText(FrontEnd::kEffectsScaling), "Dynamic Effects Scaling: On");
  Press(key::kSpace);
  EXPECT_EQ(prefs.dynamicEffectsScaling, 0);

  Press(key::kDownArrow);
  // Left here leaves botchat at 1.
  Press(key::kLeftArrow);
  EXPECT_EQ(prefs.botchat, 1);
  EXPECT_EQ(menu.EntryText(FrontEnd::kBotchat), "Botchat: On");

  // Three rows up from Botchat reach Sound; Enter turns it off and Right turns it back on.
  Press(key::kUpArrow, 3);
  EXPECT_EQ(menu.EntryText(FrontEnd::kSound), "Sound: On");
  Press(key::kEnter);
  EXPECT_EQ(prefs.sound, 0);
  EXPECT_EQ(menu.EntryText(FrontEnd::kSound), "Sound: Off");
  Press(key::kRightArrow);
  EXPECT_EQ(prefs.sound, 1);
  Press(key::kDownArrow, 10);
  // Down stops on the last options row.
  EXPECT_EQ(menu.Cursor(), FrontEnd::kOptionEntries - 1);
}

TEST_F(MenuTest, BotSkillInTheOptionsAndBesideTheFragLimitReachesTheNextGame) {
  Application& app = scoped.App();
  OpenOptions();
  // From the first row, kBotSkillEntry downs land on Bot Skill.
  Press(key::kDownArrow, FrontEnd::kBotSkillEntry);
  EXPECT_EQ(menu.EntryText(FrontEnd::kBotSkillEntry), "Bot Skill: Normal");
  Press(key::kRightArrow, 5);  // stops at Insane
  EXPECT_EQ(app.GetBotSkill(), BotSkill::kInsane);
  // Select steps up and wraps from Insane to Easy.
  Press(key::kEnter);  // select steps up and wraps to Easy
  EXPECT_EQ(menu.EntryText(FrontEnd::kBotSkillEntry), "Bot Skill: Easy");
  Press(key::kLeftArrow);  // stops at Easy
  EXPECT_EQ(app.GetBotSkill(), BotSkill::kEasy);
  Press(key::kEscape);

  WriteMaps(1);
  Choose(FrontEnd::kTeamGame);
  // Five rights stop at the bot-skill column. It starts at Easy, the value set in the options, and
  // two ups give Hard, one level per press.
  Press(key::kRightArrow, 5);
  EXPECT_EQ(menu.Column(), FrontEnd::kBotSkillColumn);
  Press(key::kUpArrow, 2);
  EXPECT_EQ(app.GetBotSkill(), BotSkill::kHard);
  // The other settings and the map cursor stay where they were.
  EXPECT_EQ(menu.MaxClients(), 4);
  EXPECT_EQ(menu.FragLimit(), 30);
  EXPECT_EQ(menu.Cursor(), 0);
  Press(key::kEnter);
  ASSERT_NE(app.Game(), nullptr);
  // The game uses the chosen skill for every team, including kNoTeam.
  for (const int team : {Game::kNoTeam, Game::kRed, Game::kBlue})
    EXPECT_EQ(app.Game()->BotSkillOf(team), BotSkill::kHard) << team;
}

TEST_F(MenuTest, VolumesStopAtTheEndsWithSidewaysKeysAndWrapWithSelect) {
  OpenOptions();
  Settings& settings = scoped.App().Settings();
  // `volume` refers into Settings, so one loop body checks whichever volume its entry edits.
  struct Case {
    int entry;
    int& volume;
    const char* label;
  };
  for (const Case& c : {Case{FrontEnd::kMusicVolume, settings.musicVolume, "Music Volume: "},
                        Case{FrontEnd::kEffectsVolume, settings.effectsVolume, "Effects Volume: "}}) {
    SCOPED_TRACE(c.label);
    // Up once per options row reaches the first row from anywhere; the downs then count to the
    // entry.
    Press(key::kUpArrow, FrontEnd::kOptionEntries);
    Press(key::kDownArrow, c.entry);
    // Both volumes start at 10, the top: Right leaves 10, three lefts give 7, twenty stop at 0,
    // Enter steps to 1, nine rights give 10, and Space wraps to 0.
    EXPECT_EQ(menu.EntryText(c.entry), std::string(c.label) + "10");
    Press(key::kRightArrow);
    EXPECT_EQ(c.volume, 10);
    Press(key::kLeftArrow, 3);
    EXPECT_EQ(menu.EntryText(c.entry), std::string(c.label) + "7");
    Press(key::kLeftArrow, 20);
    EXPECT_EQ(c.volume, 0);
    Press(key::kEnter);
    EXPECT_EQ(c.volume, 1);
    Press(key::kRightArrow, 9);
    Press(key::kSpace);
    EXPECT_EQ(c.volume, 0);
  }
  // The other volume and the options record are left alone.
  EXPECT_EQ(scoped.App().Prefs().sound, 1);
}

TEST_F(MenuTest, ControlsBindTheNextKeyMoveItFromItsOldActionAndComeBackToDefaults) {
  // The shipped bindings are copied into the game folder and loaded, so the default keys and the
  // saved file are known.
  scoped.Folder().WriteFile("Data/binds.cfg", ReadWholeFile(SourcePath("Data/binds.cfg")));
  scoped.App().InitialiseInput();
  InputSystem& input = *scoped.App().Input();
  OpenOptions();
  Press(key::kDownArrow, FrontEnd::kControlsEntry);
  Press(key::kEnter);
  ASSERT_EQ(menu.State(), FrontEnd::kControls);
  EXPECT_EQ(menu.EntryText(0), "Move Left: LeftArrow");
  // Every action has its own row, and the last row is "Defaults".
  EXPECT_EQ(menu.EntryText(menu.EntryCount() - 1), "Defaults");

  const int jumpRow = 4, fireRow = 6;
  Press(key::kDownArrow, jumpRow);
  EXPECT_EQ(menu.EntryText(jumpRow), "Jump: Numpad0");
  Press(key::kEnter);
  EXPECT_EQ(menu.EntryText(jumpRow), "Jump: press a key");
  // After Enter the row waits for a key; Escape cancels that wait without leaving the screen.
  Press(key::kEscape);  // cancels, the screen stays
  EXPECT_EQ(menu.State(), FrontEnd::kControls);
  EXPECT_EQ(input.ActionKey(kActionJump), key::kNumpad0);

  Press(key::kEnter);
  Press(key::kF1);  // has no name: cannot be saved, so it is refused
  // A refused key keeps the screen waiting for the same slot.
  EXPECT_EQ(menu.BindingSlot(), kActionJump);
  EXPECT_EQ(input.ActionKey(kActionJump), key::kNumpad0);
  Press(key::kV);
  EXPECT_EQ(input.ActionKey(kActionJump), key::kV);
  EXPECT_EQ(menu.ControlsNote(), "Jump is now V.");
  // Each new binding is written to the bindings file straight away.
  EXPECT_NE(scoped.Folder().ReadFile("Data/binds.cfg").find("\nJump=V\n"), std::string::npos);

  // The same key for Fire leaves Jump without one, and says so.
  Press(key::kDownArrow, fireRow - jumpRow);
  Press(key::kEnter);
  Press(key::kV);
  EXPECT_EQ(menu.ControlsNote(), "V moved from Jump to Fire.");
  // Binding V to Fire takes V from Jump, and Fire's previous key is left with no command.
  EXPECT_EQ(menu.EntryText(jumpRow), "Jump: -");
  EXPECT_EQ(input.CommandOfKey(key::kV), command::kFirePrimary) << "the fire code follows at once";
  EXPECT_EQ(input.CommandOfKey(key::kSpace), 0);
  // A second input system reads the saved file back, showing that the file agrees with the
  // bindings in memory.
  InputSystem reread(nullptr);
  reread.LoadBindings(InputSystem::kBindingsPath);
  for (int slot = 0; slot < kActionCount; ++slot) EXPECT_EQ(reread.ActionKey(slot), input.ActionKey(slot)) << slot;

  // The downs stop on the last row, Defaults, which restores every binding and rewrites the file
  // byte for byte as shipped.
  Press(key::kDownArrow, 10);
  Press(key::kEnter);
  EXPECT_EQ(input.ActionKey(kActionJump), key::kNumpad0);
  EXPECT_EQ(input.ActionKey(kActionFirePrimary), key::kSpace);
  EXPECT_EQ(input.NameOfKey(input.ActionKey(kActionNextWeapon)), "RightShift");
  EXPECT_EQ(scoped.Folder().ReadFile("Data/binds.cfg"), ReadWholeFile(SourcePath("Data/binds.cfg")));

  Press(key::kEscape);
  EXPECT_EQ(menu.State(), FrontEnd::kOptions);
  // Escape returns to the options with the cursor on Controls.
  EXPECT_EQ(menu.Cursor(), FrontEnd::kControlsEntry);
}

TEST_F(MenuTest, ReplaysScreenListsNewestFirstWithScoresAndNamesADamagedFileWithItsReason) {
  Replay older;
  older.recordedAt = "2026-12-12 20:05:09";
  older.mapFile = "forts.qfm";
  older.mode = Game::kTeamGame;
  older.scores = {{"Player", 3, Game::kRed}, {"Nib", 4, Game::kBlue}, {"Quill", 5, Game::kRed}};
  // 80 frames to a second: 80 * 3 + 40 = 280 frames shows as 0:03, rounded down.
  older.frames.resize(80 * 75);  // 75 s
  Replay newer;
  newer.recordedAt = "2026-12-13 02:16:41";
  newer.mapFile = "dm1.qfm";
  newer.scores = {{"Player", 7, 0}, {"Quill", 12, 0}, {"Nib", 9, 0}, {"Inkblot", 1, 0}};
  newer.frames.resize(80 * 3 + 40);
  // This file has too few bytes to read, so it appears with its reason rather than being left out.
  scoped.Folder().WriteFile("Replays/a damaged one.qfr", "QFRP\x02");
  std::string error;
  // The file names are not in date order: the list goes by when they were recorded.
  ASSERT_TRUE(SaveReplay(scoped.Folder().At("Replays/c.qfr"), older, error)) << error;
  ASSERT_TRUE(SaveReplay(scoped.Folder().At("Replays/b.qfr"), newer, error)) << error;

  OpenOptions();
  Press(key::kDownArrow, FrontEnd::kReplaysEntry);
  EXPECT_EQ(menu.EntryText(menu.Cursor()), "Replays");
  Press(key::kEnter);
  ASSERT_EQ(menu.State(), FrontEnd::kReplays);
  EXPECT_STREQ(FrontEnd::Title(menu.State()), "Replays");
  ASSERT_EQ(menu.EntryCount(), 3);
  EXPECT_EQ(menu.Cursor(), 0);
  // The map shows without its extension. FFA scores are listed by falling score, three names (the
  // fourth, with 1, is left out); team scores are summed per team, so Red 3 + 5 = 8 and Blue 4.
  EXPECT_EQ(menu.EntryText(0), "dm1  2026-12-13 02:16  0:03  Quill 12, Nib 9, Player 7");
  EXPECT_EQ(menu.EntryText(1), "forts  2026-12-12 20:05  1:15  Red 8, Blue 4");
  EXPECT_EQ(menu.EntryText(2), "a damaged one.qfr: the file ends inside the format version");

  // Choosing the damaged one keeps the list and says why on the console's log.
  Press(key::kDownArrow, 2);
  Press(key::kEnter);
  EXPECT_EQ(menu.State(), FrontEnd::kReplays);
  EXPECT_EQ(scoped.App().Game(), nullptr);
  EXPECT_NE(scoped.LogText().find("Cannot play the replay a damaged one.qfr: the file ends inside the format version"),
            std::string::npos);
  Press(key::kEscape);
  EXPECT_EQ(menu.State(), FrontEnd::kOptions);
  EXPECT_EQ(menu.Cursor(), FrontEnd::kReplaysEntry);
}

TEST_F(MenuTest, QualityOutsideItsRangeShowsAndStepsWithinIt) {
  Preferences& prefs = scoped.App().Prefs();
  OpenOptions();
  Press(key::kDownArrow, 2);
  struct Case {
    int stored, key;
    const char* shown;
    int after;
  };
  // A stored value outside 0..2 shows as the nearer end and steps from there: 7 reads High, so
  // Left gives 1 and select wraps to 0; -40 reads Low, so Right gives 1 and Left stays at 0.
  const Case cases[] = {
      {7, key::kLeftArrow, "Graphics Quality: High", 1},
      {7, key::kEnter, "Graphics Quality: High", 0},
      {-40, key::kRightArrow, "Graphics Quality: Low", 1},
      {-40, key::kLeftArrow, "Graphics Quality: Low", 0},
  };
  for (const Case& c : cases) {
    prefs.graphicsQuality = c.stored;
    EXPECT_EQ(menu.EntryText(FrontEnd::kGraphicsQuality), c.shown) << c.stored;
    Press(c.key);
    EXPECT_EQ(prefs.graphicsQuality, c.after) << c.stored << " " << c.key;
  }
}

TEST_F(MenuTest, PlayerNameTakesLettersDigitsAndSpacesUpToFourteen) {
  Application& app = scoped.App();
  OpenOptions();
  // Entering with Enter types nothing; Backspace empties the name and stops at empty.
  EXPECT_EQ(app.PlayerName(), "Player");
  // Eight backspaces on the six-letter default empty the name; the last two do nothing.
  Press(key::kBackspace, 8);
  EXPECT_EQ(app.PlayerName(), "");
  // Letters, digits and space are typed; period, Tab and F1 are ignored.
  for (int k : {key::kA, key::kZ, key::kDigit0, key::kDigit9, key::kSpace, key::kPeriod, key::kTab, key::kF1}) Press(k);
  EXPECT_EQ(app.PlayerName(), "az09 ");
  EXPECT_EQ(menu.EntryText(FrontEnd::kPlayerName), "Player Name: az09 ");
  Press(key::kN, 20);
  // The five typed characters plus nine n's make fourteen, where the further presses stop.
  EXPECT_EQ(app.PlayerName(), "az09 nnnnnnnnn");
  ASSERT_EQ(app.PlayerName().size(), FrontEnd::kMaxNameLength);
  // At the limit Backspace still works, and frees room for one more.
  Press(key::kBackspace);
  Press(key::kX);
  EXPECT_EQ(app.PlayerName(), "az09 nnnnnnnnx");

  // A longer name from the preferences can only shrink.
  app.SetPlayerName("abcdefghijklmnopqrstuvw");
  // The 23-character name loses one character, to 22, but Y is still refused because the name is
  // over the limit.
  Press(key::kBackspace);
  Press(key::kY);
  EXPECT_EQ(app.PlayerName(), "abcdefghijklmnopqrstuv");

  // Only the first entry edits the name.
  Press(key::kDownArrow);
  // On the row below the name, a letter key changes nothing.
  Press(key::kA + 1);
  Press(key::kUpArrow);
  EXPECT_EQ(app.PlayerName(), "abcdefghijklmnopqrstuv");
}

TEST_F(MenuTest, SpaceThatOpensTheOptionsTypesNoSpace) {
  Press(key::kDownArrow, FrontEnd::kOptionsEntry);
  // The Space that opens the options is not typed into the name; only the next one adds a space.
  Press(key::kSpace);
  ASSERT_EQ(menu.State(), FrontEnd::kOptions);
  EXPECT_EQ(scoped.App().PlayerName(), "Player");
  Press(key::kSpace);
  EXPECT_EQ(scoped.App().PlayerName(), "Player ");
}

TEST(MenuTexts, TitlesAndTickerLines) {
  EXPECT_STREQ(FrontEnd::Title(FrontEnd::kMainMenu), "Quillfray 2");
  EXPECT_STREQ(FrontEnd::Title(FrontEnd::kMapSelectionFfa), "Select Combat Zone (FFA)");
  EXPECT_STREQ(FrontEnd::Title(FrontEnd::kMapSelectionTeam), "Select Combat Zone (Team)");
  EXPECT_STREQ(FrontEnd::Title(FrontEnd::kOptions), "Options");
  EXPECT_STREQ(FrontEnd::CreditsLine(5), "No stick figures were harmed during the making of this game.");
  EXPECT_STREQ(FrontEnd::CreditsLine(9), "Our favourite game development website...");
  // Index 11 gives the same line as index 0, so indexes past the end wrap around to the start.
  EXPECT_STREQ(FrontEnd::CreditsLine(11), FrontEnd::CreditsLine(0));
  for (int i = 0; i < FrontEnd::kCreditsLines; ++i) EXPECT_GT(std::string(FrontEnd::CreditsLine(i)).size(), 10u) << i;
}

TEST(MenuTexts, TickerFadesInAboveEightHundredAndOutBelowOneHundredFifteen) {
  // Above 800 the alpha rises as 1030 minus the position, so 1000 gives 30 and 800.5 gives 229
  // after truncation; from 800 down to 115 it holds at 230; below that it is twice the position,
  // so 114.9 gives 229 and 50 gives 100.
  const std::vector<std::pair<float, int>> cases = {
      {1030.0f, 0}, {1000.0f, 30}, {800.5f, 229}, {800.0f, 230}, {115.0f, 230}, {114.9f, 229}, {50.0f, 100}, {0.0f, 0},
  };
  for (const auto& [position, alpha] : cases) EXPECT_EQ(FrontEnd::CreditsAlpha(position), alpha) << position;
}

TEST(FarewellScreen, EveryKeyQuitsAndOnlyVAsksForTheWebSite) {
  // A fresh application for each key keeps one key's quit and website flags from carrying over
  // into the next.
  for (int k : {key::kV, key::kEnter, key::kEscape, key::kU, key::kNone}) {
    ScopedApplication scoped;
    Application& app = scoped.App();
    app.ShowExitScreen();
    app.HandleMenuKey(k);
    EXPECT_TRUE(app.QuitRequested()) << k;
    EXPECT_EQ(app.VisitWebsite(), k == key::kV) << k;
    // The key went to the farewell screen, not to the menu behind it.
    EXPECT_EQ(app.FrontEnd().State(), FrontEnd::kMainMenu);
    EXPECT_EQ(app.FrontEnd().Cursor(), 0);
  }
}

}  // namespace
