#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/log.h"

// A sprite's index in the graphics table by its name.
using SpriteLookup = std::function<int(const std::string&)>;

// One section of the weapon table: its name, its kind and every key as written.
struct WeaponDefinition {
  std::string name;
  int kind = 0;
  std::map<std::string, std::string> keys;
  int sprite = 0;  // the "Sprite" value's index in the graphics table, once resolved

  // The value of a key, or null when the section lacks it.
  const std::string* Find(const std::string& key) const;
};

// The weapon kinds, from a section's "Template" value; 0 is the plain weapon that only draws.
enum WeaponKind {
  kPlainWeapon = 0,
  kPlatinum = 1,
  kGrenadeLauncher = 2,
  kM4 = 3,
  kSniperRifle = 4,
  kRocketLauncher = 5,
  kShotgun = 6,
  kFlamer = 7,
  kBlaster = 8,
  kC4 = 9,
  kSapper = 10,
};

int WeaponKindOfTemplate(const std::string& templateName);

// Data\QFwep.wtb parsed: the sections in file order, a section's position its index.
class WeaponTable {
 public:
  static constexpr const char* kPath = "Data\\QFwep.wtb";

  // Appends one definition per section; a missing file is logged and adds nothing.
  void LoadWeapons(const std::string& path, const LogSink& log = {});
  // Parses the table's text (the file's contents) into definitions.
  void ParseWeapons(const std::string& text, const LogSink& log = {});
  // Looks up every definition's sprite by its "Sprite" name.
  void ResolveSprites(const SpriteLookup& spriteIndex);

  // Index of the first section of that name, -1 if none.
  int FindWeapon(const std::string& name) const;
  // The definition, or null for -1 or any index outside the table.
  const WeaponDefinition* WeaponDefinitionAt(int index) const;
  const std::vector<WeaponDefinition>& Definitions() const { return definitions; }

 private:
  std::vector<WeaponDefinition> definitions;
};
