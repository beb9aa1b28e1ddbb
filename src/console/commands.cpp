#include "console/commands.h"

#include <vector>

#include "app/application.h"
#include "app/text.h"
#include "console/console.h"
#include "platform/files.h"
#include "sound/sound.h"

namespace {

using Tokens = std::vector<std::string>;

struct ConsoleCommand {
  const char* word;
  bool needsGame;
  void (*run)(Console& console, const Tokens& tokens, bool gameRunning);
};

constexpr const char* kNotEnoughParameters = "Not enough parameter thingies...";

void Quit(Console&, const Tokens&, bool) { App().RequestQuit(); }

void Mute(Console& console, const Tokens&, bool) {
  SoundSystem* sound = App().Sound();
  if (!sound) return;
  // Only the running switch: the preferences keep their sound setting.
  sound->setMuted(!sound->IsMuted());
  console.Print("Sound %s.", sound->IsMuted() ? "OFF" : "ON");
}

void MapList(Console& console, const Tokens&, bool) {
  for (const std::string& name : platform::ListFiles("Data\\Maps", "*.qfm"))
    console.Print("%s", name.substr(0, name.size() - 4).c_str());
}

void Map(Console& console, const Tokens& tokens, bool) {
  if (tokens.size() < 2) console.Print("%s", kNotEnoughParameters);
}

void Save(Console& console, const Tokens&, bool gameRunning) {
  if (!gameRunning) console.Print("No map loaded.");
}

void MaxClients(Console& console, const Tokens& tokens, bool gameRunning) {
  if (tokens.size() < 2)
    console.Print("%s", kNotEnoughParameters);
  else if (gameRunning)
    console.Print("That don't work.");
  else
    console.Print("No game running.");
}

// Matched in order; rows that need a game are passed over while none runs.
constexpr ConsoleCommand kCommands[] = {
    {"quit", false, Quit},
    {"mute", false, Mute},
    {"maplist", false, MapList},
    {"map", false, Map},
    {"save", false, Save},
    {"maxclients", false, MaxClients},
};

}  // namespace

void ExecuteCommand(Console& console, const std::string& line, bool gameRunning) {
  const Tokens tokens = SplitText(line, ' ');
  if (tokens.empty()) return;
  for (const ConsoleCommand& command : kCommands) {
    if (command.needsGame && !gameRunning) continue;
    if (tokens[0] == command.word) {
      command.run(console, tokens, gameRunning);
      return;
    }
  }
}
