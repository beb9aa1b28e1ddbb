// Bot chat: the chat and response files, the placeholders, answers and their cooldowns,
// and the chances and rules that decide whether a bot speaks. Games run headless.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "bots/bot_chat.h"
#include "game/game.h"

namespace {

std::vector<std::string> Lines(std::initializer_list<const char*> texts) { return {texts.begin(), texts.end()}; }

TEST(ChatFile, SetsSectionsAndTheirLinesFollowTheFileRules) {
  const char* text =
      "; sets follow\n"
      " chat\n"  // not exactly "chat": ignored
      "stray line\n"
      "chat\n"
      "{\n"
      "\tname=Big=Bob\n"
      "\tkill\n"
      "\t{\n"
      "\t\tGot you, #killed#!\n"
      "\t\t; a comment inside a section\n"
      "\n"
      "\t\tscore=1=2\n"  // kept whole, equals signs and all
      "\t}\n"
      "\tunknown=thing\n"
      "\tmisc=ignored value\n"  // the first piece alone picks the section
      "\t{\n"
      "    Lovely day.\r\n"
      "\t}\n"
      "}\n"
      "between sets\n"
      "chat\n"
      "{\n"
      "name = Bob\n"  // the key is "name ": no name
      "death\n"
      "{\n"
      "Ow.\n";  // the end of the file ends the set
  std::vector<ChatSet> sets;
  ParseChatSets(text, sets);
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(sets[0].name, "Big");
  EXPECT_EQ(sets[0].lines[kChatKill], Lines({"Got you, #killed#!", "score=1=2"}));
  EXPECT_EQ(sets[0].lines[kChatMisc], Lines({"Lovely day."}));
  for (int e : {kChatDeath, kChatSuicide, kChatHello}) EXPECT_TRUE(sets[0].lines[e].empty()) << e;
  EXPECT_EQ(sets[1].name, "");
  EXPECT_EQ(sets[1].lines[kChatDeath], Lines({"Ow."}));

  EXPECT_EQ(FindChatSet(sets, "Big"), 0);
  EXPECT_EQ(FindChatSet(sets, "Bob"), -1);
  EXPECT_EQ(FindChatSet(sets, ""), 1);
  EXPECT_EQ(ChatSetNames(sets), Lines({"Big", ""}));
}

TEST(ChatFile, ResponsesTakeTriggersUntrimmedAndRepliesUntilTheClosingBrace) {
  const char* text =
      "; answers\n"
      "\n"
      "hello, hi,,hey\n"
      "{\n"
      "\tHi #from#!\n"
      "\t; not a reply\n"
      "\t#none#\n"
      "}\n"
      "bye\n"
      "  See you.\n";  // no braces at all, and the file ends
  std::vector<ChatResponse> responses;
  ParseResponses(text, responses);
  ASSERT_EQ(responses.size(), 2u);
  EXPECT_EQ(responses[0].triggers, Lines({"hello", " hi", "hey"}));
  EXPECT_EQ(responses[0].replies, Lines({"Hi #from#!", "#none#"}));
  EXPECT_EQ(responses[0].cooldown, 0.0f);
  EXPECT_EQ(responses[1].triggers, Lines({"bye"}));
  EXPECT_EQ(responses[1].replies, Lines({"See you."}));
}

TEST(ChatFile, MissingFilesAreLoggedAndLeaveNothing) {
  ScopedApplication scoped;
  std::vector<ChatSet> sets;
  std::vector<ChatResponse> responses;
  std::vector<std::string> log;
  const LogSink sink = [&log](const std::string& line) { log.push_back(line); };
  LoadChatSets("Data\\BotFiles\\Nope.cfg", sets, sink);
  LoadResponses("Data\\BotFiles\\Nada.cfg", responses, sink);
  EXPECT_TRUE(sets.empty());
  EXPECT_TRUE(responses.empty());
  EXPECT_EQ(log, (std::vector<std::string>{"Unable to open chat file \"Data\\BotFiles\\Nope.cfg\"",
                                           "Unable to open response file \"Data\\BotFiles\\Nada.cfg\""}));
}

TEST(ChatText, ReplaceFirstAndHeardLineNormalising) {
  std::string line = "#killer# got #killer# twice";
  EXPECT_TRUE(ReplaceFirst(line, "#killer#", "Ann"));
  EXPECT_EQ(line, "Ann got #killer# twice");
  EXPECT_FALSE(ReplaceFirst(line, "#killed#", "Bob"));
  EXPECT_EQ(line, "Ann got #killer# twice");

  struct Case {
    const char* heard;
    const char* normalised;
  } cases[] = {
      {"Hello, there!", "hello there"},  {"Hi!!", "hi"}, {"Well-played?..", "well played"},
      {"LOL, #RANDOM#", "lol #random#"}, {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(NormaliseHeardLine(c.heard), c.normalised) << c.heard;
}

TEST(ChatAnswers, TriggersMatchWholeWordsAndAChosenResponseRestsFor500Units) {
  ScopedApplication scoped;
  std::vector<ChatResponse> responses;
  ParseResponses("hello,there\n{\nHi!\n}\nhi, hey\n{\nYo!\n}\n#random#\n{\nWhatever.\n}\n", responses);

  EXPECT_EQ(FindResponse(responses, "", scoped.App().Random()), kNoAnswer);        // no word: not even #random# matches
  EXPECT_EQ(FindResponse(responses, "Hey!", scoped.App().Random()), "Whatever.");  // " hey" can never match
  EXPECT_EQ(responses[2].cooldown, 500.0f);
  EXPECT_EQ(FindResponse(responses, "Hey!", scoped.App().Random()), kNoAnswer);
  EXPECT_EQ(FindResponse(responses, "shellohi", scoped.App().Random()), kNoAnswer);  // whole words only
  EXPECT_EQ(FindResponse(responses, "Hello-there", scoped.App().Random()), "Hi!");
  EXPECT_EQ(FindResponse(responses, "Hello there", scoped.App().Random()), kNoAnswer);  // cooling down

  CoolResponses(responses, 499.0f);
  EXPECT_EQ(FindResponse(responses, "HELLO", scoped.App().Random()), kNoAnswer);
  CoolResponses(responses, 3.0f);
  EXPECT_EQ(responses[0].cooldown, 0.0f);  // floored, never negative
  // Both rested responses match again; whichever answers first, the other answers next.
  const std::string first = FindResponse(responses, "HELLO", scoped.App().Random());
  const std::string second = FindResponse(responses, "HELLO", scoped.App().Random());
  EXPECT_TRUE((first == "Hi!" && second == "Whatever.") || (first == "Whatever." && second == "Hi!"))
      << first << " / " << second;
  EXPECT_EQ(FindResponse(responses, "HELLO", scoped.App().Random()), kNoAnswer);
}

constexpr const char* kBots =
    "bot\n{\n\tname=Ann\n\tnick=Annie\n\tchat=Talker\n\tchatty_event=99\n\tchatty_respond=99\n\tchatty_misc=99\n}\n"
    "bot\n{\n\tname=Bob\n\tnick=Bobby\n\tchat=Quiet\n\tchatty_event=99\n\tchatty_respond=99\n}\n";

// Shuffling makes the slot of each profile a matter of the seed, and the second pass adds
// "_1" to names: the tests look bots up by their profile's name.
class BotChatTest : public testing::Test {
 protected:
  BotChatTest() {
    scoped.Folder().WriteFile(
        "Data/QFwep.wtb", "[Platinum]\nTemplate=Platinum\nName=Platinum Pistol\nHand=2,1\nFire=-8,-3\nAmmo=8\n[End]\n");
  }

  void Start(const std::string& chat, const std::string& responses = "", int clients = 3,
             const std::string& bots = kBots) {
    scoped.Folder().WriteFile("Data/BotFiles/Bots.cfg", bots);
    scoped.Folder().WriteFile("Data/BotFiles/Chat.cfg", chat);
    scoped.Folder().WriteFile("Data/BotFiles/Response.cfg", responses);
    game = std::make_unique<Game>(clients, Game::kFreeForAll, App().NewGameSetUp(true));
    game->playerName = "Zed";
    GameMap map;
    map.addPlatform(-300, 0, 300, 40);
    map.spawnPoints = {{0, -20, 0}};
    map.rebuildBounds();
    game->TakeMap(std::move(map));
    game->SetUpPlayers();
    game->botChat = true;
  }

  Soldier& Named(const std::string& name) {
    for (Soldier& s : game->soldiers)
      if (s.slot != 0 && game->botProfiles.ProfileAt(s.botProfile).name == name) return s;
    ADD_FAILURE() << "no bot " << name;
    return game->soldiers[0];
  }

  // Raises the event until a line is queued; the lower case half the time is undone by
  // comparing without case.
  std::string RaiseUntilSaid(Soldier& bot, int event, int tries = 50) {
    for (int i = 0; i < tries; ++i) {
      bot.pendingSpeech.clear();
      RaiseChatEvent(*game, bot, event);
      if (!bot.pendingSpeech.empty()) return bot.pendingSpeech.front();
    }
    return "";
  }

  static std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  }

  ScopedApplication scoped;
  std::unique_ptr<Game> game;
};

constexpr const char* kTalker =
    "chat\n{\nname=Talker\n"
    "kill\n{\nGot you #killed#, #killed#!\n}\n"
    "death\n{\n#killer# and his #killerweap#, #killer#\n}\n"
    "hello\n{\nHi #random#\n}\n"
    "misc\n{\nNice weather.\n}\n"
    "}\n"
    "chat\n{\nname=Quiet\n}\n";

TEST_F(BotChatTest, ProfilesFindTheirChatSetsAndEventLinesGetTheirNamesFilledOnce) {
  Start(kTalker);
  Soldier& ann = Named("Ann");
  Soldier& bob = Named("Bob");
  EXPECT_EQ(game->botProfiles.ProfileAt(ann.botProfile).chatSet, 0);
  EXPECT_EQ(game->botProfiles.ProfileAt(bob.botProfile).chatSet, 1);

  // Unset killer and victim leave the tokens alone.
  EXPECT_EQ(Lower(RaiseUntilSaid(ann, kChatKill)), Lower("Got you #killed#, #killed#!"));
  ann.lastVictim = 0;
  EXPECT_EQ(Lower(RaiseUntilSaid(ann, kChatKill)), Lower("Got you Zed, #killed#!"));
  ann.killedBy = bob.slot;
  EXPECT_EQ(Lower(RaiseUntilSaid(ann, kChatDeath)), Lower("Bobby and his Platinum Pistol, #killer#"));

  // A set without lines for an event says nothing; neither does the player.
  EXPECT_EQ(RaiseUntilSaid(bob, kChatKill), "");
  game->soldiers[0].pendingSpeech.clear();
  RaiseChatEvent(*game, game->soldiers[0], kChatKill);
  EXPECT_TRUE(game->soldiers[0].pendingSpeech.empty());
}

TEST_F(BotChatTest, TheFirstSpawnGreetsAndAFragByALivingBotIsCommentedOn) {
  Start("chat\n{\nname=Talker\nhello\n{\nHello all.\n}\nkill\n{\nBye #killed#.\n}\n}\n");
  Soldier& ann = Named("Ann");
  Soldier& bob = Named("Bob");
  game->map.spawnPoints = {{0, -20, 0}};
  game->Respawn(ann);
  EXPECT_EQ(Lower(ann.pendingSpeech.empty() ? "" : ann.pendingSpeech.front()), "hello all.");
  // Only the first spawn greets.
  ann.pendingSpeech.clear();
  ann.alive = false;
  game->Respawn(ann);
  EXPECT_TRUE(ann.pendingSpeech.empty());

  ann.pendingSpeech.clear();
  game->CreditFrag(ann, bob);
  EXPECT_EQ(Lower(ann.pendingSpeech.empty() ? "" : ann.pendingSpeech.front()), "bye bobby.");
  // A killer that died meanwhile keeps quiet.
  ann.pendingSpeech.clear();
  ann.alive = false;
  game->CreditFrag(ann, bob);
  EXPECT_TRUE(ann.pendingSpeech.empty());
}

TEST_F(BotChatTest, ALineNamingARandomSoldierIsDroppedWhenTheDrawIsTheSpeaker) {
  // With two soldiers of the same name every draw is "the speaker".
  Start(kTalker, "", 2, "bot\n{\nname=Ann\nchat=Talker\nchatty_event=99\n}\n");
  Soldier& bot = game->soldiers[1];
  game->playerName = bot.name;
  EXPECT_EQ(RaiseUntilSaid(bot, kChatHello), "");
  EXPECT_EQ(Lower(RaiseUntilSaid(bot, kChatMisc)), "nice weather.");

  // With someone else to name, the line is said with a nickname or the player's name.
  game->playerName = "Zed";
  std::string line;
  for (int i = 0; i < 50 && Lower(line) != "hi zed"; ++i) line = RaiseUntilSaid(bot, kChatHello);
  EXPECT_EQ(Lower(line), "hi zed");
}

TEST_F(BotChatTest, EventChancesFollowTheProfileWithASeed) {
  struct Case {
    int chattyEvent;
    int lowest, highest;  // lines said out of 2000 events
  } cases[] = {{99, 2000, 2000}, {49, 850, 1150}, {0, 5, 45}, {-1, 0, 0}};
  for (const Case& c : cases) {
    Start(kTalker, "", 2, "bot\n{\nname=Ann\nchat=Talker\nchatty_event=" + std::to_string(c.chattyEvent) + "\n}\n");
    Soldier& ann = game->soldiers[1];
    int said = 0;
    for (int i = 0; i < 2000; ++i) {
      ann.pendingSpeech.clear();
      RaiseChatEvent(*game, ann, kChatDeath);
      said += ann.pendingSpeech.empty() ? 0 : 1;
    }
    EXPECT_GE(said, c.lowest) << c.chattyEvent;
    EXPECT_LE(said, c.highest) << c.chattyEvent;
  }
}

TEST_F(BotChatTest, WithBotChatOffNothingIsQueuedSaidOrAnswered) {
  Start(kTalker, "#random#\n{\nYes?\n}\n");
  game->botChat = false;
  Soldier& ann = Named("Ann");
  ann.chatTimer = 0.0f;
  ann.speechTimer = 0.0f;
  ann.pendingSpeech = {"Queued earlier."};
  for (int i = 0; i < 20; ++i) {
    RaiseChatEvent(*game, ann, kChatMisc);
    Say(*game, ann, "Another.");
    HearLine(*game, Named("Bob"), "anything at all", ann);
    UpdateChatTimers(*game, ann, 1.0f);
  }
  EXPECT_EQ(ann.pendingSpeech, Lines({"Queued earlier."}));
  EXPECT_TRUE(Named("Bob").pendingSpeech.empty());
  EXPECT_EQ(game->chatResponses[0].cooldown, 0.0f);  // never even looked for an answer
}

TEST_F(BotChatTest, AnswersNameTheSpeakerAndKeepQuietWhenTheyShould) {
  Start(kTalker, "hello\n{\nHi #from#!\n}\nnothing\n{\n#none#\n}\n");
  Soldier& ann = Named("Ann");
  Soldier& bob = Named("Bob");
  Soldier& player = game->soldiers[0];

  HearLine(*game, player, "hello", ann);  // the player never answers
  EXPECT_TRUE(player.pendingSpeech.empty());
  HearLine(*game, bob, "nothing to say", ann);  // "#none#" is never said
  EXPECT_TRUE(bob.pendingSpeech.empty());

  std::string answer;
  for (int i = 0; i < 20 && answer.empty(); ++i) {
    CoolResponses(game->chatResponses, 500.0f);
    HearLine(*game, bob, "Hello, Bob!", player);
    if (!bob.pendingSpeech.empty()) answer = bob.pendingSpeech.front();
  }
  EXPECT_EQ(Lower(answer), "hi zed!");

  // One line waits at a time: a further line is dropped until the first is said.
  Say(*game, bob, "Second thought.");
  EXPECT_EQ(bob.pendingSpeech.size(), 1u);
}

TEST_F(BotChatTest, AQueuedLineIsSaidWhenTheSpeechTimerRunsOutAndOthersMayAnswer) {
  Start(kTalker, "weather\n{\nIndeed, #from#.\n}\n");
  Soldier& ann = Named("Ann");
  Soldier& bob = Named("Bob");
  ann.pendingSpeech = {"Nice weather."};
  ann.speechTimer = 0.5f;
  ann.chatTimer = 5000.0f;
  UpdateChatTimers(*game, ann, 1.0f);
  EXPECT_TRUE(ann.pendingSpeech.empty());
  EXPECT_GE(ann.speechTimer, 4.0f);
  EXPECT_LE(ann.speechTimer, 10.0f);
  EXPECT_EQ(Lower(bob.pendingSpeech.empty() ? "" : bob.pendingSpeech.front()), Lower("Indeed, " + ann.name + "."));

  // The idle timer: Ann's chatty_misc of 99 always speaks when it runs out, then it restarts.
  ann.chatTimer = 0.5f;
  UpdateChatTimers(*game, ann, 1.0f);
  EXPECT_EQ(Lower(ann.pendingSpeech.empty() ? "" : ann.pendingSpeech.front()), "nice weather.");
  EXPECT_GE(ann.chatTimer, 1000.0f);
  EXPECT_LE(ann.chatTimer, 2000.0f);
}

}  // namespace
