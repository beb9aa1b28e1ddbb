/*
 * Builds a match and holds its rules for spawning, scoring and ending. The constructor loads fonts
 * (only with a renderer), sprites, both animation sets and the weapon table, then seeds the
 * match's generator. TakeMap installs the map. SetUpPlayers then reads that map's bounds,
 * platforms and powerups, so it must come after TakeMap. Sounds, console lines, log lines and
 * time-scale changes are not acted on here. They are queued as MatchEvents for the owner to take.
 */
#include "game/game.h"

#include <algorithm>
#include <cstdio>

#include "anim/animator.h"
#include "app/preferences.h"
#include "app/random.h"
#include "bots/bot_brain.h"
#include "console/console.h"
#include "game/map_editor.h"
#include "game/results.h"
#include "platform/files.h"
#include "render/graphics_table.h"
#include "render/renderer.h"
#include "weapons/effects.h"

namespace {

constexpr const char* kWelcome = "Welcome to Quillfray II";
constexpr float kWelcomeTime = 400.0f;

// A file that will not open is logged and the set is left as it was. A failed read is logged with
// the set's own message after the file is closed.
template <class Set>
void LoadAnimationSet(const std::string& path, Set& set, const LogSink& log) {
  std::FILE* file = std::fopen(platform::NativePath(path).c_str(), "rb");
  if (!file) {
    log("Unable to open animation file \"" + path + "\"");
    return;
  }
  const AnimFileResult result = set.read(file);
  std::fclose(file);
  if (!result) log("Animation file \"" + path + "\": " + result.message);
}

}  // namespace

Game::Game(int clients, int gameMode, const GameSetUp& setUp) : camera(setUp.renderer, setUp.graphics) {
  arcadeMode = setUp.arcadeMode;
  mode = gameMode;
  teamGame = gameMode == kTeamGame;
  map.name = "Noname";
  map.fileName = kBlankMapFile;
  saveScreenshot = setUp.saveScreenshot;
  saveUserFile = setUp.saveUserFile;
  if (setUp.results) results = setUp.results;

  // A placeholder square around the origin until TakeMap brings the real bounds.
  map.bounds = {-1.0f, -1.0f, 1.0f, 1.0f};

  if (Renderer* renderer = setUp.renderer) {
    bigFont = renderer->CreateFont("Arial", 24, 0);
    smallFont = renderer->CreateFont("Arial", 14, 0);
    smallBoldFont = renderer->CreateFont("Arial", 14, 1);
  }
  graphics = setUp.graphics;
  // Resolves names through SpriteIndex, so every sprite is 0 when no graphics table was given.
  const SpriteLookup spriteIndex = [this](const std::string& name) { return SpriteIndex(name); };
  worldSprites.Load(spriteIndex);

  // An animation the user saved replaces the shipped one.
  LoadAnimationSet(setUp.readable(Animator::kLowerPath), bodyAnimations, Logger());
  LoadAnimationSet(setUp.readable(Animator::kUpperPath), armAnimations, Logger());

  weaponTable.LoadWeapons(WeaponTable::kPath, Logger());
  weaponTable.ResolveSprites(spriteIndex);

  // Slot 0 is the player, so there is always at least one.
  maxClients = std::max(1, clients);
  fragLimit = kDefaultFragLimit;
  endCountdown = kGameRunning;
  showingResults = false;

  ShowCentreMessage(kWelcome, kWelcomeTime);
  botChat = setUp.botChat;
  graphicsQuality = setUp.graphicsQuality;
  dynamicEffectsScaling = setUp.dynamicEffectsScaling;
  playerName = setUp.playerName;
  // Seeded last. Everything drawn afterwards, from the profile shuffle in SetUpPlayers on, follows
  // from setUp.seed.
  random.Seed(setUp.seed);
}

Game::~Game() = default;

void Game::TakeMap(GameMap&& loaded) {
  map = std::move(loaded);
  cameraPosition = map.bounds.centre();
  // The target equals the position, so the camera starts still at the map's centre.
  cameraTarget = cameraPosition;
}

