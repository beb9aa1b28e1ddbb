// The replay's scout plays a copy of the match on a thread of its own: its marks must be the
// match exactly as played from the start, and frames with console lines must come back to the
// owner's thread, where the console is.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <thread>

#include "game/game.h"
#include "game/replay_scout.h"
#include "game_run.h"

namespace {

std::unique_ptr<Game> NewMatch(const std::string& folder) {
  GameMap map;
  std::FILE* file = std::fopen((folder + "/Data/Maps/dm1.qfm").c_str(), "rb");
  EXPECT_NE(file, nullptr);
  if (!file) return nullptr;
  EXPECT_TRUE(map.read(file).ok);
  std::fclose(file);
  GameSetUp setUp;
  setUp.seed = 11;
  auto match = std::make_unique<Game>(12, Game::kFreeForAll, setUp);
  match->TakeMap(std::move(map));
  match->SetUpPlayers();
  MatchEvents dropped;
  match->TakeEvents(dropped);
  return match;
}

std::unique_ptr<Game> MatchAt(const std::string& folder, const std::vector<std::uint8_t>& snapshot) {
  std::unique_ptr<Game> match = NewMatch(folder);
  std::string error;
  EXPECT_TRUE(match && match->Restore(snapshot, error)) << error;
  return match;
}

TEST(ReplayScout, ItsMarksAreTheMatchAsPlayedAndConsoleFramesComeBackToTheOwner) {
  GameFolder folder;
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder.Path());
  constexpr std::size_t kFrames = 700;
  constexpr std::size_t kConsoleFrame = 333;
  std::vector<FrameInput> frames(kFrames);
  frames[kConsoleFrame].events.push_back({GameEvent::kConsole, 0, "say hello"});

  // The same match played here from the start, its checksum at every frame a mark may stand at.
  std::unique_ptr<Game> reference = NewMatch(folder.Path());
  ASSERT_NE(reference, nullptr);
  ReplayScout::Mark first;
  reference->Save(first.snapshot);
  std::map<std::size_t, std::uint64_t> checksums{{0, reference->PlayChecksum()}};
  MatchEvents dropped;
  for (std::size_t frame = 0; frame < kFrames; ++frame) {
    reference->Step(frames[frame]);
    reference->TakeEvents(dropped);
    checksums[frame + 1] = reference->PlayChecksum();
  }

  std::vector<std::size_t> handedOver;
  const ReplayScout::StepHere stepHere = [&](std::unique_ptr<Game>& match, const FrameInput& frame) {
    handedOver.push_back(static_cast<std::size_t>(&frame - frames.data()));
    match->Step(frame);
  };
  {
    ReplayScout scout(MatchAt(folder.Path(), first.snapshot), frames, first);
    // The owner tends the scout once a shown frame.
    while (scout.Reached() < kFrames) {
      scout.Tend(stepHere);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(scout.Reached(), kFrames);
    EXPECT_EQ(handedOver, std::vector<std::size_t>{kConsoleFrame});
    for (const std::size_t wanted : {0u, 100u, 159u, 160u, 400u, 699u, 700u}) {
      const ReplayScout::Mark mark = scout.MarkAtOrBefore(wanted);
      EXPECT_LE(mark.frame, wanted);
      EXPECT_GT(mark.frame + ReplayScout::kFirstMarkFrames, wanted);
      std::unique_ptr<Game> restored = MatchAt(folder.Path(), mark.snapshot);
      ASSERT_NE(restored, nullptr);
      EXPECT_EQ(restored->PlayChecksum(), checksums[mark.frame]) << "mark at frame " << mark.frame;
    }
  }
  // A scout dropped while it still plays stops at once.
  ReplayScout stopped(MatchAt(folder.Path(), first.snapshot), frames, first);
  std::filesystem::current_path(before);
}

}  // namespace
