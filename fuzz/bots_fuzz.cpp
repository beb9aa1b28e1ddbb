// Bot profiles (Bots.cfg).
#include "bots/bot_profiles.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The shared Application is made first because loaders log through it, and no AsFile call here
  // makes it.
  fuzz::Game();
  BotProfiles profiles;
  RandomGenerator random;
  profiles.ParseBotProfiles(fuzz::AsText(data, size), {"Default", "Polite"}, random);
  return 0;
}
