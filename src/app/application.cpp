#include "app/application.h"

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <random>

#include "console/commands.h"
#include "console/console.h"
#include "frontend/frontend.h"
#include "game/game.h"
#include "game/map_check.h"
#include "game/map_editor.h"
#include "game/results.h"
#include "input/input.h"
#include "map/byte_io.h"
#include "map/game_map.h"
#include "net/session.h"
#include "platform/files.h"
#include "platform/window.h"
#include "render/graphics_table.h"
#include "render/renderer.h"
#include "sound/sound.h"

namespace {

Application* application = nullptr;

// Runs without --seed should differ from each other: the system's entropy, mixed with the wall
// clock in case the entropy source is a fixed sequence.
unsigned UnpredictableSeed() {
  std::uint64_t seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  try {
    std::random_device entropy;
    seed ^= (static_cast<std::uint64_t>(entropy()) << 32) | entropy();
  } catch (const std::exception&) {
    // The wall clock alone still differs from run to run.
  }
  return static_cast<unsigned>(seed ^ (seed >> 32));
}

// The sounds turned up and down with the music volume.
constexpr const char* kMusicFiles[] = {"MenuMusic.wav", "GameMusic01.wav", "GameMusicEnd.wav"};

void WriteStartMarker(std::FILE* prelog, const char* marker) {
  if (prelog) std::fputs(marker, prelog);
}

}  // namespace

Application& App() { return *application; }

Application::Application(const RunOptions& options, platform::Window* window, UserFolders userFolders)
    : options(options), folders(std::move(userFolders)), window(window), clock(options.fixedStep) {
  application = this;
  // prelog.txt tells how far a failed start got.
  folders.PrepareFolder(UserFolders::Kind::State, kPrelogPath);
  std::FILE* prelog = std::fopen(folders.Written(UserFolders::Kind::State, kPrelogPath).c_str(), "w");
  WriteStartMarker(prelog, "------------");
  WriteStartMarker(prelog, "1\n");
  log.Open(folders.Written(UserFolders::Kind::State, kLogPath));
  WriteStartMarker(prelog, "2\n");

  preferences.Load(folders.Readable(UserFolders::Kind::Config, Preferences::kPath));
  settings.Load(folders.Readable(UserFolders::Kind::Config, Settings::kPath));
  playerName = preferences.Name();
  botSkill = savedBotSkill = LoadBotSkill(folders.Readable(UserFolders::Kind::Config, kBotSkillPath));
  frontEnd = std::make_unique<::FrontEnd>();
  resultsScene = std::make_unique<ResultsScene>();

  seed = options.seed ? *options.seed : UnpredictableSeed();
  random.Seed(seed);
  timer = std::make_unique<FrameTimer>(
      kTargetFrameRate, [this] { return clock.Counter(); }, clock.Frequency());
  RescanMaps();

  WriteStartMarker(prelog, "3\n");
  if (prelog) std::fclose(prelog);
}

Application::~Application() {
  // A replay's settings are its own, never saved as the player's, and so are a network game's.
  EndPlayback();
  EndNetworkGame();
  std::string error;
  const bool configFolder = folders.PrepareFolder(UserFolders::Kind::Config, Preferences::kPath, &error);
  if (!configFolder ||
      !preferences.Save(folders.Written(UserFolders::Kind::Config, Preferences::kPath), playerName, error))
    ReportFailedSave("the options", error);
  // Only a level the player changed is written: a run that changes nothing leaves no file.
  if (botSkill != savedBotSkill &&
      (!configFolder || !SaveBotSkill(folders.Written(UserFolders::Kind::Config, kBotSkillPath), botSkill, error)))
    ReportFailedSave("the bot skill", error);
  if (!configFolder || !settings.Save(folders.Written(UserFolders::Kind::Config, Settings::kPath), error))
    ReportFailedSave("the settings", error);
  StopSound("MenuMusic.wav");
  // Shut down in the order that lets later subsystems still release what they hold:
  // the renderer goes last, so textures and fonts can be freed before it.
  CloseGame();
  std::string historyError;
  if (console && !console->SaveHistory(folders.Written(UserFolders::Kind::State, Console::kHistoryPath), historyError))
    Log("Unable to save the console history: %s", historyError.c_str());
  console.reset();
  frontEnd->ReleaseFont();
  graphics.reset();
  timer.reset();
  sound.reset();
  input.reset();
  renderer.reset();
  log.Close();
  application = nullptr;
}

