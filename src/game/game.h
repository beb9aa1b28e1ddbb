#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "anim/skeleton_animation.h"
#include "app/random.h"
#include "bots/bot_chat.h"
#include "bots/bot_profiles.h"
#include "bots/bot_skill.h"
#include "game/collision.h"
#include "game/frame_input.h"
#include "game/frame_view.h"
#include "game/game_set_up.h"
#include "game/match_events.h"
#include "game/match_stats.h"
#include "game/messages.h"
#include "game/results.h"
#include "map/game_map.h"
#include "render/camera.h"
#include "soldier/soldier.h"
#include "weapons/weapon_table.h"
#include "weapons/world_object.h"

class Animator;
class Font;
class StateArchive;
class GraphicsTable;
class MapEditor;
class Renderer;

// One running match: the map, the soldiers (slot 0 the player, the rest bots), their
// weapons, the scores and the rules that start, score and end it.
class Game {
 public:
  enum Mode : int { kFreeForAll = 1, kTeamGame = 2, kCaptureTheFlag = 4 };
  enum Team : int { kNoTeam = 0, kRed = 1, kBlue = 2 };

  static constexpr int kSupportedModes = kFreeForAll | kTeamGame;
  // endCountdown while the game runs; compared for equality.
  static constexpr float kGameRunning = 99999.0f;
  static constexpr float kEndCountdownStart = 260.0f;
  static constexpr float kRespawnDelay = 300.0f;
  static constexpr int kDefaultFragLimit = 30;
  static constexpr int kMaxScreenshots = 256;
  static constexpr int kMaxClients = 128;
  static constexpr const char* kPlayerWeapon = "Platinum";
  static constexpr const char* kQuitQuestion = "Are you sure you want to end this game? (Y/N)";
  // The blank map the editor opens on; no file of this name is ever read.
  static constexpr const char* kBlankMapFile = "new.qfm";
  static constexpr const char* kNoSpawnPoints = "Nobody can enter: this map has no spawn points.";
  static constexpr const char* kPausedText = "Paused";

  // At least the player's slot is made, whatever count is asked for.
  Game(int maxClients, int mode, const GameSetUp& setUp);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // The map read for this game; the camera starts at its middle.
  void TakeMap(GameMap&& loaded);
  // Bot profiles and the soldiers, all dead until the respawn rule brings them in.
  void SetUpPlayers();
  // The next profile of the shuffled order; names the soldier and returns the index.
  int AssignBotProfile(Soldier& soldier);
  // A dead soldier's frame: its time dead grows, and from 300 on it tries to respawn.
  void DeadTimeStep(Soldier& soldier);
  // Brings a soldier back at a spawn point of its team with the starting weapon.
  void Respawn(Soldier& soldier);
  // The score of one kill, on the killer's account.
  void CreditFrag(Soldier& killer, const Soldier& victim);
  // The frag limit was reached: the countdown to the results starts.
  void EndGame();
  // The match statistics to statsPath, when one is set; a failure is logged.
  void WriteStats();

  // A line for the chat lines on screen; the scroll timer starts again.
  void AddChatLine(const std::string& text);
  // The text on the console and in the chat lines.
  void Announce(const std::string& text);
  // The kill or suicide message of a death by cause (DeathCause); killer is a slot, -1 when
  // nobody is to blame. Causes without a message say nothing.
  void AnnounceDeath(const Soldier& victim, int killer, int cause);
  // A soldier says a line: "name: line" on the console and in the chat lines.
  void AnnounceSpeech(const Soldier& speaker, const std::string& line);
  // The player's centre message when they frag someone or are fragged.
  void ShowFragMessage(const Soldier& killer, const Soldier& victim);
  // One frame of the results screen, drawn and presented; the podium moves by the speed factor.
  void RunResultsFrame(float speedFactor);

