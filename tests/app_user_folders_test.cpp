/*
 * Checks UserFolders, which maps a game path written with backslashes to where that file is read
 * or written. In the single-folder form paths pass through unchanged; otherwise they go under
 * separate config, state and data folders taken from the environment. Readable prefers a user's
 * file over the shipped one, List merges both, and PrepareFolder makes the folder chain before a
 * write. Tests that touch files make a temporary shipped folder the current directory and restore
 * the previous one afterwards, because shipped paths are relative.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "app/user_folders.h"
#include "temp_folder.h"

namespace {

using Kind = UserFolders::Kind;

// Builds UserFolders from a fake environment in which an absent name reads as an empty string. The
// test fails if FromEnvironment gives nothing, and the single-folder form is returned so the
// caller can go on.
UserFolders FromVariables(const std::map<std::string, std::string>& variables) {
  auto lookup = [&variables](const char* name) {
    const auto found = variables.find(name);
    return found == variables.end() ? std::string() : found->second;
  };
  const std::optional<UserFolders> folders = UserFolders::FromEnvironment(lookup);
  EXPECT_TRUE(folders.has_value());
  return folders.value_or(UserFolders());
}

TEST(UserFolders, FollowTheBaseDirectoryVariablesWithTheirStandardFallbacks) {
  struct Case {
    std::map<std::string, std::string> variables;
    std::string config, state, data;
  };
  // Each base gets quillfray appended. Without XDG values, config goes under HOME/.config, state
  // under HOME/.local/state and data under HOME/.local/share.
  const Case cases[] = {
      {{{"HOME", "/home/ann"}},
       "/home/ann/.config/quillfray",
       "/home/ann/.local/state/quillfray",
       "/home/ann/.local/share/quillfray"},
      {{{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", "/c"}, {"XDG_STATE_HOME", "/s"}, {"XDG_DATA_HOME", "/d"}},
       "/c/quillfray",
       "/s/quillfray",
       "/d/quillfray"},
      // Relative values are to be ignored, as if unset.
      {{{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", "conf"}, {"XDG_DATA_HOME", "./d"}},
       "/home/ann/.config/quillfray",
       "/home/ann/.local/state/quillfray",
       "/home/ann/.local/share/quillfray"},
      // All three given: no home needed.
      {{{"XDG_CONFIG_HOME", "/c"}, {"XDG_STATE_HOME", "/s"}, {"XDG_DATA_HOME", "/d"}},
       "/c/quillfray",
       "/s/quillfray",
       "/d/quillfray"},
  };
  for (const Case& c : cases) {
    const UserFolders folders = FromVariables(c.variables);
    EXPECT_FALSE(folders.OneFolder());
    // A leading Data folder is dropped and the rest of the chain is kept. So
    // 'Data\\Maps\\mine.qfm' becomes Maps/mine.qfm under data, while 'Screenshots\\Screen3.tga'
    // keeps its folder.
    EXPECT_EQ(folders.Written(Kind::Config, "Data\\Prefs.dat"), c.config + "/Prefs.dat");
    EXPECT_EQ(folders.Written(Kind::State, "Log.txt"), c.state + "/Log.txt");
    EXPECT_EQ(folders.Written(Kind::Data, "Data\\Maps\\mine.qfm"), c.data + "/Maps/mine.qfm");
    EXPECT_EQ(folders.Written(Kind::Data, "Screenshots\\Screen3.tga"), c.data + "/Screenshots/Screen3.tga");
  }
}

TEST(UserFolders, WithoutAHomeThereAreNoUserFolders) {
  // Only XDG_DATA_HOME is set and HOME is empty, so FromEnvironment returns no value.
  const auto lookup = [](const char* name) { return std::string(name) == "XDG_DATA_HOME" ? "/d" : ""; };
  EXPECT_FALSE(UserFolders::FromEnvironment(lookup).has_value());
}

TEST(UserFolders, OneGameFolderKeepsEveryGamePathAsItIs) {
  // A default-constructed UserFolders is the single-folder form, and its paths pass through
  // unchanged, backslashes included.
  const UserFolders folders;
  EXPECT_TRUE(folders.OneFolder());
  EXPECT_EQ(folders.Written(Kind::Config, "Data\\Prefs.dat"), "Data\\Prefs.dat");
  EXPECT_EQ(folders.Written(Kind::Data, "Screenshots\\Screen0.tga"), "Screenshots\\Screen0.tga");
  EXPECT_EQ(folders.Readable(Kind::Data, "Data\\LDefault.qfv"), "Data\\LDefault.qfv");
  // Its layout is its owner's: a missing folder is not made.
  TempFolder game;
  // PrepareFolder works from the current directory here, so the test moves into an empty temporary
  // folder and goes back at the end.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(game.Path());
  // Data\\Maps is not created, so this returns false. Log.txt needs no folder, so that call
  // returns true.
  EXPECT_FALSE(folders.PrepareFolder(Kind::Data, "Data\\Maps\\mine.qfm"));
  EXPECT_FALSE(game.Exists("Data"));
  EXPECT_TRUE(folders.PrepareFolder(Kind::State, "Log.txt"));
  std::filesystem::current_path(previous);
}

// The shipped folder is the current one; the user's under a temporary home.
class UserFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Shipped paths are relative, so the shipped folder becomes the current directory until
    // TearDown restores the previous one.
    previous = std::filesystem::current_path();
    std::filesystem::current_path(shipped.Path());
  }
  void TearDown() override { std::filesystem::current_path(previous); }

  TempFolder shipped, home;
  // Declared after home, so home already exists when these paths are formed. None of the three
  // subfolders exists at the start.
  UserFolders folders{home.At("config"), home.At("state"), home.At("data")};
  std::filesystem::path previous;
};

TEST_F(UserFilesTest, AUsersFileReplacesTheShippedOneOnlyWhereItExists) {
  shipped.WriteFile("Data/binds.cfg", "shipped");
  shipped.WriteFile("Data/LDefault.qfv", "shipped");
  home.WriteFile("data/LDefault.qfv", "mine");
  // There is no user binds.cfg, so the shipped relative path comes back. The user's LDefault.qfv
  // is returned as its full path under data.
  EXPECT_EQ(folders.Readable(Kind::Config, "Data\\binds.cfg"), "Data\\binds.cfg");
  EXPECT_EQ(folders.Readable(Kind::Data, "Data\\LDefault.qfv"), home.At("data/LDefault.qfv"));
  // A folder in the way is no file.
  std::filesystem::create_directories(home.At("config/binds.cfg"));
  EXPECT_EQ(folders.Readable(Kind::Config, "Data\\binds.cfg"), "Data\\binds.cfg");
}

TEST_F(UserFilesTest, PreparingMakesTheWholeFolderChain) {
  // Nothing under home exists yet, and one call creates both data and data/Maps.
  ASSERT_TRUE(folders.PrepareFolder(Kind::Data, "Data\\Maps\\mine.qfm"));
  EXPECT_TRUE(std::filesystem::is_directory(home.At("data/Maps")));
  // A file where the folder should be cannot be prepared.
  home.WriteFile("state", "in the way");
  // A plain file named state sits where the state folder belongs, so the folder can't be made.
  EXPECT_FALSE(folders.PrepareFolder(Kind::State, "Log.txt"));
}

TEST_F(UserFilesTest, MapsListTheUsersBesideTheShippedInNameOrder) {
  shipped.WriteFile("Data/Maps/b.qfm", "");
  shipped.WriteFile("Data/Maps/d.qfm", "");
  home.WriteFile("data/Maps/a.qfm", "");
  home.WriteFile("data/Maps/d.qfm", "");
  home.WriteFile("data/Maps/notes.txt", "");
  // The shipped and user names are merged and sorted by name. Where both hold d.qfm the user's
  // copy wins, and notes.txt fails the pattern. User entries come back as full paths, shipped ones
  // in their backslashed relative form.
  const auto listed = folders.List(Kind::Data, "Data\\Maps", "*.qfm");
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[0].name, "a.qfm");
  EXPECT_EQ(listed[0].path, home.At("data/Maps/a.qfm"));
  EXPECT_EQ(listed[1].name, "b.qfm");
  EXPECT_EQ(listed[1].path, "Data\\Maps\\b.qfm");
  EXPECT_EQ(listed[2].name, "d.qfm");
  EXPECT_EQ(listed[2].path, home.At("data/Maps/d.qfm"));
}

TEST(InstalledDataFolder, IsFoundBesideTheExecutableOnlyWhenItHoldsTheData) {
  TempFolder prefix;
  std::filesystem::create_directories(prefix.At("bin"));
  // Until share/quillfray holds a Data folder, nothing is reported. After that, the relative path
  // resolved from bin gives prefix/share/quillfray. An empty executable folder gives an empty
  // result.
  EXPECT_EQ(InstalledDataFolder(prefix.At("bin"), "../share/quillfray"), "");
  std::filesystem::create_directories(prefix.At("share/quillfray/Data"));
  EXPECT_EQ(InstalledDataFolder(prefix.At("bin"), "../share/quillfray"), prefix.At("share/quillfray"));
  EXPECT_EQ(InstalledDataFolder("", "../share/quillfray"), "");
}

}  // namespace
