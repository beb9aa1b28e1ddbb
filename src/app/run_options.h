#pragma once
#include <optional>
#include <string>
#include <vector>

// What the command line asks for. The renderer and colour depth follow the classic
// substring rules ("-ogl" anywhere wins over "-d3d"; "-32" anywhere gives 32 bits);
// the long options serve reproducible runs, replays and tests. Any other word, an unknown
// option, an option missing its value and a number that is not one or out of range are errors.
struct RunOptions {
  enum RendererKind { kOpenGL = 0, kDirect3D = 1 };

  RendererKind renderer = kOpenGL;
  int bitsPerPixel = 16;
  std::string gameFolder;           // --dir
  int frameLimit = -1;              // --frames; -1 runs until asked to quit
  bool fixedStep = false;           // --fixed-step
  std::optional<unsigned> seed;     // --seed
  std::string scriptPath;           // --script
  std::string consoleLogPath;       // --console-log
  bool fullscreen = false;          // --fullscreen
  std::string statsPath;            // --stats: match statistics are written here
  std::optional<int> frameRateCap;  // --fps-cap: the most frames a second a game draws
  bool uncapped = false;            // --uncapped: draw as fast as the machine allows
  bool help = false;                // --help
  bool version = false;             // --version
  std::string error;                // what was wrong with the words; empty when nothing
  std::string replayPath;           // --replay: plays this recorded game
  bool verify = false;              // --verify: plays the replay headless and checks it stays in step
  int waitPlayers = 1;              // --wait-players: a hosted game waits for this many players

  // A common display's refresh rate: more frames than this nobody sees.
  static constexpr int kDefaultFrameRateCap = 144;

  // The most frames a second the game may draw; 0 for no limit. Fixed-step runs are
  // measurements and reproductions, unpaced unless a cap is asked for.
  // The player's setting (0 for no limit) counts where the command line names no cap.
  int FrameRateCap(int preferred = kDefaultFrameRateCap) const {
    if (uncapped || (fixedStep && !frameRateCap)) return 0;
    return frameRateCap.value_or(preferred);
  }

  static RunOptions Parse(const std::vector<std::string>& words);
  // One line for each option, for --help.
  static std::string HelpText(const std::string& program);
  // Makes the file paths given on the command line absolute against folder (the working
  // folder), for a game that is about to change into another. Every option naming a file
  // belongs here; the game folder itself does not, as it is the one changed into.
  void AnchorPaths(const std::string& folder);
};
