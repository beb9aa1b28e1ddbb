#pragma once

#include <string>

namespace content {

std::string WeaponTableText();  // Data/QFwep.wtb
std::string BindingsText();     // Data/binds.cfg
std::string BotProfilesText();  // Data/BotFiles/Bots.cfg
std::string ChatSetsText();     // Data/BotFiles/Chat.cfg
std::string ResponsesText();    // Data/BotFiles/Response.cfg

}  // namespace content
