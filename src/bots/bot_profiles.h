#pragma once
#include <string>
#include <vector>

#include "app/log.h"
#include "app/random.h"

class StateArchive;

// A bot's personality: name, nicknames for chat, aim, camping and talkativeness.
struct BotProfile {
  int chattyMisc = 0;
  int chattyRespond = 0;
  int chattyEvent = 0;
  std::string name;
  int chatSet = -1;  // index into the chat sets, -1 when the named set does not exist
  int camp = 0;
  float acc = 0.0f;
  std::vector<std::string> nicks;
};

// The game's profiles in file order, and the shuffled order in which soldiers take them.
class BotProfiles {
 public:
  static constexpr const char* kPath = "Data\\BotFiles\\Bots.cfg";

  // Reads every "bot" block (a missing file is logged and leaves none), then shuffles.
  // chatSetNames resolves each profile's "chat" value to a set index.
  void LoadBotProfiles(const std::string& path, const std::vector<std::string>& chatSetNames, RandomGenerator& random,
                       const LogSink& log = {});
  void ParseBotProfiles(const std::string& text, const std::vector<std::string>& chatSetNames, RandomGenerator& random);
  // A fresh random permutation of the profiles; cursor and pass back to 0.
  void BuildProfileOrder(RandomGenerator& random);

  // The next profile of the order for a new soldier: its index, and the name the soldier
  // takes (the profile's name, with "_pass" from the second pass through the order on).
  // -1 and an empty name when there are no profiles.
  int TakeNextProfile(std::string& soldierName);

  int Count() const { return static_cast<int>(profiles.size()); }
  const BotProfile& ProfileAt(int index) const { return profiles[index]; }
  const std::vector<int>& Order() const { return profileOrder; }
  // Where the order stands, written or read back for the same profiles.
  void Transfer(StateArchive& archive);

 private:
  std::vector<BotProfile> profiles;
  std::vector<int> profileOrder;
  int profileCursor = 0;
  int profilePass = 0;
};
