/*
 * Reads chat sets and keyword responses from text files and drives bot speech during play. A line
 * starts either from an event through RaiseChatEvent, including the idle line that
 * UpdateChatTimers rolls for, or from hearing another soldier through HearLine, which asks
 * FindResponse for a reply. Both fill placeholders and go through Say, which holds at most one
 * pending line per soldier. UpdateChatTimers speaks that queued line when the speech timer runs
 * out and lets every other soldier hear it, which may queue their own replies. Responses keep
 * shared cooldowns in game.chatResponses, and CoolResponses runs them down.
 */
#include "bots/bot_chat.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "app/random.h"
#include "app/text.h"
#include "game/game.h"
#include "platform/files.h"
#include "soldier/soldier.h"
#include "weapons/weapon.h"

namespace {

// ReadLine cuts longer lines to this many characters, and the rest of such a line is dropped
// without notice.
constexpr std::size_t kMaxLineLength = 254;
// The keywords are in ChatEvent order, so a matching header's position is the index into a set's
// lines.
constexpr const char* kEventKeywords[kChatEventCount] = {"kill", "death", "suicide", "hello", "misc"};

// The trailing '\r' is stripped so files with CRLF line ends still compare equal to "chat", "}"
// and the other markers.
bool ReadLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > kMaxLineLength) line.resize(kMaxLineLength);
  return true;
}

std::string WithoutLeadingBlanks(const std::string& line) {
  const std::size_t start = line.find_first_not_of(" \t");
  return start == std::string::npos ? std::string() : line.substr(start);
}

// Lines inside a block that carry nothing.
bool IsFiller(const std::string& line) { return line.empty() || line[0] == ';' || line == "{"; }

bool ReadWholeFile(const std::string& path, std::string& text) {
  std::ifstream file(platform::NativePath(path), std::ios::binary);
  if (!file) return false;
  std::stringstream contents;
  contents << file.rdbuf();
  text = contents.str();
  return true;
}

// An index outside the loaded profiles gives null, and every caller then treats the soldier as
// having no chat settings.
const BotProfile* ProfileOf(const Game& game, const Soldier& soldier) {
  if (soldier.botProfile < 0 || soldier.botProfile >= game.botProfiles.Count()) return nullptr;
  return &game.botProfiles.ProfileAt(soldier.botProfile);
}

// Percent chances fire when a draw from 0 to 99 is at most the value.
bool ChanceHits(Game& game, int percent) { return game.RandomInt() % 100 <= percent; }

const Soldier* SoldierOrNull(const Game& game, int slot) {
  if (slot < 0 || slot >= game.SoldierCount()) return nullptr;
  return &game.soldiers[slot];
}

// Fills "#random#" with a random soldier's chat name. A line that would name the speaker
// itself is dropped (false) rather than have it talk to itself.
bool FillRandom(Game& game, std::string& line, const Soldier& speaker) {
  // With no soldiers there is nobody to pick, so the line is kept as it is, even if it holds
  // "#random#".
  if (game.SoldierCount() == 0) return true;
  // A soldier is drawn even when the line has no token, so the random stream advances the same
  // either way; the draw may also pick the speaker.
  const Soldier& chosen = game.soldiers[game.RandomInt() % game.SoldierCount()];
  if (line.find("#random#") == std::string::npos) return true;
  // The comparison is by name, so a different soldier that shares the speaker's name also silences
  // the line.
  if (game.NameOf(chosen) == game.NameOf(speaker)) return false;
  ReplaceFirst(line, "#random#", ChatName(game, chosen));
  return true;
}

void SayQueuedLine(Game& game, Soldier& speaker) {
  // The line is copied because the queue entry is erased at the end, after every listener has
  // heard it.
  const std::string line = speaker.pendingSpeech.front();
  game.AnnounceSpeech(speaker, line);
  for (Soldier& listener : game.soldiers)
    if (&listener != &speaker) HearLine(game, listener, line, speaker);
  speaker.pendingSpeech.erase(speaker.pendingSpeech.begin());
}

}  // namespace

void LoadChatSets(const std::string& path, std::vector<ChatSet>& sets, const LogSink& log) {
  std::string text;
  if (!ReadWholeFile(path, text)) {
    if (log) log("Unable to open chat file \"" + path + "\"");
    return;
  }
  ParseChatSets(text, sets);
}

