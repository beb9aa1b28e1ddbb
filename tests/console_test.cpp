/*
 * Tests the drop-down Console and the commands run through it. RecordingRenderer records each
 * FillRect and DrawText call, so the layout can be checked as plain numbers. Most tests pass no
 * renderer and look only at Lines, Input and History. Input goes through HandleKey and
 * HandleCharacter by way of the Type, Press and Enter helpers: Enter hands the line to the handler
 * set by SetCommandHandler, and Tab asks the completer set by SetCompleter. CommandTest runs
 * ExecuteCommand against a ScopedApplication and keeps only the lines each command printed, and
 * one fixture draws through OpenGL and samples pixels.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "console/commands.h"
#include "input/input.h"
#include "render/renderer.h"
#include "render_fixture.h"
#include "sound/sound.h"

namespace {

// Keeps what the console asks to draw; the console only fills its panel and writes text.
class RecordingRenderer : public Renderer {
 public:
  // One DrawText call: the position it was given and the text after formatting.
  struct Text {
    int x, y;
    std::string text;
  };
  struct Fill {
    float x1, y1, x2, y2;
    Colour colour;
  };
  std::vector<Text> texts;
  std::vector<Fill> fills;
  // Colour of each DrawText call, kept in step with texts, so index i of both describes the same
  // call.
  std::vector<Colour> textColours;

  // An 800 by 600 screen; the first test expects the panel to span its full width and half its
  // height.
  RecordingRenderer() : Renderer(nullptr, 800, 600, 32) {}
  void BeginFrame() override {}
  void EndFrame() override {}
  std::unique_ptr<Texture> LoadTexture(const std::string&) override { return nullptr; }
  void BindTexture(const Texture*) override {}
  void DrawSprite(float, float, float, float, float, float, float, float, std::uint8_t, float) override {}
  void FillRect(float x1, float y1, float x2, float y2, Colour colour) override {
    fills.push_back({x1, y1, x2, y2, colour});
  }
  void DrawLine(float, float, float, float, Colour, Colour) override {}
  // Formats the arguments before storing them, so tests compare finished strings; vsnprintf cuts
  // anything past 1023 characters.
  void DrawText(Font*, int x, int y, Colour colour, const char* format, ...) override {
    char line[1024];
    std::va_list values;
    va_start(values, format);
    std::vsnprintf(line, sizeof line, format, values);
    va_end(values);
    texts.push_back({x, y, line});
    textColours.push_back(colour);
  }
  void DrawTextInRect(Font*, TextRect, Colour, const char*, ...) override {}
  std::unique_ptr<Font> CreateFont(const std::string&, int, int) override { return std::make_unique<Font>(); }
  bool SaveScreenshot(const std::string&, std::string&) override { return false; }
  void SetTextureFiltering(bool) override {}
  void SetLineSmoothing(bool) override {}
};

// Sends each key code to HandleKey in the order given.
void Press(Console& console, const std::vector<int>& keys) {
  for (int k : keys) console.HandleKey(k);
}

// Typed text as characters; '\b' presses Backspace.
void Type(Console& console, const std::string& text) {
  // Every byte other than '\b' goes to HandleCharacter, which decides for itself what to drop.
  for (const char c : text) c == '\b' ? console.HandleKey(key::kBackspace) : console.HandleCharacter(c);
}

TEST(ConsoleTest, OpensWithTheBannerOnTheFirstRowAndAnEmptyPrompt) {
  RecordingRenderer renderer;
  Console console(&renderer, "");
  console.Draw(renderer);
  EXPECT_TRUE(renderer.fills.empty()) << "a closed console draws nothing";
  EXPECT_TRUE(renderer.texts.empty());

  // Once open, one Draw makes one panel fill and two texts: the banner row and the empty prompt.
  console.Toggle();
  console.Draw(renderer);
  ASSERT_EQ(renderer.fills.size(), 1u);
  const auto& panel = renderer.fills[0];
  // Full width and the top half of the 600-pixel screen, at alpha 200, so the game stays visible
  // beneath it.
  EXPECT_EQ((std::vector<float>{panel.x1, panel.y1, panel.x2, panel.y2}), (std::vector<float>{0, 0, 800, 300}));
  EXPECT_EQ(panel.colour.a, 200);
  ASSERT_EQ(renderer.texts.size(), 2u);
  EXPECT_EQ(renderer.texts[0].text, " *** Quillfray II Console System *** ");
  // Rows start at x 5 and y 5, while the prompt sits at y 280, just above the panel's lower edge
  // at 300.
  EXPECT_EQ((std::pair{renderer.texts[0].x, renderer.texts[0].y}), (std::pair{5, 5}));
  EXPECT_EQ(renderer.texts[1].text, ">");
  EXPECT_EQ((std::pair{renderer.texts[1].x, renderer.texts[1].y}), (std::pair{5, 280}));
  // Console text is drawn in red.
  EXPECT_EQ(renderer.textColours[0].r, 255);
  EXPECT_EQ(renderer.textColours[0].g, 0);
}

TEST(ConsoleTest, NewestFifteenLinesStayInView) {
  RecordingRenderer renderer;
  Console console(&renderer, "");
  // The banner plus 14 printed lines make 15, exactly what fits, so nothing scrolls yet.
  for (int i = 1; i <= 14; ++i) console.Print("line %d", i);
  EXPECT_EQ(console.Scroll(), 0);  // 15 lines fit
  for (int i = 15; i <= 20; ++i) console.Print("line %d", i);
  ASSERT_EQ(console.Lines().size(), 21u);
  // 21 lines with 15 in view leave a scroll of 21 - 15 = 6, so the top row shown is index 6.
  EXPECT_EQ(console.Scroll(), 6);

  console.Toggle();
  console.Draw(renderer);
  // Fifteen history rows plus the prompt.
  ASSERT_EQ(renderer.texts.size(), 16u);
  for (int row = 0; row < 15; ++row) {
    // Row r shows Lines()[r + 6], which holds "line r+6", and rows step down 18 pixels from y 5.
    EXPECT_EQ(renderer.texts[row].text, "line " + std::to_string(row + 6));
    EXPECT_EQ(renderer.texts[row].y, 5 + 18 * row);
  }
  EXPECT_EQ(console.Lines().front(), Console::kBanner) << "lines are never trimmed";
}

TEST(ConsoleTest, TypingBuildsTheCommandLine) {
  struct Case {
    const char* name;
    std::string typed;
    const char* line;
  };
  // Characters arrive one byte at a time. Tab, newline, 0x01, 0x7f and bytes above 127 are all
  // dropped, and only printable ASCII reaches the line.
  const Case cases[] = {
      {"an address with its port", "connect 127.0.0.1:24680", "connect 127.0.0.1:24680"},
      {"every printable character", "say Hi, all! (50%) #1 ~`{|}\"'<>?/=+-_*&^$@;[]", "say Hi, all! (50%) #1 ~`{|}\"'<>?/=+-_*&^$@;[]"},
      {"control characters are dropped", "a\tb\x01\x7f\n\xc3\xa9" "c", "abc"},
      {"backspace removes the last", "ab\b", "a"},
      {"backspace on nothing", "\b\ba", "a"},
  };
  for (const Case& c : cases) {
    Console console(nullptr, "");
    Type(console, c.typed);
    EXPECT_EQ(console.Input(), c.line) << c.name;
  }
  // Keys that only edit type nothing.
  Console console(nullptr, "");
  // Key codes never add text, even for letters and space; only HandleCharacter does, and Tab with
  // no completer changes nothing.
  Press(console, {key::kEscape, key::kF1, key::kA, key::kSpace, key::kTab});
  EXPECT_EQ(console.Input(), "");
  // The line stays within what a printed line holds.
  Type(console, std::string(400, 'x'));
  // The line stops two short of kLineCapacity, so the echoed '>' plus the line still fits the
  // kLineCapacity - 1 characters Print keeps.
  EXPECT_EQ(console.Input().size(), Console::kLineCapacity - 2);
}

TEST(ConsoleTest, EnterPrintsTheLineAndRunsItThenClearsIt) {
  Console console(nullptr, "");
  std::vector<std::string> ran;
  // The handler prints while Enter is being handled, so the echoed line must already be in Lines
  // for the reply to land after it.
  console.SetCommandHandler([&](const std::string& line) {
    ran.push_back(line);
    console.Print("reply");
  });
  Type(console, "pn 1");
  Press(console, {key::kEnter});
  EXPECT_EQ(ran, (std::vector<std::string>{"pn 1"}));
  // Enter echoes the line with a '>' prefix, runs it, then clears Input.
  EXPECT_EQ(console.Lines(), (std::vector<std::string>{Console::kBanner, ">pn 1", "reply"}));
  EXPECT_EQ(console.Input(), "");

  // An empty line is still echoed and still handed to the handler.
  Press(console, {key::kEnter});
  EXPECT_EQ(ran.back(), "");
  EXPECT_EQ(console.Lines()[3], ">");
}

TEST(ConsoleTest, PrintTakesFormatsAndCutsLongLines) {
  Console console(nullptr, "");
  console.Print("%s", "");  // an empty line is still a line
  const char* emptyFormat = "";
  console.Print(emptyFormat, 0);  // an empty format prints nothing
  // Arguments are formatted once and the result is not formatted again, so the "%n%s" passed as an
  // argument stays as text.
  console.Print("%d%% of %s", 50, "%n%s");
  console.Print("%s", std::string(300, 'x').c_str());
  ASSERT_EQ(console.Lines().size(), 4u);
  EXPECT_EQ(console.Lines()[1], "");
  EXPECT_EQ(console.Lines()[2], "50% of %n%s");
  // Print keeps at most kLineCapacity - 1 characters of a line.
  EXPECT_EQ(console.Lines()[3], std::string(Console::kLineCapacity - 1, 'x'));
}

TEST(ConsoleTest, ToggleClearsTheTypedLine) {
  Console console(nullptr, "");
  console.Toggle();
  Type(console, "a");
  // Closing drops a half-typed line, so the next opening starts at an empty prompt.
  console.Toggle();
  EXPECT_FALSE(console.IsOpen());
  EXPECT_EQ(console.Input(), "");
}

// Types a line as letters, digits and spaces, then Enter.
void Enter(Console& console, const std::string& line) {
  Type(console, line);
  console.HandleKey(key::kEnter);
}

TEST(ConsoleTest, UpAndDownWalkThroughEarlierLinesThatOutliveTheRun) {
  TempFolder folder;
  const std::string path = folder.At("history.txt");
  {
    Console console(nullptr, "");
    // A missing file leaves the history empty, so Up has nothing to recall.
    console.LoadHistory(path);  // none yet
    Press(console, {key::kUpArrow});
    EXPECT_EQ(console.Input(), "");
    for (const char* line : {"god", "map dm1", "map dm1", "", "give all"}) Enter(console, line);
    // Repeats in a row and empty lines are not kept.
    EXPECT_EQ(console.History(), (std::vector<std::string>{"god", "map dm1", "give all"}));
    // Up replaces the typed "a" with the newest entry.
    Type(console, "a");
    Press(console, {key::kUpArrow});
    EXPECT_EQ(console.Input(), "give all");
    Press(console, {key::kUpArrow, key::kUpArrow, key::kUpArrow});
    EXPECT_EQ(console.Input(), "god") << "the oldest line stays";
    Press(console, {key::kDownArrow});
    EXPECT_EQ(console.Input(), "map dm1");
    Press(console, {key::kDownArrow, key::kDownArrow, key::kDownArrow});
    EXPECT_EQ(console.Input(), "") << "past the newest comes a fresh line";
    std::string error;
    // Saving writes the history to the file that the next Console loads.
    ASSERT_TRUE(console.SaveHistory(path, error)) << error;
  }
  Console next(nullptr, "");
  next.LoadHistory(path);
  Press(next, {key::kUpArrow});
  EXPECT_EQ(next.Input(), "give all");

  // Only the newest lines are kept.
  for (std::size_t i = 0; i < Console::kHistoryLimit + 5; ++i) Enter(next, "map " + std::to_string(i));
  // The three loaded lines plus kHistoryLimit + 5 new ones leave only the newest kHistoryLimit.
  // Maps 0 to 4 and the loaded lines fall out, so the oldest left is map 5.
  EXPECT_EQ(next.History().size(), Console::kHistoryLimit);
  EXPECT_EQ(next.History().front(), "map 5");
}

TEST(ConsoleTest, TabCompletesAloneOrUpToWhatTheCandidatesShare) {
  Console console(nullptr, "");
  std::vector<std::string> candidates;
  std::string asked;
  // The completer receives the whole typed line and returns the candidates for its last word.
  console.SetCompleter([&](const std::string& line) {
    asked = line;
    return candidates;
  });
  Type(console, "ma");  // nothing fits
  // With no candidates, Input stays as it was and nothing is printed.
  Press(console, {key::kTab});
  EXPECT_EQ(asked, "ma");
  EXPECT_EQ(console.Input(), "ma");
  const std::size_t lines = console.Lines().size();

  candidates = {"maplist", "map", "maxclients"};
  // The three candidates share only "ma", which is already typed, so they are listed on one line,
  // two spaces apart, and Input is unchanged.
  Press(console, {key::kTab});
  EXPECT_EQ(console.Input(), "ma");
  ASSERT_EQ(console.Lines().size(), lines + 1);
  EXPECT_EQ(console.Lines().back(), "maplist  map  maxclients");

  candidates = {"maplist", "map"};
  // maplist and map share "map", so Input grows to that common prefix.
  Press(console, {key::kTab});
  EXPECT_EQ(console.Input(), "map");

  candidates = {"springs"};
  Type(console, " s");  // "map s"
  // A single candidate replaces the word being typed and gets a trailing space, ready for the next
  // word.
  Press(console, {key::kTab});
  EXPECT_EQ(console.Input(), "map springs ");
}

TEST(ConsoleTest, EveryLineIsAppendedToTheConsoleLog) {
  TempFolder folder;
  const std::string path = folder.At("console.txt");
  // What the file already holds is kept: the log is opened for appending.
  folder.WriteFile("console.txt", "earlier run\n");
  {
    Console console(nullptr, path);
    console.Print("first %d", 1);
    // Flushed at once: a crash loses nothing already printed.
    EXPECT_EQ(folder.ReadFile("console.txt"), "earlier run\n" + std::string(Console::kBanner) + "\nfirst 1\n");
  }
  // A second Console appends its own banner after the first run's lines.
  Console again(nullptr, path);
  EXPECT_EQ(folder.ReadFile("console.txt"),
            "earlier run\n" + std::string(Console::kBanner) + "\nfirst 1\n" + Console::kBanner + "\n");
}

using ConsoleOnOpenGL = GLFixture;

// Whether some pixel of the rectangle is the console's red.
bool HasRed(const Shot& shot, int x1, int y1, int x2, int y2) {
  // Scans the half-open rectangle; a pixel counts as red when its red channel is high and its
  // green and blue are low.
  for (int y = y1; y < y2; ++y)
    for (int x = x1; x < x2; ++x) {
      const Rgb c = shot.At(x, y);
      if (c.r > 150 && c.g < 80 && c.b < 80) return true;
    }
  return false;
}

TEST_F(ConsoleOnOpenGL, DrawsItsPanelAndRedTextOverTheScreen) {
  Console console(renderer.get(), "");
  console.Print("second line");
  console.Toggle();
  // White under the panel makes its darkening measurable.
  renderer->FillRect(0, 0, 800, 600, Colour(255, 255, 255));
  console.Draw(*renderer);
  const Shot shot = TakeShot();
  ASSERT_TRUE(shot.Valid());
  // The panel darkens the top half only: 200 of 255 black over white.
  const Rgb panel = shot.At(790, 150);
  // Black at alpha 200 over white leaves 255 × (255 − 200) / 255 = 55 per channel, give or take 3
  // for rounding.
  EXPECT_NEAR(panel.r, 55, 3);
  EXPECT_EQ(panel.r, panel.g);
  EXPECT_EQ(shot.At(790, 450), (Rgb{255, 255, 255}));
  EXPECT_TRUE(HasRed(shot, 5, 5, 400, 23)) << "the banner row";
  EXPECT_TRUE(HasRed(shot, 5, 23, 400, 41)) << "the second row";
  // Only two lines exist, so the rows between them and the prompt must stay free of red.
  EXPECT_FALSE(HasRed(shot, 5, 41, 400, 270)) << "no further rows";
  EXPECT_TRUE(HasRed(shot, 5, 280, 40, 298)) << "the prompt";
}

// Commands run inside a ScopedApplication, so the ones that reach the application, such as quit
// and mute, act on a real one.
class CommandTest : public ::testing::Test {
 protected:
  // The lines the command printed.
  std::vector<std::string> Run(const std::string& line, bool gameRunning = false) {
    const std::size_t before = console.Lines().size();
    ExecuteCommand(console, line, gameRunning);
    // Returns only the lines added by this command, taken from the count before it ran.
    return {console.Lines().begin() + static_cast<long>(before), console.Lines().end()};
  }

  ScopedApplication app;
  Console console{nullptr, ""};
};

TEST_F(CommandTest, RepliesWithoutAGame) {
  struct Case {
    const char* line;
    std::vector<std::string> reply;
  };
  // Command words match case-sensitively and surrounding spaces are ignored. A missing argument is
  // reported before the lack of a running game.
  const Case cases[] = {
      {"maxclients", {"Not enough parameter thingies..."}},
      {"maxclients 8", {"No game running."}},
      {"  maxclients   8  ", {"No game running."}},
      {"map", {"Not enough parameter thingies..."}},
      {"save", {"No map loaded."}},
      {"save arena", {"No map loaded."}},
      // Commands that need a game and unknown words say so; empty lines say nothing.
      {"god", {"god needs a running game."}},
      {"fraglimit 10", {"fraglimit needs a running game."}},
      {"mapname Big Arena", {"mapname needs a running game."}},
      {"GOD", {"Unknown command \"GOD\"; help lists the commands."}},
      {"MAPLIST", {"Unknown command \"MAPLIST\"; help lists the commands."}},
      {"frobnicate now", {"Unknown command \"frobnicate\"; help lists the commands."}},
      {"", {}},
      {"    ", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.line), c.reply) << '"' << c.line << '"';
  // None of these lines may set the quit flag.
  EXPECT_FALSE(app.App().QuitRequested());
}

TEST_F(CommandTest, HelpGivesEveryCommandOneLine) {
  const std::vector<std::string> lines = Run("help");
  // One line per command, 21 in all, from quit down to help.
  ASSERT_EQ(lines.size(), 21u);
  EXPECT_EQ(lines.front(), "quit - leave the game");
  EXPECT_EQ(lines[2], "mapname - [name] show or set the map's title (in a game)");
  EXPECT_EQ(lines.back(), "help - this list");
}

TEST_F(CommandTest, TabCandidatesFollowTheWordBeingTyped) {
  app.Folder().WriteFile("Data/Maps/spire.qfm", "x");
  app.Folder().WriteFile("Data/Maps/springs.qfm", "x");
  app.Folder().WriteFile("Data/Maps/dm1.qfm", "x");
  using Words = std::vector<std::string>;
  struct Case {
    const char* line;
    bool game;
    Words words;
  };
  // Without a game, only commands usable then are offered. After map the candidates are map file
  // names without their extension in sorted order, and once that argument is finished nothing
  // further is offered.
  const Case cases[] = {
      {"ma", false, {"maplist", "map", "maxclients"}},
      {"ma", true, {"mapname", "mapcheck", "maplist", "map", "maxclients"}},
      {"g", false, {}},
      {"g", true, {"god", "give"}},
      {"map sp", false, {"spire", "springs"}},
      {"map ", false, {"dm1", "spire", "springs"}},
      {"map dm1 ", false, {}},
      {"give ar", true, {"armour", "armor"}},
      {"save sp", true, {}},
      {"zz", true, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(CompleteCommandLine(c.line, c.game), c.words) << '"' << c.line << '"';
}

TEST_F(CommandTest, MaxclientsWithAGameDoesNotWork) {
  // With a game running, maxclients with a value is refused, and without one the missing argument
  // is still reported first.
  EXPECT_EQ(Run("maxclients 8", true), (std::vector<std::string>{"That don't work."}));
  EXPECT_EQ(Run("maxclients", true), (std::vector<std::string>{"Not enough parameter thingies..."}));
}

TEST_F(CommandTest, QuitAsksTheApplicationToStop) {
  // quit prints nothing and only sets QuitRequested.
  EXPECT_TRUE(Run("quit").empty());
  EXPECT_TRUE(app.App().QuitRequested());
}

TEST_F(CommandTest, MaplistNamesTheMapFilesWithoutTheirExtension) {
  EXPECT_TRUE(Run("maplist").empty()) << "no maps folder, no lines";
  app.Folder().WriteFile("Data/Maps/spire.qfm", "x");
  app.Folder().WriteFile("Data/Maps/arena.qfm", "x");
  app.Folder().WriteFile("Data/Maps/%s%n.qfm", "x");
  app.Folder().WriteFile("Data/Maps/notes.txt", "x");
  // Only .qfm files are listed, in sorted order, and a name made of format signs is printed as it
  // is.
  EXPECT_EQ(Run("maplist"), (std::vector<std::string>{"%s%n", "arena", "spire"}));
}

TEST_F(CommandTest, MuteTogglesTheSoundSwitchOnly) {
  // Sound is initialised first so that Sound() returns a system to mute.
  app.App().InitialiseSound();
  SoundSystem* sound = app.App().Sound();
  ASSERT_NE(sound, nullptr);
  const auto soundSwitch = app.App().Prefs().sound;
  EXPECT_EQ(Run("mute"), (std::vector<std::string>{"Sound OFF."}));
  EXPECT_TRUE(sound->IsMuted());
  EXPECT_EQ(Run("mute"), (std::vector<std::string>{"Sound ON."}));
  EXPECT_FALSE(sound->IsMuted());
  // mute flips the sound system's muted state each time and leaves the sound preference as it was.
  EXPECT_EQ(app.App().Prefs().sound, soundSwitch);
}

}  // namespace
