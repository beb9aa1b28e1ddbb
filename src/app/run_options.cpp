/*
 * Turns the program's argument words into RunOptions and builds the --help text from the same two
 * option tables. Parse walks the words once. Long options are looked up by exact name and take the
 * following word as their value. Other words that contain a classic word are gathered into one
 * string, which decides the renderer and colour depth after the loop. A problem does not stop the
 * walk, and only the first one is kept in error. AnchorPaths rebases the relative file paths onto
 * a given folder.
 */
#include "app/run_options.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <limits>

#include "net/packets.h"

namespace {

// The most frames a second worth asking for, as the settings file allows.
constexpr long long kMostFramesPerSecond = 1000;

// One row serves both parsing and help: value tells Parse whether to take the next word and names
// it in the usage line.
struct OptionInfo {
  const char* name;
  const char* value;  // null for a switch
  const char* help;
};

// Every long option, in the order --help lists them.
constexpr OptionInfo kLongOptions[] = {
    {"--dir", "DIR", "one game folder for everything: reads DIR/Data and writes into DIR"},
    {"--fullscreen", nullptr, "play on the whole desktop, the picture scaled"},
    {"--frames", "N", "quit after N frames"},
    {"--fixed-step", nullptr, "count every frame as exactly 1/80 s"},
    {"--seed", "N", "seed the random generator with N"},
    {"--script", "FILE", "play the timed input in FILE"},
    {"--console-log", "FILE", "append every console line to FILE"},
    {"--stats", "FILE", "write the statistics of each match to FILE"},
    {"--fps-cap", "N", "draw at most N frames a second (144 unless --fixed-step)"},
    {"--uncapped", nullptr, "draw as many frames as the machine can"},
    {"--replay", "FILE", "watch the recorded game in FILE"},
    {"--verify", nullptr, "with --replay: play it headless and check it stays in step"},
    {"--wait-players", "N", "a hosted network game starts only once N players are in"},
    {"--help", nullptr, "print this help and exit (also -h)"},
    {"--version", nullptr, "print the version and exit"},
};

// The classic words count wherever they appear, even inside other words.
constexpr OptionInfo kClassicWords[] = {
    {"-ogl", nullptr, "draw with OpenGL (the default; wins over -d3d)"},
    {"-d3d", nullptr, "draw with the software renderer"},
    {"-32", nullptr, "use 32-bit colour instead of 16"},
};

const OptionInfo* FindLongOption(const std::string& word) {
  for (const OptionInfo& option : kLongOptions)
    if (word == option.name) return &option;
  return nullptr;
}

// A whole number from low to high, or nothing: "12abc", "" and out-of-range values are not numbers.
std::optional<long long> ParseNumber(const std::string& word, long long low, long long high) {
  // std::stoll would skip leading blanks, so " 5" is refused here to keep the whole word a number.
  if (word.empty() || std::isspace(static_cast<unsigned char>(word.front()))) return std::nullopt;
  try {
    std::size_t used = 0;
    // Throws for a word with no leading digits or a value beyond long long, and the catch turns
    // both into nothing.
    const long long value = std::stoll(word, &used);
    // A used count short of the size means trailing text, as in "12abc" stopping after 2
    // characters.
    if (used != word.size() || value < low || value > high) return std::nullopt;
    return value;
  } catch (...) {
    return std::nullopt;
  }
}

// A plain substring test, so "x-32y" counts as containing "-32".
bool HasClassicWord(const std::string& word) {
  for (const OptionInfo& classic : kClassicWords)
    if (word.find(classic.name) != std::string::npos) return true;
  return false;
}

void Anchor(std::string& path, const std::string& folder) {
  // A path starting with '/' stays as it is, and an empty path stays empty so an option that was
  // not given stays unset.
  if (!path.empty() && path.front() != '/') path = (std::filesystem::path(folder) / path).string();
}

}  // namespace