// A line that is exactly "chat" opens a set. Inside it, "name=..." and the event keywords apply,
// and an event's lines run until "}". A "}" at set level closes the set, and text outside sets is
// ignored.
void ParseChatSets(const std::string& text, std::vector<ChatSet>& sets) {
  std::istringstream in(text);
  std::string raw;
  while (ReadLine(in, raw)) {
    // This line is not trimmed, so an indented "chat" does not open a set.
    if (raw != "chat") continue;
    ChatSet set;
    int section = -1;  // -1 at the set level, else the event whose lines are read
    bool closed = false;
    while (!closed && ReadLine(in, raw)) {
      const std::string line = WithoutLeadingBlanks(raw);
      // Filler is skipped inside sections too, so a chat line cannot begin with ';' or be only
      // "{".
      if (IsFiller(line)) continue;
      if (section >= 0) {
        if (line == "}")
          section = -1;
        else
          set.lines[section].push_back(line);
        continue;
      }
      if (line == "}") {
        closed = true;
        continue;
      }
      // Only pieces[0] is used to pick a section; any value after an event keyword is ignored.
      const std::vector<std::string> pieces = SplitText(line, '=');
      if (pieces.empty()) continue;
      // "name" without a value leaves the name as it was.
      if (pieces[0] == "name") {
        if (pieces.size() >= 2) set.name = pieces[1];
        continue;
      }
      // An unknown key leaves section at -1 and is ignored. An event named twice appends to the
      // same list.
      for (int event = 0; event < kChatEventCount; ++event)
        if (pieces[0] == kEventKeywords[event]) section = event;
    }
    // The end of the file also ends the set being read.
    sets.push_back(std::move(set));
  }
}

void LoadResponses(const std::string& path, std::vector<ChatResponse>& responses, const LogSink& log) {
  std::string text;
  if (!ReadWholeFile(path, text)) {
    if (log) log("Unable to open response file \"" + path + "\"");
    return;
  }
  ParseResponses(text, responses);
}

// Each top-level line that is not empty or a ';' comment is a comma-separated trigger list. The
// lines after it, up to "}", are that response's replies.
void ParseResponses(const std::string& text, std::vector<ChatResponse>& responses) {
  std::istringstream in(text);
  std::string raw;
  while (ReadLine(in, raw)) {
    // This line is not trimmed, so an indented comment here becomes a trigger line.
    if (raw.empty() || raw[0] == ';') continue;
    ChatResponse response;
    response.triggers = SplitText(raw, ',');
    // The replies end at "}" or at the end of the text, and the response is kept either way.
    while (ReadLine(in, raw)) {
      const std::string line = WithoutLeadingBlanks(raw);
      if (IsFiller(line)) continue;
      if (line == "}") break;
      response.replies.push_back(line);
    }
    responses.push_back(std::move(response));
  }
}

std::vector<std::string> ChatSetNames(const std::vector<ChatSet>& sets) {
  std::vector<std::string> names;
  for (const ChatSet& set : sets) names.push_back(set.name);
  return names;
}

int FindChatSet(const std::vector<ChatSet>& sets, const std::string& name) {
  for (std::size_t i = 0; i < sets.size(); ++i)
    if (sets[i].name == name) return static_cast<int>(i);
  return -1;
}

// Only the first token is replaced, so a second "#killer#" in the same line stays literal.
bool ReplaceFirst(std::string& text, const std::string& token, const std::string& value) {
  const std::size_t at = text.find(token);
  if (at == std::string::npos) return false;
  text.replace(at, token.size(), value);
  return true;
}

