// The game's rules run headless: set-up, bot names and teams, respawning, scoring, the end
// countdown and the keys of the quit question. No renderer and no keyboard exist here, so
// RunFrame only updates.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "game/game.h"
#include "input/input.h"
#include "weapons/weapon.h"

namespace {

// Three profiles, so a six-slot game passes through them more than once.
constexpr const char* kThreeBots =
    "bot\n{\n\tname=A\n}\n"
    "bot\n{\n\tname=B\n}\n"
    "bot\n{\n\tname=C\n}\n";

// A table holding only the Platinum section, the weapon set-up hands every soldier.
constexpr const char* kPlatinumOnly =
    "[Platinum]\nTemplate=Platinum\nName=Platinum Pistol\nHand=2,1\nFire=-8,-3\nAmmo=8\n[End]\n";

class GameRulesTest : public testing::Test {
 protected:
  // Both files are written before any game is made, because creating one reads them from the
  // folder (see the unarmed test, which rewrites the table before Start).
  GameRulesTest() {
    scoped.Folder().WriteFile("Data/BotFiles/Bots.cfg", kThreeBots);
    scoped.Folder().WriteFile("Data/QFwep.wtb", kPlatinumOnly);
  }

  // A floor with a red, a blue and a neutral spawn point on it.
  static GameMap SmallMap(bool withSpawns = true) {
    GameMap map;
    map.addPlatform(-300, 0, 300, 40);
    if (withSpawns) map.spawnPoints = {{-200, -20, Game::kRed}, {200, -20, Game::kBlue}, {0, -20, 0}};
    map.rebuildBounds();
    return map;
  }

  // The set-up comes from the application, so seeding its generator first makes two Starts play
  // alike.
  std::unique_ptr<Game> Start(int clients, int mode, bool withSpawns = true) {
    auto game = std::make_unique<Game>(clients, mode, App().NewGameSetUp(true));
    game->TakeMap(SmallMap(withSpawns));
    game->SetUpPlayers();
    return game;
  }

