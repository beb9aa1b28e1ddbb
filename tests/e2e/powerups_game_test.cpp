// Powerups in a real game on the real binary, headless: they appear and are drawn with their
// sprites before anybody spawns, and the player takes a health pack by spawning on it and a
// jetpack by running into it, each heard in the mixed output (SDL's disk audio driver) in
// that order.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "../sound_wave_fixture.h"
#include "game_run.h"

namespace {

std::string U32(std::uint32_t v) {
  std::string bytes(4, '\0');
  std::memcpy(bytes.data(), &v, 4);
  return bytes;
}

std::string F32(float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, 4);
  return U32(bits);
}

// A floor, one spawn point just above a health pack, and a jetpack 150 to the right.
std::string PowerupMap() {
  std::string bytes = U32(3) + "Pwr" + std::string(16, '\0');
  bytes += U32(1) + F32(-300) + F32(0) + F32(300) + F32(40) + F32(0) + F32(0);
  bytes += U32(1) + F32(0) + F32(-30) + U32(0);
  bytes += U32(2);
  bytes += U32(1) + F32(0) + F32(-20) + U32(4) + "None";
  bytes += U32(4) + F32(150) + F32(-20) + U32(4) + "None";
  return bytes;
}

// Options with sound on and music off.
std::string Options() {
  std::string record(36, '\0');
  record.replace(0, 6, "Player");
  record[24] = 2;
  record[29] = 1;
  return record;
}

int NotWhite(const std::string& tga, int cx, int cy, int half) {
  int count = 0;
  for (int y = cy - half; y <= cy + half; ++y)
    for (int x = cx - half; x <= cx + half; ++x) {
      const std::size_t offset = 18 + (static_cast<std::size_t>(599 - y) * 800 + x) * 3;
      if (offset + 2 < tga.size() && (tga[offset] != '\xFF' || tga[offset + 1] != '\xFF' || tga[offset + 2] != '\xFF'))
        count += 1;
    }
  return count;
}

TEST(PowerupsGame, PowerupsShowAreTakenAndSoundForThePlayer) {
  GameFolder folder;
  folder.WriteFile("Data/Maps/pwr.qfm", PowerupMap());
  folder.WriteFile("Data/Prefs.dat", Options());
  // The pick-up pushes the output up, the health pack's sound down.
  folder.WriteFile("Data/Sound/pickup.wav", ConstantWav(4000, 8000));
  folder.WriteFile("Data/Sound/PwrHealth.wav", ConstantWav(4000, -8000));
  folder.WriteFile("Data/QFsnd.stb", "pickup.wav\nPwrHealth.wav\n");
  // The game starts near frame 27; powerups appear 100 frames later, the player 300 later.
  folder.WriteFile("script.txt",
                   "5 key tap Grave\n"
                   "7 type map pwr 1\n"
                   "27 key tap Enter\n"
                   "29 key tap Grave\n"
                   "200 key tap F12\n"
                   "345 key down RightArrow\n");
  const std::map<std::string, std::string> env = {
      {"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", folder.At("mix.raw")}, {"SDL_DISKAUDIODELAY", "1"}};
  ASSERT_EQ(folder.Run({"--frames", "480", "--fixed-step", "--seed", "1", "--script", folder.At("script.txt")}, env), 0)
      << folder.Errors();

  // Before the player is in, the view is centred on the map: world (0, -20) is screen
  // (400, 260) and (150, -20) is (550, 260).
  const std::string shot = folder.ReadFile("Screenshots/Screen0.tga");
  ASSERT_EQ(shot.size(), 18u + 800u * 600u * 3u);
  EXPECT_GT(NotWhite(shot, 400, 260, 10), 40) << "health pack";
  EXPECT_GT(NotWhite(shot, 550, 260, 10), 40) << "jetpack";
  EXPECT_EQ(NotWhite(shot, 475, 260, 10), 0) << "nothing between them";

  const std::string bytes = folder.ReadFile("mix.raw");
  std::vector<int> mix;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    mix.push_back(
        static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) | static_cast<std::uint8_t>(bytes[i + 1]) << 8));
  std::size_t health = mix.size(), pickup = mix.size();
  for (std::size_t i = 0; i < mix.size(); ++i) {
    if (mix[i] <= -7000 && health == mix.size()) health = i;
    if (mix[i] >= 7000 && pickup == mix.size()) pickup = i;
  }
  ASSERT_LT(health, mix.size()) << "the health pack was not heard";
  ASSERT_LT(pickup, mix.size()) << "the jetpack was not heard";
  EXPECT_LT(health, pickup);
}

}  // namespace
