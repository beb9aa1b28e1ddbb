#pragma once
#include <array>
#include <string>

// How a soldier died; the kill message depends on it.
enum DeathCause : int {
  kDeathShot = 0,
  kDeathBlownUp = 1,
  kDeathBurnt = 2,
  kDeathFellOff = 3,
  kDeathJetpack = 4,
  kDeathBledOut = 5,
};

// The chat and kill lines on screen, line 0 at the top.
constexpr int kChatLineCount = 5;
using ChatLines = std::array<std::string, kChatLineCount>;
// Lines scroll up one at a time this long after the last one arrived.
constexpr float kChatLineTime = 200.0f;
constexpr float kFragMessageTime = 300.0f;

// The kill message of a death, "#" first; empty for causes that have none. suicide: the
// victim killed itself, and killer is not used.
std::string KillMessage(int cause, bool suicide, const std::string& victim, const std::string& killer);
// The text goes into the first empty line; with all five in use the others move up.
void PushChatLine(ChatLines& lines, const std::string& text);
// Every line moves up one; the bottom one becomes empty.
void ScrollChatLines(ChatLines& lines);
// A line starting with "#" is a kill message, drawn bold without its mark.
bool IsKillLine(const std::string& line);
