// The real binary's command line: help, version and refusals end the run before any window.
#include <gtest/gtest.h>

#include <string>

#include "game_run.h"

namespace {

struct Outcome {
  int status;
  std::string output, errors;
};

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
  for (const char* option :
       {"--dir DIR", "--fullscreen", "--frames N", "--fixed-step", "--seed N", "--script FILE", "--console-log FILE",
        "--stats FILE", "--fps-cap N", "--uncapped", "--help", "--version", "-ogl", "-d3d", "-32"})
    EXPECT_NE(help.output.find("\n  " + std::string(option) + " "), std::string::npos) << option << "\n" << help.output;
}

TEST(CommandLine, VersionPrintsTheVersion) {
  const Outcome version = RunWith({"-d3d", "--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, "Quillfray II " QF_VERSION "\n");
}

TEST(CommandLine, UnknownOptionsAreRefusedWithAHint) {
  for (const std::vector<std::string>& words : {std::vector<std::string>{"--frobnicate"}, {"--script"}}) {
    const Outcome refused = RunWith(words);
    EXPECT_EQ(refused.status, 2) << words.front();
    EXPECT_NE(refused.errors.find(words.front()), std::string::npos) << refused.errors;
    EXPECT_NE(refused.errors.find("Try 'quillfray --help'"), std::string::npos) << refused.errors;
    EXPECT_EQ(refused.output, "");
  }
}

}  // namespace
