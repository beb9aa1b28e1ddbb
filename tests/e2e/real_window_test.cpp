// The real binary in a real, double-buffered X11 window on a virtual X server without a
// window manager: F12 saves exactly what the window shows, windowed and full screen, on both
// back ends. The screen is read back with xwd. Skipped where no X server can be started.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "game_run.h"
#include "render_fixture.h"
#include "virtual_display.h"

namespace {

// A screen picture of any size, top row first.
struct Picture {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;
  Rgb At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

int LowestBit(std::uint32_t mask) {
  int bit = 0;
  while (mask && !(mask & 1u)) {
    mask >>= 1;
    ++bit;
  }
  return bit;
}

// An xwd file of a true-colour screen of 3 or 4 bytes a pixel; an empty picture otherwise.
Picture ParseXwd(const std::string& bytes) {
  Picture picture;
  auto field = [&](int index) {
    const std::size_t at = static_cast<std::size_t>(index) * 4;
    std::uint32_t value = 0;
    for (int k = 0; k < 4; ++k) value = value << 8 | static_cast<unsigned char>(bytes[at + k]);
    return value;
  };
  if (bytes.size() < 100) return picture;
  const std::uint32_t headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7),
                      bitsPerPixel = field(11), bytesPerLine = field(12), redMask = field(14), greenMask = field(15),
                      blueMask = field(16), colours = field(19);
  const std::size_t start = headerSize + static_cast<std::size_t>(colours) * 12;
  const std::uint32_t pixelBytes = bitsPerPixel / 8;
  if ((pixelBytes != 3 && pixelBytes != 4) || bytes.size() < start + static_cast<std::size_t>(bytesPerLine) * height)
    return picture;
  picture.width = static_cast<int>(width);
  picture.height = static_cast<int>(height);
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::size_t at = start + static_cast<std::size_t>(y) * bytesPerLine + x * pixelBytes;
      std::uint32_t value = 0;
      for (std::uint32_t k = 0; k < pixelBytes; ++k) {
        const std::uint32_t byte = static_cast<unsigned char>(bytes[at + k]);
        value |= byteOrder == 0 ? byte << (8 * k) : byte << (8 * (pixelBytes - 1 - k));
      }
      picture.pixels.push_back({static_cast<int>((value & redMask) >> LowestBit(redMask)),
                                static_cast<int>((value & greenMask) >> LowestBit(greenMask)),
                                static_cast<int>((value & blueMask) >> LowestBit(blueMask))});
    }
  return picture;
}

// Runs a program to its end with its output thrown away; its exit code.
int RunQuietly(const std::vector<std::string>& words) {
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    std::vector<char*> argv;
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The whole screen of the display, read with xwd; empty when that fails.
Picture CaptureScreen(const std::string& display, const TempFolder& folder) {
  const std::string file = folder.At("screen.xwd");
  if (RunQuietly({"xwd", "-root", "-silent", "-display", display, "-out", file}) != 0) return {};
  return ParseXwd(folder.ReadFile("screen.xwd"));
}

// Pixels of the screenshot that differ from the screen picture sampled at the same place,
// with the game's 800 x 600 shown at (left, top) in width x height pixels.
int Differing(const Shot& shot, const Picture& screen, int left, int top, int width, int height) {
  int differing = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const Rgb a = shot.At(x, y), b = screen.At(left + x * width / 800, top + y * height / 600);
      if (std::abs(a.r - b.r) > 12 || std::abs(a.g - b.g) > 12 || std::abs(a.b - b.b) > 12) ++differing;
    }
  return differing;
}

std::string Le32(std::uint32_t value) {
  std::string bytes;
  for (int k = 0; k < 4; ++k) bytes += static_cast<char>(value >> (8 * k) & 0xFF);
  return bytes;
}

std::string Floats(std::initializer_list<float> values) {
  std::string bytes;
  for (float value : values) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    bytes += Le32(bits);
  }
  return bytes;
}

