// Weapons fired in a real game, headless on both back ends: the pistol's shots leave a tracer
// in the picture and take the HUD's ammunition bar down one eighth a shot; a rocket blows up
// on a wall close enough to reach its shooter's armour; nothing in the log complains.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_run.h"

namespace {

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

// A screenshot: 800 x 600, 24 bits, bottom row first.
class Screenshot {
 public:
  explicit Screenshot(std::string bytes) : bytes(std::move(bytes)) {}
  bool Valid() const { return bytes.size() == 18u + 800u * 600u * 3u; }
  Rgb At(int x, int y) const {
    const std::size_t offset = 18 + (static_cast<std::size_t>(599 - y) * 800 + x) * 3;
    return {Byte(offset + 2), Byte(offset + 1), Byte(offset)};
  }

 private:
  int Byte(std::size_t i) const { return static_cast<unsigned char>(bytes[i]); }
  std::string bytes;
};

// The filled part of the HUD's ammunition bar, which starts at x 10. The "Ammo" text covers
// part of it, reaching the first row in one back end and the last in the other, never both.
int AmmoBarLength(const Screenshot& shot) {
  const Rgb filled{150, 150, 0};
  int x = 10;
  while (x < 120 && (shot.At(x, 25) == filled || shot.At(x, 34) == filled)) ++x;
  return x - 10;
}

// The filled part of the HUD's armour bar, measured like the ammunition bar.
int ArmourBarLength(const Screenshot& shot) {
  const Rgb filled{100, 100, 100};
  int x = 10;
  while (x < 120 && (shot.At(x, 40) == filled || shot.At(x, 49) == filled)) ++x;
  return x - 10;
}

// Pixels of the bullet's orange-to-yellow tracer in the world part of the picture that were
// not there before.
int NewTracerPixels(const Screenshot& before, const Screenshot& after) {
  int count = 0;
  for (int y = 60; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const Rgb c = after.At(x, y);
      const bool tracer = c.r >= 200 && c.g >= 140 && c.g <= 215 && c.b <= 90;
      if (tracer && !(before.At(x, y) == c)) count += 1;
    }
  return count;
}

class WeaponsFire : public testing::TestWithParam<const char*> {};

TEST_P(WeaponsFire, HoldingSpaceFiresThePistolAtItsRateAndDrawsTheShots) {
  GameFolder folder;
  // Alone on the map; the camera has long settled on the player by frame 600. The pistol
  // (8 rounds, a shot every 17 frames) fires at 610, 627 and 644 while Space is held.
  folder.WriteFile("script.txt", ConsoleCommand(5, "map dm1 1") +
                                     "600 key tap F12\n"
                                     "610 key down Space\n"
                                     "614 key tap F12\n"
                                     "650 key up Space\n"
                                     "660 key tap F12\n");
  ASSERT_EQ(folder.Run({GetParam(), "--fixed-step", "--seed", "1", "--script", folder.At("script.txt"), "--console-log",
                        folder.At("console.txt"), "--frames", "670"}),
            0)
      << folder.Errors();

  const Screenshot before(folder.ReadFile("Screenshots/Screen0.tga"));
  const Screenshot firing(folder.ReadFile("Screenshots/Screen1.tga"));
  const Screenshot after(folder.ReadFile("Screenshots/Screen2.tga"));
  ASSERT_TRUE(before.Valid() && firing.Valid() && after.Valid());

  EXPECT_EQ(AmmoBarLength(before), 100);
  EXPECT_NEAR(AmmoBarLength(firing), 87, 1);  // 7 of 8
  EXPECT_NEAR(AmmoBarLength(after), 62, 1);   // 5 of 8
  EXPECT_GE(NewTracerPixels(before, firing), 4);

  const std::string log = folder.ReadFile("Log.txt");
  EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
  EXPECT_EQ(log.find("failed"), std::string::npos) << log;
  EXPECT_EQ(log.find("No weapon"), std::string::npos) << log;
}

TEST_P(WeaponsFire, ARocketFiredAtANearbyWallBlowsUpAndWearsDownItsShootersArmour) {
  GameFolder folder;
  // Every weapon from the table (and full armour), then four steps along the ring from the pistol to the rocket
  // launcher. Facing left, the player stands about 90 units from the map's left wall: the
  // rocket, speeding up from one unit a frame, meets it some 35 frames after the shot.
  folder.WriteFile("script.txt", ConsoleCommand(5, "map dm1 1") + ConsoleCommand(560, "give all") +
                                     "600 key tap RightShift\n"
                                     "602 key tap RightShift\n"
                                     "604 key tap RightShift\n"
                                     "606 key tap RightShift\n"
                                     "610 key tap F12\n"
                                     "620 key down Space\n"
                                     "622 key up Space\n"
                                     "700 key tap F12\n");
  ASSERT_EQ(folder.Run({GetParam(), "--fixed-step", "--seed", "1", "--script", folder.At("script.txt"), "--console-log",
                        folder.At("console.txt"), "--frames", "710"}),
            0)
      << folder.Errors();

  const Screenshot before(folder.ReadFile("Screenshots/Screen0.tga"));
  const Screenshot after(folder.ReadFile("Screenshots/Screen1.tga"));
  ASSERT_TRUE(before.Valid() && after.Valid());
  EXPECT_EQ(ArmourBarLength(before), 100);  // "give all" brings armour too
  EXPECT_EQ(AmmoBarLength(before), 100);
  // One rocket of six gone; the blast reached the shooter, and his armour took it.
  EXPECT_NEAR(AmmoBarLength(after), 83, 1);
  EXPECT_LT(ArmourBarLength(after), 100);
  EXPECT_GT(ArmourBarLength(after), 70);

  const std::string log = folder.ReadFile("Log.txt");
  EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
  EXPECT_EQ(log.find("No weapon"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(BothBackEnds, WeaponsFire, testing::Values("-ogl", "-d3d"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param + 1); });

}  // namespace
