// A match saved at any frame and put back into a freshly made one plays on exactly as the
// original does, on real maps and tables, headless; a damaged snapshot is refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "game/game.h"
#include "game/replay.h"
#include "game_run.h"
#include "input/input.h"
#include "platform/files.h"
#include "platform/window.h"
#include "render/gl_renderer.h"

namespace {

struct MatchCase {
  const char* map;
  int soldiers;
  int mode;
  BotSkill skill = BotSkill::kNormal;
  bool everyWeapon = false;  // everyone alive at the first snapshot carries the whole table
  bool humans = false;       // a network game: slots 0 to 2 are people with inputs of their own
  float timeScale = 1.0f;
  BotRules rules = kLatestBotRules;  // the original's; a restored match takes them from the snapshot
};

class GameSnapshotTest : public testing::Test {
 protected:
  GameSnapshotTest() {
    for (const char* file : {"Data/QFwep.wtb", "Data/BotFiles/Bots.cfg", "Data/BotFiles/Chat.cfg",
                             "Data/BotFiles/Response.cfg", "Data/LDefault.qfv", "Data/UDefault.qfv",
                             "Data/Maps/dm1.qfm", "Data/Maps/forts.qfm", "Data/Maps/expanse.qfm", "Data/Maps/duel.qfm"})
      scoped.Folder().WriteFile(file, ReadWholeFile(SourcePath(file)));
  }

  // Made the way the application makes a match, but standing alone beside any other.
  std::unique_ptr<Game> MakeMatch(const MatchCase& c) {
    GameMap map;
    const std::string path = scoped.Folder().Path() + "/Data/Maps/" + c.map;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    EXPECT_NE(file, nullptr) << path;
    if (!file) return nullptr;
    const MapFileResult read = map.read(file);
    std::fclose(file);
    EXPECT_TRUE(read.ok) << read.message;
    auto game = std::make_unique<Game>(c.soldiers, c.mode, App().NewGameSetUp(true));
    game->TakeMap(std::move(map));
    game->SetBotSkill(c.skill);
    game->botChat = true;
    game->SetUpPlayers();
    if (c.humans) game->SetHumans({"Ann", "Bob", "Cy"}, 0);
    return game;
  }

  // Inputs that press everything at some time, the same for every match given the frame.
  static FrameInput InputAt(const MatchCase& c, int frame) {
    const auto bits = [](std::uint32_t seed) {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 8) & ((1u << kActionCount) - 1) & ~(1u << kActionDropJetpack);
    };
    FrameInput input;
    input.timeScale = c.timeScale;
    input.rawFactor = 0.75f + static_cast<float>(frame % 7) * 0.1f;
    input.heldActions = bits(static_cast<std::uint32_t>(frame / 9));
    if (frame % 53 == 0) input.events.push_back({GameEvent::kCommand, command::kNextWeapon, ""});
    if (frame % 97 == 0) input.events.push_back({GameEvent::kCommand, command::kFireSecondary, ""});
    if (c.humans) {
      for (int peer = 0; peer < 2; ++peer) {
        PeerInput other;
        other.heldActions = bits(static_cast<std::uint32_t>(frame / 11 + 1000 * (peer + 1)));
        if (frame % 61 == peer) other.commands.push_back(command::kNextWeapon);
        input.peers.push_back(other);
      }
      // One human leaves half-way through.
      if (frame == 1200) input.events.push_back({GameEvent::kLeave, 2, ""});
    }
    return input;
  }

  static void GiveEveryWeapon(Game& game) {
    for (int slot = 0; slot < game.SoldierCount(); ++slot)
      if (game.SoldierAt(slot).alive) game.SoldierAt(slot).Give("all", &game.Weapons());
  }

  ScopedApplication scoped;
};

