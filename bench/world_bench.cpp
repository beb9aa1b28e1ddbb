// Soldier updates against the large shipped map, and segment queries against its platforms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/application.h"
#include "app/random.h"
#include "map/game_map.h"
#include "soldier/soldier.h"

namespace {

// The shipped large map and animations, with an application (fixed step, fixed seed) in a
// scratch folder for the log.
struct World {
  // The working folder moves to the scratch folder first, so the Application made next writes its
  // log there.
  World() {
    const std::filesystem::path source = QF_SOURCE_DIR;
    scratch = std::filesystem::temp_directory_path() / "quillfray-bench";
    std::filesystem::create_directories(scratch);
    std::filesystem::current_path(scratch);
    RunOptions options;
    options.fixedStep = true;
    options.seed = 1;
    application = std::make_unique<Application>(options, nullptr);
    Read(source / "Data/Maps/expanse.qfm", [this](std::FILE* file) { return bool(map.read(file)); });
    Read(source / "Data/LDefault.qfv", [this](std::FILE* file) { return bool(body.read(file)); });
    Read(source / "Data/UDefault.qfv", [this](std::FILE* file) { return bool(arms.read(file)); });
    // The bounds, which spawning and the segment benchmark both use, are computed once the map is
    // read.
    map.rebuildBounds();
  }

  template <class Reader>
  void Read(const std::filesystem::path& path, Reader read) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    // A file that fails to open or read is only reported, and the benchmarks still run on what was
    // loaded.
    if (!file || !read(file)) std::fprintf(stderr, "cannot read %s\n", path.c_str());
    if (file) std::fclose(file);
  }

  std::filesystem::path scratch;
  std::unique_ptr<Application> application;
  GameMap map;
  LowerAnimationSet body;
  UpperAnimationSet arms;
};

World& SharedWorld() {
  // The world is built on the first call and shared by both benchmarks, so the files load once per
  // process.
  static World world;
  return world;
}

// 32 soldiers at the spawn points, running back and forth and jumping now and then.
void BM_SoldierUpdate(benchmark::State& state) {
  World& world = SharedWorld();
  RandomGenerator random;
  std::vector<Soldier> soldiers(32);
  for (std::size_t i = 0; i < soldiers.size(); ++i) {
    soldiers[i].Spawn(world.map.bounds, random);
    // Spawn points are reused in turn: with 32 soldiers and 8 points, soldier 9 starts at point 1.
    const SpawnPoint& spawn = world.map.spawnPoints[i % world.map.spawnPoints.size()];
    soldiers[i].position = {spawn.x, spawn.y};
    // Even indices run right and odd ones run left.
    soldiers[i].Move(i % 2 ? Soldier::kLeft : Soldier::kRight);
  }
  SoldierWorld soldierWorld{world.map, world.body, world.arms, 1.0f};
  int frame = 0;
  for (auto _ : state) {
    for (Soldier& soldier : soldiers) {
      // Soldiers that died are respawned, so all 32 stay in play.
      if (!soldier.alive) soldier.Spawn(world.map.bounds, random);
      // Each soldier jumps on frames whose remainder modulo 97 equals its slot, so at most once
      // every 97 frames.
      if (frame % 97 == static_cast<int>(soldier.slot)) soldier.Jump();
      benchmark::DoNotOptimize(soldier.Update(soldierWorld));
    }
    ++frame;
  }
  // Each item is one soldier update, 32 per iteration.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(soldiers.size()));
  int standing = 0;
  for (const Soldier& soldier : soldiers) standing += soldier.alive && soldier.standingOn != nullptr;
  state.counters["standing at end"] = standing;
}
BENCHMARK(BM_SoldierUpdate);

// Random segments of up to 400 units inside the map's bounds, as bullets and beams trace.
void BM_FindPlatformHit(benchmark::State& state) {
  World& world = SharedWorld();
  const WorldRect& bounds = world.map.bounds;
  RandomGenerator random;
  // The segments are made before timing so the random draws stay out of the measurement, and the
  // loop cycles through all 4096.
  std::vector<WorldRect> segments(4096);
  for (WorldRect& segment : segments) {
    segment.x1 = random.Range(bounds.x1, bounds.x2);
    segment.y1 = random.Range(bounds.y1, bounds.y2);
    // Only the start is drawn inside the bounds, so the end may lie outside them.
    segment.x2 = segment.x1 + random.Range(-400, 400);
    segment.y2 = segment.y1 + random.Range(-400, 400);
  }
  std::size_t next = 0;
  for (auto _ : state) {
    const WorldRect& s = segments[next++ % segments.size()];
    benchmark::DoNotOptimize(world.map.findPlatformHit(s.x1, s.y1, s.x2, s.y2, 0));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindPlatformHit);

}  // namespace

BENCHMARK_MAIN();
