// Without a game folder the real game reads what it ships from the current folder and keeps
// everything it writes in the user's folders, where the user's own maps, bindings and
// animations join or replace the shipped ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "game_run.h"

namespace {

// Every path under root with its size, to tell that nothing was added, removed or rewritten.
std::map<std::string, std::uintmax_t> Contents(const std::string& root) {
  std::map<std::string, std::uintmax_t> contents;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string relative = std::filesystem::relative(entry.path(), root).string();
    contents[relative] = entry.is_regular_file() ? entry.file_size() : 0;
  }
  return contents;
}

TEST(UserFoldersRun, WrittenFilesGoToTheHomeAndTheUsersFilesJoinTheShipped) {
  GameFolder shipped;
  TempFolder home;
  const std::string config = ".config/quillfray/", state = ".local/state/quillfray/", data = ".local/share/quillfray/";
  home.WriteFile(data + "Maps/zzmine.qfm", ReadWholeFile(SourcePath("Data/Maps/dm1.qfm")));
  home.WriteFile(config + "binds.cfg", "Jump=NoSuchKey\n");
  home.WriteFile(data + "UDefault.qfv", "not an animation");
  home.WriteFile("script.txt", ConsoleCommand(2, "maplist") + ConsoleCommand(40, "map zzmine 1") + "150 key tap F12\n" +
                                   ConsoleCommand(160, "save zzsaved"));
  const auto before = Contents(shipped.Path());

  ASSERT_EQ(RunProgram({QF_BINARY, "--frames", "220", "--fixed-step", "--seed", "1", "--script", home.At("script.txt"),
                        "--console-log", home.At("console.txt")},
                       shipped.Path(),
                       {{"HOME", home.Path()}, {"XDG_CONFIG_HOME", ""}, {"XDG_STATE_HOME", ""}, {"XDG_DATA_HOME", ""}},
                       home.At("stderr.txt")),
            0)
      << home.ReadFile("stderr.txt");

  EXPECT_EQ(Contents(shipped.Path()), before);
  const std::string console = home.ReadFile("console.txt");
  EXPECT_NE(console.find("\nzzmine\n"), std::string::npos) << console;
  EXPECT_NE(console.find("\nLoad successful.\n"), std::string::npos) << console;
  EXPECT_NE(console.find("Saved map to \"" + home.At(data + "Maps/zzsaved.qfm") + "\"."), std::string::npos) << console;
  EXPECT_TRUE(home.Exists(data + "Maps/zzsaved.qfm"));
  EXPECT_TRUE(home.Exists(data + "Screenshots/Screen0.tga"));
  EXPECT_EQ(home.ReadFile(config + "Prefs.dat").size(), 36u);
  EXPECT_NE(home.ReadFile(state + "prelog.txt"), "");

  const std::string log = home.ReadFile(state + "Log.txt");
  EXPECT_NE(log.find("Ignored line 1 of " + home.At(config + "binds.cfg")), std::string::npos) << log;
  EXPECT_NE(log.find("Animation file \"" + home.At(data + "UDefault.qfv") + "\""), std::string::npos) << log;
  EXPECT_EQ(log.find("Animation file \"Data\\LDefault.qfv\""), std::string::npos) << log;
}

// A home where nothing can be made (its folders are files: root may write anywhere else): the
// game says so once at the start and plays on, and each lost save names its real reason.
TEST(UserFoldersRun, AnUnwritableHomeIsSaidAtTheStartAndEveryLostSaveWithItsReason) {
  GameFolder shipped;
  TempFolder home;
  home.WriteFile(".config", "");
  home.WriteFile(".local", "");
  home.WriteFile("script.txt", ConsoleCommand(2, "map dm1 2") + "60 key tap F12\n");
  ASSERT_EQ(RunProgram({QF_BINARY, "--frames", "80", "--fixed-step", "--seed", "1", "--script", home.At("script.txt"),
                        "--console-log", home.At("console.txt")},
                       shipped.Path(),
                       {{"HOME", home.Path()}, {"XDG_CONFIG_HOME", ""}, {"XDG_STATE_HOME", ""}, {"XDG_DATA_HOME", ""}},
                       home.At("stderr.txt")),
            0)
      << home.ReadFile("stderr.txt");

  const std::string notADirectory = ": Not a directory";
  EXPECT_EQ(home.ReadFile("stderr.txt"),
            "quillfray: Settings, replays and screenshots will not be saved: cannot make the folder " +
                home.At(".config/quillfray") + notADirectory + "\n");
  const std::string console = home.ReadFile("console.txt");
  EXPECT_NE(console.find("\nLoad successful.\n"), std::string::npos) << console;
  for (const std::string& lost :
       {"Unable to save screenshot \"" + home.At(".local/share/quillfray/Screenshots/Screen0.tga") +
            "\": cannot make the folder " + home.At(".local/share/quillfray/Screenshots") + notADirectory,
        "Unable to save the options: cannot make the folder " + home.At(".config/quillfray") + notADirectory,
        "Unable to save the replay \"" + home.At(".local/share/quillfray/Replays/"),
        "\": cannot make the folder " + home.At(".local/share/quillfray/Replays") + notADirectory})
    EXPECT_NE(console.find(lost), std::string::npos) << lost << "\n" << console;
}

}  // namespace
