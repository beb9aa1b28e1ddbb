// One match of bots, played by the game's own frame without a window, renderer, sound or
// input, as fast as the machine allows; its statistics are written to the given file. The
// bot-play benchmark (bot_play.sh) runs it once per map and mode.
//
//   bot_play MAP MODE MINUTES SEED STATS [CLIENTS [LEVEL | RED BLUE]]
//
// Run it inside a game folder (one holding Data/); MAP is a file name in Data/Maps without
// ".qfm", MODE "ffa" or "team". CLIENTS counts the idle player too (default 9: 8 bots). LEVEL
// is every bot's level (easy, normal, hard, insane; default normal); RED and BLUE are the two
// teams' levels. BOT_RULES=N in the environment plays the bots by an earlier build's rules (the
// number replays keep: 0 the first, 1 the levels' own skills, 2 the levels further apart, 3
// skilled bots sparing their teammates, 4 no standing before a target they cannot hurt), to
// measure before and after.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/application.h"
#include "game/game.h"

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr, "usage: bot_play MAP MODE MINUTES SEED STATS [CLIENTS [LEVEL | RED BLUE]]\n");
    return 2;
  }
  const std::string map = argv[1];
  const std::string mode = argv[2];
  const int minutes = std::atoi(argv[3]);
  RunOptions options;
  options.fixedStep = true;
  options.seed = static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10));
  options.statsPath = argv[5];
  const int clients = argc > 6 ? std::atoi(argv[6]) : 9;
  BotSkill red = BotSkill::kNormal;
  BotSkill blue = BotSkill::kNormal;
  if ((argc > 7 && !ParseBotSkill(argv[7], red)) || (argc > 8 && !ParseBotSkill(argv[8], blue))) {
    std::fprintf(stderr, "the levels are easy, normal, hard or insane\n");
    return 2;
  }

  Application application(options, nullptr);
  // Nobody wins: the match lasts the whole time.
  application.StartGame(map + ".qfm", clients, mode, 1 << 30);
  Game* game = application.Game();
  if (!game) {
    std::fprintf(stderr, "cannot start a game on %s\n", map.c_str());
    return 1;
  }
  // The bots' rules of an earlier build, to compare with.
  if (const char* rules = std::getenv("BOT_RULES")) BotRulesFromNumber(std::atoi(rules), game->botRules);
  if (argc == 8) {
    game->SetBotSkill(red);
  } else {
    game->SetTeamBotSkill(Game::kRed, red);
    game->SetTeamBotSkill(Game::kBlue, blue);
  }
  const int frames = minutes * 60 * static_cast<int>(Application::kTargetFrameRate);
  for (int frame = 0; frame < frames; ++frame) application.Frame();
  application.DestroyGame();
  return 0;
}