// A floor and a ledge, and one spawn point near the middle: the camera starts close to the
// player and soon stops, and nothing else moves, so the picture stays still.
std::string StillMap() {
  return Le32(5) + "Still" + Floats({0, 0, 0, 0}) + Le32(2) + Floats({-300, 0, 300, 40, 0, 0}) +
         Floats({-120, -90, -40, -70, 0, 0}) + Le32(1) + Floats({0, -20}) + Le32(0) + Le32(0);
}

class RealWindow : public testing::TestWithParam<const char*> {
 protected:
  // Runs a game on the still map, presses F12 once the camera has settled, and captures the
  // screen while the game goes on drawing the same picture.
  void ShootAndCapture(const VirtualDisplay& display, bool fullscreen, const std::string& keys = "") {
    folder.WriteFile("Data/Maps/still.qfm", StillMap());
    std::remove(folder.At("Screenshots/Screen0.tga").c_str());
    folder.WriteFile("script.txt", ConsoleCommand(5, "map still 1") + keys + "500 key tap F12\n");
    std::vector<std::string> options = {GetParam(), "--fixed-step", "--seed", "1", "--script", folder.At("script.txt")};
    if (fullscreen) options.push_back("--fullscreen");
    const int game =
        folder.Start(options, {{"DISPLAY", display.Name()}, {"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"}});
    ASSERT_GT(game, 0);
    const std::size_t full = 18u + 800u * 600u * 3u;
    for (int wait = 0; wait < 600 && folder.ReadFile("Screenshots/Screen0.tga").size() < full; ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // A few more frames reach the window before it is read.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    screenPicture = CaptureScreen(display.Name(), folder);
    kill(game, SIGTERM);
    EXPECT_EQ(GameFolder::Wait(game), 0) << folder.Errors();
    shot = Shot(folder.ReadFile("Screenshots/Screen0.tga"));
    ASSERT_TRUE(shot.Valid()) << folder.Errors();
    ASSERT_GT(screenPicture.width, 0) << "xwd read nothing";
  }

  GameFolder folder;
  Shot shot{""};
  Picture screenPicture;
};

// The same-picture tolerance: one pixel in 200 may differ.
constexpr int kAllowedDiffering = 800 * 600 / 200;

TEST_P(RealWindow, F12SavesWhatTheWindowShows) {
  VirtualDisplay display;
  if (display.Name().empty()) GTEST_SKIP() << "no X server could be started (Xvfb)";
  ShootAndCapture(display, false);
  // With no window manager the window stays where it was placed: in the middle.
  const int differing = Differing(shot, screenPicture, 112, 84, 800, 600);
  EXPECT_LE(differing, kAllowedDiffering) << differing << " pixels differ";
  EXPECT_GT(InkOf(shot).brightest, 0) << "a black screenshot";
}

TEST_P(RealWindow, FullScreenFillsTheScreenWithTheWholePicture) {
  VirtualDisplay display;
  if (display.Name().empty()) GTEST_SKIP() << "no X server could be started (Xvfb)";
  ShootAndCapture(display, true);
  ASSERT_EQ(screenPicture.width, 1024);
  // The picture is scaled up on the screen and sampled back down for the file, so the edges
  // of thin lines may land a pixel apart: four times the tolerance. A cropped or shifted
  // picture differs in a hundred times as many.
  const int differing = Differing(shot, screenPicture, 0, 0, 1024, 768);
  EXPECT_LE(differing, 4 * kAllowedDiffering) << differing << " pixels differ";
}

TEST_P(RealWindow, AltEnterSwitchesFullScreenAndTheNextStartRemembersIt) {
  VirtualDisplay display;
  if (display.Name().empty()) GTEST_SKIP() << "no X server could be started (Xvfb)";
  const std::string altEnter = "300 key down LeftAlt\n302 key tap Enter\n306 key up LeftAlt\n";
  ShootAndCapture(display, false, altEnter);
  ASSERT_EQ(screenPicture.width, 1024);
  int differing = Differing(shot, screenPicture, 0, 0, 1024, 768);
  EXPECT_LE(differing, 4 * kAllowedDiffering) << "not full screen: " << differing << " pixels differ";
  EXPECT_NE(folder.ReadFile("Data/settings.cfg").find("Fullscreen=1\n"), std::string::npos);

  // Started full screen from the setting, the same keys bring the window back.
  ShootAndCapture(display, false, altEnter);
  differing = Differing(shot, screenPicture, 112, 84, 800, 600);
  EXPECT_LE(differing, kAllowedDiffering) << "not back in the window: " << differing << " pixels differ";
  EXPECT_NE(folder.ReadFile("Data/settings.cfg").find("Fullscreen=0\n"), std::string::npos);
}

// Docks match a window to its desktop entry by the window's class, and show the window's icon.
TEST(RealWindowIdentity, TheClassIsTheDesktopEntrysAndTheIconTheDesktopIcon) {
  VirtualDisplay display;
  if (display.Name().empty()) GTEST_SKIP() << "no X server could be started (Xvfb)";
  GameFolder folder;
  const int game =
      folder.Start({"-d3d", "--frames", "100000"},
                   {{"DISPLAY", display.Name()}, {"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"}});
  ASSERT_GT(game, 0);
  const std::string ask = "xprop -len 1000000 -display " + display.Name() + " -id \"$(xwininfo -display " +
                          display.Name() +
                          " -root -tree | awk '/\"QF2\"/ {print $1; exit}')\" WM_CLASS _NET_WM_ICON >\"" +
                          folder.At("xprop.txt") + "\" 2>&1";
  std::string properties;
  // Waits for the smallest icon: SDL sets the largest alone a moment before.
  for (int wait = 0; wait < 100 && properties.find("Icon (16 x 16)") == std::string::npos; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (std::system(ask.c_str()) == 0) properties = folder.ReadFile("xprop.txt");
  }
  kill(game, SIGTERM);
  EXPECT_EQ(GameFolder::Wait(game), 0) << folder.Errors();

  const std::string entry = ReadWholeFile(SourcePath("packaging/org.example.quillfray.desktop"));
  const std::size_t key = entry.find("\nStartupWMClass=");
  ASSERT_NE(key, std::string::npos) << entry;
  const std::size_t start = key + std::strlen("\nStartupWMClass=");
  const std::string windowClass = entry.substr(start, entry.find('\n', start) - start);
  EXPECT_NE(properties.find("WM_CLASS(STRING) = \"" + windowClass + "\", \"" + windowClass + "\""), std::string::npos)
      << properties.substr(0, 200);
  // Every size the desktop icon is drawn in, so the window manager picks rather than scales.
  for (const char* size : {"16 x 16", "32 x 32", "48 x 48", "64 x 64", "128 x 128", "256 x 256"})
    EXPECT_NE(properties.find(std::string("Icon (") + size + "):"), std::string::npos) << size;
}

// A display without an OpenGL driver where Mesa looks: X11 refuses SDL's probing context with
// a protocol error, which must not end the game before the software renderer takes over.
TEST(RealWindowFallback, ADisplayWithoutAnOpenGLDriverPlaysOnTheSoftwareRenderer) {
  VirtualDisplay display;
  if (display.Name().empty()) GTEST_SKIP() << "no X server could be started (Xvfb)";
  GameFolder folder;
  folder.WriteFile("script.txt", ConsoleCommand(2, "map dm1 4") + "60 key tap F12\n");
  ASSERT_EQ(folder.Run({"--frames", "70", "--fixed-step", "--seed", "1", "--script", folder.At("script.txt")},
                       {{"DISPLAY", display.Name()},
                        {"SDL_VIDEODRIVER", "x11"},
                        {"SDL_AUDIODRIVER", "dummy"},
                        {"LIBGL_DRIVERS_PATH", folder.At("no drivers here")}}),
            0)
      << folder.Errors();
  EXPECT_NE(folder.Errors().find("quillfray: OpenGL cannot start ("), std::string::npos) << folder.Errors();
  EXPECT_NE(folder.ReadFile("Log.txt").find("\nInitializing D3D...\n"), std::string::npos);
  EXPECT_TRUE(Shot(folder.ReadFile("Screenshots/Screen0.tga")).Valid());
}

INSTANTIATE_TEST_SUITE_P(BothBackEnds, RealWindow, testing::Values("-ogl", "-d3d"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param + 1); });

}  // namespace
