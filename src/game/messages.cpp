/*
 * Turns deaths into kill announcements and keeps the fixed set of on-screen chat lines.
 * KillMessage builds the text. The Game methods print it to the console and push it through
 * PushChatLine, which fills the first empty line or scrolls when every line is used. Each push
 * resets the chat timer that later scrolls the lines away.
 */
#include "game/messages.h"

#include "console/console.h"
#include "game/game.h"

// Some cases yield an empty string: a suicide by shot or by bleeding, and any kill by falling off.
// The caller then announces nothing.
std::string KillMessage(int cause, bool suicide, const std::string& victim, const std::string& killer) {
  const std::string open = "# [ " + victim;
  if (suicide) {
    switch (cause) {
      case kDeathBlownUp:
        return open + " blew himself up ]";
      case kDeathBurnt:
        return open + " flame-grilled his own nuts ]";
      case kDeathFellOff:
        return open + " missed his step ]";
      case kDeathJetpack:
        return open + " fell on his own jetpack ]";
      default:
        return {};
    }
  }
  switch (cause) {
    case kDeathShot:
      return open + " got fragged by " + killer + " ]";
    case kDeathBlownUp:
      return open + "'s innards were rearranged by " + killer + " ]";
    case kDeathBurnt:
      return open + " was incinerated by " + killer + " ]";
    case kDeathJetpack:
      return open + " tried to catch " + killer + "'s jetpack ]";
    case kDeathBledOut:
      return open + " was decapitated by " + killer + " ]";
    default:
      return {};
  }
}

void PushChatLine(ChatLines& lines, const std::string& text) {
  for (std::string& line : lines) {
    if (line.empty()) {
      line = text;
      return;
    }
  }
  // All lines are full, so the top one is dropped and the text takes the bottom line.
  ScrollChatLines(lines);
  lines.back() = text;
}

void ScrollChatLines(ChatLines& lines) {
  for (int i = 0; i + 1 < kChatLineCount; ++i) lines[i] = std::move(lines[i + 1]);
  // The bottom line is cleared here because the move leaves it in a valid but unspecified state.
  lines.back().clear();
}

bool IsKillLine(const std::string& line) { return !line.empty() && line[0] == '#'; }

void Game::AddChatLine(const std::string& text) {
  chatLinesTimer = kChatLineTime;
  PushChatLine(chatLines, text);
}

void Game::Announce(const std::string& text) {
  // Names are typed by players and may hold '%': never a format.
  Print(text);
  AddChatLine(text);
}

void Game::AnnounceDeath(const Soldier& victim, int killer, int cause) {
  // A killer of -1, or any slot outside the soldier list, ends here without an announcement.
  if (killer < 0 || killer >= SoldierCount()) return;
  const bool suicide = killer == victim.slot;
  const std::string text =
      KillMessage(cause, suicide, victim.GetName(playerName), soldiers[killer].GetName(playerName));
  if (!text.empty()) Announce(text);
}

void Game::AnnounceSpeech(const Soldier& speaker, const std::string& line) { Announce(NameOf(speaker) + ": " + line); }

void Game::ShowFragMessage(const Soldier& killer, const Soldier& victim) {
  // Only the local player sees a centre message, and a suicide shows none.
  if (&killer == &victim) return;
  if (killer.slot == localSlot)
    ShowCentreMessage("You fragged " + victim.GetName(playerName), kFragMessageTime);
  else if (victim.slot == localSlot)
    ShowCentreMessage("You were fragged by " + killer.GetName(playerName), kFragMessageTime);
}