  void ShowCentreMessage(const std::string& text, float time);
  void SetFragLimit(int limit) { fragLimit = limit; }
  // Every bot's level, or only one team's (kRed, kBlue; kNoTeam is the free-for-all bots').
  void SetBotSkill(BotSkill skill);
  void SetTeamBotSkill(int team, BotSkill skill) { teamBotSkill[TeamIndex(team)] = skill; }
  BotSkill BotSkillOf(int team) const { return teamBotSkill[TeamIndex(team)]; }
  // The brain's rules: the latest, or those a replay was recorded under.
  BotRules botRules = kLatestBotRules;
  int GetFragLimit() const { return fragLimit; }
  bool IsShowingResults() const { return showingResults; }
  bool IsFinished() const { return finished; }
  void Finish() { finished = true; }
  void AskToQuit() { quitPrompt = true; }
  void RequestShake(float amplitude);
  Soldier& SoldierAt(int slot) { return soldiers[slot]; }
  int SoldierCount() const { return static_cast<int>(soldiers.size()); }
  Soldier& Player() { return soldiers[0]; }
  // Whether a person plays the slot: the player, or one of a network game's humans who has not
  // left. Every other soldier is a bot.
  bool IsHuman(int slot) const { return slot >= 0 && slot < humans && ((leftHumans >> slot) & 1u) == 0; }
  // The human who plays at this machine; the camera, the HUD and the centre messages are theirs.
  int LocalSlot() const { return localSlot; }
  // A network game's humans take slots 0 to names.size() - 1 under these names; this machine's
  // player is localSlot.
  void SetHumans(const std::vector<std::string>& names, int localSlot);
  // The human in the slot has left: a bot plays it from now on.
  void HumanLeaves(int slot);
  // The soldier the camera and the HUD's own block follow: the player, unless someone
  // watching a replay chose another.
  Soldier& Followed() { return soldiers[FollowedSlot()]; }
  const Soldier& Followed() const { return soldiers[FollowedSlot()]; }
  int FollowedSlot() const { return followedSlot < SoldierCount() ? followedSlot : 0; }
  // The next (+1) or previous (-1) soldier, wrapping round; the camera goes straight to them.
  void FollowNext(int direction);
  // The match as it stands, drawn and presented without a step of play; touches nothing that
  // plays (no generator, no timers).
  void DrawStill(const std::string& banner);
  // Drawn over the HUD in every shown frame, beneath the console; for the replay's own lines.
  std::function<void(Renderer&)> drawOverlay;
  // The owner's view for each shown frame; a game without one plays unseen.
  std::function<FrameView()> view;

  // One frame of play from its input alone, drawn afterwards when the owner's view has a
  // renderer: this frame's events first, then the play with the held actions. Nothing else
  // from outside steers it. An open tool runs in its place.
  void RunFrame(const FrameInput& input = FrameInput());
  // The same frame of play, drawn nowhere: what a check, a scout or a rewind runs.
  void Step(const FrameInput& input);
  // Runs a console line that changes the game, when one reaches the frame as an event.
  std::function<void(const std::string&)> runConsoleLine;
  // A command code from a bound key, the console or the application.
  void HandleCommand(int code);
  // Fire, crouch and weapon switches for one soldier.
  void PlayCommand(Soldier& soldier, int code);
  // Any other key press.
  void HandleKey(int key);
  void HandleKeyUp(int key);
  // Codes are held back while the quit question is asked.
  bool AcceptsCommands() const { return !quitPrompt; }
  // While paused nothing in the match moves or acts; the screen, console and keys still work.
  bool IsPaused() const { return paused; }
  void TogglePause();
  // A jetting soldier asks for the jetpack's roar this frame.
  void RequestJetpackSound();
  void RequestFlamerSound() { flamerSoundWanted = true; }

  // The match's own generator: everything that plays draws from it, nothing else does.
  int RandomInt() { return random.Next(); }
  float RandomRange(float a, float b) { return random.Range(a, b); }
  RandomGenerator random;

  // This frame's readings from its input: nominal frames times the time scale (0 while
  // paused), the time scale alone, and the frame rate that effect admission follows.
  float SpeedFactor() const { return speedFactor; }
  // What the frame being run is shown with; the tools read the pointer and keys from it.
  const FrameView& Shown() const { return shown; }
  float TimeScale() const { return timeScale; }
  // Whether an effect of the level is made, by the effect settings and this frame's rate.
  bool AdmitsEffect(int level) const;
  int graphicsQuality = 2;
  bool dynamicEffectsScaling = true;