TEST_F(GameSnapshotTest, ARestoredMatchPlaysOnExactlyAsTheOriginal) {
  const MatchCase cases[] = {
      {"dm1.qfm", 8, Game::kFreeForAll},
      {"forts.qfm", 8, Game::kTeamGame, BotSkill::kHard},
      {"duel.qfm", 8, Game::kFreeForAll, BotSkill::kInsane, true},
      {"dm1.qfm", 6, Game::kFreeForAll, BotSkill::kEasy, false, true},
      {"dm1.qfm", 8, Game::kTeamGame, BotSkill::kNormal, true, false, 0.3f},
      {"expanse.qfm", 128, Game::kFreeForAll, BotSkill::kNormal, true},
      // An old replay's match, as the one that scouts ahead of a watched replay restores it.
      {"forts.qfm", 8, Game::kTeamGame, BotSkill::kInsane, false, false, 1.0f, BotRules::kFirst},
  };
  const int snapshotFrames[] = {100, 700, 1500};
  constexpr int kPlayedOn = 2000;
  const int lastFrame = snapshotFrames[2] + kPlayedOn;
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(std::string(c.map) + " with " + std::to_string(c.soldiers));
    std::unique_ptr<Game> original = MakeMatch(c);
    ASSERT_NE(original, nullptr);
    original->botRules = c.rules;
    std::vector<std::vector<std::uint8_t>> saved;
    std::vector<std::uint64_t> checksums(lastFrame + 1);
    for (int frame = 0; frame < lastFrame; ++frame) {
      if (saved.size() < 3 && frame == snapshotFrames[saved.size()]) {
        if (c.everyWeapon && saved.empty()) GiveEveryWeapon(*original);
        saved.emplace_back();
        original->Save(saved.back());
      }
      original->RunFrame(InputAt(c, frame));
      checksums[frame + 1] = WorldChecksum(*original, original->random.State());
    }
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_GT(original->worldObjects.Size(), 0u);
    std::vector<std::uint8_t> originalEnd;
    original->Save(originalEnd);

    for (std::size_t i = 0; i < saved.size(); ++i) {
      SCOPED_TRACE("restored at frame " + std::to_string(snapshotFrames[i]));
      std::unique_ptr<Game> restored = MakeMatch(c);
      std::string error;
      ASSERT_TRUE(restored->Restore(saved[i], error)) << error;
      std::vector<std::uint8_t> again;
      restored->Save(again);
      EXPECT_EQ(again, saved[i]);
      int firstDrift = -1;
      for (int frame = snapshotFrames[i]; frame < lastFrame; ++frame) {
        restored->RunFrame(InputAt(c, frame));
        if (firstDrift < 0 && WorldChecksum(*restored, restored->random.State()) != checksums[frame + 1])
          firstDrift = frame;
      }
      EXPECT_EQ(firstDrift, -1);
      restored->Save(again);
      EXPECT_TRUE(again == originalEnd) << "the snapshots at the end differ";
    }
  }
}

// Drawing reads the match and changes nothing that plays: a match drawn every frame, and drawn
// again between frames, stays the same to the byte as one that only steps; a step never asks
// its owner for a view.
TEST_F(GameSnapshotTest, DrawingChangesNothingThatPlays) {
  ASSERT_TRUE(platform::StartPlatform());
  auto window = platform::Window::Create({"drawing test", false, true});
  ASSERT_NE(window, nullptr);
  auto renderer = std::make_unique<GLRenderer>(window.get(), 800, 600, 32);
  ASSERT_TRUE(renderer->HasContext());
  const MatchCase c{"duel.qfm", 8, Game::kFreeForAll, BotSkill::kInsane, true};
  std::unique_ptr<Game> drawn = MakeMatch(c);
  std::unique_ptr<Game> stepped = MakeMatch(c);
  ASSERT_TRUE(drawn && stepped);
  drawn->smallFont = renderer->CreateFont("Arial", 14, 0);
  drawn->smallBoldFont = renderer->CreateFont("Arial", 14, 1);
  drawn->bigFont = renderer->CreateFont("Arial", 30, 1);
  drawn->view = [&renderer] {
    FrameView view;
    view.renderer = renderer.get();
    return view;
  };
  int viewsAsked = 0;
  stepped->view = [&] {
    ++viewsAsked;
    FrameView view;
    view.renderer = renderer.get();
    return view;
  };
  std::vector<std::uint8_t> drawnBytes, steppedBytes;
  for (int frame = 0; frame < 1500; ++frame) {
    if (frame == 100) {
      GiveEveryWeapon(*drawn);
      GiveEveryWeapon(*stepped);
    }
    drawn->RunFrame(InputAt(c, frame));
    if (frame % 7 == 0) drawn->DrawStill("a still");
    stepped->Step(InputAt(c, frame));
    if (frame % 100 != 99) continue;
    drawn->Save(drawnBytes);
    stepped->Save(steppedBytes);
    ASSERT_TRUE(drawnBytes == steppedBytes) << "the matches part by frame " << frame;
  }
  EXPECT_GT(drawn->worldObjects.Size(), 0u);
  EXPECT_EQ(viewsAsked, 0);
  drawn.reset();  // its fonts go before the renderer
  renderer.reset();
  window.reset();
  platform::StopPlatform();
}

