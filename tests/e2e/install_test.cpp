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

// Stem for the icon, desktop and metainfo file names, so all three must be installed under this
// exact name.
constexpr const char* kAppId = "org.example.quillfray";

// Every path under root with its size and time of change.
std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> Contents(const std::string& root) {
  // Keyed by path relative to root, so two snapshots of the same tree compare equal only if no
  // entry was added, removed, resized or given a new write time; directories count as size 0.
  std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> contents;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::uintmax_t size = entry.is_regular_file() ? entry.file_size() : 0;
    contents[fs::relative(entry.path(), root).string()] = {size, entry.last_write_time()};
  }
  return contents;
}

bool HaveCommand(const std::string& name) {
  // POSIX `command -v` exits 0 only when the shell can resolve the name; its output is thrown
  // away.
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Returns the raw std::system status; callers only test it against 0, so any nonzero status counts
// as failure.
int Shell(const std::string& command) { return std::system(command.c_str()); }

// One installation for the whole suite: installing is the slow part.
class InstalledGame : public ::testing::Test {
 protected:
  // Installs once into scratch/prefix with the log in install.txt; a failure is only recorded
  // here, so each test reports it with the log in SetUp instead of the whole suite aborting.
  static void SetUpTestSuite() {
    scratch = new TempFolder;
    installed = Shell("cmake --install \"" QF_BUILD_DIR "\" --prefix \"" + scratch->At("prefix") + "\" >\"" +
                      scratch->At("install.txt") + "\" 2>&1") == 0;
  }
  static void TearDownTestSuite() {
    // Writable again, so the temporary folder can go.
    Shell("chmod -R u+w \"" + scratch->Path() + "\"");
    delete scratch;
    // Cleared so the static holds no dangling pointer after the suite.
    scratch = nullptr;
  }
  // Every test in the suite stops here first when the install failed, showing the install log.
  void SetUp() override { ASSERT_TRUE(installed) << scratch->ReadFile("install.txt"); }
  // Prefix("") gives the prefix root itself.
  static std::string Prefix(const std::string& relative) { return scratch->At("prefix/" + relative); }

  // Shared by all tests; the read-only test removes write permission from the prefix, and it stays
  // that way until TearDownTestSuite.
  static inline TempFolder* scratch = nullptr;
  static inline bool installed = false;
};

TEST_F(InstalledGame, LaysOutTheProgramDataAndDesktopFiles) {
  EXPECT_TRUE(fs::is_regular_file(Prefix("bin/quillfray")));
  EXPECT_TRUE(fs::is_regular_file(Prefix("share/quillfray/Data/QFwep.wtb")));
  EXPECT_TRUE(fs::is_regular_file(Prefix("share/quillfray/Data/Maps/dm1.qfm")));
  EXPECT_TRUE(fs::is_regular_file(Prefix("share/man/man6/quillfray.6.gz")));
  // Each package's licence and history, as Debian wants them.
  for (const char* package : {"quillfray", "quillfray-data"}) {
    const std::string doc = std::string("share/doc/") + package + "/";
    // rfind with position 0 matches only at the start, so this is a prefix check.
    EXPECT_EQ(ReadWholeFile(Prefix(doc + "copyright")).rfind("Format: https://www.debian.org/doc/", 0), 0u) << package;
    // 0x1f 0x8b is the gzip magic number.
    EXPECT_EQ(ReadWholeFile(Prefix(doc + "changelog.gz")).substr(0, 2), "\x1f\x8b") << package;
  }
  for (const int size : {16, 32, 48, 64, 128, 256}) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const std::string png = ReadWholeFile(Prefix("share/icons/hicolor/" + name + "/apps/" + kAppId + ".png"));
    // 24 bytes cover the 8-byte signature and the IHDR length, type, width and height, so bytes 18
    // and 19 exist.
    ASSERT_GE(png.size(), 24u) << name;
    EXPECT_EQ(png.substr(1, 3), "PNG") << name;
    // The header's width, big-endian at byte 16.
    EXPECT_EQ(static_cast<unsigned char>(png[18]) * 256 + static_cast<unsigned char>(png[19]), size) << name;
  }

  const std::string desktop = Prefix(std::string("share/applications/") + kAppId + ".desktop");
  const std::string metainfo = Prefix(std::string("share/metainfo/") + kAppId + ".metainfo.xml");
  ASSERT_TRUE(fs::is_regular_file(desktop));
  ASSERT_TRUE(fs::is_regular_file(metainfo));
  // A missing validator is reported as a failure, not a skip.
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
  // Taken away first, so any write into the prefix fails, and the snapshot below is of the
  // read-only tree.
  ASSERT_EQ(Shell("chmod -R a-w \"" + Prefix("") + "\""), 0);
  const auto before = Contents(Prefix(""));

  // Started from an unrelated folder, with a console log named relative to it.
  const int status = RunProgram(
      {Prefix("bin/quillfray"), "--frames", "130", "--fixed-step", "--seed", "1", "--script", home.At("script.txt"),
       "--console-log", "console.txt"},
      work.Path(), {{"HOME", home.Path()}, {"XDG_CONFIG_HOME", ""}, {"XDG_STATE_HOME", ""}, {"XDG_DATA_HOME", ""}},
      home.At("stderr.txt"));
  // The empty XDG variables fall back to the defaults under HOME: .config, .local/state and
  // .local/share, checked below.
  ASSERT_EQ(status, 0) << home.ReadFile("stderr.txt");

  EXPECT_EQ(Contents(Prefix("")), before);
  EXPECT_NE(work.ReadFile("console.txt").find("Load successful."), std::string::npos) << work.ReadFile("console.txt");
  EXPECT_NE(home.ReadFile(".local/state/quillfray/Log.txt"), "");
  EXPECT_EQ(home.ReadFile(".config/quillfray/Prefs.dat").size(), 36u);
  EXPECT_TRUE(home.Exists(".local/share/quillfray/Screenshots/Screen0.tga"));
  // The relative --console-log resolves against the working directory, and nothing else may land
  // there.
  EXPECT_EQ(std::distance(fs::directory_iterator(work.Path()), fs::directory_iterator()), 1) << "only console.txt";
}

