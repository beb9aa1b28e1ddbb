// The options record (Prefs.dat).
#include "app/preferences.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Preferences preferences;
  preferences.Load(fuzz::AsFile(data, size, "Data/Prefs.dat"));
  // Reads the name back from whatever Load left, so a malformed record is used and not only
  // parsed.
  preferences.Name();
  return 0;
}
