/*
 * Checks how BotProfiles turns text blocks into bot profiles, hands out soldier names and deals
 * its profiles in a random order. Each test parses text through ParseBotProfiles, giving it the
 * chat-set names and the application's random generator. It then reads the result back through
 * Count, ProfileAt, Order and TakeNextProfile. The dealing order is drawn during the parse, so one
 * seed always yields one order.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "app_fixture.h"
#include "bots/bot_profiles.h"

namespace {

// A profile's chat= value is looked up in this list and its position becomes chatSet, so Rude
// gives 1 and an unlisted name gives -1.
const std::vector<std::string> kChatSets = {"Polite", "Rude"};

TEST(BotProfiles, ReadsBlocksByTheFileRules) {
  ScopedApplication scoped;
  BotProfiles profiles;
  // Only a line that is exactly bot opens a block. Inside it, blank lines, ';' comments, unknown
  // keys and lines without '=' leave Ada's fields untouched.
  profiles.ParseBotProfiles(
      "ignored\n"
      " bot\n"  // not exactly "bot": ignored
      "bot\n"
      "{\n"
      "\tname=Ada\n"
      "  ; a comment\n"
      "\n"
      "  nick=ada,,the aim,\n"
      "  nick=A\n"
      "  acc=2.5\n"
      "  camp=40\n"
      "  skill=9\n"
      "  chat=Rude\n"
      "  chatty_event=30\n"
      "  chatty_misc=5\n"
      "  chatty_respond=60\n"
      "  unknown=1\n"
      "  lonely\n"
      "}\n"
      "bot\n"
      "{\n"
      "  name =Nobody\n"
      "  chat=Missing\n"
      "  camp=x7\n"
      "  acc==1.5==\n"  // the end of the file ends the block
      "}\n"
      "bot\n"
      "{\n"
      "  acc=nan\n"
      "  camp=99999999999\n"
      "}\n"
      "bot\n"
      "{\n"
      "  acc=-1e30\n"
      "}\n",
      kChatSets, scoped.App().Random());
  ASSERT_EQ(profiles.Count(), 4);
  const BotProfile& ada = profiles.ProfileAt(0);
  EXPECT_EQ(ada.name, "Ada");
  // Each nick= value is split on commas with empty pieces dropped, and later nick lines append, so
  // "ada,,the aim," then "A" gives three nicks in file order.
  EXPECT_EQ(ada.nicks, (std::vector<std::string>{"ada", "the aim", "A"}));
  EXPECT_FLOAT_EQ(ada.acc, 2.5f);
  EXPECT_EQ(ada.camp, 40);
  EXPECT_EQ(ada.chatSet, 1);
  EXPECT_EQ(ada.chattyEvent, 30);
  EXPECT_EQ(ada.chattyMisc, 5);
  EXPECT_EQ(ada.chattyRespond, 60);

  const BotProfile& nobody = profiles.ProfileAt(1);
  EXPECT_EQ(nobody.name, "");  // "name " is not a key
  EXPECT_EQ(nobody.chatSet, -1);
  // x7 does not read as a whole number, so camp keeps 0.
  EXPECT_EQ(nobody.camp, 0);
  EXPECT_FLOAT_EQ(nobody.acc, 1.5f);  // empty pieces between '=' are dropped

  // Not a number, or far beyond any profile, reads as 0 like any other unreadable value.
  EXPECT_EQ(profiles.ProfileAt(2).acc, 0.0f);
  EXPECT_EQ(profiles.ProfileAt(2).camp, 0);
  EXPECT_EQ(profiles.ProfileAt(3).acc, 0.0f);
}

TEST(BotProfiles, NamesRepeatWithThePassNumber) {
  ScopedApplication scoped(7);
  BotProfiles profiles;
  profiles.ParseBotProfiles("bot\n{\nname=A\n}\nbot\n{\nname=B\n}\nbot\n{\nname=C\n}\n", kChatSets,
                            scoped.App().Random());
  // Order names every profile index exactly once, and TakeNextProfile deals along it round after
  // round.
  const std::vector<int> order = profiles.Order();
  ASSERT_EQ(std::set<int>(order.begin(), order.end()), (std::set<int>{0, 1, 2}));

  const std::string base[3] = {"A", "B", "C"};
  // The suffix count rises at the third take and again at the sixth. The first two names come
  // bare, takes three to five carry _1 and the sixth carries _2.
  const std::string expected[6] = {base[order[0]],        base[order[1]],        base[order[2]] + "_1",
                                   base[order[0]] + "_1", base[order[1]] + "_1", base[order[2]] + "_2"};
  for (const std::string& name : expected) {
    std::string soldierName;
    const int index = profiles.TakeNextProfile(soldierName);
    EXPECT_EQ(soldierName, name);
    // The returned index points at the profile whose name starts the soldier name; substr(1) skips
    // it because every base name here is one letter.
    EXPECT_EQ(profiles.ProfileAt(index).name + soldierName.substr(1), soldierName);
  }
}

TEST(BotProfiles, TheOrderIsDrawnFromThePoolWithTheGameGenerator) {
  // Each place takes pool[rand mod pool size] and removes it, so six profiles are dealt in a
  // seed's own order; the file order would make every game meet the same bots first.
  int identity = 0;
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
    ScopedApplication scoped(seed);
    // The copy is taken before parsing, so its draws match the ones ParseBotProfiles makes from
    // the same seed.
    RandomGenerator replay = scoped.App().Random();
    std::vector<int> pool = {0, 1, 2, 3, 4, 5}, expected;
    while (!pool.empty()) {
      const int k = replay.Next() % static_cast<int>(pool.size());
      expected.push_back(pool[k]);
      pool.erase(pool.begin() + k);
    }
    BotProfiles profiles;
    // Each bot line followed by a brace counts as a block with no fields, which makes six profiles
    // to deal.
    profiles.ParseBotProfiles("bot\n}\nbot\n}\nbot\n}\nbot\n}\nbot\n}\nbot\n}\n", kChatSets, scoped.App().Random());
    EXPECT_EQ(profiles.Order(), expected) << seed;
    identity += profiles.Order() == std::vector<int>{0, 1, 2, 3, 4, 5} ? 1 : 0;
  }
  // None of five seeds may deal the file order unchanged, so a parse that ignored the generator
  // fails here.
  EXPECT_EQ(identity, 0);
}

TEST(BotProfiles, MissingFileLeavesNoProfiles) {
  ScopedApplication scoped;
  BotProfiles profiles;
  std::vector<std::string> logged;
  // No file exists at kPath, so the load reports the failure once through the callback and keeps
  // no profiles.
  profiles.LoadBotProfiles(BotProfiles::kPath, kChatSets, scoped.App().Random(),
                           [&logged](const std::string& line) { logged.push_back(line); });
  EXPECT_EQ(profiles.Count(), 0);
  std::string name = "x";
  // With nothing to deal, TakeNextProfile returns -1 and empties the name it was given.
  EXPECT_EQ(profiles.TakeNextProfile(name), -1);
  EXPECT_EQ(name, "");
  EXPECT_EQ(logged, std::vector<std::string>{"Unable to open bot file \"Data\\BotFiles\\Bots.cfg\""});
}

}  // namespace
