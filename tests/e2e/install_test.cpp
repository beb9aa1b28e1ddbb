// The installed game: laid out where a desktop looks for it, started from a prefix nobody may
// write to, it keeps every file it writes under the user's home. And the Debian package.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "game_run.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kAppId = "org.example.quillfray";

// Every path under root with its size and time of change.
std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> Contents(const std::string& root) {
  std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> contents;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::uintmax_t size = entry.is_regular_file() ? entry.file_size() : 0;
    contents[fs::relative(entry.path(), root).string()] = {size, entry.last_write_time()};
  }
  return contents;
}

bool HaveCommand(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

int Shell(const std::string& command) { return std::system(command.c_str()); }

// One installation for the whole suite: installing is the slow part.
class InstalledGame : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch = new TempFolder;
    installed = Shell("cmake --install \"" QF_BUILD_DIR "\" --prefix \"" + scratch->At("prefix") + "\" >\"" +
                      scratch->At("install.txt") + "\" 2>&1") == 0;
  }
  static void TearDownTestSuite() {
    // Writable again, so the temporary folder can go.
    Shell("chmod -R u+w \"" + scratch->Path() + "\"");
    delete scratch;
    scratch = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(installed) << scratch->ReadFile("install.txt"); }
  static std::string Prefix(const std::string& relative) { return scratch->At("prefix/" + relative); }

  static inline TempFolder* scratch = nullptr;
  static inline bool installed = false;
};

TEST_F(InstalledGame, LaysOutTheProgramDataAndDesktopFiles) {
  EXPECT_TRUE(fs::is_regular_file(Prefix("bin/quillfray")));
  EXPECT_TRUE(fs::is_regular_file(Prefix("share/quillfray/Data/QFwep.wtb")));
  EXPECT_TRUE(fs::is_regular_file(Prefix("share/quillfray/Data/Maps/dm1.qfm")));
  EXPECT_TRUE(fs::is_regular_file(Prefix("share/man/man6/quillfray.6")));
  EXPECT_TRUE(fs::is_regular_file(Prefix("share/doc/quillfray/copyright")));
  for (const int size : {16, 32, 48, 64, 128, 256}) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const std::string png = ReadWholeFile(Prefix("share/icons/hicolor/" + name + "/apps/" + kAppId + ".png"));
    ASSERT_GE(png.size(), 24u) << name;
    EXPECT_EQ(png.substr(1, 3), "PNG") << name;
    // The header's width, big-endian at byte 16.
    EXPECT_EQ(static_cast<unsigned char>(png[18]) * 256 + static_cast<unsigned char>(png[19]), size) << name;
  }

  const std::string desktop = Prefix(std::string("share/applications/") + kAppId + ".desktop");
  const std::string metainfo = Prefix(std::string("share/metainfo/") + kAppId + ".metainfo.xml");
  ASSERT_TRUE(fs::is_regular_file(desktop));
  ASSERT_TRUE(fs::is_regular_file(metainfo));
  if (HaveCommand("desktop-file-validate"))
    EXPECT_EQ(Shell("desktop-file-validate \"" + desktop + "\""), 0);
  else
    ADD_FAILURE() << "desktop-file-validate is missing (Debian package desktop-file-utils)";
  if (HaveCommand("appstreamcli"))
    EXPECT_EQ(Shell("appstreamcli validate --no-net \"" + metainfo + "\" >/dev/null"), 0);
  else
    ADD_FAILURE() << "appstreamcli is missing (Debian package appstream)";
}

TEST_F(InstalledGame, RunsFromAReadOnlyPrefixAndWritesOnlyUnderTheHome) {
  TempFolder home, work;
  home.WriteFile("script.txt", ConsoleCommand(2, "map dm1 1") + "100 key tap F12\n");
  ASSERT_EQ(Shell("chmod -R a-w \"" + Prefix("") + "\""), 0);
  const auto before = Contents(Prefix(""));

  // Started from an unrelated folder, with a console log named relative to it.
  const int status = RunProgram(
      {Prefix("bin/quillfray"), "--frames", "130", "--fixed-step", "--seed", "1", "--script", home.At("script.txt"),
       "--console-log", "console.txt"},
      work.Path(), {{"HOME", home.Path()}, {"XDG_CONFIG_HOME", ""}, {"XDG_STATE_HOME", ""}, {"XDG_DATA_HOME", ""}},
      home.At("stderr.txt"));
  ASSERT_EQ(status, 0) << home.ReadFile("stderr.txt");

  EXPECT_EQ(Contents(Prefix("")), before);
  EXPECT_NE(work.ReadFile("console.txt").find("Load successful."), std::string::npos) << work.ReadFile("console.txt");
  EXPECT_NE(home.ReadFile(".local/state/quillfray/Log.txt"), "");
  EXPECT_EQ(home.ReadFile(".config/quillfray/Prefs.dat").size(), 36u);
  EXPECT_TRUE(home.Exists(".local/share/quillfray/Screenshots/Screen0.tga"));
  EXPECT_EQ(std::distance(fs::directory_iterator(work.Path()), fs::directory_iterator()), 1) << "only console.txt";
}

TEST(DebianPackage, DeclaresWhatTheGameNeeds) {
  if (!HaveCommand("cpack") || !HaveCommand("dpkg-deb") || !HaveCommand("dpkg-shlibdeps"))
    GTEST_SKIP() << "cpack, dpkg-deb or dpkg-shlibdeps is missing";
  TempFolder out;
  ASSERT_EQ(
      Shell("cd \"" QF_BUILD_DIR "\" && cpack -G DEB -B \"" + out.Path() + "\" >\"" + out.At("cpack.txt") + "\" 2>&1"),
      0)
      << out.ReadFile("cpack.txt");
  std::string package;
  for (const auto& entry : fs::directory_iterator(out.Path()))
    if (entry.path().extension() == ".deb") package = entry.path().string();
  ASSERT_FALSE(package.empty()) << out.ReadFile("cpack.txt");

  ASSERT_EQ(Shell("dpkg-deb -f \"" + package + "\" Package Depends >\"" + out.At("fields.txt") + "\""), 0);
  const std::string fields = out.ReadFile("fields.txt");
  EXPECT_NE(fields.find("Package: quillfray"), std::string::npos) << fields;
  for (const char* needed : {"libsdl2", "libfreetype", "libfontconfig", "libgl1", "libgl1-mesa-dri", "fonts-"})
    EXPECT_NE(fields.find(needed), std::string::npos) << needed << " in\n" << fields;

  ASSERT_EQ(Shell("dpkg-deb -c \"" + package + "\" >\"" + out.At("files.txt") + "\""), 0);
  const std::string files = out.ReadFile("files.txt");
  for (const std::string& path :
       std::vector<std::string>{"./usr/bin/quillfray", "./usr/share/quillfray/Data/QFwep.wtb",
                                std::string("./usr/share/applications/") + kAppId + ".desktop"})
    EXPECT_NE(files.find(path), std::string::npos) << path;
}

}  // namespace
