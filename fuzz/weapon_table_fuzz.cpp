// The weapon table (QFwep.wtb).
#include "fuzz_support.h"
#include "weapons/weapon_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Game();
  WeaponTable table;
  table.ParseWeapons(fuzz::AsText(data, size));
  return 0;
}
