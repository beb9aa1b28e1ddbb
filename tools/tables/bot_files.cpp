// The bots' personalities and what they say. Profiles range from careful snipers to wild
// sprayers, patient campers to restless roamers, chatterboxes to the strong silent type.
#include <string>
#include <vector>

#include "tables.h"

namespace content {
namespace {

// Holds one bot's settings. BotProfilesText writes every field out unchanged as a key=value line.
struct Profile {
  const char* name;
  // The nicks are separated by commas with no spaces around them; a single nick may contain
  // spaces, as in The Hand.
  const char* nicks;
  // Kept as text so that values such as 2.5 are written exactly as typed; std::to_string(2.5)
  // would give 2.500000.
  const char* accuracy;  // degrees of slack before firing: small is careful
  int skill;             // read and ignored by the game; kept as a note of intent
  // Written as camp=; the values here run from 0 to 70.
  int camp;
  // Must name one of the sets in ChatSets (Cheerful, Boastful, Grumpy or Bookish); nothing in this
  // file checks that it does.
  const char* chatSet;
  // These three are written as chatty_event, chatty_misc and chatty_respond; the values here run
  // from 1 to 90.
  int chattyEvent;
  int chattyMisc;
  int chattyRespond;
};

// Builds a fresh vector on each call. The 18 bots appear in the file in this order, and each of
// the four chat sets is used at least once.
std::vector<Profile> Profiles() {
  return {
      {"Scribbles", "Scrib,Scribbly,Scribs", "3", 3, 10, "Cheerful", 60, 15, 40},
      {"Inkblot", "Blot,Inky,Splodge", "2.5", 4, 35, "Boastful", 70, 10, 35},
      {"Doodle", "Doodle,Doodlebug,Dood", "8", 2, 5, "Cheerful", 80, 30, 60},
      {"Graphite", "Graph,Lead,HB", "1.5", 5, 60, "Bookish", 25, 5, 15},
      {"Smudge", "Smudgy,Smudge,Smudger", "6", 2, 20, "Grumpy", 50, 10, 30},
      {"Nib", "Nib,Nibs,Nibbler", "2", 4, 45, "Bookish", 35, 8, 25},
      {"Squiggle", "Squig,Wiggles,Squiggy", "12", 1, 0, "Cheerful", 90, 40, 70},
      {"Stencil", "Stencil,Sten,Cutout", "3.5", 3, 15, "Boastful", 65, 12, 45},
      {"Eraser", "Rubber,Eraser,Scrubber", "2", 5, 55, "Grumpy", 15, 2, 5},
      {"Margin", "Margin,Marge,Edgy", "4", 3, 30, "Bookish", 40, 15, 50},
      {"Crayon", "Crayon,Waxy,Waxworks", "9", 1, 2, "Cheerful", 75, 25, 55},
      {"Scrawl", "Scrawl,Scrawly,The Hand", "5", 3, 8, "Grumpy", 70, 20, 40},
      {"Quill", "Quill,Feather,Old Quill", "1", 5, 70, "Boastful", 30, 3, 10},
      {"Papercut", "Papercut,Cutter,Sharp", "3", 4, 12, "Boastful", 85, 20, 50},
      {"Hatchmark", "Hatch,Crosshatch,Hatchy", "7", 2, 25, "Grumpy", 20, 5, 20},
      {"Blueprint", "Blue,Printy,Draftsman", "2.5", 4, 40, "Bookish", 55, 18, 60},
      {"Corrector", "Corry,Fluid,Blanky", "10", 1, 0, "Grumpy", 45, 10, 35},
      {"Charcoal", "Char,Coal,Smoky", "4.5", 3, 20, "Cheerful", 10, 1, 8},
  };
}

// One chat personality: a name that Profile::chatSet refers to, and five lists of lines.
struct ChatSet {
  const char* name;
  // Each list is written under the keyword of the same name, in the order that ChatSetsText fixes.
  std::vector<const char*> kill, death, suicide, hello, misc;
};

// There are four sets, and each list holds seven lines. Kill lines use #killed#, death lines use
// #killer# and #killerweap#, and #random# turns up in several other lists.
std::vector<ChatSet> ChatSets() {
  return {
      {"Cheerful",
       {"Sorry #killed#, nothing personal!", "Gotcha, #killed#!", "Good try #killed#, you nearly had me.",
        "Tag, #killed#, you're it! Well, you were.", "Whee! That one was for you, #killed#.",
        "#killed# went down like a dropped pencil.", "High five anyone? No? Fine."},
       {"Nice shot #killer#!", "Ow! That #killerweap# stings, #killer#.", "Well played, #killer#. Rematch!",
        "#killer#, you are on fire today.", "Back in a jiffy, #killer#!", "Ha, didn't see that coming. Good one!",
        "I'll get you next time, #killer#. Maybe."},
       {"Oops.", "Well, that was silly of me.", "Note to self: do not do that again.", "I meant to do that. Honest.",
        "Whoopsie daisy!", "Gravity wins again.", "Nobody saw that, right?"},
       {"Hello everyone!", "Hi #random#, ready to have some fun?", "Good luck all, have fun!",
        "Morning! Or evening. Hello anyway!", "Hey #random#, long time no see!", "Let's do this!",
        "Hi hi hi! Who wants to play?"},
       {"Isn't this a lovely map?", "#random#, you're doing great!", "I love the smell of fresh ink.",
        "Anyone else hungry?", "This is the best game ever.", "Wheeeee!", "#random#, want to be friends after this?"}},
      {"Boastful",
       {"Too easy, #killed#.", "Did you see that, #random#? Pure class.", "#killed#, that's what skill looks like.",
        "Another one for the collection.", "Sit down, #killed#.", "I could do this with my eyes shut.",
        "#killed#, take notes next time."},
       {"Lucky shot, #killer#.", "A #killerweap#? Really, #killer#? How original.", "Lag. Definitely lag.",
        "You got lucky, #killer#. It won't happen twice.", "My hand slipped.", "I let you have that one, #killer#.",
        "Enjoy it while it lasts, #killer#."},
       {"That was a tactical respawn.", "I meant to do that.", "Even my mistakes look good.",
        "Nobody else was good enough to kill me.", "Just testing the physics.", "The floor cheated.",
        "Don't get any ideas, #random#."},
       {"The champion has arrived.", "Hello losers. Just kidding. Mostly.",
        "#random#, I hope you brought a spare life.", "Who's ready to lose?", "Scoreboard, meet your new leader.",
        "Relax everyone, I'll go easy. Maybe.", "Did someone order a winner?"},
       {"Is anyone going to challenge me or what?", "#random#, I've seen better aim from a ruler.",
        "I'm not even trying.", "Somebody write down my score, it's historic.", "#random# hides like a pro.", "Yawn.",
        "Let me know when the real players arrive."}},
      {"Grumpy",
       {"Stay down, #killed#.", "Hmph. One less, #killed#.", "Quit running around, #killed#.",
        "There. Now be quiet, #killed#.", "That's for earlier, #killed#.", "Move and I'll do it again.", "About time."},
       {"Oh great. Thanks, #killer#.", "#killer# and that stupid #killerweap#.", "Typical.",
        "I was reloading, #killer#!", "Can't a soldier stand still for a moment?", "Yeah yeah, well done, #killer#.",
        "Every single time, #killer#."},
       {"Stupid map.", "Don't say a word, #random#.", "Who put that there?", "Brilliant. Just brilliant.",
        "I hate this game.", "Nope. Not talking about it.", "Fine."},
       {"Ugh, this map again.", "What are you looking at, #random#?", "Let's get this over with.",
        "Don't bother me, #random#.", "Hello. There, I said it.", "Who invited #random#?", "Great. More people."},
       {"Is this over yet?", "#random#, stop jumping around.", "Too noisy in here.", "My jetpack smells funny.",
        "I used to be a fancy font, you know.", "#random#, I'm watching you.", "Bah."}},
      {"Bookish",
       {"Elementary, #killed#.", "Trajectory: correct. #killed#: incorrect.", "#killed#, you were predictable.",
        "A textbook case, #killed#.", "Q.E.D.", "#killed#, a straight line is the shortest route to you.",
        "Statistically, that was bound to happen."},
       {"Noted, #killer#. Adjusting my model.", "A #killerweap#. Fascinating choice, #killer#.",
        "Interesting angle, #killer#.", "I had not accounted for #killer#.", "Recalculating.",
        "Well reasoned, #killer#.", "Hypothesis rejected."},
       {"Experiment failed.", "That is not in the manual.", "Hmm, I miscalculated the parabola.",
        "Forgot to carry the one.", "Gravity: nine point eight, me: zero.", "Let's call that a learning experience.",
        "Footnote: don't do that."},
       {"Greetings, all.", "Hello #random#, shall we begin?", "Salutations.", "Good day to you, #random#.",
        "I have studied this map. Prepare yourselves.", "Chapter one begins.", "Hello. I brought a protractor."},
       {"Did you know a stick figure has five lines?", "#random#, your strafing pattern is fascinating.",
        "The optimal jump angle is forty-five degrees.", "I wonder what the platforms are made of.",
        "This map would look better in pencil.", "#random#, have you read the weapon table?",
        "Fun fact: ink dries faster in the sun."}},
  };
}

// One answer rule. triggers is a comma-separated list of lower-case words that becomes the block's
// header line, and replies holds the lines to choose from.
struct Response {
  const char* triggers;
  std::vector<const char*> replies;
};

// Not every reply list contains #none#. The lists for lag, noob or shotgun, for example, hold only
// spoken lines.
std::vector<Response> Responses() {
  return {
      {"hello,hi,hey,hiya,howdy,greetings", {"Hi #from#!", "Hello #from#.", "Hey there #from#!", "Oh, hi.", "#none#"}},
      {"bye,goodbye,cya,later", {"Bye #from#!", "See you around, #from#.", "Don't go yet!", "#none#"}},
      {"lol,haha,hehe,rofl",
       {"Ha!", "Glad someone's laughing, #from#.", "Hehe.", "It's not that funny, #from#.", "#none#"}},
      {"lucky,luck",
       {"Luck? That was pure skill.", "You make your own luck, #from#.", "Lucky is my middle name.", "#none#"}},
      {"lag,laggy", {"Blame the lag, sure #from#.", "Lag is a state of mind.", "There's no lag, #from#, just you."}},
      {"noob,newbie,beginner",
       {"Who are you calling a beginner, #from#?", "Everyone starts somewhere.", "Takes one to know one, #from#."}},
      {"camping,camper,camp",
       {"It's called strategy, #from#.", "Camping? I'm just resting.", "#random# is the real camper.", "#none#"}},
      {"sniper,snipe,sniping",
       {"Keep your head down, #from#.", "Snipers are so unfair.", "I love the laser dot.", "#none#"}},
      {"rocket,rockets", {"Rockets are for people who can't aim.", "Boom!", "Mind the splash, #from#."}},
      {"shotgun",
       {"Shotguns are only good up close.", "Boom, headshot.", "Stay away from me with that thing, #from#."}},
      {"flamer,fire,burn,burning,flame",
       {"Stop, drop and roll!", "It's getting hot in here.", "Someone fetch a bucket."}},
      {"jetpack,jet,fly,flying", {"Up, up and away!", "Watch your fuel, #from#.", "I love flying.", "#none#"}},
      {"gg,wp", {"GG #from#!", "Good game everyone.", "Well played, #from#.", "#none#"}},
      {"sorry,oops", {"No problem, #from#.", "Apology accepted.", "You'll pay for that, #from#. Kidding.", "#none#"}},
      {"thanks,thank,ty,cheers", {"You're welcome, #from#.", "Any time!", "Don't mention it.", "#none#"}},
      {"help,medic", {"Grab a health pack, #from#!", "Help yourself, #from#.", "#random# will help you. Probably."}},
      {"cheat,cheater,hacker,cheating",
       {"I don't need to cheat, #from#.", "Who, me?", "Prove it, #from#.", "#random# is the cheater!"}},
      {"why", {"Why not?", "Because, #from#.", "Ask #random#.", "#none#"}},
      {"boring,bored",
       {"Boring? I'll liven it up.", "Go fight #random# then.", "Bored? Try the flamethrower, #from#."}},
      {"ouch,ow,argh", {"That looked painful.", "Walk it off, #from#.", "#none#"}},
      {"nice,great,cool,awesome", {"Thanks!", "I know.", "Very nice indeed.", "#none#"}},
      {"ink,pencil,paper,draw", {"I'm drawn to this game.", "Mind the smudges.", "Sharpen up, #from#."}},
      {"health,armour,armor", {"I need that health pack more than you, #from#.", "Armour up!", "#none#"}},
      {"who", {"Me, of course.", "#random#, I think.", "Nobody, #from#.", "#none#"}},
      {"yes,yeah,yep", {"No.", "Are you sure, #from#?", "Good.", "#none#"}},
      {"no,nope,nah", {"Yes.", "Why not, #from#?", "Suit yourself.", "#none#"}},
      {"run,running,hide", {"You can run, #from#, but you can't hide.", "Running away already?", "#none#"}},
      {"revenge,payback", {"Bring it on, #from#.", "Revenge is a dish best served with rockets.", "#none#"}},
      {"weather,rain,sun", {"Always sunny on white paper.", "Lovely weather for a firefight.", "#none#"}},
  };
}

// Puts the indent in front of each line and a newline after it, including the last line, so
// callers can append the closing brace straight away. An empty list gives an empty string. With a
// tab indent, {"a", "b"} gives tab, a, newline, tab, b, newline.
std::string JoinLines(const std::vector<const char*>& lines, const char* indent) {
  std::string text;
  // Wrapping indent in a std::string lets the two character pointers be joined.
  for (const char* line : lines) text += std::string(indent) + line + "\n";
  return text;
}

}  // namespace

std::string BotProfilesText() {
  std::string text =
      "; Bot profiles. acc is the aiming slack in degrees (small = careful), camp the chance\n"
      "; of lying in wait, the chatty values the chances of speaking up.\n";
  // Each bot becomes a blank line, the word bot, and a braced block of tab-indented key=value
  // lines. Scribbles, for example, starts with name=Scribbles, nick=Scrib,Scribbly,Scribs and
  // acc=3.
  for (const Profile& p : Profiles()) {
    // The leading newline puts a blank line after the header notes and between blocks.
    text += "\nbot\n{\n";
    // The std::string in front turns the whole chain into string concatenation, because two bare
    // character pointers cannot be added. The std::to_string lines need no wrapper, since a
    // literal plus a string already yields a string.
    text += std::string("\tname=") + p.name + "\n";
    text += std::string("\tnick=") + p.nicks + "\n";
    text += std::string("\tacc=") + p.accuracy + "\n";
    text += "\tskill=" + std::to_string(p.skill) + "\n";
    text += "\tcamp=" + std::to_string(p.camp) + "\n";
    text += std::string("\tchat=") + p.chatSet + "\n";
    text += "\tchatty_event=" + std::to_string(p.chattyEvent) + "\n";
    text += "\tchatty_misc=" + std::to_string(p.chattyMisc) + "\n";
    text += "\tchatty_respond=" + std::to_string(p.chattyRespond) + "\n";
    text += "}\n";
  }
  return text;
}

// Each set becomes a chat block that holds its name and five nested keyword blocks, with their
// lines two tabs deep.
std::string ChatSetsText() {
  std::string text =
      "; Bot chat sets. #killed#, #killer#, #killerweap# and #random# are filled in when a\n"
      "; line is said.\n";
  // ChatSets() returns a temporary vector. The range-for keeps it alive for the whole loop, so the
  // pointers taken below stay valid during each pass.
  for (const ChatSet& set : ChatSets()) {
    text += "\nchat\n{\n";
    text += std::string("\tname=") + set.name + "\n";
    // Pairs each keyword with a pointer to the matching list, which fixes the output order as
    // kill, death, suicide, hello, misc without copying any vector.
    const std::pair<const char*, const std::vector<const char*>*> events[] = {{"kill", &set.kill},
                                                                              {"death", &set.death},
                                                                              {"suicide", &set.suicide},
                                                                              {"hello", &set.hello},
                                                                              {"misc", &set.misc}};
    for (const auto& [keyword, lines] : events) {
      // A kill block comes out as tab, kill, newline, tab, opening brace, then each line two tabs
      // deep, then tab and closing brace.
      text += std::string("\t") + keyword + "\n\t{\n" + JoinLines(*lines, "\t\t") + "\t}\n";
    }
    text += "}\n";
  }
  return text;
}

// An answer block has no keyword of its own: its header line is the trigger list itself, and its
// replies sit one tab deep.
std::string ResponsesText() {
  std::string text =
      "; Bot answers: a line of lower-case trigger words, then the replies in braces.\n"
      "; #from# is whoever spoke, #random# anyone; #none# means keeping quiet.\n";
  for (const Response& response : Responses()) {
    // The lag rule, for example, becomes a blank line, lag,laggy, an opening brace, three
    // tab-indented replies and a closing brace.
    text += std::string("\n") + response.triggers + "\n{\n" + JoinLines(response.replies, "\t") + "}\n";
  }
  return text;
}

}  // namespace content
