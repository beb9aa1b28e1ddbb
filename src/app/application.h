#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/frame_timer.h"
#include "app/log.h"
#include "app/preferences.h"
#include "app/random.h"
#include "app/run_options.h"
#include "app/settings.h"
#include "app/user_folders.h"
#include "bots/bot_skill.h"
#include "game/frame_input.h"
#include "game/frame_view.h"
#include "game/game_set_up.h"
#include "game/match_events.h"
#include "game/replay.h"
#include "game/replay_scout.h"
#include "platform/clock.h"

class Renderer;
class Console;
class InputSystem;
class SoundSystem;
class SoundPreload;
class GraphicsTable;
class Game;
class GameMap;
class FrontEnd;
class ResultsScene;

namespace net {
class Session;
struct Start;
struct FrameSet;
struct PlayerInput;
}  // namespace net

namespace platform {
class Window;
struct WindowMessage;
}  // namespace platform

// A map the menus can offer: its file name (with extension) and the title stored in it.
struct MapEntry {
  std::string fileName;
  std::string title;
};

// A file in the replays folder as the replay list shows it.
struct ReplayListing {
  std::string fileName;
  std::string path;  // a game path, under the user's data folder or --dir
  std::string text;  // the summary, or the file name and why it does not play
  bool playable = false;
  std::string recordedAt;  // sorts the list, newest first
};

// A recorded game being played back, and what the replay changed to play it.
struct ReplayPlayback {
  Replay replay;
  std::string path;
  std::size_t next = 0;  // the next frame to play
  int outOfStepAt = -1;  // frames played when a checksum first did not match; -1 while all did
  Preferences savedPreferences;
  std::string savedPlayerName;
  BotSkill savedBotSkill = BotSkill::kNormal;

  // Watching: the speed (an index into the speeds offered), the nominal frames of recorded
  // time owed to the viewer but not played yet, and the recorded time played and in all.
  int speedIndex = kNormalSpeed;
  int speedBeforePause = kNormalSpeed;
  float owed = 0.0f;
  double playedSeconds = 0.0;
  double lengthSeconds = 0.0;
  // Started from the replay list, which comes back when it ends.
  bool fromList = false;

  // Seeking. frameClock[i] is the recorded time before frame i in nominal frames (which add up
  // exactly where seconds would not), one more than the frames. A jump starts from the nearest
  // snapshot before it: the first frame's, or one the scout took.
  std::vector<double> frameClock;
  ReplayScout::Mark start;
  std::unique_ptr<ReplayScout> scout;
  bool scoutTried = false;
  // A jump asked for beyond what the scout has reached waits for it.
  std::optional<std::size_t> jumpTo;
  std::chrono::steady_clock::time_point jumpAskedAt;
  // When the scout started, until it is logged as having reached the end.
  std::chrono::steady_clock::time_point scoutStartedAt;
  bool scoutEndLogged = false;

  ReplayPlayback();
  ~ReplayPlayback();

  static constexpr int kPausedSpeed = 0;
  static constexpr int kNormalSpeed = 3;
};

// The one process-wide object: owns every subsystem and runs one frame at a time.
class Application {
 public:
  // The largest map a recording keeps inside the replay.
  static constexpr std::size_t kMaxReplayMapBytes = 64u << 20;
  static constexpr float kTargetFrameRate = 80.0f;
  static constexpr int kScreenWidth = 800;
  static constexpr int kScreenHeight = 600;
  // The menus, the results and the farewell move little: this many frames a second will do.
  static constexpr int kQuietFrameRate = 30;
  // The map check: the idle player and 8 bots for five game minutes.
  static constexpr int kMapCheckSoldiers = 9;
  static constexpr int kMapCheckFrames = 5 * 60 * 80;
  // How far a start got, written before and while the application starts.
  static constexpr const char* kPrelogPath = "prelog.txt";
  static constexpr const char* kLogPath = "Log.txt";
  // The maps' game folder, shipped and saved.
  static constexpr const char* kMapFolder = "Data\\Maps";

  // folders says where written files go; by default all in the current folder.
  Application(const RunOptions& options, platform::Window* window, UserFolders folders = {});
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The program's name on the terminal.
  static constexpr const char* kProgram = "quillfray";