bool Application::Initialise(RunOptions::RendererKind kind, int bitsPerPixel) {
  // Before the renderer, so it starts on the output it keeps and presents at the pace it keeps.
  if (window && settings.fullscreen) window->SetFullscreen(true);
  if (window) window->SetSyncToDisplay(options.FrameRateCap(settings.frameRateCap) > 0);
  const bool started = StartRenderer(kind, bitsPerPixel);
  renderer->SetClearColour(255, 255, 255);

  graphics = std::make_unique<GraphicsTable>(renderer.get(), LogLines());
  graphics->LoadImageDirectory("Data");
  graphics->LoadImageDirectory("Data\\MapObjects");
  graphics->LoadSpriteTable("Data\\QFgfx.gtb");
  graphics->LoadSpriteTable("Data\\QFents.etb");

  console = std::make_unique<::Console>(renderer.get(), options.consoleLogPath);
  console->SetCommandHandler([this](const std::string& line) { ExecuteCommand(line); });
  console->SetCompleter([this](const std::string& line) { return CompleteCommandLine(line, game != nullptr); });
  console->LoadHistory(folders.Readable(UserFolders::Kind::State, Console::kHistoryPath));
  frontEnd->CreateFont(*renderer);
  WarnWhenNothingIsSaved();
  // Logged so that any run can be played again with --seed.
  Log("Random seed: %u", seed);
  return started;
}

float Application::SpeedFactor() const {
  if (stillFrame || (game && game->IsPaused())) return 0.0f;
  return timer->SpeedFactor();
}

int Application::SpriteIndex(const std::string& name) const { return graphics ? graphics->FindSpriteIndex(name) : 0; }

int Application::SpriteIndexFormatted(const char* format, ...) const {
  if (!format) return 0;
  char name[256];
  std::va_list values;
  va_start(values, format);
  std::vsnprintf(name, sizeof name, format, values);
  va_end(values);
  return SpriteIndex(name);
}

void Application::Frame() {
  timer->Update();
  // Alt+Enter is remembered for the next start.
  if (window && window->TakeFullscreenToggled()) settings.fullscreen = window->IsFullscreen();
  // Read before a replay's frames put their own readings in its place.
  const float realFrames = timer->RawFactor();
  ReadKeyboard();
  PollNetwork();
  if (game) {
    if (playback && !game->IsShowingResults())
      WatchReplayFrame(realFrames);
    else if (networkGame && !game->IsShowingResults())
      NetworkGameFrame(realFrames);
    else if (!game->IsShowingResults())
      RunGameFrame();
    else
      game->RunResultsFrame(SpeedFactor());
    PlayGameEvents();
    pendingEvents.clear();
    if (game->IsFinished()) {
      // A replay chosen from the list goes back to the list, still showing where it was.
      const bool backToList = playback && playback->fromList;
      CloseGame();
      if (preferences.music) PlaySound("MenuMusic.wav", true);
      if (!backToList) frontEnd->ReturnToMainMenu();
      SetTimeScaleTarget(1.0f);
    }
    return;
  }
  if (!renderer) return;
  renderer->BeginFrame();
  renderer->FillRect(0, 0, kScreenWidth, kScreenHeight, Colour(0, 0, 0));
  if (exitScreen)
    frontEnd->DrawExitScreen(*renderer);
  else
    frontEnd->Draw(*renderer, SpeedFactor());
  if (console) console->Draw(*renderer);
  renderer->EndFrame();
}

int Application::FrameRateCap() const {
  const int cap = options.FrameRateCap(settings.frameRateCap);
  if (cap == 0 || (game && !game->IsShowingResults())) return cap;
  return std::min(cap, kQuietFrameRate);
}

void Application::HandleMessage(const platform::WindowMessage& message) {
  // Typed characters, in the keyboard's layout, belong to the open console. The key that opens
  // it types nothing there: its character comes while the console is still closed.
  if (message.kind == platform::MessageKind::Character) {
    if (console && console->IsOpen()) console->HandleCharacter(static_cast<char>(message.character));
    return;
  }
  // Mouse buttons belong to the game's tools, or to a replay's progress bar.
  if (!game) return;
  switch (message.kind) {
    case platform::MessageKind::LeftButtonDown:
      if (playback && window)
        ClickReplayBar(window->CursorX(), window->CursorY());
      else
        game->OnLeftButtonDown();
      break;
    case platform::MessageKind::LeftButtonUp:
      game->OnLeftButtonUp();
      break;
    case platform::MessageKind::RightButtonDown:
      game->OnRightButtonDown();
      break;
    default:
      break;
  }
}