// Seeking and rewinding put a snapshot back into the match that made it, which by then holds
// other objects, weapons and lines to say: going back and then forward again must play on
// exactly as the first time. Every save goes into one vector, which last held another snapshot.
TEST_F(GameSnapshotTest, AMatchTakenBackAndForwardInItselfPlaysOnAsItDid) {
  const MatchCase c{"dm1.qfm", 12, Game::kFreeForAll, BotSkill::kInsane, true};
  std::unique_ptr<Game> game = MakeMatch(c);
  ASSERT_NE(game, nullptr);
  constexpr int kBack = 400, kForward = 700, kEnd = 1000;
  std::vector<std::uint8_t> atBack, atForward, atEnd, bytes;
  std::vector<std::uint64_t> checksums(kEnd + 1);
  for (int frame = 0; frame < kEnd; ++frame) {
    if (frame == kBack) {
      GiveEveryWeapon(*game);
      game->Save(atBack);
    }
    if (frame == kForward) game->Save(atForward);
    game->RunFrame(InputAt(c, frame));
    checksums[frame + 1] = game->PlayChecksum();
  }
  game->Save(atEnd);
  ASSERT_GT(game->worldObjects.Size(), 20u);

  // Each jump puts a snapshot back and plays on from it to the given frame.
  struct Jump {
    const char* what;
    const std::vector<std::uint8_t>* to;
    int from;
    int until;
  };
  const Jump jumps[] = {{"back from the end", &atBack, kBack, kForward - 100},
                        {"forward past where it was", &atForward, kForward, kEnd},
                        {"back again from the end", &atBack, kBack, kEnd}};
  bytes.assign(atEnd.size() + 1000, 0xab);
  for (const Jump& jump : jumps) {
    SCOPED_TRACE(jump.what);
    std::string error;
    ASSERT_TRUE(game->Restore(*jump.to, error)) << error;
    game->Save(bytes);
    EXPECT_TRUE(bytes == *jump.to) << "the match put back is not the one saved";
    int firstDrift = -1;
    for (int frame = jump.from; frame < jump.until; ++frame) {
      game->RunFrame(InputAt(c, frame));
      if (firstDrift < 0 && game->PlayChecksum() != checksums[frame + 1]) firstDrift = frame;
    }
    EXPECT_EQ(firstDrift, -1);
  }
  game->Save(bytes);
  EXPECT_TRUE(bytes == atEnd) << "the snapshots at the end differ";
}

TEST_F(GameSnapshotTest, TheChecksumOfNewReplaysSeesWhatTheOldOneMissed) {
  const MatchCase duel{"duel.qfm", 4, Game::kFreeForAll};
  std::unique_ptr<Game> one = MakeMatch(duel);
  std::unique_ptr<Game> other = MakeMatch(duel);
  for (int frame = 0; frame < 300; ++frame) {
    one->RunFrame(InputAt(duel, frame));
    other->RunFrame(InputAt(duel, frame));
  }
  ASSERT_EQ(MatchChecksum(*one, Replay::kFormatVersion), MatchChecksum(*other, Replay::kFormatVersion));
  // What one machine alone shows (a network game's own line, a local key) is no drift.
  other->AddChatLine("Ann has joined.");
  other->HandleKey(key::kTab);
  other->HandleKey(key::kEscape);
  EXPECT_EQ(MatchChecksum(*one, Replay::kFormatVersion), MatchChecksum(*other, Replay::kFormatVersion));
  // A bot's thinking drifts: nothing the old checksum looks at has changed yet.
  other->SoldierAt(1).bot.decisionTimer += 1.0f;
  EXPECT_EQ(MatchChecksum(*one, 3), MatchChecksum(*other, 3));
  EXPECT_EQ(MatchChecksum(*one, 3), WorldChecksum(*one, one->random.State()));
  EXPECT_NE(MatchChecksum(*one, Replay::kFormatVersion), MatchChecksum(*other, Replay::kFormatVersion));
}

TEST_F(GameSnapshotTest, ADamagedOrForeignSnapshotIsRefusedAndTheMatchStaysAsItWas) {
  const MatchCase duel{"duel.qfm", 4, Game::kFreeForAll};
  std::unique_ptr<Game> game = MakeMatch(duel);
  for (int frame = 0; frame < 600; ++frame) game->RunFrame(InputAt(duel, frame));
  std::vector<std::uint8_t> good;
  game->Save(good);
  ASSERT_GT(game->worldObjects.Size(), 0u);
  std::unique_ptr<Game> other = MakeMatch({"dm1.qfm", 4, Game::kFreeForAll});
  std::vector<std::uint8_t> foreign;
  other->Save(foreign);

  struct Damage {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
  // Short of the last object's last field: read after the list has been taken apart.
  std::vector<std::uint8_t> lastFieldCut(good.begin(), good.end() - 2);
  std::vector<std::uint8_t> longer = good;
  longer.push_back(0);
  std::vector<std::uint8_t> badMagic = good;
  badMagic[0] ^= 0xff;
  std::vector<std::uint8_t> newer = good;
  newer[4] += 1;
  const Damage damages[] = {
      {"empty", {}, "it ends too early"},
      {"cut in half", cut, "it ends too early"},
      {"cut in the last object", lastFieldCut, "it ends too early"},
      {"a byte too many", longer, "it goes on past its end"},
      {"not a snapshot", badMagic, "it is not a snapshot of a match"},
      {"another version", newer, "it is of another version"},
      {"another map", foreign, "it is of a match on another map or with other players"},
  };
  for (const Damage& d : damages) {
    std::string error;
    EXPECT_FALSE(game->Restore(d.bytes, error)) << d.what;
    EXPECT_EQ(error, d.reason) << d.what;
    std::vector<std::uint8_t> now;
    game->Save(now);
    EXPECT_TRUE(now == good) << d.what << ": the match changed";
  }
}

}  // namespace
