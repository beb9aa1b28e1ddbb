/*
 * Runs console commands from one table of rows: a word, whether a game must run, a handler and
 * help text. ExecuteCommand splits the line on spaces and gives the whole token list, command word
 * at index 0, to the first row whose word equals the first token. Handlers reach the application
 * through App() and the game through RunningGame(), and print every reply on the console.
 * CompleteCommandLine matches first words against the same table, and ChangesGame picks out the
 * lines that alter a running game.
 */
#include "console/commands.h"

#include <cstdio>
#include <vector>

#include "app/application.h"
#include "app/text.h"
#include "console/console.h"
#include "game/game.h"
#include "input/input.h"
#include "net/packets.h"
#include "platform/files.h"
#include "sound/sound.h"

namespace {

using Tokens = std::vector<std::string>;

// One console command. needsGame makes ExecuteCommand refuse the row while no game runs; Help
// marks such rows "(in a game)" and completion leaves them out.
struct ConsoleCommand {
  const char* word;
  bool needsGame;
  void (*run)(Console& console, const Tokens& tokens, bool gameRunning);
  const char* help;
};

// The shared reply for a command given fewer tokens than it needs.
constexpr const char* kNotEnoughParameters = "Not enough parameter thingies...";

void Quit(Console&, const Tokens&, bool) { App().RequestQuit(); }

// With no sound system there is nothing to switch, and nothing is printed.
void Mute(Console& console, const Tokens&, bool) {
  SoundSystem* sound = App().Sound();
  if (!sound) return;
  // Only the running switch: the preferences keep their sound setting.
  sound->setMuted(!sound->IsMuted());
  console.Print("Sound %s.", sound->IsMuted() ? "OFF" : "ON");
}

// Lists "*.qfm" files of the maps folder and cuts four characters off each name, so "arena.qfm"
// prints as "arena".
void MapList(Console& console, const Tokens&, bool) {
  for (const UserFolders::Listed& map : App().Folders().List(UserFolders::Kind::Data, Application::kMapFolder, "*.qfm"))
    console.Print("%s", map.name.substr(0, map.name.size() - 4).c_str());
}

// Client count for "map" when none is given or the given one does not read as a number.
constexpr int kDefaultClients = 6;

// The "%d" reading of a number token; false when it does not start with a number.
bool ReadNumber(const std::string& token, int& value) { return std::sscanf(token.c_str(), "%d", &value) == 1; }

// Dereferences the game unchecked; every caller's row needs a game, or the caller checks
// gameRunning first.
Game& RunningGame() { return *App().Game(); }

// With no argument it prints the current title in quotes; otherwise the remaining tokens, joined
// with single spaces, become the title.
void MapName(Console& console, const Tokens& tokens, bool) {
  GameMap& map = RunningGame().map;
  if (tokens.size() < 2) {
    console.Print("\"%s\"", map.name.c_str());
    return;
  }
  std::string name = tokens[1];
  for (std::size_t i = 2; i < tokens.size(); ++i) name += " " + tokens[i];
  map.name = name;
}

// A number token that is a whole number and nothing else.
bool ReadWholeNumber(const std::string& token, int& value) {
  // "%c" takes any character after the number, so sscanf returns 2 and the read fails: "12" gives
  // 12, "12x" is refused.
  char extra = 0;
  return std::sscanf(token.c_str(), "%d%c", &value, &extra) == 1;
}

// Only the exact form "fraglimit N" sets the limit; one token prints it, three or more are
// refused.
void FragLimit(Console& console, const Tokens& tokens, bool) {
  Game& game = RunningGame();
  int limit = 0;
  if (tokens.size() == 1)
    console.Print("fraglimit: %d", game.GetFragLimit());
  else if (tokens.size() > 2)
    console.Print("fraglimit takes one number.");
  else if (ReadWholeNumber(tokens[1], limit))
    game.SetFragLimit(limit);
  else
    console.Print("\"%s\" is not a number.", tokens[1].c_str());
}

void God(Console& console, const Tokens&, bool) {
  Soldier& player = RunningGame().Player();
  player.godMode = !player.godMode;
  console.Print(player.godMode ? "Godmode ON" : "Godmode OFF");
}

// The item word goes to the player's Give with the game's weapons; a false result means no such
// item.
void Give(Console& console, const Tokens& tokens, bool) {
  Game& game = RunningGame();
  if (tokens.size() < 2) {
    console.Print("Give what? all, health, armour, head, slowmo or jetpack.");
    return;
  }
  if (!game.Player().Give(tokens[1], &game.Weapons()))
    console.Print("There is no \"%s\" to give: all, health, armour, head, slowmo or jetpack.", tokens[1].c_str());
}

void Editor(Console&, const Tokens&, bool) { RunningGame().HandleCommand(command::kOpenEditor); }

void Animator(Console&, const Tokens&, bool) { RunningGame().HandleCommand(command::kOpenAnimator); }

void Import(Console& console, const Tokens& tokens, bool) {
  if (tokens.size() < 2) {
    console.Print("Import which map?");
    return;
  }
  Game& game = RunningGame();
  // The second argument tells the import whether an editor is open.
  const MapFileResult result = game.map.importLegacy(tokens[1], game.Editor() != nullptr);
  if (!result) console.Print("Could not import \"%s\": %s", tokens[1].c_str(), result.message.c_str());
}

// The map name gets ".qfm" appended. The client count is read loosely ("8x" gives 8) and capped at
// Game::kMaxClients, so "map arena 99" asks for kMaxClients. The mode token is passed on
// unchecked, "ffa" when absent.
void Map(Console& console, const Tokens& tokens, bool) {
  if (tokens.size() < 2) {
    console.Print("%s", kNotEnoughParameters);
    return;
  }
  const std::string file = tokens[1] + ".qfm";
  int clients = kDefaultClients;
  // A count that does not read as a number keeps the default.
  if (tokens.size() >= 3 && !ReadNumber(tokens[2], clients)) {
    console.Print("\"%s\" is not a number: %d clients.", tokens[2].c_str(), kDefaultClients);
    // Reset because the failed read is not relied on to leave the default in place.
    clients = kDefaultClients;
  }
  if (clients > Game::kMaxClients) clients = Game::kMaxClients;
  App().StartGame(file, clients, tokens.size() >= 4 ? tokens[3] : "ffa", Game::kDefaultFragLimit);
}

// A map name is a file name inside Data\Maps and nothing else.
bool IsPlainFileName(const std::string& name) { return name.find_first_of("/\\:") == std::string::npos; }

// Saves under "NAME.qfm" when a name is given, otherwise under the map's own file name.
void Save(Console& console, const Tokens& tokens, bool gameRunning) {
  if (!gameRunning) {
    console.Print("No map loaded.");
    return;
  }
  Game& game = RunningGame();
  const bool named = tokens.size() >= 2;
  const std::string fileName = named ? tokens[1] + ".qfm" : game.map.fileName;
  // That name always opens a blank editor, so work saved under it could never be opened again.
  if (fileName == Game::kBlankMapFile) {
    console.Print(named ? "The name \"new\" opens a blank map; save under another name."
                        : "This map has no name yet: save NAME.");
    return;
  }
  const UserFolders& folders = App().Folders();
  const std::string gamePath = std::string(Application::kMapFolder) + "\\" + fileName;
  const std::string path = folders.Written(UserFolders::Kind::Data, gamePath);
  std::string folderError;
  // Checked in order: a name holding '/', '\\' or ':' fails before any folder is prepared, and a
  // folder that cannot be prepared fails before the map is written.
  const MapFileResult saved = !IsPlainFileName(fileName) ? MapFileResult::Failure("not a file name")
                              : !folders.PrepareFolder(UserFolders::Kind::Data, gamePath, &folderError)
                                  ? MapFileResult::Failure(folderError)
                                  : game.map.save(platform::NativePath(path));
  if (!saved) {
    App().Log("Saving the map to \"%s\" failed: %s", path.c_str(), saved.message.c_str());
    console.Print("Could not save \"%s\": %s.", path.c_str(), saved.message.c_str());
    return;
  }
  console.Print("Saved map to \"%s\".", path.c_str());
  // The map takes the new name only after a successful save, so a later bare "save" writes to the
  // same file.
  if (tokens.size() >= 2) game.map.fileName = fileName;
}

void MapCheck(Console&, const Tokens&, bool) { App().CheckEditedMap(); }

// Changes nothing in any case; it only replies.
void MaxClients(Console& console, const Tokens& tokens, bool gameRunning) {
  if (tokens.size() < 2)
    console.Print("%s", kNotEnoughParameters);
  else if (gameRunning)
    console.Print("That don't work.");
  else
    console.Print("No game running.");
}

void Host(Console& console, const Tokens& tokens, bool) {
  int port = net::kDefaultPort;
  // A port must be a whole number and nothing else; with no argument the default port is used.
  if (tokens.size() >= 2 && !ReadWholeNumber(tokens[1], port)) {
    console.Print("\"%s\" is not a port.", tokens[1].c_str());
    return;
  }
  App().HostNetworkGame(port);
}

void Connect(Console& console, const Tokens& tokens, bool) {
  if (tokens.size() < 2) {
    console.Print("%s", kNotEnoughParameters);
    return;
  }
  // "address port" as well, for keyboards (and scripts) without a colon at hand.
  App().JoinNetworkGame(tokens.size() >= 3 ? tokens[1] + ":" + tokens[2] : tokens[1]);
}

void SayCommand(Console& console, const Tokens& tokens, bool) {
  if (tokens.size() < 2) {
    console.Print("%s", kNotEnoughParameters);
    return;
  }
  std::string text = tokens[1];
  // Spaces between words are rebuilt as single spaces.
  for (std::size_t i = 2; i < tokens.size(); ++i) text += " " + tokens[i];
  App().SayToNetwork(text);
}

void Disconnect(Console&, const Tokens&, bool) { App().LeaveNetwork(); }

void Kick(Console& console, const Tokens& tokens, bool) {
  if (tokens.size() < 2) {
    console.Print("%s", kNotEnoughParameters);
    return;
  }
  std::string name = tokens[1];
  // Names that contain spaces arrive as several tokens and are joined back with single spaces.
  for (std::size_t i = 2; i < tokens.size(); ++i) name += " " + tokens[i];
  App().KickFromNetwork(name);
}

// "botskill" tells the level; "botskill LEVEL" sets it for every bot from now on, the running
// game's too; "botskill LEVEL red|blue" sets one team of the running game only.
void BotSkillCommand(Console& console, const Tokens& tokens, bool gameRunning) {
  Application& app = App();
  if (tokens.size() < 2) {
    console.Print("botskill: %s", BotSkillName(app.GetBotSkill()));
    return;
  }
  // The initial value is only a placeholder; ParseBotSkill fills it or the command stops.
  BotSkill skill = BotSkill::kNormal;
  if (!ParseBotSkill(tokens[1], skill)) {
    console.Print("botskill: easy, normal, hard or insane");
    return;
  }
  if (tokens.size() >= 3) {
    // Any word other than exactly "red" or "blue" counts as no team, and the command is refused.
    const int team = tokens[2] == "red" ? Game::kRed : tokens[2] == "blue" ? Game::kBlue : Game::kNoTeam;
    if (team == Game::kNoTeam || !gameRunning) {
      console.Print(gameRunning ? "botskill: the team is red or blue" : "No game running.");
      return;
    }
    // Only that team in the running game changes; the application's stored level stays as it was.
    RunningGame().SetTeamBotSkill(team, skill);
    console.Print("botskill: %s for the %s team", BotSkillName(skill), tokens[2].c_str());
    return;
  }
  // The application's level is set first, so games started later use it; a running game is updated
  // as well.
  app.SetBotSkill(skill);
  if (gameRunning) RunningGame().SetBotSkill(skill);
  console.Print("botskill: %s", BotSkillName(skill));
}

// Declared ahead because Help reads kCommands, and kCommands lists Help.
void Help(Console& console, const Tokens&, bool);

// Matched in order; rows that need a game are passed over while none runs.
constexpr ConsoleCommand kCommands[] = {
    {"quit", false, Quit, "leave the game"},
    {"mute", false, Mute, "switch all sound off or on"},
    {"mapname", true, MapName, "[name] show or set the map's title"},
    {"fraglimit", true, FragLimit, "[number] show or set the frags that win"},
    {"god", true, God, "switch invulnerability on or off"},
    {"give", true, Give, "item: all, health, armour, head, slowmo or jetpack"},
    {"editor", true, Editor, "open or close the map editor"},
    {"animator", true, Animator, "open or close the animator"},
    {"import", true, Import, "file: fill the open editor's empty map from an older map file"},
    {"mapcheck", true, MapCheck, "play 8 bots on the edited map for 5 minutes and mark what went wrong"},
    {"maplist", false, MapList, "list the maps"},
    {"map", false, Map, "name [clients [ffa|team]] start a game"},
    {"save", false, Save, "[name] save the map being edited"},
    {"maxclients", false, MaxClients, "number: not changeable during a game"},
    {"botskill", false, BotSkillCommand, "[easy|normal|hard|insane [red|blue]] show or set how hard the bots play"},
    {"host", false, Host, "[port] open a network game for others to join"},
    {"connect", false, Connect, "address[:port] join a network game (or address port)"},
    {"say", false, SayCommand, "text: a line to everyone in the network game"},
    {"disconnect", false, Disconnect, "leave the network game"},
    {"kick", false, Kick, "name: send a player out of the network game you host"},
    {"help", false, Help, "this list"},
};

void Help(Console& console, const Tokens&, bool) {
  for (const ConsoleCommand& command : kCommands)
    console.Print("%s - %s%s", command.word, command.help, command.needsGame ? " (in a game)" : "");
}

// compare returns 0 only when the word starts with the whole prefix, so an empty prefix matches
// every word and a word shorter than the prefix matches none.
void AddMatches(const std::string& prefix, const std::string& word, std::vector<std::string>& matches) {
  if (word.compare(0, prefix.size(), prefix) == 0) matches.push_back(word);
}

}  // namespace

