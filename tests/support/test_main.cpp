// Every test program runs headless: SDL's offscreen video and silent audio unless the
// environment already chose a driver.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/font_face.h"

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  // Tests make fonts without starting the platform; what the font lookup keeps goes here, so
  // the leak check at exit sees only what the game itself lost.
  platform::ReleaseFontLookup();
  return result;
}