void Application::Log(const char* format, ...) {
  std::va_list values;
  va_start(values, format);
  log.Write(format, values);
  va_end(values);
}

void Application::RescanMaps() {
  maps.clear();
  for (const UserFolders::Listed& map : folders.List(UserFolders::Kind::Data, kMapFolder, "*.qfm")) {
    // Choosing it would open the blank editor map, not the file.
    if (map.name == ::Game::kBlankMapFile) continue;
    std::FILE* file = std::fopen(platform::NativePath(map.path).c_str(), "rb");
    if (!file) continue;
    // A file whose title cannot be read is not offered.
    std::string title;
    const bool readable = static_cast<bool>(ReadMapName(file, title));
    std::fclose(file);
    if (readable) maps.push_back({map.name, title});
  }
}

namespace {

// The application as the input system's receiver of key events.
class ApplicationKeys : public KeyEventTarget {
 public:
  explicit ApplicationKeys(Application& application) : application(application) {}
  // Command codes are for a running game, which holds them back while it asks to quit.
  bool AcceptsCommands() const override { return application.Game() && application.Game()->AcceptsCommands(); }
  void HandleCommand(int code) override { application.HandleCommand(code); }
  void HandleMenuKey(int key) override { application.HandleMenuKey(key); }
  void HandleKeyUp(int key) override { application.HandleKeyUp(key); }

 private:
  Application& application;
};

}  // namespace

void Application::InitialiseInput() {
  input = std::make_unique<InputSystem>(window, LogLines());
  input->LoadBindings(folders.Readable(UserFolders::Kind::Config, InputSystem::kBindingsPath));
  input->AttachCommandCodes();
}

void Application::InitialiseSound(SoundPreload* preload) {
  std::string silent;
  sound = SoundSystem::Create(&silent);
  if (!silent.empty()) Tell("no sound device could be opened (%s): the game runs silent", silent.c_str());
  sound->loadSoundTable(SoundSystem::kTablePath, preload);
  for (const char* music : kMusicFiles) sound->MarkAsMusic(sound->FindSoundFile(music));
  ApplyVolumes();
  if (!preferences.sound) sound->setMuted(true);
  if (preferences.music) PlaySound("MenuMusic.wav", true);
}

void Application::ReportMissingFiles() {
  struct EssentialFile {
    const char* path;
    const char* without;
  };
  // What the player would otherwise meet without a word of explanation.
  constexpr EssentialFile kEssentials[] = {
      {"Data\\QFgfx.gtb", "soldiers and effects cannot be drawn"},
      {"Data\\QFents.etb", "map objects cannot be drawn"},
      {"Data\\QFwep.wtb", "nobody has a weapon"},
      {"Data\\binds.cfg", "the default keys are used"},
      {SoundSystem::kTablePath, "the game is silent"},
      {"Data\\LDefault.qfv", "soldiers cannot move their legs"},
      {"Data\\UDefault.qfv", "soldiers cannot move their arms"},
      {"Data\\BotFiles\\Bots.cfg", "bots have no profiles"},
  };
  for (const EssentialFile& essential : kEssentials) {
    if (platform::IsReadableFile(essential.path)) continue;
    Log("Missing or unreadable file %s: %s.", essential.path, essential.without);
    if (console) console->Print("Missing or unreadable file %s: %s.", essential.path, essential.without);
  }
}

void Application::ApplyVolumes() {
  if (sound)
    sound->SetVolumes(Settings::VolumeGain(settings.musicVolume), Settings::VolumeGain(settings.effectsVolume));
}

void Application::ReadKeyboard() {
  if (!input) return;
  ApplicationKeys keys(*this);
  input->Update(console.get(), keys);
}

namespace {

// Codes and keys that change what happens in play reach the game as events of the frame's
// input; the rest (screenshots, the quit question, the tools, what is shown) act at once.
bool IsPlayCommand(int code) { return code >= command::kFirePrimary && code <= command::kPrevWeapon; }
bool IsPlayKey(int key) { return key == key::kX || key == key::kP; }

}  // namespace