  // Start-up loading: the renderer (kind from RunOptions), then what draws through it. OpenGL
  // that cannot start in a window gives way to the software renderer; false when no renderer
  // starts, which has then been said on the terminal and in the log.
  bool Initialise(RunOptions::RendererKind kind, int bitsPerPixel);
  // One iteration of the game or of the front end.
  void Frame();
  // The window procedure for the messages the game handles.
  void HandleMessage(const platform::WindowMessage& message);
  // The keyboard: the input system, its bindings and the fixed command codes.
  void InitialiseInput();
  // The sound table, taking the files preload has read; muted or with the menu music as the
  // preferences say.
  void InitialiseSound(SoundPreload* preload = nullptr);
  // Names on the console and in the log every essential data file that cannot be read.
  void ReportMissingFiles();
  // Key events the console does not take, from the input system during Frame.
  void HandleCommand(int code);
  void HandleMenuKey(int key);
  void HandleKeyUp(int key);
  // Loads the map (a file name in Data\Maps, the user's or the shipped) and starts a game on it in
  // place of the running one; a map that cannot be read is reported on the console and changes nothing.
  // In a network lobby it starts the game for everyone instead.
  void StartGame(const std::string& mapFile, int maxClients, const std::string& mode, int fragLimit);
  // Ends the running game, if any, without going back to the menus.
  void DestroyGame();
  // Plays bots on a copy of the map being edited for five game minutes, unseen, then says
  // what went wrong on the console and marks the places in the editor.
  void CheckEditedMap();
  // Plays a recorded game in place of the menus; false, with the reason, when the file does
  // not play. The replay's own settings and generator stand in for the player's while it runs.
  bool StartReplay(const std::string& path, std::string& error);
  // Plays a replay without drawing or sound, as fast as it goes; 0 when every checksum
  // matched, otherwise the first frame out of step is printed.
  int VerifyReplay(const std::string& path);
  // Reads every replay in the replays folder for the list, newest first; damaged ones carry
  // their reason.
  void RescanReplays();
  const std::vector<ReplayListing>& Replays() const { return replays; }
  // Plays the listed replay; the list comes back when it ends. A file that does not play is
  // named on the console with the reason, and the list stays.
  void WatchListedReplay(int index);
  // Null while no replay plays.
  const ReplayPlayback* Playback() const { return playback.get(); }
  // The game being recorded, null while none is (or recording stopped).
  const Replay* Recording() const { return recording.get(); }
  // One command line typed into the console.
  void ExecuteCommand(const std::string& line);
  // Network games: opens a lobby on the port, joins one at "address[:port]", says a line to
  // everyone, or leaves. The host starts the game with the map chosen as for any game.
  void HostNetworkGame(int port);
  void JoinNetworkGame(const std::string& where);
  void SayToNetwork(const std::string& text);
  void KickFromNetwork(const std::string& name);
  void LeaveNetwork();
  // Null outside a network lobby or game.
  const net::Session* Network() const { return session.get(); }
  // The sound whose file is name in Data\Sound; names the table lacks do nothing.
  void PlaySound(const std::string& name, bool loop);
  void StopSound(const std::string& name);

  void RequestQuit() { quitRequested = true; }
  void ShowExitScreen() { exitScreen = true; }
  bool QuitRequested() const { return quitRequested; }
  // Frames a second the main loop should draw at most now; 0 for as many as it can.
  int FrameRateCap() const;
  bool VisitWebsite() const { return visitWebsite; }

