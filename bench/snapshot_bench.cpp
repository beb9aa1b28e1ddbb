// Whole-match snapshots in a busy match on the large shipped map: bytes, save time and
// restore time at 8, 32 and 128 soldiers, and one frame of the simulation without drawing.
// Everyone alive carries every weapon from the 400th frame, and the bots fire at will.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "game/game.h"

namespace {

std::unique_ptr<Application> application;

void MakeApplication() {
  if (application) return;
  const std::filesystem::path source = QF_SOURCE_DIR;
  const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "quillfray-snapshot-bench";
  std::filesystem::remove_all(scratch);
  std::filesystem::create_directories(scratch / "Data");
  for (const char* part : {"QFwep.wtb", "LDefault.qfv", "UDefault.qfv", "BotFiles", "Maps"})
    std::filesystem::copy(source / "Data" / part, scratch / "Data" / part, std::filesystem::copy_options::recursive);
  std::filesystem::current_path(scratch);
  RunOptions options;
  options.fixedStep = true;
  options.seed = 1;
  application = std::make_unique<Application>(options, nullptr);
}

// A match of this many soldiers, 1200 frames in.
Game& BusyMatch(int soldiers) {
  static std::map<int, std::unique_ptr<Game>> matches;
  std::unique_ptr<Game>& match = matches[soldiers];
  if (match) return *match;
  MakeApplication();
  GameMap map;
  std::FILE* file = std::fopen("Data/Maps/expanse.qfm", "rb");
  if (!file || !map.read(file)) std::fprintf(stderr, "cannot read the map\n");
  if (file) std::fclose(file);
  match = std::make_unique<Game>(soldiers, Game::kFreeForAll, App().NewGameSetUp(true));
  match->TakeMap(std::move(map));
  match->SetUpPlayers();
  MatchEvents events;
  for (int frame = 0; frame < 1200; ++frame) {
    if (frame == 400)
      for (int slot = 0; slot < match->SoldierCount(); ++slot)
        if (match->SoldierAt(slot).alive) match->SoldierAt(slot).Give("all", &match->Weapons());
    match->RunFrame();
    match->TakeEvents(events);
  }
  return *match;
}

void BM_Save(benchmark::State& state) {
  Game& game = BusyMatch(static_cast<int>(state.range(0)));
  std::vector<std::uint8_t> bytes;
  for (auto _ : state) {
    game.Save(bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
  state.counters["objects"] = static_cast<double>(game.worldObjects.Size());
}

void BM_Restore(benchmark::State& state) {
  Game& game = BusyMatch(static_cast<int>(state.range(0)));
  std::vector<std::uint8_t> bytes;
  game.Save(bytes);
  std::string error;
  for (auto _ : state)
    if (!game.Restore(bytes, error)) state.SkipWithError(error.c_str());
}

// What rewinding costs: a save, then a restore of it.
void BM_SaveAndRestore(benchmark::State& state) {
  Game& game = BusyMatch(static_cast<int>(state.range(0)));
  std::vector<std::uint8_t> bytes;
  std::string error;
  for (auto _ : state) {
    game.Save(bytes);
    if (!game.Restore(bytes, error)) state.SkipWithError(error.c_str());
  }
}

// One frame of play with no renderer: what a server or a replay check pays.
void BM_SimulationFrame(benchmark::State& state) {
  Game& game = BusyMatch(static_cast<int>(state.range(0)));
  MatchEvents events;
  for (auto _ : state) {
    game.RunFrame();
    game.TakeEvents(events);
  }
}

}  // namespace

BENCHMARK(BM_Save)->Arg(8)->Arg(32)->Arg(128)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Restore)->Arg(8)->Arg(32)->Arg(128)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveAndRestore)->Arg(8)->Arg(32)->Arg(128)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SimulationFrame)->Arg(8)->Arg(32)->Arg(128)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
