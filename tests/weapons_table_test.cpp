/*
 * Tests the weapon table reader: it splits text into bracketed sections of key=value lines, gives
 * each definition a kind from its Template key, reads numbers out of values within limits, loads a
 * file from disk while logging each section, and maps template names to kinds.
 */
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "weapons/table_numbers.h"
#include "weapons/weapon_table.h"

namespace {

// Each line tests one parser quirk: comment and stray lines before any section, a value with a
// second '=', a key with no '=', spaced keys, an end marker with trailing spaces, a header with
// text after its ']', a repeated name, and a section cut off by the end of the text.
const char* const kTable =
    "; the starting pistol\n"
    "stray line outside a section\n"
    "[Platinum]\n"
    "Template=Platinum\n"
    "Name=Platinum\n"
    "Hand=3,-2\n"
    "Power=12=extra\n"
    "NoEquals\n"
    "[End]\n"
    "[M4]\n"
    "Template=M4\n"
    "Name = M4\n"
    "[End]   \n"
    "Ammo=30\n"
    "Ammo=60\n"
    "[End]\n"
    "[Oddity]x\n"
    "Template=Laser\n"
    "[End]\n"
    "[Platinum]\n"
    "Template=SG\n"
    "[End]\n"
    "[Unfinished]\n"
    "Template=C4\n";

TEST(WeaponTable, ReadsSectionsWithTheirQuirks) {
  ScopedApplication scoped;
  WeaponTable table;
  table.ParseWeapons(kTable);
  // Five definitions result: Platinum, M4, Oddity, the second Platinum and Unfinished; the lines
  // before the first header make none.
  ASSERT_EQ(table.Definitions().size(), 5u);

  const WeaponDefinition& platinum = *table.WeaponDefinitionAt(0);
  EXPECT_EQ(platinum.kind, kPlatinum);
  EXPECT_EQ(*platinum.Find("Hand"), "3,-2");
  EXPECT_EQ(*platinum.Find("Power"), "12");  // a second '=' ends the value
  ASSERT_NE(platinum.Find("NoEquals"), nullptr);
  EXPECT_EQ(*platinum.Find("NoEquals"), "");

  // Spaces belong to the key; "[End]   " is a key line; later keys replace earlier ones.
  const WeaponDefinition& m4 = *table.WeaponDefinitionAt(1);
  EXPECT_EQ(m4.Find("Name"), nullptr);
  EXPECT_EQ(*m4.Find("Name "), " M4");
  EXPECT_NE(m4.Find("[End]   "), nullptr);
  EXPECT_EQ(*m4.Find("Ammo"), "60");

  // The header loses its first and last characters, whatever they are.
  EXPECT_EQ(table.WeaponDefinitionAt(2)->name, "Oddity]");
  EXPECT_EQ(table.WeaponDefinitionAt(2)->kind, kPlainWeapon);

  // A repeated name is appended, but lookups answer the first.
  EXPECT_EQ(table.FindWeapon("Platinum"), 0);
  EXPECT_EQ(table.WeaponDefinitionAt(3)->kind, kShotgun);
  // The end of the file ends a section.
  EXPECT_EQ(table.WeaponDefinitionAt(4)->kind, kC4);

  EXPECT_EQ(table.FindWeapon("platinum"), -1);
  // Indices outside 0..size-1 give nullptr instead of failing.
  EXPECT_EQ(table.WeaponDefinitionAt(-1), nullptr);
  EXPECT_EQ(table.WeaponDefinitionAt(5), nullptr);
}

TEST(WeaponTable, NumbersTakeOnlyWhatIsAFiniteSaneValue) {
  struct Case {
    const char* value;
    int count;
    int taken;
    float first, second;
  };
  // The count of values taken stops at the first rejected value, which stays -1 along with any
  // later slot; for example, "3,-nan" takes only the 3, and "12" with room for two fills one. The
  // bounds cases show 1000000 is accepted and -1000001 is not.
  const Case cases[] = {
      {"12", 1, 1, 12.0f, -1.0f},   {"12,4.5", 2, 2, 12.0f, 4.5f},    {"12", 2, 1, 12.0f, -1.0f},
      {"nan", 1, 0, -1.0f, -1.0f},  {"inf,3", 2, 0, -1.0f, -1.0f},    {"3,-nan", 2, 1, 3.0f, -1.0f},
      {"1e30", 1, 0, -1.0f, -1.0f}, {"-1000001", 1, 0, -1.0f, -1.0f}, {"1000000", 1, 1, 1000000.0f, -1.0f},
      {"x", 1, 0, -1.0f, -1.0f},
  };
  for (const Case& c : cases) {
    WeaponDefinition definition;
    definition.keys["Power"] = c.value;
    float values[2] = {-1.0f, -1.0f};
    EXPECT_EQ(TableNumbers(definition, "Power", values, c.count), c.taken) << c.value;
    EXPECT_EQ(values[0], c.first) << c.value;
    EXPECT_EQ(values[1], c.second) << c.value;
  }
}

TEST(WeaponTable, LogsLoadingAndMissingFiles) {
  ScopedApplication scoped;
  // The first section ends its lines with \r\n, and the second name holds a '%', which the
  // expected log shows printed as written.
  scoped.Folder().WriteFile("Data/QFwep.wtb", "[Platinum]\r\nTemplate=Platinum\r\n[End]\r\n[100%s]\n[End]\n");
  WeaponTable table;
  std::string log;
  const LogSink sink = [&log](const std::string& line) { log += line + "\n"; };
  table.LoadWeapons("Data\\missing.wtb", sink);
  EXPECT_TRUE(table.Definitions().empty());
  table.LoadWeapons(WeaponTable::kPath, sink);
  ASSERT_EQ(table.Definitions().size(), 2u);
  EXPECT_EQ(table.WeaponDefinitionAt(0)->kind, kPlatinum);  // Windows line ends are not part of values
  EXPECT_EQ(log,
            "Unable to load weapon file \"Data\\missing.wtb\"\n"
            "Loading weapons from \"Data\\QFwep.wtb\"...\n"
            "Loading Platinum...\n"
            "Loading 100%s...\n");
}

TEST(WeaponTable, TemplateKinds) {
  const struct {
    const char* name;
    int kind;
  } cases[] = {{"Platinum", 1}, {"GL", 2},      {"M4", 3}, {"SR", 4},      {"RL", 5}, {"SG", 6},
               {"Flamer", 7},   {"Blaster", 8}, {"C4", 9}, {"Sapper", 10}, {"gl", 0}, {"", 0}};
  // Matching is case-sensitive, so "gl" gives 0, as does the empty name.
  for (const auto& c : cases) EXPECT_EQ(WeaponKindOfTemplate(c.name), c.kind) << c.name;
}

}  // namespace