  // printf rules; texts composed from names go through "%s".
  void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Log.txt as a sink, for the parts the application owns.
  LogSink LogLines() {
    return [this](const std::string& line) { Log("%s", line.c_str()); };
  }
  // A save that failed, with the reason, in the log and on the console: "Unable to save " + what.
  void ReportFailedSave(const std::string& what, const std::string& reason);
  // A line for the player running the game from a terminal, in the log as well.
  void Tell(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // 0 while the running game is paused, so nothing that moves by it moves.
  float SpeedFactor() const;
  void SetTimeScaleTarget(float value) { timer->SetTargetScale(value); }
  int FramesPerSecond() const { return static_cast<int>(timer->FramesPerSecond()); }

  void RescanMaps();
  const std::vector<MapEntry>& Maps() const { return maps; }

  // Null while a frame runs unseen (a replay going faster than it is shown).
  ::Renderer* Renderer() const { return unseenFrame ? nullptr : renderer.get(); }
  GraphicsTable* Graphics() const { return graphics.get(); }
  // Sprite index by name; 0 (the first sprite) when no table defines it.
  int SpriteIndex(const std::string& name) const;
  // The name is formatted first ("bloods%d"); printf rules.
  int SpriteIndexFormatted(const char* format, ...) const __attribute__((format(printf, 2, 3)));
  FrameTimer& Timer() const { return *timer; }
  RandomGenerator& Random() { return random; }
  // The seed the generator started from: --seed, else one drawn from the system.
  unsigned Seed() const { return seed; }
  Preferences& Prefs() { return preferences; }
  // The settings kept beside the options record (volumes, full screen).
  ::Settings& Settings() { return settings; }
  // Hands the volumes of the settings to the sound system.
  void ApplyVolumes();
  const std::string& PlayerName() const { return playerName; }
  // The bots' level for the games started from now on; a running game is told separately.
  BotSkill GetBotSkill() const { return botSkill; }
  void SetBotSkill(BotSkill skill) { botSkill = skill; }
  void SetPlayerName(const std::string& name) { playerName = name; }
  const RunOptions& Options() const { return options; }
  const UserFolders& Folders() const { return folders; }
  platform::Window* Window() const { return window; }
  InputSystem* Input() const { return input.get(); }
  SoundSystem* Sound() const { return sound.get(); }
  ::Console* Console() const { return console.get(); }
  // Null while no game runs.
  ::Game* Game() const { return game.get(); }
  ::FrontEnd& FrontEnd() const { return *frontEnd; }
  // The results screen's scenery, kept across games for the whole run.
  ResultsScene& Results() const { return *resultsScene; }
  // What a new match starts with: the files, the player's settings and name, the next
  // numbers of the run's generator, and for a match that is shown (not a replay's scout or a
  // map check) the renderer, the results scenery and screenshots.
  GameSetUp NewGameSetUp(bool shown);
  bool ExitScreenShowing() const { return exitScreen; }

 private:
  // The renderer asked for, or the software one when OpenGL cannot start in the window; false
  // when none starts (it is still made, drawing nothing, for runs without a window).
  bool StartRenderer(RunOptions::RendererKind kind, int bitsPerPixel);
  // Said on the terminal and in the main menu when the game's folders refuse its files.
  void WarnWhenNothingIsSaved();

  std::unique_ptr<::Renderer> renderer;
  std::unique_ptr<InputSystem> input;
  std::unique_ptr<SoundSystem> sound;
  std::unique_ptr<FrameTimer> timer;
  std::unique_ptr<GraphicsTable> graphics;
  std::unique_ptr<::Game> game;
  std::unique_ptr<::Console> console;
  bool visitWebsite = false;
  bool quitRequested = false;
  bool exitScreen = false;
  std::string playerName = "Player";
  BotSkill botSkill = BotSkill::kNormal;
  BotSkill savedBotSkill = BotSkill::kNormal;  // as read at start-up
  LogFile log;
  std::vector<MapEntry> maps;
  // The menus' state (screen, cursor, ticker, next game's settings) and their drawing.
  std::unique_ptr<::FrontEnd> frontEnd;
  std::unique_ptr<ResultsScene> resultsScene;

  RunOptions options;
  UserFolders folders;
  platform::Window* window;
  platform::Clock clock;
  RandomGenerator random;
  unsigned seed = 1;
  Preferences preferences;
  ::Settings settings;

  void ReadKeyboard();
  // F12 while no game runs: the menu screen as the next numbered screenshot.
  void SaveMenuScreenshot();
  // F12 in a game: numbered on from the game's first shot, a number kept for a shot that
  // did not reach the disk.
  void SaveGameScreenshot();
  int gameScreenshotNumber = 0;
  // Asks for this frame as the numbered screenshot once it ends; false, and said, when its
  // folder cannot be made. notSaved runs when the shot did not reach the disk.
  bool RequestNumberedScreenshot(int number, std::function<void()> notSaved);
  std::unique_ptr<::Game> MakeGame(int maxClients, int mode, bool shown);
  // The game's side of StartGame, shared with replays: the game on a read map, its players.
  void BeginGame(GameMap&& map, const std::string& mapFile, int maxClients, int mode);
  // What every new game gets from the application before its players are made.
  void SetUpGame();
  // One frame of play through the door: this frame's input, collected or replayed, goes to
  // the game, and the recorder or the playback check follows it.
  void RunGameFrame();
  FrameInput CollectInput();
  void StartRecording(const std::string& mapFile, const std::string& mapBytes, int maxClients, int mode);
  void StopRecording(const std::string& reason);
  void FinishRecording();
  void CheckReplayFrame(std::size_t frame);
  // One shown frame of a replay being watched: as many recorded frames as the speed owes,
  // all but the last unseen, or the match drawn still when none is owed.
  void WatchReplayFrame(float realFrames);
  // The keys of a replay being watched: speed, skipping, the followed soldier, leaving.
  void HandleReplayKey(int key);
  void DrawReplayOverlay(::Renderer& target) const;
  // Starts the watched replay's scout from the first frame's snapshot; none (and logged) when
  // it cannot be made, and then a jump starts from the first frame.
  void StartReplayScout();
  // Plays a frame the scout hands over as the application's game, so that its console lines
  // reach it; it has no view, and nothing it asks for is played.
  ReplayScout::StepHere ReplayScoutStepHere();
  // Jumps to the frame now, or as soon as the scout has been there.
  void SeekReplayFrame(std::size_t frame);
  // Plays on from the nearest mark at or before the frame asked for, unseen, to that frame.
  void JumpNow();
  // The replay's first frame from that much recorded time on, in nominal frames.
  std::size_t ReplayFrameAt(double clock) const;
  // A click on the progress bar jumps there.
  void ClickReplayBar(int x, int y);
  // Saves the recording, ends a replay, and destroys the game.
  void CloseGame();
  // What the game's shown frames are drawn with now: none while a frame is run unseen.
  FrameView ShownView() const;
  // What a new game starts with besides itself: full speed and its music.
  void StartGameTimeAndMusic();
  // Plays what the game asked for since the last time: sounds, console and log lines, the
  // slow-motion target.
  void PlayGameEvents();
  // The running game's statistics and last requests, then the game itself; the run's
  // generator takes over where the game's stopped.
  void ReleaseGame();
  // Gives the player's own settings back after a replay.
  void EndPlayback();

  // Network games (application_net.cpp): what arrived, the game the host started, and the
  // frames of play as every human's input for them comes in.
  void PollNetwork();
  void PrintNetworkLines();
  // Why a network game or an attempt at one failed: in the log, on the console and on the
  // menu screen the player returns to.
  void ReportNetworkFailure(const std::string& text);
  void BeginNetworkGame(const net::Start& start);
  void NetworkGameFrame(float realFrames);
  void RunNetworkFrame(const net::FrameSet& set);
  net::PlayerInput CollectNetworkInput();
  // The host's game once enough players are in.
  void StartNetworkGame(const std::string& mapFile, int maxClients, int mode, int fragLimit);
  // Ends the network game, if one runs, and gives the player's settings back.
  void EndNetworkGame();
  std::unique_ptr<net::Session> session;
  std::unique_ptr<net::Start> waitingStart;
  bool networkGame = false;
  std::uint32_t networkFrame = 0;       // the next frame of play
  std::uint32_t networkNextSubmit = 0;  // the next frame this machine's input goes to
  float networkOwed = 0.0f;             // nominal frames of real time not played yet
  double networkStartedAt = 0.0;        // the steady clock's seconds when play began
  // Stalls of play as a player feels them: the gaps between frames played that exceed
  // kFreezeSeconds, and the longest gap.
  double networkLastPlayedAt = 0.0;
  int networkFreezes = 0;
  double networkLongestGap = 0.0;
  // Frames shown once play began, those that drew a newer frame of play and those that drew
  // the wait; the least and most input delay in play.
  int networkShown = 0;
  int networkDrawn = 0;
  int networkStills = 0;
  int networkLeastDelay = 0;
  int networkMostDelay = 0;
  Preferences networkSavedPreferences;
  BotSkill networkSavedBotSkill = BotSkill::kNormal;

  // What the game asked for in its last frame, kept to reuse the storage.
  MatchEvents gameEvents;
  // Events for the game that arrived since the last frame of play, in order.
  std::vector<GameEvent> pendingEvents;
  std::unique_ptr<Replay> recording;
  std::string recordingPath;
  std::unique_ptr<ReplayPlayback> playback;
  std::vector<ReplayListing> replays;
  bool unseenFrame = false;
  bool stillFrame = false;
  // While a replay seeks, the frames it plays through make no sound.
  bool silentFrames = false;
};

// The running application; valid from its construction to the end of its destruction.
Application& App();
// The first screenshot number whose file does not exist yet; Game::kMaxScreenshots when all do.
int NextScreenshotNumber();