void ExecuteCommand(Console& console, const std::string& line, bool gameRunning) {
  const Tokens tokens = SplitText(line, ' ');
  if (tokens.empty()) return;
  // Matching is exact and case-sensitive; the first equal word wins, so row order decides between
  // duplicate words.
  for (const ConsoleCommand& command : kCommands) {
    if (tokens[0] != command.word) continue;
    if (command.needsGame && !gameRunning) {
      console.Print("%s needs a running game.", command.word);
      return;
    }
    command.run(console, tokens, gameRunning);
    return;
  }
  console.Print("Unknown command \"%s\"; help lists the commands.", tokens[0].c_str());
}

std::vector<std::string> CompleteCommandLine(const std::string& line, bool gameRunning) {
  const Tokens tokens = SplitText(line, ' ');
  // A line that is empty or ends in a space asks for a fresh word with an empty prefix.
  const bool newWord = line.empty() || line.back() == ' ';
  // Which word is being completed: "ma" gives index 0 with prefix "ma" and matches "mapname",
  // "mapcheck", "maplist" and "map"; "map ar" gives index 1 with prefix "ar".
  const std::size_t wordIndex = tokens.size() - (newWord ? 0 : 1);
  const std::string prefix = newWord ? std::string() : tokens.back();
  std::vector<std::string> matches;
  if (wordIndex == 0) {
    for (const ConsoleCommand& command : kCommands)
      if (gameRunning || !command.needsGame) AddMatches(prefix, command.word, matches);
  } else if (wordIndex == 1 && tokens[0] == "map") {
    // Map names come from "Data\\Maps" through platform::ListFiles, with ".qfm" cut off as in
    // maplist.
    for (const std::string& file : platform::ListFiles("Data\\Maps", "*.qfm"))
      AddMatches(prefix, file.substr(0, file.size() - 4), matches);
  } else if (wordIndex == 1 && tokens[0] == "give") {
    for (const char* item : Soldier::kGiveItems) AddMatches(prefix, item, matches);
  }
  return matches;
}

// Only the first word counts, compared exactly: "map", "save" and network commands are not among
// these words.
bool ChangesGame(const std::string& line) {
  const Tokens tokens = SplitText(line, ' ');
  if (tokens.empty()) return false;
  for (const char* word : {"mapname", "fraglimit", "god", "give", "botskill"})
    if (tokens[0] == word) return true;
  return false;
}