RunOptions RunOptions::Parse(const std::vector<std::string>& words) {
  RunOptions options;
  auto refuse = [&options](const std::string& error) {
    // Only the first error is kept, so later words cannot replace the message for the earliest
    // problem.
    if (options.error.empty()) options.error = error;
  };
  // The value of a numeric option, refused naming the option and the value when it is not a
  // whole number in range.
  auto number = [&refuse](const std::string& option, const std::string& value, long long low, long long high) {
    const std::optional<long long> parsed = ParseNumber(value, low, high);
    if (!parsed)
      refuse("invalid value '" + value + "' for " + option + " (a whole number from " + std::to_string(low) + " to " +
             std::to_string(high) + ")");
    return parsed;
  };
  // The words left after the long options form the classic command line.
  std::string commandLine;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == "-h") {
      options.help = true;
      continue;
    }
    // Anything not starting with "--" lands here, including "-", "" and "-h" variants other than
    // the exact word.
    if (word.compare(0, 2, "--") != 0) {
      if (HasClassicWord(word))
        commandLine += word + " ";
      else
        refuse((!word.empty() && word.front() == '-' ? "unknown option " : "unexpected argument ") + ("'" + word + "'"));
      continue;
    }
    const OptionInfo* option = FindLongOption(word);
    if (!option) {
      refuse("unknown option " + word);
      continue;
    }
    // The missing value is reported without advancing i, so the loop ends normally.
    if (option->value && i + 1 >= words.size()) {
      refuse(word + " needs a value (" + option->value + ")");
      continue;
    }
    if (word == "--dir") {
      // The next word is taken whatever it looks like: "--dir --help" sets the game folder to
      // "--help".
      options.gameFolder = words[++i];
    } else if (word == "--frames") {
      // A refused value is still consumed, so frameLimit keeps -1 and the walk goes on after it.
      if (auto n = number(word, words[++i], 0, std::numeric_limits<int>::max())) options.frameLimit = static_cast<int>(*n);
    } else if (word == "--seed") {
      // The unsigned maximum fits in long long, so the full range of seeds parses.
      if (auto n = number(word, words[++i], 0, std::numeric_limits<unsigned>::max()))
        options.seed = static_cast<unsigned>(*n);
    } else if (word == "--script") {
      options.scriptPath = words[++i];
    } else if (word == "--console-log") {
      options.consoleLogPath = words[++i];
    } else if (word == "--stats") {
      options.statsPath = words[++i];
    } else if (word == "--fps-cap") {
      if (auto n = number(word, words[++i], 1, kMostFramesPerSecond)) options.frameRateCap = static_cast<int>(*n);
    } else if (word == "--uncapped") {
      options.uncapped = true;
    } else if (word == "--replay") {
      options.replayPath = words[++i];
    } else if (word == "--wait-players") {
      // Values above the network player limit are refused rather than clamped.
      if (auto n = number(word, words[++i], 1, net::kMaxPlayers)) options.waitPlayers = static_cast<int>(*n);
    } else if (word == "--verify") {
      options.verify = true;
    } else if (word == "--fixed-step") {
      options.fixedStep = true;
    } else if (word == "--fullscreen") {
      options.fullscreen = true;
    } else if (word == "--help") {
      options.help = true;
    } else if (word == "--version") {
      options.version = true;
    }
  }
  // Each gathered word ends in a space, so no match can straddle two words.
  if (commandLine.find("-32") != std::string::npos) options.bitsPerPixel = 32;
  // "-ogl" anywhere overrides "-d3d"; with neither the OpenGL default stays.
  if (commandLine.find("-ogl") == std::string::npos && commandLine.find("-d3d") != std::string::npos)
    options.renderer = kDirect3D;
  return options;
}

std::string RunOptions::HelpText(const std::string& program) {
  std::string text = "Usage: " + program + " [OPTION]...\nQuillfray II, a side-view action game.\n\n";
  auto add = [&text](const OptionInfo& option) {
    std::string left = option.name;
    if (option.value) left += std::string(" ") + option.value;
    // Pads to column 22, always leaving at least two spaces: "--console-log FILE" is 18 characters
    // and gets 4.
    left.resize(std::max<std::size_t>(left.size() + 2, 22), ' ');
    text += "  " + left + option.help + "\n";
  };
  for (const OptionInfo& option : kLongOptions) add(option);
  text += "\nClassic words:\n";
  for (const OptionInfo& option : kClassicWords) add(option);
  text +=
      "\nWithout --dir the game keeps its settings and logs under $XDG_CONFIG_HOME/quillfray and\n"
      "$XDG_STATE_HOME/quillfray, and what it saves under $XDG_DATA_HOME/quillfray.\n";
  return text;
}

// Only these four options name files, and gameFolder is not touched.
void RunOptions::AnchorPaths(const std::string& folder) {
  Anchor(scriptPath, folder);
  Anchor(consoleLogPath, folder);
  Anchor(statsPath, folder);
  Anchor(replayPath, folder);
}