void Application::HandleCommand(int code) {
  if (!game) return;
  // A replay plays only what was recorded; the viewer may still take screenshots.
  if (playback) {
    if (code == command::kScreenshot) game->HandleCommand(code);
    return;
  }
  // The tools would stop the game at this machine alone.
  if (networkGame && (code == command::kOpenEditor || code == command::kOpenAnimator)) return;
  if (IsPlayCommand(code))
    pendingEvents.push_back({GameEvent::kCommand, code, ""});
  else
    game->HandleCommand(code);
}

void Application::SaveMenuScreenshot() {
  const int number = NextScreenshotNumber();
  if (renderer && number < ::Game::kMaxScreenshots) RequestNumberedScreenshot(number, [] {});
}

void Application::SaveGameScreenshot() {
  if (gameScreenshotNumber >= ::Game::kMaxScreenshots || !renderer) return;
  // A shot that did not reach the disk is not counted, so the next one takes its number.
  const int number = gameScreenshotNumber;
  if (!RequestNumberedScreenshot(number, [this, number] {
        if (gameScreenshotNumber == number + 1) gameScreenshotNumber = number;
      }))
    return;
  ++gameScreenshotNumber;
}

bool Application::RequestNumberedScreenshot(int number, std::function<void()> notSaved) {
  const std::string path = folders.Written(UserFolders::Kind::Data, ScreenshotGamePath(number));
  // The folder made when the game started may have gone, or never have been made: then that
  // is the reason, not the missing file.
  std::string error;
  if (!UserFolders::MakeFolder(std::filesystem::path(platform::NativePath(path)).parent_path().string(), error)) {
    ReportFailedSave("screenshot \"" + path + "\"", error);
    return false;
  }
  renderer->RequestScreenshot(path, [this, path, notSaved](bool saved, const std::string& reason) {
    if (saved) return;
    ReportFailedSave("screenshot \"" + path + "\"", reason);
    notSaved();
  });
  return true;
}

GameSetUp Application::NewGameSetUp(bool shown) {
  GameSetUp setUp;
  setUp.graphics = graphics.get();
  setUp.readable = [this](const std::string& path) { return folders.Readable(UserFolders::Kind::Data, path); };
  setUp.arcadeMode = preferences.arcadeMode != 0;
  setUp.botChat = preferences.botchat != 0;
  setUp.graphicsQuality = preferences.graphicsQuality;
  setUp.dynamicEffectsScaling = preferences.dynamicEffectsScaling != 0;
  setUp.playerName = playerName;
  setUp.seed = random.State();
  if (shown) {
    setUp.renderer = renderer.get();
    setUp.results = resultsScene.get();
    setUp.saveScreenshot = [this] { SaveGameScreenshot(); };
  }
  setUp.saveUserFile = [this](const std::string& gamePath, const std::string& what,
                              const std::function<bool(std::FILE*)>& write) {
    const std::string path = folders.Written(UserFolders::Kind::Data, gamePath);
    std::string error;
    const bool saved = folders.PrepareFolder(UserFolders::Kind::Data, gamePath, &error) &&
                       platform::WriteFileSafely(path, write, error);
    if (!saved) ReportFailedSave(what + " \"" + path + "\"", error);
    return saved;
  };
  return setUp;
}

std::unique_ptr<::Game> Application::MakeGame(int maxClients, int mode, bool shown) {
  if (shown) {
    // The screenshots' folder is the game's own to make, in the game folder too.
    const std::string firstScreenshot = folders.Written(UserFolders::Kind::Data, ScreenshotGamePath(0));
    platform::CreateDirectory(std::filesystem::path(platform::NativePath(firstScreenshot)).parent_path().string());
    gameScreenshotNumber = NextScreenshotNumber();
  }
  return std::make_unique<::Game>(maxClients, mode, NewGameSetUp(shown));
}

void Application::HandleMenuKey(int key) {
  if (game) {
    if (playback)
      HandleReplayKey(key);
    else if (IsPlayKey(key))
      pendingEvents.push_back({GameEvent::kKey, key, ""});
    else
      game->HandleKey(key);
    return;
  }
  // The screenshot key works in the menus too: what they say is worth keeping (a failed
  // network game's reason, say).
  if (!exitScreen && input && input->CommandOfKey(key) == command::kScreenshot) {
    SaveMenuScreenshot();
    return;
  }
  // On the farewell screen every key ends the program; V also asks for the web site.
  if (exitScreen) {
    if (key == key::kV) visitWebsite = true;
    RequestQuit();
    return;
  }
  frontEnd->HandleKey(key);
}

