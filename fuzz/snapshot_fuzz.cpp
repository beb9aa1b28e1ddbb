// Match snapshots. A raw input goes to Restore as it is; any other input is a list of byte
// edits (and perhaps a cut) on a real snapshot of a running match, so the fuzzer reaches every
// field behind the header. A snapshot Restore accepts must then play on without a fault.
#include <memory>
#include <vector>

#include "fuzz_support.h"
#include "game/game.h"
#include "weapons/weapon_table.h"

namespace {

struct Match {
  std::unique_ptr<::Game> game;
  std::vector<std::uint8_t> snapshot;  // the match as it stood before any input
};

Match& Running() {
  static Match match = [] {
    fuzz::Game();
    std::string table;
    for (const char* kind : {"Platinum", "GL", "M4", "SR", "RL", "SG", "Flamer", "Blaster", "C4", "Sapper"})
      table += std::string("[") + kind + "]\nTemplate=" + kind + "\nAmmo=50\n[End]\n";
    fuzz::AsFile(reinterpret_cast<const std::uint8_t*>(table.data()), table.size(), "Data/QFwep.wtb");
    Match made;
    made.game = std::make_unique<::Game>(6, ::Game::kTeamGame, GameSetUp{});
    GameMap map;
    map.addPlatform(-400, 0, 400, 40);
    map.addPlatform(-100, -120, 100, -100);
    map.spawnPoints = {{-300, -20, ::Game::kRed}, {300, -20, ::Game::kBlue}};
    map.powerups.push_back({});
    map.rebuildBounds();
    made.game->TakeMap(std::move(map));
    made.game->SetUpPlayers();
    for (int frame = 0; frame < 700; ++frame) {
      if (frame == 400)
        for (int slot = 0; slot < made.game->SoldierCount(); ++slot)
          made.game->SoldierAt(slot).Give("all", &made.game->Weapons());
      made.game->RunFrame();
    }
    made.game->Save(made.snapshot);
    return made;
  }();
  return match;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Match& match = Running();
  std::vector<std::uint8_t> bytes;
  if (size > 0 && (data[0] & 1) == 0) {
    bytes.assign(data + 1, data + size);
  } else {
    bytes = match.snapshot;
    // Five bytes an edit: where (little-endian, wrapped to the snapshot) and the new byte.
    for (std::size_t at = 1; at + 5 <= size; at += 5) {
      const std::uint32_t where = data[at] | data[at + 1] << 8 | data[at + 2] << 16 | std::uint32_t{data[at + 3]} << 24;
      bytes[where % bytes.size()] = data[at + 4];
    }
    if (size > 0 && (data[0] & 2) != 0 && size >= 6)
      bytes.resize((data[1] | data[2] << 8 | data[3] << 16) % bytes.size());
  }
  std::string error;
  if (match.game->Restore(bytes, error)) {
    for (int frame = 0; frame < 20; ++frame) match.game->RunFrame();
    static MatchEvents drained;
    match.game->TakeEvents(drained);
    if (!match.game->Restore(match.snapshot, error)) std::abort();
  }
  return 0;
}
