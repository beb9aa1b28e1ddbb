#pragma once
#include <map>
#include <string>
#include <vector>

#include "temp_folder.h"

// A fresh game folder for one run of the real binary: the repository's Data mirrored file by
// file (links, so nothing is copied and nothing the game writes reaches the repository).
class GameFolder : public TempFolder {
 public:
  // withData false gives an empty folder, for runs without content.
  explicit GameFolder(bool withData = true);

  // Runs the game headless in this folder with the given options; returns its exit code.
  // The environment defaults to SDL's offscreen video and dummy audio; env adds or overrides.
  int Run(const std::vector<std::string>& options, const std::map<std::string, std::string>& env = {});
  // The same, without waiting: the running game's process id (-1 when it could not start).
  int Start(const std::vector<std::string>& options, const std::map<std::string, std::string>& env = {});
  // Waits for a game from Start to end; its exit code.
  static int Wait(int process);

  // What the last run wrote to its standard error.
  std::string Errors() const { return ReadFile("stderr.txt"); }
};

// Script lines that open the console at frame `at`, type command (two frames a key), run it with
// Enter and close the console again.
std::string ConsoleCommand(int at, const std::string& command);
// The frame after the console closes in ConsoleCommand(at, command).
int AfterConsoleCommand(int at, const std::string& command);

// Runs words (the program, then its arguments) in folder and returns its exit code. The
// environment defaults to SDL's offscreen video and dummy audio; env adds or overrides, and
// an empty value removes a variable. Standard error goes to errorsPath, standard output to
// outputPath when one is given.
int RunProgram(const std::vector<std::string>& words, const std::string& folder,
               const std::map<std::string, std::string>& env, const std::string& errorsPath,
               const std::string& outputPath = "");
// The same, without waiting: the process id for GameFolder::Wait (-1 when it could not start).
int StartProgram(const std::vector<std::string>& words, const std::string& folder,
                 const std::map<std::string, std::string>& env, const std::string& errorsPath,
                 const std::string& outputPath = "");

// The repository's path of a test input ("tests/e2e/scripts/console.txt").
std::string SourcePath(const std::string& relative);