void Application::HandleKeyUp(int key) {
  if (game) game->HandleKeyUp(key);
}

void Application::StartGame(const std::string& mapFile, int maxClients, const std::string& mode, int fragLimit) {
  const int modeNumber = mode == "team"  ? ::Game::kTeamGame
                         : mode == "ctf" ? ::Game::kCaptureTheFlag
                                         : ::Game::kFreeForAll;
  // In a network lobby the host's map starts the game for everyone.
  if (session) {
    if (mapFile == ::Game::kBlankMapFile)
      console->Print("The blank map is not for network games.");
    else
      StartNetworkGame(mapFile, maxClients, modeNumber, fragLimit);
    return;
  }
  if (mapFile == ::Game::kBlankMapFile) {
    // The blank editor map is for making maps, not for playing: nothing is recorded.
    StopSound("MenuMusic.wav");
    CloseGame();
    game = MakeGame(maxClients, ::Game::kFreeForAll, true);
    StartGameTimeAndMusic();
    PlayGameEvents();
    game->HandleCommand(command::kOpenEditor);
    SetUpGame();
    return;
  }
  if (console) console->Print("Loading map %s...", mapFile.c_str());
  const std::string path = folders.Readable(UserFolders::Kind::Data, std::string(kMapFolder) + "\\" + mapFile);
  std::FILE* file = std::fopen(platform::NativePath(path).c_str(), "rb");
  if (!file) {
    if (console) console->Print("Unable to open map \"%s\"...", path.c_str());
    return;
  }
  // Read before the game exists, so that a map which is not whole leaves the front end
  // exactly as it was.
  GameMap map;
  const MapFileResult read = map.read(file);
  // The replay keeps the map's bytes, so it plays even when the file changes later.
  std::vector<std::uint8_t> bytes;
  std::rewind(file);
  const bool kept = ReadRemainingBytes(file, kMaxReplayMapBytes, bytes);
  std::fclose(file);
  if (!read) {
    if (console) console->Print("Unable to read map \"%s\": %s", path.c_str(), read.message.c_str());
    return;
  }
  // The running game ends only now that its successor's map is whole; its recording is kept.
  if (!playback) CloseGame();
  if (kept && !playback) StartRecording(mapFile, std::string(bytes.begin(), bytes.end()), maxClients, modeNumber);
  BeginGame(std::move(map), mapFile, maxClients, modeNumber);
  game->SetFragLimit(fragLimit);
}

void Application::BeginGame(GameMap&& map, const std::string& mapFile, int maxClients, int mode) {
  StopSound("MenuMusic.wav");
  ReleaseGame();
  game = MakeGame(maxClients, mode, true);
  StartGameTimeAndMusic();
  game->TakeMap(std::move(map));
  game->map.fileName = mapFile;
  if (console) console->Print("Load successful.");
  SetUpGame();
}

FrameView Application::ShownView() const {
  FrameView shown;
  shown.renderer = Renderer();
  shown.graphics = graphics.get();
  shown.keyboard = input.get();
  shown.console = console.get();
  shown.framesPerSecond = FramesPerSecond();
  if (window) {
    shown.hasPointer = true;
    shown.pointerX = window->CursorX();
    shown.pointerY = window->CursorY();
  }
  return shown;
}

void Application::StartGameTimeAndMusic() {
  // A game starts at full speed, even when the last one was left in slow motion.
  timer->SetTimeScale(1.0f);
  SetTimeScaleTarget(1.0f);
  if (preferences.music) PlaySound("GameMusic01.wav", true);
}

void Application::PlayGameEvents() {
  if (!game) return;
  game->TakeEvents(gameEvents);
  for (const MatchEvent& event : gameEvents) {
    switch (event.kind) {
      case MatchEvent::kPlaySound:
      case MatchEvent::kLoopSound:
        if (!silentFrames) PlaySound(event.text, event.kind == MatchEvent::kLoopSound);
        break;
      case MatchEvent::kStopSound:
        StopSound(event.text);
        break;
      case MatchEvent::kConsoleLine:
        if (console) console->Print("%s", event.text.c_str());
        break;
      case MatchEvent::kLogLine:
        Log("%s", event.text.c_str());
        break;
      case MatchEvent::kTimeScaleTarget:
        SetTimeScaleTarget(event.value);
        break;
    }
  }
}