  // Requests for the owner, played after the frame (see MatchEvent).
  void PlaySound(const std::string& name, bool loop);
  void StopSound(const std::string& name);
  void Print(const std::string& line) { events.push_back({MatchEvent::kConsoleLine, line}); }
  void Log(const std::string& line) { events.push_back({MatchEvent::kLogLine, line}); }
  // A sink for loaders that log: their lines become this game's log events.
  LogSink Logger() {
    return [this](const std::string& line) { Log(line); };
  }
  void SetTimeScaleTarget(float scale) { events.push_back({MatchEvent::kTimeScaleTarget, {}, scale}); }
  // Everything asked since the last call, in order, in place of what into held; both lists
  // keep their storage, so a frame's requests cost no allocation once the game runs.
  void TakeEvents(MatchEvents& into) {
    into.clear();
    into.swap(events);
  }

  // The whole match as it stands, into out (its storage is reused): everything that plays on
  // from here and what the HUD says, nothing of the view itself.
  static constexpr std::uint32_t kSnapshotVersion = 2;
  void Save(std::vector<std::uint8_t>& out);
  // A hash of the snapshot's part that plays: equal on every machine and in every replay of
  // the same match, however each was shown.
  std::uint64_t PlayChecksum();
  // Puts a saved match back into this one, which must be set up the same way (the same map,
  // soldiers, tables and files); from then on it plays exactly as the saved one would. A
  // snapshot that is damaged or of another match is refused with the reason, and this match
  // is left as it was.
  bool Restore(const std::vector<std::uint8_t>& snapshot, std::string& error);

  // Sprites by name from the graphics table the owner gave; 0 without one.
  const GraphicsTable* graphics = nullptr;
  int SpriteIndex(const std::string& name) const;
  int SpriteIndexFormatted(const char* format, int number) const;
  // The name slot 0 shows when it has none of its own.
  std::string playerName = "Player";
  std::string NameOf(const Soldier& soldier) const { return soldier.GetName(playerName); }

  // Takes the object over: appended when the effects settings admit its level, else destroyed.
  void AddWorldObject(std::unique_ptr<WorldObject> object, int level);
  // Every world object's frame, in list order; dead ones are removed on the way.
  void UpdateWorldObjects();
  WorldObjectList worldObjects;
  WorldSprites worldSprites;

  // The first platform face or living soldier along the segment.
  void Trace(float x1, float y1, float x2, float y2, TraceResult& result, std::uint32_t flags);
  bool IsPointInPlatform(float x, float y) const { return map.isPointInPlatform(x, y); }
  PushOutResult PushBoxOut(WorldRect& box) { return map.pushBoxOut(box); }
  bool IsSegmentBlocked(float x1, float y1, float x2, float y2) const { return map.isSegmentBlocked(x1, y1, x2, y2); }
  const WorldRect& Bounds() const { return map.bounds; }

  const WeaponTable& Weapons() const { return weaponTable; }
  Font* SmallFont() const { return smallFont.get(); }
  Font* SmallBoldFont() const { return smallBoldFont.get(); }
  Font* BigFont() const { return bigFont.get(); }

  int teamScores[3] = {0, 0, 0};
  std::unique_ptr<Font> smallFont;
  std::unique_ptr<Font> smallBoldFont;
  bool gameOver = false;
  bool showingResults = false;
  int podium[3] = {-1, -1, -1};
  ChatLines chatLines;
  float chatLinesTimer = 0.0f;
  bool quitPrompt = false;
  WorldPoint teamCentres[3];
  bool botChat = false;
  bool showFps = false;
  GameMap map;
  AnimState podiumBodyAnims[3];
  AnimState podiumArmAnims[3];
  bool flamerSoundWanted = false;
  bool flamerSoundOn = false;
  bool jetpackSoundOn = false;
  bool jetpackSoundWanted = false;
  bool teamGame = false;
  bool arcadeMode = false;
  LowerAnimationSet bodyAnimations;
  UpperAnimationSet armAnimations;
  std::string centreMessage;
  float centreMessageTimer = 0.0f;
  float endCountdown = kGameRunning;
  BotProfiles botProfiles;
  std::vector<ChatSet> chatSets;  // read before the profiles, which name them
  std::vector<ChatResponse> chatResponses;
  std::function<void()> saveScreenshot;
  decltype(GameSetUp::saveUserFile) saveUserFile;
  ResultsScene ownResults;
  ResultsScene* results = &ownResults;
  int supportedModes = kSupportedModes;
  int mode = kFreeForAll;

