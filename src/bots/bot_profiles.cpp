/*
 * Reads bot personalities from a block-structured text file and deals them out to new soldiers in
 * shuffled order. ParseBotProfiles appends one profile per "bot" block and resolves its chat-set
 * name against the list passed in. BuildProfileOrder then shuffles the indices of all profiles,
 * including profiles appended by earlier loads. TakeNextProfile walks that order, wrapping and
 * counting passes so that repeated profiles get distinct names. Transfer writes or reads back the
 * order, cursor and pass.
 */
#include "bots/bot_profiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/random.h"
#include "app/text.h"
#include "map/state_archive.h"
#include "platform/files.h"

namespace {

constexpr std::size_t kMaxLineLength = 254;

bool ReadLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > kMaxLineLength) line.resize(kMaxLineLength);
  return true;
}

// As the C conversions read them: leading digits count, anything else gives 0. So do "nan",
// "inf" and numbers far beyond any profile, which would otherwise reach the aiming arithmetic.
int ReadInteger(const std::string& text) {
  // For example, "12abc" gives 12, "abc" gives 0 and "5000000" gives 0.
  const long value = std::strtol(text.c_str(), nullptr, 10);
  return value >= -1000000 && value <= 1000000 ? static_cast<int>(value) : 0;
}
float ReadDecimal(const std::string& text) {
  const float value = std::strtof(text.c_str(), nullptr);
  return std::fabs(value) <= 1000000.0f ? value : 0.0f;
}

// A later key overrides an earlier one, except "nick", whose values pile up across lines.
void ApplyKey(BotProfile& profile, const std::string& key, const std::string& value,
              const std::vector<std::string>& chatSetNames) {
  if (key == "name") {
    profile.name = value;
  } else if (key == "nick") {
    for (const std::string& nick : SplitText(value, ',')) profile.nicks.push_back(nick);
  } else if (key == "acc") {
    profile.acc = ReadDecimal(value);
  } else if (key == "camp") {
    profile.camp = ReadInteger(value);
  } else if (key == "chat") {
    // The reset comes first, so an unknown name undoes an earlier match; among duplicate set names
    // the first one wins.
    profile.chatSet = -1;
    for (std::size_t i = 0; i < chatSetNames.size() && profile.chatSet < 0; ++i)
      if (chatSetNames[i] == value) profile.chatSet = static_cast<int>(i);
  } else if (key == "chatty_event") {
    profile.chattyEvent = ReadInteger(value);
  } else if (key == "chatty_misc") {
    profile.chattyMisc = ReadInteger(value);
  } else if (key == "chatty_respond") {
    profile.chattyRespond = ReadInteger(value);
  }
  // "skill" and unknown keys carry nothing.
}

}  // namespace

void BotProfiles::LoadBotProfiles(const std::string& path, const std::vector<std::string>& chatSetNames,
                                  RandomGenerator& random, const LogSink& log) {
  // Binary mode keeps '\r', which ReadLine then strips.
  std::ifstream file(platform::NativePath(path), std::ios::binary);
  if (!file) {
    if (log) log("Unable to open bot file \"" + path + "\"");
    return;
  }
  std::stringstream text;
  text << file.rdbuf();
  ParseBotProfiles(text.str(), chatSetNames, random);
}

void BotProfiles::ParseBotProfiles(const std::string& text, const std::vector<std::string>& chatSetNames,
                                   RandomGenerator& random) {
  std::istringstream in(text);
  std::string line;
  while (ReadLine(in, line)) {
    // The header must be exactly "bot", with no indentation.
    if (line != "bot") continue;
    BotProfile profile;
    while (ReadLine(in, line)) {
      const std::size_t start = line.find_first_not_of(" \t");
      line = start == std::string::npos ? std::string() : line.substr(start);
      if (line.empty() || line[0] == ';' || line == "{") continue;
      if (line == "}") break;
      const std::vector<std::string> pieces = SplitText(line, '=');
      // A line without a value sets nothing.
      if (pieces.size() >= 2) ApplyKey(profile, pieces[0], pieces[1], chatSetNames);
    }
    // A block cut off by the end of the text is still kept.
    profiles.push_back(std::move(profile));
  }
  // The order is rebuilt over every profile held, and the cursor and pass go back to 0.
  BuildProfileOrder(random);
}

void BotProfiles::BuildProfileOrder(RandomGenerator& random) {
  std::vector<int> pool;
  for (int i = 0; i < Count(); ++i) pool.push_back(i);
  profileOrder.clear();
  while (!pool.empty()) {
    // Each draw takes from a shrinking pool; with three profiles the draws are taken mod 3, then
    // mod 2, then mod 1.
    const int k = random.Next() % static_cast<int>(pool.size());
    profileOrder.push_back(pool[k]);
    pool.erase(pool.begin() + k);
  }
  profileCursor = 0;
  profilePass = 0;
}

int BotProfiles::TakeNextProfile(std::string& soldierName) {
  soldierName.clear();
  if (profileOrder.empty()) return -1;
  const int index = profileOrder[profileCursor];
  // The cursor and pass move first, so the soldier that uses up the order carries the
  // next pass's suffix already.
  if (++profileCursor >= static_cast<int>(profileOrder.size())) {
    profileCursor = 0;
    ++profilePass;
  }
  soldierName = profiles[index].name;
  // With three profiles, the first two soldiers take plain names, while the third and fourth
  // already take "_1".
  if (profilePass > 0) soldierName.append("_").append(std::to_string(profilePass));
  return index;
}

void BotProfiles::Transfer(StateArchive& archive) {
  const int count = Count();
  // The order's length is not archived, so reading back relies on the order already having the
  // size it was written with.
  for (int& index : profileOrder) archive.Bounded(index, 0, count - 1, "a bot profile");
  // std::max keeps the upper bound at least 0, so an empty order gives a range of 0 to 0.
  archive.Bounded(profileCursor, 0, std::max(0, static_cast<int>(profileOrder.size()) - 1), "the profile order");
  archive.Bounded(profilePass, 0, 1 << 24, "the profile order");
}