void Game::SetUpPlayers() {
  // The chat files come first: a profile names its chat set.
  const LogSink log = Logger();
  LoadChatSets(kChatPath, chatSets, log);
  LoadResponses(kResponsePath, chatResponses, log);
  botProfiles.LoadBotProfiles(BotProfiles::kPath, ChatSetNames(chatSets), random, log);
  // No jetpack or flamer loop carries over into the new set of soldiers.
  flamerSoundWanted = flamerSoundOn = jetpackSoundOn = jetpackSoundWanted = false;

  // Every soldier starts as a copy of one freshly made soldier.
  const Soldier model(random);
  // Each soldier is also built from the generator. The model itself consumes draws before them,
  // and the three copied timers then make every soldier's values equal.
  soldiers.clear();
  soldiers.reserve(maxClients);
  while (static_cast<int>(soldiers.size()) < maxClients) soldiers.emplace_back(random);
  for (int i = 0; i < maxClients; ++i) {
    Soldier& soldier = soldiers[i];
    soldier.chatTimer = model.chatTimer;
    soldier.campBreakDistance = model.campBreakDistance;
    soldier.speechTimer = model.speechTimer;
    soldier.position = map.bounds.centre();
    // In a team game the player (slot 0) is blue, slot 1 red, and so on alternately.
    soldier.team = teamGame ? (i % 2 == 1 ? kRed : kBlue) : kNoTeam;
    soldier.slot = i;
    soldier.EquipDefaultWeapon(*this);
  }

  // Built after the soldiers from the platforms TakeMap installed. PlatformQuadtree::kDepth limits
  // its depth.
  map.quadtree.build(map.platforms, map.bounds, PlatformQuadtree::kDepth, true);
  stats.Reset(maxClients, static_cast<int>(map.powerups.size()));
}

void Game::SetHumans(const std::vector<std::string>& names, int local) {
  // Example: three names in an eight-soldier game give humans = 3, and the local slot is clamped
  // into 0 to 2.
  humans = std::clamp(static_cast<int>(names.size()), 1, SoldierCount());
  for (int slot = 0; slot < humans; ++slot) {
    soldiers[slot].name = names[slot];
    soldiers[slot].keepsOwnName = true;
  }
  localSlot = std::clamp(local, 0, humans - 1);
  followedSlot = localSlot;
}

void Game::HumanLeaves(int slot) {
  // Slot 0 never leaves. A slot's bit in leftHumans makes IsHuman false for it from now on.
  if (slot <= 0 || !IsHuman(slot)) return;
  leftHumans |= 1u << slot;
  Soldier& soldier = soldiers[slot];
  // The bot takes over from where the person stood, thinking afresh.
  if (soldier.alive) ResetBot(soldier, *this);
  Announce(NameOf(soldier) + " has left; a bot plays on.");
}

void Game::SetBotSkill(BotSkill skill) {
  for (BotSkill& level : teamBotSkill) level = skill;
}

int Game::AssignBotProfile(Soldier& soldier) {
  std::string name;
  const int index = botProfiles.TakeNextProfile(name);
  // Without any profile a bot keeps the name it was made with.
  if (index >= 0) soldier.name = name;
  return index;
}

void Game::DeadTimeStep(Soldier& soldier) {
  soldier.deadTime += speedFactor;
  // Respawn returns without spawning on a map with no spawn points. deadTime then stays past the
  // delay, and the respawn is tried again every frame.
  if (soldier.deadTime >= kRespawnDelay) Respawn(soldier);
}

void Game::Respawn(Soldier& soldier) {
  const std::vector<SpawnPoint>& points = map.spawnPoints;
  if (points.empty()) return;
  // Read before Spawn runs, so the hello chat goes with the state this spawn began from.
  const bool firstSpawn = soldier.firstSpawn;
  soldier.Spawn(map.bounds, random);
  if (firstSpawn) RaiseChatEvent(*this, soldier, kChatHello);

  const SpawnPoint* chosen = nullptr;
  if (soldier.team == kNoTeam) {
    // The cast to unsigned keeps a negative draw from giving a negative index.
    chosen = &points[static_cast<unsigned>(RandomInt()) % points.size()];
  } else {
    std::vector<const SpawnPoint*> own;
    for (const SpawnPoint& point : points)
      if (point.team == soldier.team) own.push_back(&point);
    // A team with no spawn points of its own uses any point. Example: with five points, two of
    // them red, a red soldier picks own[draw % 2].
    if (own.empty())
      chosen = &points[static_cast<unsigned>(RandomInt()) % points.size()];
    else
      chosen = own[static_cast<unsigned>(RandomInt()) % own.size()];
  }
  soldier.position = {chosen->x, chosen->y};
  stats.Spawned(soldier.slot);
  AddRespawnSparkle(*this, soldier.position);
  soldier.EquipDefaultWeapon(*this);
  // Bots reset their thinking at every respawn. A human slot keeps its own input.
  if (!IsHuman(soldier.slot)) ResetBot(soldier, *this);
}

void Game::CreditFrag(Soldier& killer, const Soldier& victim) {
  // No score while the results show, during the end countdown, or for a suicide.
  if (showingResults || endCountdown != kGameRunning || &killer == &victim) return;
  // A team kill costs a frag. Example: with limit 30, a killer on 29 who frags an enemy reaches 30
  // and ends the game.
  const int value = teamGame && killer.team == victim.team ? -1 : 1;
  ShowFragMessage(killer, victim);
  killer.lastVictim = victim.slot;
  if (killer.alive) RaiseChatEvent(*this, killer, kChatKill);
  killer.frags += value;
  if (killer.frags >= fragLimit) gameOver = true;
  if (teamGame && killer.team >= 0 && killer.team <= 2) {
    teamScores[killer.team] += value;
    if (teamScores[killer.team] >= fragLimit) gameOver = true;
  }
}

