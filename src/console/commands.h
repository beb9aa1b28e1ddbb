#pragma once
#include <string>

class Console;

// Runs one command line typed into the console; replies are printed on it. The first word is
// the command, compared exactly; commands that need a game are only known while one runs,
// and unknown words do nothing.
void ExecuteCommand(Console& console, const std::string& line, bool gameRunning);
