/*
 * Turns the weapon table's text into one WeaponDefinition per section, kept in file order so that
 * a section's position is its index. LoadWeapons reads the whole file into memory and passes the
 * text to ParseWeapons. ParseWeapons stores every key exactly as written and sets each section's
 * kind from its "Template" value. The sprite field stays 0 until ResolveSprites is run after
 * loading. TableNumbers, FindWeapon and WeaponDefinitionAt then read from the definitions that
 * loading appended.
 */
#include "weapons/weapon_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/files.h"
#include "weapons/table_numbers.h"

namespace {

// Lines of the table are at most 254 characters; anything beyond is not part of the line.
constexpr std::size_t kMaxLineLength = 254;

// Template names match only when exactly equal, case included; "gl" does not match "GL".
struct TemplateKind {
  const char* name;
  int kind;
};
constexpr TemplateKind kTemplates[] = {{"Platinum", kPlatinum}, {"GL", kGrenadeLauncher}, {"M4", kM4},
                                       {"SR", kSniperRifle},    {"RL", kRocketLauncher},  {"SG", kShotgun},
                                       {"Flamer", kFlamer},     {"Blaster", kBlaster},    {"C4", kC4},
                                       {"Sapper", kSapper}};

// Removing a trailing '\r' makes CRLF files parse like LF ones, so "[End]\r" still closes a
// section.
bool ReadLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > kMaxLineLength) line.resize(kMaxLineLength);
  return true;
}

}  // namespace

const std::string* WeaponDefinition::Find(const std::string& key) const {
  const auto found = keys.find(key);
  return found == keys.end() ? nullptr : &found->second;
}

// Stores at most two numbers and returns how many were stored; slots past that count are left
// untouched. For "3.5,-2" with count 2, values becomes {3.5, -2} and the result is 2. A missing
// key or a count below 1 gives 0.
int TableNumbers(const WeaponDefinition& definition, const std::string& key, float* values, int count) {
  const std::string* value = definition.Find(key);
  if (!value || count < 1) return 0;
  float read[2] = {};
  const int got = count >= 2 ? std::sscanf(value->c_str(), "%f,%f", &read[0], &read[1])
                             : std::sscanf(value->c_str(), "%f", &read[0]);
  int taken = 0;
  for (; taken < got && taken < std::min(count, 2); ++taken) {
    // The negated comparison also rejects NaN. Reading stops at the first value that fails, so a
    // bad second number still leaves the first one stored.
    if (!(std::fabs(read[taken]) <= kMaxTableNumber)) break;
    values[taken] = read[taken];
  }
  return taken;
}

// An unknown or empty template name falls back to the plain weapon.
int WeaponKindOfTemplate(const std::string& templateName) {
  for (const TemplateKind& entry : kTemplates)
    if (templateName == entry.name) return entry.kind;
  return kPlainWeapon;
}

void WeaponTable::LoadWeapons(const std::string& path, const LogSink& log) {
  std::ifstream file(platform::NativePath(path), std::ios::binary);
  if (!file) {
    if (log) log("Unable to load weapon file \"" + path + "\"");
    return;
  }
  if (log) log("Loading weapons from \"" + path + "\"...");
  std::stringstream text;
  text << file.rdbuf();
  ParseWeapons(text.str(), log);
}

void WeaponTable::ResolveSprites(const SpriteLookup& spriteIndex) {
  for (WeaponDefinition& definition : definitions)
    if (const std::string* name = definition.Find("Sprite")) definition.sprite = spriteIndex(*name);
}

// A section with no "[End]" runs to the end of the text and is still appended. A header of "[" or
// "[]" gives an empty name.
void WeaponTable::ParseWeapons(const std::string& text, const LogSink& log) {
  std::istringstream in(text);
  std::string line;
  while (ReadLine(in, line)) {
    if (line.empty() || line[0] != '[') continue;  // comments and stray lines between sections
    WeaponDefinition definition;
    // The header loses its first and last characters, whatever they are.
    definition.name = line.size() >= 2 ? line.substr(1, line.size() - 2) : std::string();
    if (log) log("Loading " + definition.name + "...");
    while (ReadLine(in, line) && line != "[End]") {
      // Split at the first '='; the value stops at a second one. Nothing is trimmed.
      const std::size_t equals = line.find('=');
      if (equals == std::string::npos) {
        // A bare line such as "Automatic" becomes a key whose value is empty.
        definition.keys[line] = "";
        continue;
      }
      const std::size_t valueEnd = line.find('=', equals + 1);
      // For "a=b=c" the key is "a" and the value is "b". When a key repeats, the later line
      // overwrites the earlier value.
      definition.keys[line.substr(0, equals)] =
          line.substr(equals + 1, valueEnd == std::string::npos ? std::string::npos : valueEnd - equals - 1);
    }
    const std::string* templateName = definition.Find("Template");
    definition.kind = templateName ? WeaponKindOfTemplate(*templateName) : kPlainWeapon;
    definitions.push_back(std::move(definition));
  }
}

// Sections can share a name; only the first of them can be found this way.
int WeaponTable::FindWeapon(const std::string& name) const {
  for (std::size_t i = 0; i < definitions.size(); ++i)
    if (definitions[i].name == name) return static_cast<int>(i);
  return -1;
}

const WeaponDefinition* WeaponTable::WeaponDefinitionAt(int index) const {
  if (index < 0 || index >= static_cast<int>(definitions.size())) return nullptr;
  return &definitions[index];
}
