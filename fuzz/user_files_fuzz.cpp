// The small text files the game writes for itself and reads back at start, which a player may
// also edit by hand: settings.cfg, botskill.cfg and the console history.
#include "bots/bot_skill.h"
#include "console/console.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Settings settings;
  settings.Load(fuzz::AsFile(data, size, "Data/settings.cfg"));
  settings.Text();
  LoadBotSkill(fuzz::AsFile(data, size, "Data/botskill.cfg"));
  // A console of its own: the windowless game has none.
  static Console console(nullptr, "");
  console.LoadHistory(fuzz::AsFile(data, size, "Data/console_history.txt"));
  return 0;
}