  ScopedApplication scoped;
};

TEST_F(GameRulesTest, ProfilesAreHandedOutInOrderWithPassSuffixes) {
  auto game = Start(6, Game::kFreeForAll);
  const std::vector<int>& order = game->botProfiles.Order();
  ASSERT_EQ(order.size(), 3u);
  auto nameOf = [&](int position) { return game->botProfiles.ProfileAt(order[position]).name; };
  // The player takes the first profile; the last one of a pass already carries the next suffix.
  const std::vector<std::string> expected = {nameOf(1), nameOf(2) + "_1", nameOf(0) + "_1", nameOf(1) + "_1",
                                             nameOf(2) + "_2"};
  // Slot s gets order[s % 3]. Slot 3 wraps to order[0] with "_1", and slot 5 on order[2] already
  // has "_2" because slot 2 was the last of the first pass.
  for (int slot = 1; slot < 6; ++slot) {
    EXPECT_EQ(game->SoldierAt(slot).name, expected[slot - 1]) << "slot " << slot;
    EXPECT_EQ(game->SoldierAt(slot).botProfile, order[slot % 3]) << "slot " << slot;
  }
  // The player's soldier answers with the name passed to GetName, not a profile name.
  EXPECT_EQ(game->SoldierAt(0).GetName("Zed"), "Zed");
}

TEST_F(GameRulesTest, SetUpMakesEveryoneDeadArmedAndOnTeams) {
  auto ffa = Start(4, Game::kFreeForAll);
  auto team = Start(4, Game::kTeamGame);
  for (int slot = 0; slot < 4; ++slot) {
    const Soldier& s = team->SoldierAt(slot);
    // Team games alternate blue on even slots and red on odd ones. Free-for-all leaves everyone on
    // no team.
    EXPECT_EQ(s.team, slot % 2 == 0 ? Game::kBlue : Game::kRed) << slot;
    EXPECT_EQ(ffa->SoldierAt(slot).team, Game::kNoTeam);
    EXPECT_FALSE(s.alive);
    EXPECT_EQ(s.slot, slot);
    ASSERT_NE(s.CurrentWeaponObject(), nullptr);
    EXPECT_EQ(s.CurrentWeaponObject()->SectionName(), "Platinum");
  }
  EXPECT_EQ(team->endCountdown, Game::kGameRunning);
  EXPECT_EQ(team->GetFragLimit(), 30);
  EXPECT_EQ(team->centreMessage, "Welcome to Quillfray II");
  // A count below one still makes the player's slot.
  EXPECT_EQ(Start(0, Game::kFreeForAll)->SoldierCount(), 1);
}

TEST_F(GameRulesTest, AWeaponTableWithoutThePistolLeavesSoldiersUnarmedAndSaysSo) {
  // The table is replaced before Start, which is when it is read.
  scoped.Folder().WriteFile("Data/QFwep.wtb", "[M4]\nTemplate=M4\n[End]\n");
  auto game = Start(2, Game::kFreeForAll);
  EXPECT_EQ(game->SoldierAt(0).CurrentWeaponObject(), nullptr);
  EXPECT_TRUE(game->SoldierAt(1).weapons.empty());
  MatchEvents events;
  game->TakeEvents(events);
  // The missing weapon is reported as a log line event rather than failing set-up.
  EXPECT_NE(std::find(events.begin(), events.end(),
                      MatchEvent{MatchEvent::kLogLine, "No weapon \"Platinum\" in the weapon table"}),
            events.end());
  // The frame and the fire command cope with an unarmed player.
  for (int i = 0; i < 310; ++i) game->RunFrame();
  ASSERT_TRUE(game->Player().alive);
  game->HandleCommand(command::kFirePrimary);
  game->HandleCommand(command::kNextWeapon);
  // After firing and switching with no weapons, the current weapon index stays -1.
  EXPECT_EQ(game->Player().currentWeapon, -1);
}

TEST_F(GameRulesTest, EverybodySpawnsTogether300UnitsLaterAtASpawnOfTheirTeam) {
  auto game = Start(6, Game::kTeamGame);
  // On 299 frames nobody is alive yet; the 300th brings all six back at once.
  for (int i = 0; i < 299; ++i) game->RunFrame();
  for (int slot = 0; slot < 6; ++slot) EXPECT_FALSE(game->SoldierAt(slot).alive);
  game->RunFrame();
  for (int slot = 0; slot < 6; ++slot) {
    const Soldier& s = game->SoldierAt(slot);
    ASSERT_TRUE(s.alive) << slot;
    // Each soldier lands on its own team's spawn, red at -200 and blue at 200. None lands on the
    // neutral point at 0.
    EXPECT_EQ(s.position, (WorldPoint{s.team == Game::kRed ? -200.0f : 200.0f, -20.0f})) << slot;
    EXPECT_EQ(s.weapons.size(), 1u);
  }
}

TEST_F(GameRulesTest, ANetworkGamesHumansFollowTheirOwnInputsUntilTheyLeave) {
  // Plays the same game twice from the same seed; after Ann leaves, her slot's input either
  // keeps coming (stale) or stops. Gives her soldier's place 40 frames after the leave.
  const auto playLeavingAnn = [&](bool staleInputAfterLeaving) {
    // The same seed before each run makes both plays identical up to the point where their inputs
    // differ.
    scoped.App().Random().Seed(7);
    auto game = Start(4, Game::kFreeForAll);
    game->SetHumans({"Host", "Ann", "Bo"}, 2);
    for (int i = 0; i < 300; ++i) game->RunFrame();
    EXPECT_TRUE(game->SoldierAt(1).alive && game->SoldierAt(2).alive);
    EXPECT_EQ(game->SoldierAt(1).GetName("Local"), "Ann");
    EXPECT_EQ(game->SoldierAt(0).GetName("Local"), "Host");
    EXPECT_EQ(game->LocalSlot(), 2);
    EXPECT_EQ(game->FollowedSlot(), 2);

    // Slot 1 runs right by its own input; slot 2 holds nothing and stays.
    FrameInput input;
    // The first peer entry drives slot 1 here. The local slot 2 follows input's own held actions,
    // which are none.
    input.peers = {{1u << kActionMoveRight, {}}, {}};
    const float x1 = game->SoldierAt(1).position.x;
    const float x2 = game->SoldierAt(2).position.x;
    for (int i = 0; i < 40; ++i) game->RunFrame(input);
    EXPECT_GT(game->SoldierAt(1).position.x, x1 + 20.0f);
    EXPECT_FLOAT_EQ(game->SoldierAt(2).position.x, x2);
    EXPECT_TRUE(game->IsHuman(1) && game->IsHuman(2) && !game->IsHuman(3));

    // Ann leaves: a bot plays her slot from this frame.
    FrameInput leaving = input;
    leaving.events = {{GameEvent::kLeave, 1, ""}};
    game->RunFrame(leaving);
    EXPECT_FALSE(game->IsHuman(1));
    EXPECT_TRUE(game->IsHuman(2));
    // Only the run without stale input clears the first peer's actions after the leave.
    if (!staleInputAfterLeaving) input.peers[0] = {};
    for (int i = 0; i < 40; ++i) game->RunFrame(input);
    return game->SoldierAt(1).position;
  };
  // Her input no longer counts: the bot plays exactly as it does without it.
  const WorldPoint withStaleInput = playLeavingAnn(true);
  const WorldPoint withoutInput = playLeavingAnn(false);
  // Equal positions show that the bot in slot 1 ignores whatever that peer entry still holds.
  EXPECT_FLOAT_EQ(withStaleInput.x, withoutInput.x);
  EXPECT_FLOAT_EQ(withStaleInput.y, withoutInput.y);
}

TEST_F(GameRulesTest, WithoutSpawnPointsEveryoneStaysDead) {
  auto game = Start(3, Game::kFreeForAll, false);
  for (int i = 0; i < 400; ++i) game->RunFrame();
  for (int slot = 0; slot < 3; ++slot) EXPECT_FALSE(game->SoldierAt(slot).alive);
  // With no spawn point the dead time keeps growing past the 300 that would respawn.
  EXPECT_GE(game->SoldierAt(0).deadTime, 400.0f);
}

struct FragCase {
  const char* what;
  int mode;
  // Slot parity decides the team in team games, as set-up assigns it.
  int killerSlot, victimSlot;  // team games: even slots blue, odd slots red
  bool countdownRunning;
  int killerFrags, blueScore, redScore;
};

TEST_F(GameRulesTest, CreditFragScoresKillsTeamKillsAndNothingElse) {
  const FragCase cases[] = {
      {"free-for-all kill", Game::kFreeForAll, 0, 1, false, 1, 0, 0},
      {"enemy kill", Game::kTeamGame, 0, 1, false, 1, 1, 0},
      {"team kill", Game::kTeamGame, 0, 2, false, -1, -1, 0},
      {"red team kill", Game::kTeamGame, 1, 3, false, -1, 0, -1},
      {"own hand", Game::kTeamGame, 1, 1, false, 0, 0, 0},
      {"during the countdown", Game::kTeamGame, 0, 1, true, 0, 0, 0},
  };
  // A team kill costs the killer one frag and the killer's team one point. A frag by one's own
  // hand or during the end countdown changes nothing.
  for (const FragCase& c : cases) {
    auto game = Start(4, c.mode);
    if (c.countdownRunning) game->EndGame();
    game->CreditFrag(game->SoldierAt(c.killerSlot), game->SoldierAt(c.victimSlot));
    EXPECT_EQ(game->SoldierAt(c.killerSlot).frags, c.killerFrags) << c.what;
    EXPECT_EQ(game->teamScores[Game::kBlue], c.blueScore) << c.what;
    EXPECT_EQ(game->teamScores[Game::kRed], c.redScore) << c.what;
    EXPECT_EQ(game->teamScores[0], 0) << c.what;
    // lastVictim is only set when the frag counts.
    EXPECT_EQ(game->SoldierAt(c.killerSlot).lastVictim,
              c.killerSlot == c.victimSlot || c.countdownRunning ? -1 : c.victimSlot)
        << c.what;
    // The default limit of 30 is far off, so no case ends the game.
    EXPECT_FALSE(game->gameOver) << c.what;
  }
}

TEST_F(GameRulesTest, AFragLimitReachedByASoldierOrATeamEndsTheGame) {
  auto solo = Start(4, Game::kFreeForAll);
  solo->SetFragLimit(2);
  solo->CreditFrag(solo->SoldierAt(1), solo->SoldierAt(2));
  EXPECT_FALSE(solo->gameOver);
  solo->CreditFrag(solo->SoldierAt(1), solo->SoldierAt(3));
  // The second frag brings slot 1 to the limit of 2.
  EXPECT_TRUE(solo->gameOver);

  // Slots 0 and 2 are blue: one frag each makes two for the team, none alone.
  auto team = Start(4, Game::kTeamGame);
  team->SetFragLimit(2);
  team->CreditFrag(team->SoldierAt(0), team->SoldierAt(1));
  team->CreditFrag(team->SoldierAt(2), team->SoldierAt(3));
  EXPECT_EQ(team->SoldierAt(0).frags, 1);
  // The team's total reaches the limit while no single soldier does.
  EXPECT_TRUE(team->gameOver);
}

TEST_F(GameRulesTest, TheEndCountdownFadesToBlackAndThenShowsTheResults) {
  struct Fade {
    float countdown;
    int alpha;
  };
  // Alpha is 255 minus the countdown, with fractions dropped and values below zero held at zero.
  // So 200 gives 55, 0.5 gives 254, and 260 or 255 gives 0.
  for (const Fade& f :
       {Fade{260, 0}, Fade{255.5f, 0}, Fade{255, 0}, Fade{254.5f, 0}, Fade{200, 55}, Fade{0.5f, 254}, Fade{0, 255}})
    EXPECT_EQ(EndFadeAlpha(f.countdown), f.alpha) << f.countdown;

  auto game = Start(2, Game::kFreeForAll);
  game->gameOver = true;
  game->RunFrame();  // finds gameOver and starts the countdown at its end
  EXPECT_FALSE(game->gameOver);
  EXPECT_EQ(game->endCountdown, 260.0f);
  game->EndGame();  // a second limit keeps the running countdown
  for (int i = 0; i < 100; ++i) game->RunFrame();
  game->EndGame();
  // The second EndGame after 100 frames leaves the countdown at 160 instead of restarting it.
  EXPECT_EQ(game->endCountdown, 160.0f);
  for (int i = 0; i < 160; ++i) game->RunFrame();
  EXPECT_EQ(game->endCountdown, 0.0f);
  EXPECT_FALSE(game->IsShowingResults());
  // Reaching zero is not enough: it takes one more frame to switch to the results.
  game->RunFrame();
  EXPECT_EQ(game->endCountdown, 0.0f);
  EXPECT_TRUE(game->IsShowingResults());
}

TEST_F(GameRulesTest, QuitQuestionAndTheOtherGameKeys) {
  auto game = Start(2, Game::kFreeForAll);
  EXPECT_TRUE(game->AcceptsCommands());
  game->HandleKey(key::kN);
  EXPECT_FALSE(game->quitPrompt);
  game->HandleKey(key::kY);  // no question asked: Y does nothing
  EXPECT_FALSE(game->IsFinished());

  game->HandleKey(key::kEscape);
  EXPECT_TRUE(game->quitPrompt);
  // While the question is open, commands are refused.
  EXPECT_FALSE(game->AcceptsCommands());
  game->HandleKey(key::kEscape);  // asking again changes nothing
  EXPECT_TRUE(game->quitPrompt);
  game->HandleKey(key::kN);
  EXPECT_FALSE(game->quitPrompt);
  EXPECT_TRUE(game->AcceptsCommands());
  game->HandleKey(key::kEscape);
  game->HandleKey(key::kY);
  EXPECT_TRUE(game->IsFinished());

  auto results = Start(2, Game::kFreeForAll);
  results->showingResults = true;
  results->HandleKey(key::kEscape);
  // On the results screen Escape finishes at once, without asking.
  EXPECT_TRUE(results->IsFinished());
  EXPECT_FALSE(results->quitPrompt);

  auto keys = Start(2, Game::kFreeForAll);
  const bool arcade = keys->arcadeMode;
  keys->HandleKey(key::kTab);
  keys->HandleKey(key::kF5);
  // Tab flips arcade mode and F5 turns the frame counter on.
  EXPECT_NE(keys->arcadeMode, arcade);
  EXPECT_TRUE(keys->showFps);
  keys->HandleKey(key::kX);  // the player is dead: no slow motion
  EXPECT_FALSE(keys->Player().slowMotion);
  // After 300 frames the player has spawned, so X now toggles slow motion on and off.
  for (int i = 0; i < 300; ++i) keys->RunFrame();
  keys->HandleKey(key::kX);
  EXPECT_TRUE(keys->Player().slowMotion);
  keys->HandleKey(key::kX);
  EXPECT_FALSE(keys->Player().slowMotion);
  keys->HandleCommand(command::kFinish);
  EXPECT_TRUE(keys->IsFinished());
}

TEST_F(GameRulesTest, ScreenshotNumbersContinueAfterExistingFilesAndStopAt256) {
  auto game = Start(1, Game::kFreeForAll);
  scoped.Folder().WriteFile("Screenshots/Screen0.tga", "x");
  scoped.Folder().WriteFile("Screenshots/Screen1.tga", "x");
  // Numbering continues from the first free number after the existing files.
  EXPECT_EQ(NextScreenshotNumber(), 2);
  for (int k = 2; k < 256; ++k) scoped.Folder().WriteFile("Screenshots/Screen" + std::to_string(k) + ".tga", "x");
  // With 0 to 255 all taken, the next number is 256.
  EXPECT_EQ(NextScreenshotNumber(), 256);
}

TEST_F(GameRulesTest, LeavingTheGameLogsTheAverageSpeedFactor) {
  std::filesystem::create_directories(scoped.Folder().At("Data/Maps"));
  std::filesystem::copy_file(QF_SOURCE_DIR "/Data/Maps/duel.qfm", scoped.Folder().At("Data/Maps/duel.qfm"));
  scoped.App().StartGame("duel.qfm", 1, "ffa", Game::kDefaultFragLimit);
  ASSERT_NE(scoped.App().Game(), nullptr) << scoped.LogText();
  scoped.App().DestroyGame();
  // The line is written when the game is destroyed, and the expected text pins six decimal places.
  EXPECT_NE(scoped.LogText().find("Average SF for game: 1.000000"), std::string::npos) << scoped.LogText();
}

TEST_F(GameRulesTest, AMatchDrawsOnlyFromItsOwnGeneratorAndHandsWhatItAsksForToItsOwner) {
  const unsigned runState = scoped.App().Random().State();
  auto game = Start(4, Game::kFreeForAll);
  const unsigned matchState = game->random.State();
  for (int frame = 0; frame < 400; ++frame) game->RunFrame();
  // Playing 400 frames leaves the application's generator untouched, while the match's own one
  // moves.
  EXPECT_EQ(scoped.App().Random().State(), runState);
  EXPECT_NE(game->random.State(), matchState);

  MatchEvents events;
  game->TakeEvents(events);
  Soldier& victim = game->SoldierAt(2);
  // A dead soldier is respawned first so that Die has a living soldier to kill.
  if (!victim.alive) game->Respawn(victim);
  victim.Die(*game, 1, kDeathShot);
  game->TakeEvents(events);
  const auto has = [&events](MatchEvent::Kind kind, const std::string& text) {
    for (const MatchEvent& event : events)
      if (event.kind == kind && event.text.find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has(MatchEvent::kPlaySound, "die4.wav"));
  EXPECT_TRUE(has(MatchEvent::kConsoleLine, victim.name));
  // TakeEvents replaces the vector's contents and empties the match's queue, so a second call at
  // once gives nothing.
  game->TakeEvents(events);
  EXPECT_TRUE(events.empty());
}

TEST_F(GameRulesTest, TheSpeedOfAFrameComesFromItsInputAndAPauseInItStopsIt) {
  auto game = Start(2, Game::kFreeForAll);
  FrameInput input;
  input.rawFactor = 2.0f;
  input.timeScale = 0.25f;
  game->RunFrame(input);
  // The frame's speed is the raw factor times the time scale: 2 times 0.25 gives 0.5.
  EXPECT_FLOAT_EQ(game->SpeedFactor(), 0.5f);
  EXPECT_FLOAT_EQ(game->TimeScale(), 0.25f);
  input.events = {{GameEvent::kKey, key::kP, ""}};
  game->RunFrame(input);
  EXPECT_TRUE(game->IsPaused());
  // A pause key arriving in the frame's events stops that frame: its speed factor is zero.
  EXPECT_FLOAT_EQ(game->SpeedFactor(), 0.0f);
}

}  // namespace
