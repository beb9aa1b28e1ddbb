/*
 * Checks the small shared helpers: the random generator and its range mapping, text splitting,
 * point geometry, command-line parsing into RunOptions, and the platform path and wildcard
 * functions. Each test builds its inputs in place and compares the returned values, with no state
 * shared between tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/geometry.h"
#include "app/random.h"
#include "app/run_options.h"
#include "app/text.h"
#include "platform/files.h"

namespace {

TEST(RandomGenerator, RunsLikeTheClassicCLibraryGenerator) {
  RandomGenerator generator(1);
  // With seed 1 the first five draws must match this sequence exactly, so any change to the
  // generator's arithmetic shows up here.
  const int expected[] = {16838, 5758, 10113, 17515, 31051};
  for (int value : expected) EXPECT_EQ(generator.Next(), value);
}

TEST(RandomRange, BothEndsCanOccur) {
  // RangeAt maps a draw from 0 to 32767 onto the range with both ends reachable. Draw 0 gives the
  // low end and 32767 the high end. Over the range 0 to 32767, draw 100 gives 100. An empty range
  // gives its single value.
  EXPECT_FLOAT_EQ(RangeAt(-3.0f, 5.0f, 0), -3.0f);
  EXPECT_FLOAT_EQ(RangeAt(-3.0f, 5.0f, 32767), 5.0f);
  EXPECT_FLOAT_EQ(RangeAt(0.0f, 32767.0f, 100), 100.0f);
  EXPECT_FLOAT_EQ(RangeAt(4.0f, 4.0f, 999), 4.0f);
}

TEST(SplitText, GivesTheRunsBetweenSeparators) {
  struct Case {
    std::string text;
    std::vector<std::string> pieces;
  };
  // Empty runs are dropped, so leading, trailing and repeated separators give no pieces, and text
  // made only of separators gives an empty vector. The comma case shows this holds for any
  // separator.
  const Case cases[] = {
      {"map dm1.qfm 8 team", {"map", "dm1.qfm", "8", "team"}},
      {"  leading and  repeated   ", {"leading", "and", "repeated"}},
      {"", {}},
      {"     ", {}},
      {"single", {"single"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitText(c.text, ' '), c.pieces) << '"' << c.text << '"';
  EXPECT_EQ(SplitText("a,,b,", ','), (std::vector<std::string>{"a", "b"}));
}

TEST(Geometry, PointsDistancesAndRotation) {
  // A 3-4-5 triangle: dx 3 and dy 4 give a distance of 5.
  EXPECT_FLOAT_EQ(Distance(1, 2, 4, 6), 5.0f);
  float x = 0, y = 0;
  PointAt(10, 20, 0, 0, 0.0f, x, y);  // t = 0 is the second end
  EXPECT_FLOAT_EQ(x, 0);
  // With t 0.25 the point lies a quarter of the way from the second end (0, 0) to the first (10,
  // 20), which is (2.5, 5).
  PointAt(10, 20, 0, 0, 0.25f, x, y);
  EXPECT_FLOAT_EQ(x, 2.5f);
  EXPECT_FLOAT_EQ(y, 5.0f);
  // The point (10, 0) turned 90 degrees becomes (0, 10), and adding (100, 200) gives (100, 210).
  RotatePoint(10, 0, 90, 100, 200, x, y);  // clockwise on a y-down screen
  EXPECT_NEAR(x, 100, 1e-4);
  EXPECT_NEAR(y, 210, 1e-4);
}

TEST(RunOptions, ClassicSubstringRules) {
  struct Case {
    std::vector<std::string> words;
    RunOptions::RendererKind renderer;
    int bitsPerPixel;
  };
  // Classic words are matched as substrings, so 'x-d3dy' still selects Direct3D and 'abc-32def'
  // selects 32 bits. With both renderers named, OpenGL results. The defaults are OpenGL at 16
  // bits.
  const Case cases[] = {
      {{}, RunOptions::kOpenGL, 16},
      {{"-d3d"}, RunOptions::kDirect3D, 16},
      {{"-d3d", "-ogl"}, RunOptions::kOpenGL, 16},
      {{"x-d3dy"}, RunOptions::kDirect3D, 16},
      {{"abc-32def"}, RunOptions::kOpenGL, 32},
      {{"--dir", "-32", "-d3d"}, RunOptions::kDirect3D, 16},  // "-32" is the value of --dir here
  };
  for (const Case& c : cases) {
    const RunOptions options = RunOptions::Parse(c.words);
    EXPECT_EQ(options.renderer, c.renderer);
    EXPECT_EQ(options.bitsPerPixel, c.bitsPerPixel);
  }
}

TEST(RunOptions, LongOptions) {
  // Every long option, with its value where it takes one, in a single call that also holds '-h',
  // must leave no error.
  const RunOptions options =
      RunOptions::Parse({"--dir", "game", "--frames", "40", "--fixed-step", "--seed", "7", "--script", "in.txt",
                         "--console-log", "c.txt", "--fullscreen", "-h"});
  EXPECT_EQ(options.error, "");
  EXPECT_EQ(options.gameFolder, "game");
  EXPECT_EQ(options.frameLimit, 40);
  EXPECT_TRUE(options.fixedStep);
  ASSERT_TRUE(options.seed.has_value());
  EXPECT_EQ(*options.seed, 7u);
  EXPECT_EQ(options.scriptPath, "in.txt");
  EXPECT_EQ(options.consoleLogPath, "c.txt");
  EXPECT_TRUE(options.fullscreen);
  EXPECT_TRUE(options.help);
  // The seed takes the whole unsigned 32-bit range, up to 4294967295.
  EXPECT_EQ(*RunOptions::Parse({"--seed", "4294967295"}).seed, 4294967295u);
}

TEST(RunOptions, FrameRateCap) {
  struct Case {
    std::vector<std::string> words;
    int cap;
  };
  // With no words the cap is kDefaultFrameRateCap. --uncapped after --fps-cap gives 0.
  // --fixed-step alone gives 0, but an explicit --fps-cap still applies with it.
  const Case cases[] = {
      {{}, RunOptions::kDefaultFrameRateCap},
      {{"--fps-cap", "60"}, 60},
      {{"--uncapped"}, 0},
      {{"--fps-cap", "60", "--uncapped"}, 0},
      {{"--fixed-step"}, 0},  // measurements and reproductions run flat out
      {{"--fixed-step", "--fps-cap", "50"}, 50},
  };
  for (const Case& c : cases) EXPECT_EQ(RunOptions::Parse(c.words).FrameRateCap(), c.cap) << c.words.size();
  // The player's setting where the command line names no cap; 0 from the setting is no limit.
  EXPECT_EQ(RunOptions::Parse({}).FrameRateCap(60), 60);
  EXPECT_EQ(RunOptions::Parse({}).FrameRateCap(0), 0);
  // A cap from the command line beats the setting, and --fixed-step gives 0 even when the setting
  // is 60.
  EXPECT_EQ(RunOptions::Parse({"--fps-cap", "90"}).FrameRateCap(60), 90);
  EXPECT_EQ(RunOptions::Parse({"--fixed-step"}).FrameRateCap(60), 0);
}

TEST(RunOptions, RefusedWordsAndValuesAreNamed) {
  struct Case {
    std::vector<std::string> words;
    std::string error;
  };
  // Only the first refused word is named, as the --bad row shows. Value errors quote the word and
  // give the accepted range. --frames and --seed take digits only, so a sign, a leading space, a
  // trailing letter or a number past 2147483647 all fail. --fps-cap runs from 1 to 1000 and
  // --wait-players from 1 to 8. A word not starting with '-', even an empty one, is an unexpected
  // argument. --help, --version and -h combine without error.
  const Case cases[] = {
      {{"--frobnicate"}, "unknown option --frobnicate"},
      {{"-ogl", "--Dir", "x"}, "unknown option --Dir"},
      {{"--frames", "3", "--script"}, "--script needs a value (FILE)"},
      {{"--", "-32"}, "unknown option --"},
      {{"--bad", "--worse"}, "unknown option --bad"},
      {{"--help", "--version", "-h"}, ""},
      {{"foo.qfm"}, "unexpected argument 'foo.qfm'"},
      {{""}, "unexpected argument ''"},
      {{"-D3D"}, "unknown option '-D3D'"},  // the classic words are case-sensitive
      {{"--frames", "abc"}, "invalid value 'abc' for --frames (a whole number from 0 to 2147483647)"},
      {{"--frames", "-5"}, "invalid value '-5' for --frames (a whole number from 0 to 2147483647)"},
      {{"--frames", "12x"}, "invalid value '12x' for --frames (a whole number from 0 to 2147483647)"},
      {{"--frames", "99999999999"}, "invalid value '99999999999' for --frames (a whole number from 0 to 2147483647)"},
      {{"--seed", "abc"}, "invalid value 'abc' for --seed (a whole number from 0 to 4294967295)"},
      {{"--seed", " 7"}, "invalid value ' 7' for --seed (a whole number from 0 to 4294967295)"},
      {{"--fps-cap", "0"}, "invalid value '0' for --fps-cap (a whole number from 1 to 1000)"},
      {{"--fps-cap", "abc"}, "invalid value 'abc' for --fps-cap (a whole number from 1 to 1000)"},
      {{"--wait-players", "9"}, "invalid value '9' for --wait-players (a whole number from 1 to 8)"},
  };
  // Each failure is labelled with the row's first word, and every row holds at least one word.
  for (const Case& c : cases) EXPECT_EQ(RunOptions::Parse(c.words).error, c.error) << c.words.front();
}

TEST(Files, PathsAndPatterns) {
  // NativePath turns backslashes into forward slashes.
  EXPECT_EQ(platform::NativePath("Data\\Maps\\dm1.qfm"), "Data/Maps/dm1.qfm");
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  // Matching ignores case. '*' may match nothing, so '.tga' fits '*.tga' and '' fits '*'. '?'
  // stands for exactly one character. The pattern must cover the whole name, so a trailing '.bak'
  // or ' c' fails. For '*a*b' against 'xxaxxbxb', the second star must pass over the first 'b' so
  // that the last 'b' ends the name.
  const Case cases[] = {
      {"*.qfm", "dm1.qfm", true},
      {"*.qfm", "DM1.QFM", true},
      {"*.qfm", "dm1.qfm.bak", false},
      {"*.tga", ".tga", true},
      {"*.tga", "atga", false},
      {"s?und*.wav", "sound01.wav", true},
      {"*", "", true},
      {"*a*b", "xxaxxbxb", true},
      {"a*b", "ab c", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::WildcardMatch(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

}  // namespace
