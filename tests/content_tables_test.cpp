// The weapon table, key bindings and bot files, read with the rules the game applies.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "bots/bot_profiles.h"
#include "weapons/weapon_table.h"

namespace {

const std::string kData = std::string(QF_SOURCE_DIR) + "/Data/";

std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream file(path);
  // A missing file fails here but still returns an empty list, so later checks fail on counts
  // rather than crash.
  EXPECT_TRUE(file) << path;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

std::string WithoutLeadingBlanks(const std::string& line) {
  const std::size_t first = line.find_first_not_of(" \t");
  // A line of only spaces and tabs becomes empty, so callers skip it like a blank line.
  return first == std::string::npos ? "" : line.substr(first);
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  std::string piece;
  for (const char c : text) {
    if (c == separator) {
      // Empty pieces are dropped: "a==b" splits into a and b, and ",x," into x alone.
      if (!piece.empty()) pieces.push_back(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  if (!piece.empty()) pieces.push_back(piece);
  return pieces;
}

struct WeaponSection {
  std::string name;
  std::map<std::string, std::string> keys;
};

// Sections open at "[", close at a line that is exactly "[End]"; keys split at the first
// "=" with the value running to a second "=".
std::vector<WeaponSection> ReadWeapons() {
  std::vector<WeaponSection> sections;
  bool inside = false;
  for (const std::string& line : Lines(kData + "QFwep.wtb")) {
    if (!inside) {
      if (!line.empty() && line[0] == '[') {
        // The name drops the first and last character, so "[M4]" gives M4. Outside a section,
        // lines that don't start with "[" are ignored.
        sections.push_back({line.substr(1, line.size() - 2), {}});
        inside = true;
      }
      continue;
    }
    // Only an exact "[End]" closes a section; trailing spaces would keep it open.
    if (line == "[End]") {
      inside = false;
      continue;
    }
    const std::size_t equals = line.find('=');
    const std::string key = line.substr(0, equals);
    const std::string value =
        equals == std::string::npos ? "" : line.substr(equals + 1, line.find('=', equals + 1) - equals - 1);
    // If a key appears twice in a section, its last value is kept.
    sections.back().keys[key] = value;
  }
  return sections;
}

TEST(ContentTables, TenWeaponKindsWithEveryKeyTheirKindReads) {
  // The keys each template needs beyond the five every weapon has; Sapper needs none of its own.
  const std::map<std::string, std::vector<std::string>> kindKeys = {
      {"Platinum", {"FireSound", "ROF", "Power", "Accuracy"}},
      {"GL", {"ROF"}},
      {"M4", {"Cannon", "FireSound", "ROF", "Power", "Accuracy"}},
      {"SR", {"FireSound", "ROF", "Power", "Accuracy"}},
      {"RL", {"ROF"}},
      {"SG", {"Power", "Spread", "NumPellets", "FireSound", "ROF"}},
      {"Flamer", {"ROF", "Power", "Accuracy"}},
      {"Blaster", {"FireSound", "Accuracy"}},
      {"C4", {"ROF"}},
      {"Sapper", {}},
  };
  const std::vector<WeaponSection> sections = ReadWeapons();
  ASSERT_EQ(sections.size(), 10u);
  EXPECT_EQ(sections.front().name, "Platinum");
  std::set<std::string> templates;
  for (const WeaponSection& section : sections) {
    SCOPED_TRACE(section.name);
    const auto& keys = section.keys;
    ASSERT_TRUE(keys.count("Template"));
    const std::string kind = keys.at("Template");
    ASSERT_TRUE(kindKeys.count(kind)) << kind;
    templates.insert(kind);
    for (const char* key : {"Name", "Sprite", "Hand", "Fire", "Ammo"}) EXPECT_TRUE(keys.count(key)) << key;
    for (const std::string& key : kindKeys.at(kind)) EXPECT_TRUE(keys.count(key)) << key;

    int a = 0, b = 0;
    // A missing key passes an empty string, on which sscanf returns EOF. The check then fails
    // without at() throwing.
    EXPECT_EQ(std::sscanf(keys.count("Hand") ? keys.at("Hand").c_str() : "", "%d,%d", &a, &b), 2);
    EXPECT_EQ(std::sscanf(keys.count("Fire") ? keys.at("Fire").c_str() : "", "%d,%d", &a, &b), 2);
    // a now holds the first Fire number, because the second sscanf overwrote the Hand values.
    EXPECT_LT(a, 0) << "the muzzle must lie ahead of the hand";
    int ammo = 0;
    EXPECT_EQ(std::sscanf(keys.count("Ammo") ? keys.at("Ammo").c_str() : "", "%d", &ammo), 1);
    EXPECT_GT(ammo, 0);
    if (keys.count("ROF")) {
      EXPECT_EQ(std::sscanf(keys.at("ROF").c_str(), "%d", &a), 1);
    }
    float health = 0, armour = 0;
    // Power is parsed as health and armour damage only for these four kinds; for other kinds it is
    // only checked for presence.
    if (keys.count("Power") && (kind == "M4" || kind == "Platinum" || kind == "SR" || kind == "SG")) {
      EXPECT_EQ(std::sscanf(keys.at("Power").c_str(), "%f,%f", &health, &armour), 2) << "health and armour damage";
    }
    if (keys.count("Cannon")) {
      EXPECT_TRUE(keys.at("Cannon") == "True" || keys.at("Cannon") == "False");
    }
  }
  // With ten sections, ten distinct templates means each kind appears exactly once.
  EXPECT_EQ(templates.size(), 10u);
}

TEST(ContentTables, BindingsNameKnownActionsAndKeysOnly) {
  const std::set<std::string> actions = {"AimUp",      "AimDown",     "MoveLeft",      "MoveRight",
                                         "Jump",       "FirePrimary", "FireSecondary", "NextWeapon",
                                         "PrevWeapon", "Jet",         "DropJetpack"};
  std::set<std::string> keys = {"UpArrow", "DownArrow", "LeftArrow",  "RightArrow", "Space",  "Enter",
                                "Return",  "LeftShift", "RightShift", "RightAlt",   "LeftAlt"};
  for (char c = 'A'; c <= 'Z'; ++c) keys.insert(std::string(1, c));
  for (int n = 0; n <= 9; ++n) keys.insert("Numpad" + std::to_string(n));

  std::set<std::string> bound;
  for (const std::string& line : Lines(kData + "binds.cfg")) {
    // A blank or unknown line would silently rebind "AimUp".
    const std::size_t equals = line.find('=');
    // A line without "=", including a blank one, stops the test here.
    ASSERT_NE(equals, std::string::npos) << "'" << line << "'";
    EXPECT_TRUE(actions.count(line.substr(0, equals))) << line;
    EXPECT_TRUE(keys.count(line.substr(equals + 1))) << line;
    bound.insert(line.substr(0, equals));
  }
  // bound is a set, so an action bound twice counts once; every action must be bound at least
  // once.
  EXPECT_EQ(bound, actions);
}

struct ChatSet {
  std::string name;
  std::map<std::string, std::vector<std::string>> lines;
};

std::vector<ChatSet> ReadChatSets() {
  // A small state machine: each set starts at a line that is exactly "chat". Inside a set, an
  // event word opens a section whose lines are collected until "}", and a "}" with no section open
  // closes the set.
  std::vector<ChatSet> sets;
  bool inside = false;
  std::string section;
  for (const std::string& raw : Lines(kData + "BotFiles/Chat.cfg")) {
    if (!inside) {
      if (raw == "chat") {
        sets.emplace_back();
        inside = true;
        section.clear();
      }
      continue;
    }
    const std::string line = WithoutLeadingBlanks(raw);
    // Comment lines and "{" are skipped in every state inside a set, so a chat line that is just
    // "{" is never collected.
    if (line.empty() || line[0] == ';' || line == "{") continue;
    if (!section.empty()) {
      if (line == "}")
        section.clear();
      else
        sets.back().lines[section].push_back(line);
      continue;
    }
    if (line == "}") {
      inside = false;
      continue;
    }
    const std::vector<std::string> pieces = Split(line, '=');
    // For "name=a=b", only a is kept as the set's name.
    if (pieces.size() >= 2 && pieces[0] == "name") sets.back().name = pieces[1];
    // Only a bare event word opens a section; any other line outside a section is ignored.
    if (pieces.size() == 1 && std::set<std::string>{"kill", "death", "suicide", "hello", "misc"}.count(pieces[0]))
      section = pieces[0];
  }
  return sets;
}

TEST(ContentTables, BotProfilesUseExistingChatSetsWithLinesForEveryEvent) {
  const std::vector<ChatSet> sets = ReadChatSets();
  ASSERT_GE(sets.size(), 4u);
  std::set<std::string> setNames;
  for (const ChatSet& set : sets) {
    SCOPED_TRACE(set.name);
    setNames.insert(set.name);
    for (const char* event : {"kill", "death", "suicide", "hello", "misc"}) {
      const auto found = set.lines.find(event);
      ASSERT_NE(found, set.lines.end()) << event;
      // Each event needs at least six lines, none longer than 200 characters.
      EXPECT_GE(found->second.size(), 6u) << event;
      for (const std::string& line : found->second) {
        EXPECT_LE(line.size(), 200u) << line;
        // Tokens that only make sense for other events stay unreplaced in the text.
        if (std::string(event) != "death") {
          EXPECT_EQ(line.find("#killer"), std::string::npos) << line;
        }
        if (std::string(event) != "kill") {
          EXPECT_EQ(line.find("#killed#"), std::string::npos) << line;
        }
      }
    }
  }
  // Duplicate names collapse in the set, making it smaller than the list of sets.
  EXPECT_EQ(setNames.size(), sets.size()) << "chat set names must differ";

  std::map<std::string, std::string> profile;
  std::set<std::string> names;
  std::set<std::string> chatSetsUsed;
  int profiles = 0;
  bool inside = false;
  for (const std::string& raw : Lines(kData + "BotFiles/Bots.cfg")) {
    if (!inside) {
      // Only a line that is exactly "bot" starts a profile, and every line read outside a profile
      // also clears the previous profile's keys.
      inside = raw == "bot";
      profile.clear();
      continue;
    }
    const std::string line = WithoutLeadingBlanks(raw);
    if (line.empty() || line[0] == ';' || line == "{") continue;
    if (line != "}") {
      const std::vector<std::string> pieces = Split(line, '=');
      // Lines with fewer than two pieces are ignored, and a repeated key keeps its last value.
      if (pieces.size() >= 2) profile[pieces[0]] = pieces[1];
      continue;
    }
    inside = false;
    ++profiles;
    // operator[] inserts an empty value for a missing key, so a profile without a name is checked
    // under an empty name.
    SCOPED_TRACE(profile["name"]);
    EXPECT_TRUE(names.insert(profile["name"]).second) << "duplicate name";
    EXPECT_GE(Split(profile["nick"], ',').size(), 2u);
    EXPECT_TRUE(setNames.count(profile["chat"])) << profile["chat"];
    chatSetsUsed.insert(profile["chat"]);
    float acc = 0;
    EXPECT_EQ(std::sscanf(profile["acc"].c_str(), "%f", &acc), 1);
    EXPECT_GT(acc, 0.0f);
    for (const char* key : {"camp", "chatty_event", "chatty_misc", "chatty_respond"}) {
      int value = -1;
      // A missing key reads as an empty string. sscanf then returns EOF and value stays -1, so
      // both checks fail.
      EXPECT_EQ(std::sscanf(profile[key].c_str(), "%d", &value), 1) << key;
      EXPECT_TRUE(value >= 0 && value <= 100) << key;
    }
  }
  EXPECT_GE(profiles, 16);
  EXPECT_EQ(chatSetsUsed, setNames) << "every chat set has a speaker";
}

// The game's own readers: every section gets its kind (the table lists the kinds in code
// order) and every profile finds its chat set.
TEST(ContentTables, TheGameReadsEveryWeaponAsItsKindAndEveryProfileWithItsChatSet) {
  ScopedApplication scoped;
  WeaponTable weapons;
  weapons.ParseWeapons(ReadWholeFile(kData + "QFwep.wtb"));
  ASSERT_EQ(weapons.Definitions().size(), 10u);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(weapons.WeaponDefinitionAt(i)->kind, i + 1) << weapons.WeaponDefinitionAt(i)->name;

  std::vector<std::string> chatSetNames;
  // Chat set names are passed to the game's reader in file order.
  for (const ChatSet& set : ReadChatSets()) chatSetNames.push_back(set.name);
  BotProfiles profiles;
  RandomGenerator random;
  profiles.ParseBotProfiles(ReadWholeFile(kData + "BotFiles/Bots.cfg"), chatSetNames, random);
  ASSERT_GE(profiles.Count(), 16);
  for (int i = 0; i < profiles.Count(); ++i) {
    const BotProfile& profile = profiles.ProfileAt(i);
    EXPECT_FALSE(profile.name.empty());
    EXPECT_GE(profile.chatSet, 0) << profile.name;
    EXPECT_GE(profile.nicks.size(), 2u) << profile.name;
  }
}

TEST(ContentTables, ResponseTriggersAreLowerCaseWordsThatCanMatch) {
  int responses = 0;
  bool inBlock = false;
  int replies = 0;
  for (const std::string& raw : Lines(kData + "BotFiles/Response.cfg")) {
    if (!inBlock) {
      // Outside a block, blank lines and lines starting with ";" are skipped, and any other line
      // is a trigger list that opens a block.
      if (raw.empty() || raw[0] == ';') continue;
      ++responses;
      for (const std::string& trigger : Split(raw, ',')) {
        // Every character must be lower case, so spaces, digits and punctuation in a trigger all
        // fail. The unsigned char cast keeps islower defined for bytes above 127.
        for (const char c : trigger) EXPECT_TRUE(std::islower(static_cast<unsigned char>(c))) << "'" << trigger << "'";
      }
      inBlock = true;
      replies = 0;
      continue;
    }
    const std::string line = WithoutLeadingBlanks(raw);
    if (line.empty() || line[0] == ';' || line == "{") continue;
    if (line == "}") {
      // Each response needs at least two replies; reply lines are counted, not checked for
      // content.
      EXPECT_GE(replies, 2) << "response " << responses;
      inBlock = false;
    } else {
      ++replies;
    }
  }
  // The file must not end inside an open block.
  EXPECT_FALSE(inBlock);
  EXPECT_GE(responses, 25);
}

}  // namespace
