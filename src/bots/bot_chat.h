#pragma once
#include <string>
#include <vector>

#include "app/log.h"
#include "app/random.h"

class Game;
class Soldier;

// What a bot can comment on; the numbers index a chat set's lines.
enum ChatEvent : int { kChatKill = 0, kChatDeath = 1, kChatSuicide = 2, kChatHello = 3, kChatMisc = 4 };
constexpr int kChatEventCount = 5;

// One personality's lines, by event.
struct ChatSet {
  std::string name;
  std::vector<std::string> lines[kChatEventCount];
};

// Replies to lines that contain one of the trigger words; unused while cooling down.
struct ChatResponse {
  float cooldown = 0.0f;
  std::vector<std::string> triggers;
  std::vector<std::string> replies;
};

constexpr const char* kChatPath = "Data\\BotFiles\\Chat.cfg";
constexpr const char* kResponsePath = "Data\\BotFiles\\Response.cfg";
// The answer that means keeping quiet.
constexpr const char* kNoAnswer = "#none#";
// How long a chosen response rests before it can be chosen again.
constexpr float kResponseCooldown = 500.0f;

// Appends the file's sets; a missing file is logged and adds none.
void LoadChatSets(const std::string& path, std::vector<ChatSet>& sets, const LogSink& log = {});
void ParseChatSets(const std::string& text, std::vector<ChatSet>& sets);
// Appends the file's responses; a missing file is logged and adds none.
void LoadResponses(const std::string& path, std::vector<ChatResponse>& responses, const LogSink& log = {});
void ParseResponses(const std::string& text, std::vector<ChatResponse>& responses);
// The names of the sets in order, as the bot profile reader looks them up.
std::vector<std::string> ChatSetNames(const std::vector<ChatSet>& sets);
// Index of the first set of exactly that name, -1 when none.
int FindChatSet(const std::vector<ChatSet>& sets, const std::string& name);

// Replaces the first occurrence of token only; false (text unchanged) when there is none.
bool ReplaceFirst(std::string& text, const std::string& token, const std::string& value);
// A heard line as triggers see it: "-" a space, ".!?," gone, the rest lower case.
std::string NormaliseHeardLine(const std::string& text);
// A reply of a response whose trigger is among the words (which then cools down), or
// kNoAnswer when none fits.
std::string FindResponse(std::vector<ChatResponse>& responses, const std::string& text, RandomGenerator& random);
// Every response's cooldown runs down by the speed factor, never below 0.
void CoolResponses(std::vector<ChatResponse>& responses, float speedFactor);

// How chat names a soldier: the player's own name, a bot by one of its nicknames.
std::string ChatName(Game& game, const Soldier& soldier);
// A bot may comment on something that happened to it.
void RaiseChatEvent(Game& game, Soldier& speaker, int event);
// Queues a line for the soldier to say; a soldier waits with at most one.
void Say(Game& game, Soldier& speaker, std::string text);
// A bot may answer what another soldier said.
void HearLine(Game& game, Soldier& listener, const std::string& text, const Soldier& speaker);
// The idle-chat and speech timers of a living soldier, first thing in its frame.
void UpdateChatTimers(Game& game, Soldier& soldier, float speedFactor);
