#pragma once
#include <string>
#include <vector>

class Console;

// Runs one command line typed into the console; replies are printed on it. The first word is
// the command, compared exactly; commands that need a game only run while one does. Unknown
// words and bad arguments are answered with what was wrong.
void ExecuteCommand(Console& console, const std::string& line, bool gameRunning);
// The words Tab may put in place of the last word of line: command names first, then map
// names after "map" and "import" and item names after "give".
std::vector<std::string> CompleteCommandLine(const std::string& line, bool gameRunning);
// Whether the line is a command that changes what happens in a running game ("god", "give",
// "fraglimit", "mapname", "botskill"): such lines reach the game with the frame's input, so replays keep them.
bool ChangesGame(const std::string& line);
