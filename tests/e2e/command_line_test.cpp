// The real binary's command line: help, version and refusals end the run before any window.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "game_run.h"

namespace {

// What one run of the binary left behind: its exit status, everything it printed on standard
// output, and everything on standard error.
struct Outcome {
  int status;
  std::string output, errors;
};

// Each call gets a fresh temporary folder as both working folder and HOME, so runs share no files.
// The two streams go to files there and are read back as output and errors.
Outcome RunWith(const std::vector<std::string>& options) {
  TempFolder folder;
  // Every run is limited to one frame, in case the game starts after all.
  std::vector<std::string> words = {QF_BINARY, "--frames", "1"};
  words.insert(words.end(), options.begin(), options.end());
  const int status =
      RunProgram(words, folder.Path(), {{"HOME", folder.Path()}}, folder.At("stderr.txt"), folder.At("stdout.txt"));
  return {status, folder.ReadFile("stdout.txt"), folder.ReadFile("stderr.txt")};
}

TEST(CommandLine, HelpListsEveryOptionOnItsOwnLine) {
  const Outcome help = RunWith({"--help"});
  EXPECT_EQ(help.status, 0);
  // Each option must open a line indented by two spaces and be followed by a space. "--help"
  // therefore counts only as "\n  --help ", not where another option's description merely mentions
  // it.
  for (const char* option :
       {"--dir DIR", "--fullscreen", "--frames N", "--fixed-step", "--seed N", "--script FILE", "--console-log FILE",
        "--stats FILE", "--fps-cap N", "--uncapped", "--help", "--version", "-ogl", "-d3d", "-32"})
    EXPECT_NE(help.output.find("\n  " + std::string(option) + " "), std::string::npos) << option << "\n" << help.output;
}

TEST(CommandLine, VersionPrintsTheVersion) {
  const Outcome version = RunWith({"-d3d", "--version"});
  EXPECT_EQ(version.status, 0);
  // The literals and QF_VERSION join at compile time, so the output must be exactly this one line,
  // newline included.
  EXPECT_EQ(version.output, "Quillfray II " QF_VERSION "\n");
}

TEST(CommandLine, RefusalsNameTheWordAndEndWithStatusTwo) {
  struct Case {
    std::vector<std::string> words;
    std::string said;
  };
  // Each said text need only appear somewhere in standard error. Some are whole messages; others
  // are just the part naming the bad value.
  const Case cases[] = {
      {{"--frobnicate"}, "quillfray: unknown option --frobnicate\nTry 'quillfray --help' for the options.\n"},
      {{"--script"}, "quillfray: --script needs a value (FILE)\n"},
      {{"foo.qfm"}, "quillfray: unexpected argument 'foo.qfm'\n"},
      {{"-window"}, "quillfray: unknown option '-window'\n"},
      {{"--frames", "abc"}, "quillfray: invalid value 'abc' for --frames (a whole number from 0 to 2147483647)\n"},
      {{"--frames", "-5"}, "invalid value '-5' for --frames"},
      {{"--seed", "abc"}, "invalid value 'abc' for --seed"},
      {{"--fps-cap", "abc"}, "invalid value 'abc' for --fps-cap"},
      {{"--wait-players", "0"}, "invalid value '0' for --wait-players"},
      {{"--verify"}, "quillfray: --verify needs --replay FILE\n"},
      {{"--console-log", "missing/folder/console.txt"},
       "quillfray: cannot write the console log %/missing/folder/console.txt: No such file or directory\n"},
      {{"--stats", "missing/stats.txt"},
       "quillfray: cannot write the statistics file %/missing/stats.txt: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    const Outcome refused = RunWith(c.words);
    EXPECT_EQ(refused.status, 2) << c.words.front();
    // A % stands for the working folder, which differs from run to run.
    const std::string said = c.said.substr(c.said.find('%') == std::string::npos ? 0 : c.said.find('%') + 1);
    EXPECT_NE(refused.errors.find(said), std::string::npos) << refused.errors;
    EXPECT_EQ(refused.output, "");
  }
}

TEST(CommandLine, ShortHelpAndClassicWordsAreTaken) {
  const Outcome help = RunWith({"-h"});
  EXPECT_EQ(help.status, 0);
  // rfind with position 0 checks only the start, so the output must begin with the usage line.
  EXPECT_EQ(help.output.rfind("Usage: quillfray [OPTION]...\n", 0), 0u) << help.output;
  // Words holding a classic word anywhere keep their old meaning and start the game.
  const Outcome classic = RunWith({"x-d3dy", "-32"});
  EXPECT_EQ(classic.status, 0) << classic.errors;
}

// Every word of the manual page's bold macro lines (.B, .BI, .BR), where options are named.
std::set<std::string> BoldWords(std::string page) {
  // Roff writes a minus as "\-".
  for (std::size_t at = page.find("\\-"); at != std::string::npos; at = page.find("\\-", at)) page.erase(at, 1);
  std::set<std::string> words;
  std::istringstream lines(page);
  for (std::string line; std::getline(lines, line);) {
    // Every line starting ".B" is taken, which covers .B, .BI and .BR. The macro names and
    // argument words land in the set too, which is harmless because only membership is tested.
    if (line.rfind(".B", 0) != 0) continue;
    std::istringstream in(line);
    for (std::string word; in >> word;) words.insert(word);
  }
  return words;
}

TEST(CommandLine, TheManualPageNamesEveryOptionHelpLists) {
  const std::set<std::string> named = BoldWords(ReadWholeFile(SourcePath("packaging/quillfray.6")));
  ASSERT_FALSE(named.empty());
  std::istringstream help(RunWith({"--help"}).output);
  int options = 0;
  for (std::string line; std::getline(help, line);) {
    // Option lines start with two spaces and a dash. The option is the text up to the next space:
    // "  --seed N ..." gives "--seed".
    if (line.rfind("  -", 0) != 0) continue;
    const std::string option = line.substr(2, line.find(' ', 2) - 2);
    ++options;
    EXPECT_TRUE(named.count(option)) << option << " is missing from the manual page";
  }
  // An option added to or dropped from the help changes this count and fails here until the number
  // follows.
  EXPECT_EQ(options, 18);
}

// Paths on the command line are the shell's, not the game folder's, with --dir as without.
TEST(CommandLine, PathsAreRelativeToTheWorkingFolderWithADir) {
  GameFolder game;
  // The game data lives in one folder while the binary runs in another. Relative paths must
  // therefore resolve against the working folder for the files to be found.
  TempFolder work;
  work.WriteFile("input/script.txt", ConsoleCommand(2, "maplist"));
  const int status = RunProgram({QF_BINARY, "--dir", game.Path(), "--fixed-step", "--seed", "1", "--frames", "60",
                                 "--script", "input/script.txt", "--console-log", "console.txt"},
                                work.Path(), {}, work.At("stderr.txt"));
  ASSERT_EQ(status, 0) << work.ReadFile("stderr.txt");
  EXPECT_NE(work.ReadFile("console.txt").find("dm1"), std::string::npos) << work.ReadFile("console.txt");
  // Nothing may be written into the game folder when a relative log path is given.
  EXPECT_FALSE(game.Exists("console.txt"));
}

}  // namespace