// For example, "Hi-there, Bob!" becomes "hi there bob".
std::string NormaliseHeardLine(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  for (const char c : text) {
    if (c == '-')
      result.push_back(' ');
    else if (c != '.' && c != '!' && c != '?' && c != ',')
      result.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return result;
}

std::string FindResponse(std::vector<ChatResponse>& responses, const std::string& text, RandomGenerator& random) {
  const std::vector<std::string> words = SplitText(NormaliseHeardLine(text), ' ');
  std::vector<ChatResponse*> candidates;
  for (ChatResponse& response : responses) {
    if (response.cooldown > 0.0f) continue;
    bool matches = false;
    for (const std::string& trigger : response.triggers)
      for (const std::string& word : words)
        if (trigger == word || trigger == "#random#") matches = true;
    if (matches) candidates.push_back(&response);
  }
  if (candidates.empty()) return kNoAnswer;
  // The draw is uniform over all matching responses that are not cooling down.
  ChatResponse& chosen = *candidates[random.Next() % candidates.size()];
  // The cooldown is set before replies are checked, so a response with no replies still rests.
  chosen.cooldown = kResponseCooldown;
  // A response without replies has nothing to say.
  if (chosen.replies.empty()) return kNoAnswer;
  return chosen.replies[random.Next() % chosen.replies.size()];
}

// At a speed factor of 1 per call, a fresh 500 cooldown clears after 500 calls.
void CoolResponses(std::vector<ChatResponse>& responses, float speedFactor) {
  for (ChatResponse& response : responses) {
    response.cooldown -= speedFactor;
    if (response.cooldown < 0.0f) response.cooldown = 0.0f;
  }
}

std::string ChatName(Game& game, const Soldier& soldier) {
  if (game.IsHuman(soldier.slot)) return game.NameOf(soldier);
  const BotProfile* profile = ProfileOf(game, soldier);
  // A bot without nicknames goes by its name.
  if (!profile || profile->nicks.empty()) return soldier.name;
  // A nickname is drawn on every call, so two mentions of the same bot can differ.
  return profile->nicks[game.RandomInt() % profile->nicks.size()];
}

void RaiseChatEvent(Game& game, Soldier& speaker, int event) {
  if (!game.botChat || game.IsHuman(speaker.slot)) return;
  if (event < 0 || event >= kChatEventCount) return;
  const BotProfile* profile = ProfileOf(game, speaker);
  if (!profile) return;
  // The idle line's chance was taken by the caller.
  if (event != kChatMisc && !ChanceHits(game, profile->chattyEvent)) return;
  // A profile whose chat set is -1 or beyond the loaded sets stays silent.
  if (profile->chatSet < 0 || profile->chatSet >= static_cast<int>(game.chatSets.size())) return;

  const std::vector<std::string>& lines = game.chatSets[profile->chatSet].lines[event];
  // A set with nothing to say for this event stays quiet.
  if (lines.empty()) return;
  std::string line = lines[game.RandomInt() % lines.size()];

  if (!FillRandom(game, line, speaker)) return;
  // killedBy and lastVictim are slot numbers; when one is out of range, its tokens stay literal in
  // the line.
  if (const Soldier* killer = SoldierOrNull(game, speaker.killedBy)) {
    ReplaceFirst(line, "#killer#", ChatName(game, *killer));
    // "#killerweap#" is filled only when the killer holds a weapon object.
    if (const Weapon* weapon = killer->CurrentWeaponObject()) ReplaceFirst(line, "#killerweap#", weapon->DisplayName());
  }
  if (const Soldier* victim = SoldierOrNull(game, speaker.lastVictim))
    ReplaceFirst(line, "#killed#", ChatName(game, *victim));
  Say(game, speaker, std::move(line));
}

void Say(Game& game, Soldier& speaker, std::string text) {
  if (!game.botChat) return;
  // On half of the draws the whole line is lower-cased.
  if (game.RandomInt() % 2 == 1)
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // One line waits at a time; anything more is forgotten.
  if (speaker.pendingSpeech.empty()) speaker.pendingSpeech.push_back(std::move(text));
}

void HearLine(Game& game, Soldier& listener, const std::string& text, const Soldier& speaker) {
  if (!game.botChat || game.IsHuman(listener.slot)) return;
  // A bot never answers a soldier with its own name.
  if (game.NameOf(listener) == game.NameOf(speaker)) return;
  const BotProfile* profile = ProfileOf(game, listener);
  if (!profile || !ChanceHits(game, profile->chattyRespond)) return;

  std::string answer = FindResponse(game.chatResponses, text, game.random);
  // kNoAnswer holds no "#random#", so it passes this step unchanged, although a soldier is still
  // drawn.
  if (!FillRandom(game, answer, listener)) return;
  ReplaceFirst(answer, "#from#", game.NameOf(speaker));
  // The check comes after the substitutions, which leave "#none#" intact.
  if (answer != kNoAnswer) Say(game, listener, std::move(answer));
}

void UpdateChatTimers(Game& game, Soldier& soldier, float speedFactor) {
  if (!game.botChat) return;
  soldier.chatTimer -= speedFactor;
  // Once the idle timer runs out, one chattyMisc roll decides on an idle line, and the timer
  // restarts at 1000 to 2000.
  if (soldier.chatTimer < 0.0f) {
    const BotProfile* profile = ProfileOf(game, soldier);
    if (profile && ChanceHits(game, profile->chattyMisc)) RaiseChatEvent(game, soldier, kChatMisc);
    soldier.chatTimer = game.RandomRange(1000.0f, 2000.0f);
  }
  soldier.speechTimer -= speedFactor;
  if (soldier.speechTimer < 0.0f) {
    // The timer restarts even when nothing is queued, so a newly queued line waits up to 10 units.
    soldier.speechTimer = game.RandomRange(4.0f, 10.0f);
    if (!soldier.pendingSpeech.empty()) SayQueuedLine(game, soldier);
  }
}