// The fields and files of one package.
struct Package {
  // fields is the control file from dpkg-deb -I, files the listing from dpkg-deb -c.
  std::string fields, files;
};

TEST(DebianPackage, TheProgramAndItsDataComeApartAndDeclareWhatTheGameNeeds) {
  // Skipped rather than failed when the packaging tools are absent.
  if (!HaveCommand("cpack") || !HaveCommand("dpkg-deb") || !HaveCommand("dpkg-shlibdeps"))
    GTEST_SKIP() << "cpack, dpkg-deb or dpkg-shlibdeps is missing";
  TempFolder out;
  ASSERT_EQ(
      Shell("cd \"" QF_BUILD_DIR "\" && cpack -G DEB -B \"" + out.Path() + "\" >\"" + out.At("cpack.txt") + "\" 2>&1"),
      0)
      << out.ReadFile("cpack.txt");
  std::map<std::string, Package> packages;
  for (const auto& entry : fs::directory_iterator(out.Path())) {
    if (entry.path().extension() != ".deb") continue;
    const std::string deb = entry.path().string();
    const std::string name = entry.path().filename().string();
    // Debian files are named name_version_arch.deb, so the text before the first underscore is the
    // package name.
    const std::string package = name.substr(0, name.find('_'));
    // fields.txt and files.txt are overwritten per package and read back straight away.
    ASSERT_EQ(Shell("dpkg-deb -I \"" + deb + "\" control >\"" + out.At("fields.txt") + "\""), 0);
    ASSERT_EQ(Shell("dpkg-deb -c \"" + deb + "\" >\"" + out.At("files.txt") + "\""), 0);
    packages[package] = {out.ReadFile("fields.txt"), out.ReadFile("files.txt")};
    if (package == "quillfray") {
      // Stripped: the program carries no symbol table.
      ASSERT_EQ(Shell("dpkg-deb -x \"" + deb + "\" \"" + out.At("unpacked") + "\""), 0);
      // grep -q exits 0 only when readelf lists a symtab section, so a nonzero status means the
      // binary is stripped.
      EXPECT_NE(Shell("readelf -S \"$(find \"" + out.At("unpacked") + "\" -name quillfray -type f)\" | grep -q symtab"), 0);
    }
  }
  // Exactly two .deb files must come out; a third package fails here too.
  ASSERT_EQ(packages.size(), 2u) << out.ReadFile("cpack.txt");

  const Package& program = packages["quillfray"];
  // The trailing comma in "libgl1," keeps it from matching inside "libgl1-mesa-dri".
  for (const char* needed : {"quillfray-data (= " QF_VERSION ")", "libsdl2", "libfreetype", "libfontconfig", "libgl1,",
                             "libglx-mesa0", "libegl1", "libgl1-mesa-dri", "fonts-", "Section: games"})
    EXPECT_NE(program.fields.find(needed), std::string::npos) << needed << " in\n" << program.fields;
  // A long description below the summary line.
  EXPECT_NE(program.fields.find("Description: side-view action game with jetpacks and bots\n "), std::string::npos)
      << program.fields;
  // Listing lines end with the path, so "/quillfray\n" matches the program file and not a
  // directory or the data package name.
  for (const std::string& path : {std::string("/quillfray\n"), std::string("./usr/share/man/man6/quillfray.6.gz"),
                                  std::string("./usr/share/applications/") + kAppId + ".desktop"})
    EXPECT_NE(program.files.find(path), std::string::npos) << path;
  // No path in the program package may contain /Data/.
  EXPECT_EQ(program.files.find("/Data/"), std::string::npos) << "the data belongs to quillfray-data";

  const Package& data = packages["quillfray-data"];
  // The data holds nothing machine-specific, so one package serves every architecture.
  EXPECT_NE(data.fields.find("Architecture: all"), std::string::npos) << data.fields;
  EXPECT_NE(data.files.find("/Data/QFwep.wtb"), std::string::npos);
  EXPECT_NE(data.files.find("./usr/share/doc/quillfray-data/copyright"), std::string::npos);
}

}  // namespace