void Application::ReleaseGame() {
  if (!game) return;
  PlayGameEvents();
  // A shot asked for this frame is still saved; its report would reach a game no longer here.
  if (renderer) renderer->ForgetScreenshotReports();
  game->WriteStats();
  PlayGameEvents();
  // The run's generator goes on from where the game left it, as one sequence.
  random.Seed(game->random.State());
  game.reset();
  StopSound("Flamer.wav");
  StopSound("Jetpack.wav");
  StopSound("GameMusic01.wav");
  if (preferences.music) PlaySound("GameMusicEnd.wav", false);
  Log("Average SF for game: %f", timer->AverageRawFactor());
}

void Application::SetUpGame() {
  game->view = [this] { return ShownView(); };
  game->runConsoleLine = [this](const std::string& line) {
    if (console) ::ExecuteCommand(*console, line, true);
  };
  game->statsPath = options.statsPath;
  game->statsSeed = seed;
  game->SetBotSkill(botSkill);
  // A replay's bots play by the rules it was recorded under.
  if (playback) BotRulesFromNumber(playback->replay.settings.botRules, game->botRules);
  timer->Update();
  game->SetUpPlayers();
  timer->ResetAverage();
  PlayGameEvents();
}

void Application::DestroyGame() { CloseGame(); }

void Application::CheckEditedMap() {
  MapEditor* editor = game ? game->Editor() : nullptr;
  if (!editor) {
    if (console) console->Print("Open the map editor to check its map.");
    return;
  }
  // The check plays on a copy made through the map's own file form, so nothing it does can
  // reach the map being edited.
  char* bytes = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&bytes, &size);
  MapFileResult copied = out ? game->map.write(out) : MapFileResult::Failure("no memory for a copy");
  if (out) std::fclose(out);
  GameMap copy;
  if (copied) {
    std::FILE* in = fmemopen(bytes, size, "rb");
    copied = in ? copy.read(in) : MapFileResult::Failure("no memory for a copy");
    if (in) std::fclose(in);
  }
  std::free(bytes);
  if (!copied) {
    if (console) console->Print("The map cannot be checked: %s", copied.message.c_str());
    return;
  }
  auto match = MakeGame(kMapCheckSoldiers, ::Game::kFreeForAll, false);
  match->TakeMap(std::move(copy));
  match->SetFragLimit(1 << 30);
  match->SetBotSkill(botSkill);
  match->SetUpPlayers();
  // Without a view it plays unseen.
  const MapCheckReport report = CheckMap(*match, kMapCheckFrames);
  for (const std::string& line : MapCheckLines(report)) {
    Log("%s", line.c_str());
    if (console) console->Print("%s", line.c_str());
  }
  editor->checkMarks = report.marks;
}

void Application::ExecuteCommand(const std::string& line) {
  if (!console) return;
  // A network game changes only through the players' inputs: no cheats, no tools.
  if (networkGame && game && (ChangesGame(line) || line.rfind("editor", 0) == 0 || line.rfind("animator", 0) == 0)) {
    console->Print("Not in a network game.");
    return;
  }
  // Commands that change the game reach it as events of the next frame of play, so a replay
  // can give them back; a replay itself takes none. Under the results nothing plays any more.
  if (game && !game->IsShowingResults() && ChangesGame(line)) {
    if (playback)
      console->Print("The replay plays only what was recorded.");
    else
      pendingEvents.push_back({GameEvent::kConsole, 0, line});
    return;
  }
  ::ExecuteCommand(*console, line, game != nullptr);
}

void Application::PlaySound(const std::string& name, bool loop) {
  if (sound) sound->playById(sound->FindSoundFile(name), loop);
}

void Application::StopSound(const std::string& name) {
  if (sound) sound->stopById(sound->FindSoundFile(name));
}

int NextScreenshotNumber() {
  for (int k = 0; k < Game::kMaxScreenshots; ++k) {
    std::FILE* file = std::fopen(
        platform::NativePath(App().Folders().Written(UserFolders::Kind::Data, ScreenshotGamePath(k))).c_str(), "rb");
    if (!file) return k;
    std::fclose(file);
  }
  return Game::kMaxScreenshots;
}