void Game::EndGame() {
  SetTimeScaleTarget(1.0f);
  // A second frag limit in the same game keeps the countdown already running.
  if (endCountdown == kGameRunning) endCountdown = kEndCountdownStart;

  // Podium place 0 plays the winner's animations and places 1 and 2 the loser's. A place with no
  // soldier of that rank stays -1.
  const int bodies[3] = {kAnimEndgame, kAnimStanding, kAnimStanding};
  const int arms[3] = {kAnimWinner, kAnimLoser, kAnimLoser};
  for (int i = 0; i < 3; ++i) {
    podiumBodyAnims[i].setAnimation(bodies[i], -1);
    podiumArmAnims[i].setAnimation(arms[i], -1);
    podium[i] = -1;
  }
  for (const Soldier& soldier : soldiers)
    if (soldier.rank >= 1 && soldier.rank <= 3) podium[soldier.rank - 1] = soldier.slot;
  results->Prepare(SoldierCount(), random);
  WriteStats();
}

void Game::WriteStats() {
  // Nothing is written without a path or without soldiers.
  if (statsPath.empty() || soldiers.empty()) return;
  MatchHeader header{map.name, map.fileName, mode, statsSeed, {}, static_cast<int>(map.spawnPoints.size()), 0, 0};
  for (const SpawnPoint& point : map.spawnPoints) {
    if (point.team == kRed) header.redSpawns += 1;
    if (point.team == kBlue) header.blueSpawns += 1;
  }
  bool first = true;
  for (const Platform& platform : map.platforms) {
    const WorldRect& r = platform.rect;
    WorldRect& e = header.platformExtent;
    // The first platform's rect starts the union and each later one widens it. With no platforms
    // the extent keeps its default.
    e = first ? r : WorldRect{std::min(e.x1, r.x1), std::min(e.y1, r.y1), std::max(e.x2, r.x2), std::max(e.y2, r.y2)};
    first = false;
  }
  std::vector<MatchSoldier> named;
  for (const Soldier& soldier : soldiers) named.push_back({soldier.slot, soldier.team, soldier.frags, NameOf(soldier)});
  std::vector<const Powerup*> powerups;
  for (const Powerup& powerup : map.powerups) powerups.push_back(&powerup);
  const std::string text = FormatMatchStats(stats, header, named, powerups);

  std::string error;
  if (!platform::WriteFileSafely(statsPath, text.data(), text.size(), error)) {
    const std::string failure = "Unable to write the match statistics to \"" + statsPath + "\": " + error;
    // The failure goes to both the log and the console, as queued events like every other request.
    Log(failure);
    Print(failure);
  }
}

void Game::ShowCentreMessage(const std::string& text, float time) {
  centreMessage = text;
  centreMessageTimer = time;
}

void Game::AddWorldObject(std::unique_ptr<WorldObject> object, int level) {
  worldObjects.Add(std::move(object), AdmitsEffect(level));
}

bool Game::AdmitsEffect(int level) const {
  // Without dynamic scaling the fixed quality is the bound: quality 2 admits levels up to 2. With
  // it, this frame's rate decides.
  if (!dynamicEffectsScaling) return graphicsQuality >= level;
  return Preferences::EffectAllowed(level, framesPerSecond);
}

void Game::PlaySound(const std::string& name, bool loop) {
  events.push_back({loop ? MatchEvent::kLoopSound : MatchEvent::kPlaySound, name});
}

void Game::StopSound(const std::string& name) { events.push_back({MatchEvent::kStopSound, name}); }

int Game::SpriteIndex(const std::string& name) const { return graphics ? graphics->FindSpriteIndex(name) : 0; }

int Game::SpriteIndexFormatted(const char* format, int number) const {
  char name[256];
  // snprintf cuts a longer name to 255 characters, so a too-long name finds the truncated sprite,
  // or 0.
  std::snprintf(name, sizeof name, format, number);
  return SpriteIndex(name);
}

void Game::UpdateWorldObjects() { worldObjects.UpdateAll(*this); }

// Several requests in one frame keep the strongest shake, not their sum.
void Game::RequestShake(float amplitude) { cameraShake = std::max(cameraShake, amplitude); }

void Game::Trace(float x1, float y1, float x2, float y2, TraceResult& result, std::uint32_t flags) {
  TraceSoldiersAndPlatforms(soldiers, map, x1, y1, x2, y2, result, flags);
}

std::string ScreenshotGamePath(int number) {
  char name[64];
  std::snprintf(name, sizeof name, "Screenshots\\Screen%d.tga", number);
  return name;
}

