// Writes the text tables: weapons, default key bindings and the bots' profiles and chat.
#include "files.h"
#include "tables.h"

int main(int argc, char** argv) {
  const std::string folder = content::GameFolderFromArgs(argc, argv);
  if (folder.empty()) return 2;
  bool ok = content::WriteGameText(folder, "Data/QFwep.wtb", content::WeaponTableText());
  ok = content::WriteGameText(folder, "Data/binds.cfg", content::BindingsText()) && ok;
  ok = content::WriteGameText(folder, "Data/BotFiles/Bots.cfg", content::BotProfilesText()) && ok;
  ok = content::WriteGameText(folder, "Data/BotFiles/Chat.cfg", content::ChatSetsText()) && ok;
  ok = content::WriteGameText(folder, "Data/BotFiles/Response.cfg", content::ResponsesText()) && ok;
  return ok ? 0 : 1;
}