  std::unique_ptr<Font> bigFont;
  Camera camera;
  WorldPoint cameraPosition;  // the centre of the view
  WorldPoint cameraTarget;
  float cameraShake = 0.0f;
  WeaponTable weaponTable;
  int maxClients = 1;
  int fragLimit = kDefaultFragLimit;
  BotSkill teamBotSkill[3] = {BotSkill::kNormal, BotSkill::kNormal, BotSkill::kNormal};
  bool finished = false;
  bool paused = false;
  std::vector<Soldier> soldiers;
  std::vector<int> scoreboardOrder;  // the HUD's ranking, kept to reuse its storage
  // What everybody did this game; written when the game ends and when it is left.
  MatchStats stats;
  std::string statsPath;
  unsigned statsSeed = 0;  // the run's seed, named in the statistics

  // The map editor while it is open; it runs in place of the play and takes the mouse.
  std::unique_ptr<MapEditor> editor;
  MapEditor* Editor() const { return editor.get(); }
  // The animator while it is open; it runs in place of the play and takes the codes and the
  // mouse before the map editor.
  std::unique_ptr<Animator> animator;
  Animator* GetAnimator() const { return animator.get(); }
  // Mouse buttons from the window; only an open tool uses them.
  void OnLeftButtonDown();
  void OnLeftButtonUp();
  void OnRightButtonDown();

 private:
  static int TeamIndex(int team) { return team == kRed || team == kBlue ? team : kNoTeam; }
  // The frame's events, the other humans' commands and what every frame sets up first; false
  // when the game cannot be played at all.
  bool TakeInput(const FrameInput& input);
  // The play of one frame, paused or not, ending with EndStep.
  void StepWorld(const FrameInput& input);
  // The end fade, the end of the game once its limit is reached, the looping sounds.
  void EndStep();
  // An open editor or animator's frame, which updates and draws in one.
  void RunToolFrame();
  // The match as it stands after its step, with a banner over it when one is given.
  void DrawFrame(Renderer& renderer, const std::string& banner);
  // The owner's overlay and the console.
  void DrawOverlays(Renderer& renderer);
  // The end fade and the texts over everything: the frame rate and the quit prompt.
  void DrawTopTexts(Renderer& renderer);
  // A living soldier's step after its move: a headless neck bleeds, the health bar fades.
  void BleedAndFadeHealthBar(Soldier& soldier);
  // The view of the frame being run, taken from the owner when it begins.
  FrameView shown;
  void DrawToolCursor(Renderer& renderer);
  void MoveCamera(float speedFactor);
  void UpdateSoldiers(float speedFactor);
  void StepEndCountdown();
  void UpdateLoopingSounds();
  // A map without spawn points leaves everybody waiting: the player is told why.
  void WarnWhileNobodyCanSpawn();
  // Save and Restore's one pass, header first.
  void TransferState(StateArchive& archive);
  std::vector<std::uint8_t> checksumBytes;  // PlayChecksum's, kept from call to call
  std::vector<std::uint8_t> restoreBackup;  // Restore's copy of the match it may have to put back
  // What a snapshot must match to be put back: the map's shape and the game's make-up.
  std::uint64_t SetUpFingerprint() const;
  // A human's held actions of this frame: aiming, moving, jumping, the jetpack.
  void ApplyMovement(Soldier& soldier, std::uint32_t held);
  bool spawnWarningGiven = false;
  int followedSlot = 0;
  int humans = 1;
  std::uint32_t leftHumans = 0;  // bit n: the human of slot n left
  int localSlot = 0;
  float speedFactor = 1.0f;
  float timeScale = 1.0f;
  int framesPerSecond = 80;
  MatchEvents events;
};

// The black over the screen while the end countdown runs: none above 255, then darker as
// it falls, fully black at 0.
std::uint8_t EndFadeAlpha(float endCountdown);
// The game path of a numbered screenshot ("Screenshots\Screen0.tga").
std::string ScreenshotGamePath(int number);
