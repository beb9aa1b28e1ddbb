// Recording every game to Replays/, and playing a recorded one back through the same door.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <iterator>

#include "app/application.h"
#include "console/console.h"
#include "game/game.h"
#include "input/input.h"
#include "map/game_map.h"
#include "platform/files.h"
#include "render/renderer.h"

namespace {

constexpr const char* kReplayFolder = "Replays";
constexpr const char* kReplayExtension = ".qfr";

std::string LocalTime(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  std::strftime(text, sizeof text, format, &local);
  return text;
}

// The map's name as it may stand in a file name.
std::string FileNamePart(const std::string& mapFile) {
  std::string name = mapFile.size() > 4 ? mapFile.substr(0, mapFile.size() - 4) : mapFile;
  for (char& c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) c = '_';
  return name;
}

bool FileExists(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file) std::fclose(file);
  return file != nullptr;
}

// Date, time and map; a second game in the same second gets a number.
std::string NewReplayPath(const UserFolders& folders, const std::string& mapFile) {
  const std::string stem =
      std::string(kReplayFolder) + "\\" + LocalTime("%Y-%m-%d_%H-%M-%S") + "_" + FileNamePart(mapFile);
  auto written = [&folders](const std::string& gamePath) { return folders.Written(UserFolders::Kind::Data, gamePath); };
  std::string path = written(stem + kReplayExtension);
  for (int n = 2; FileExists(platform::NativePath(path)); ++n)
    path = written(stem + "_" + std::to_string(n) + kReplayExtension);
  return path;
}

// The speeds a replay is watched at, by index: paused, quarter, half, normal, 2, 4 and 8 times.
constexpr float kReplaySpeeds[] = {0.0f, 0.25f, 0.5f, 1.0f, 2.0f, 4.0f, 8.0f};
constexpr const char* kReplaySpeedNames[] = {"Paused", "x1/4", "x1/2", "x1", "x2", "x4", "x8"};
constexpr int kReplaySpeedCount = static_cast<int>(std::size(kReplaySpeeds));
// Keys 1 to 6 choose quarter speed to eight times; P pauses and resumes; S skips ahead and B
// jumps back.
constexpr int kKeyS = key::kA + ('S' - 'A');
constexpr int kKeyB = key::kA + ('B' - 'A');
constexpr double kSkipSeconds = 10.0;
// However slow the shown frames come, one of them plays at most this much recorded time, so
// a stall does not turn into a burst of unseen frames.
constexpr float kMostRealFramesAtOnce = 8.0f;
constexpr Colour kReplayInk(0, 0, 0, 220);
constexpr const char* kJumpingText = "Jumping ahead...";
constexpr const char* kReplayKeysHint = "1-6 speed  P pause  B/S -/+10s  Left/Right soldier  Esc leave";
// Far enough left for the key hint, the widest line (about 355 pixels), to end well inside the
// screen.
constexpr int kReplayOverlayLeft = 420;
constexpr Colour kOutOfStepInk(220, 0, 0, 255);
// The progress bar along the bottom edge, below the scoreboard's last line: where a click
// jumps to, with a margin for the aim.
constexpr int kBarLeft = 20;
constexpr int kBarRight = 780;
constexpr int kBarTop = 595;
constexpr int kBarBottom = 599;
constexpr int kBarClickMargin = 6;
constexpr Colour kBarTrackInk(0, 0, 0, 50);
constexpr Colour kBarScoutedInk(0, 0, 0, 90);
constexpr Colour kBarPlayedInk(200, 0, 0, 200);

// The replay's map, read from the bytes it keeps.
bool ReadReplayMap(const Replay& replay, GameMap& map, std::string& error) {
  std::FILE* mapFile = fmemopen(const_cast<char*>(replay.mapBytes.data()), replay.mapBytes.size(), "rb");
  const MapFileResult read = mapFile ? map.read(mapFile) : MapFileResult::Failure("it is empty");
  if (mapFile) std::fclose(mapFile);
  if (!read) error = "its map does not read: " + read.message;
  return bool(read);
}

}  // namespace

void Application::StartRecording(const std::string& mapFile, const std::string& mapBytes, int maxClients, int mode) {
  recording = std::make_unique<Replay>();
  recording->programVersion = QF_VERSION;
  recording->recordedAt = LocalTime("%Y-%m-%d %H:%M:%S");
  recording->mapFile = mapFile;
  recording->mapBytes = mapBytes;
  recording->mode = mode;
  recording->maxClients = std::max(1, maxClients);
  // Taken before the game exists: setting it up already draws from the generator.
  recording->generatorState = random.State();
  recording->settings = {preferences.graphicsQuality,
                         preferences.dynamicEffectsScaling != 0,
                         preferences.botchat != 0,
                         preferences.arcadeMode != 0,
                         playerName,
                         static_cast<int>(botSkill)};
  recordingPath.clear();
}

void Application::StopRecording(const std::string& reason) {
  if (recording && recording->stopReason.empty()) recording->stopReason = reason;
}

FrameInput Application::CollectInput() {
  FrameInput input;
  input.rawFactor = timer->RawFactor();
  input.timeScale = timer->TimeScale();
  input.framesPerSecond = FramesPerSecond();
  for (int action = 0; action < kActionCount; ++action)
    if (this->input && this->input->IsActionDown(action)) input.heldActions |= 1u << action;
  input.events = std::move(pendingEvents);
  pendingEvents.clear();
  return input;
}

void Application::RunGameFrame() {
  FrameInput input;
  if (playback) {
    if (playback->next >= playback->replay.frames.size()) {
      game->Finish();
      return;
    }
    input = playback->replay.frames[playback->next];
    // The typed command shows on the console as it did when it was typed.
    for (const GameEvent& event : input.events)
      if (event.kind == GameEvent::kConsole && console) console->Print(">%s", event.line.c_str());
  } else {
    // The tools are not part of the play: a recording ends where one opens.
    if (game->Editor()) StopRecording("the map editor was opened");
    if (game->GetAnimator()) StopRecording("the animator was opened");
    input = CollectInput();
  }
  const bool recordingFrame = recording && recording->stopReason.empty();
  if (recordingFrame && recording->frames.empty()) recording->fragLimit = game->GetFragLimit();

  timer->UseReading(input.rawFactor, input.timeScale, static_cast<float>(input.framesPerSecond));
  game->RunFrame(input);
  PlayGameEvents();

  if (playback) {
    CheckReplayFrame(playback->next++);
  } else if (recordingFrame) {
    recording->frames.push_back(std::move(input));
    if (Replay::ChecksumAfter(recording->frames.size() - 1))
      recording->checksums.push_back(MatchChecksum(*game, Replay::kFormatVersion));
  }
}

void Application::CheckReplayFrame(std::size_t frame) {
  if (!Replay::ChecksumAfter(frame) || playback->outOfStepAt >= 0) return;
  const std::size_t index = frame / Replay::kChecksumInterval;
  if (index >= playback->replay.checksums.size()) return;
  if (MatchChecksum(*game, playback->replay.formatVersion) == playback->replay.checksums[index]) return;
  playback->outOfStepAt = static_cast<int>(frame + 1);
  Log("Replay out of step at frame %d", playback->outOfStepAt);
  if (console) console->Print("Replay out of step at frame %d", playback->outOfStepAt);
}

void Application::FinishRecording() {
  std::unique_ptr<Replay> finished = std::move(recording);
  if (!finished || finished->frames.empty() || !game) return;
  for (const Soldier& soldier : game->soldiers)
    finished->scores.push_back({soldier.GetName(playerName), soldier.frags, soldier.team});
  const std::string path = NewReplayPath(folders, finished->mapFile);
  std::string error;
  if (!UserFolders::MakeFolder(folders.Written(UserFolders::Kind::Data, kReplayFolder), error) ||
      !SaveReplay(platform::NativePath(path), *finished, error)) {
    ReportFailedSave("the replay \"" + path + "\"", error);
    return;
  }
  Log("Replay saved to \"%s\"", path.c_str());
  // Only once the new one is safe do the oldest make room.
  const std::string folder = platform::NativePath(folders.Written(UserFolders::Kind::Data, kReplayFolder));
  for (const std::string& name : ReplaysBeyond(platform::ListFiles(folder, "*.qfr"), kKeptReplays)) {
    if (std::remove((folder + "/" + name).c_str()) == 0)
      Log("Removed the old replay \"%s\"", name.c_str());
    else
      Log("Unable to remove the old replay \"%s\"", name.c_str());
  }
}

void Application::CloseGame() {
  FinishRecording();
  pendingEvents.clear();
  ReleaseGame();
  EndPlayback();
  EndNetworkGame();
}

void Application::EndPlayback() {
  if (!playback) return;
  Log("Replay left at frame %zu of %zu", playback->next, playback->replay.frames.size());
  preferences = playback->savedPreferences;
  playerName = playback->savedPlayerName;
  botSkill = playback->savedBotSkill;
  playback.reset();
}

bool Application::StartReplay(const std::string& path, std::string& error) {
  auto loaded = std::make_unique<ReplayPlayback>();
  if (!LoadReplay(path, loaded->replay, error)) return false;
  const Replay& replay = loaded->replay;
  GameMap map;
  if (!ReadReplayMap(replay, map, error)) return false;
  CloseGame();
  loaded->path = path;
  loaded->savedPreferences = preferences;
  loaded->savedPlayerName = playerName;
  loaded->savedBotSkill = botSkill;
  preferences.graphicsQuality = replay.settings.graphicsQuality;
  preferences.dynamicEffectsScaling = replay.settings.dynamicEffectsScaling;
  preferences.botchat = replay.settings.botChat;
  preferences.arcadeMode = replay.settings.arcadeMode;
  playerName = replay.settings.playerName;
  botSkill = BotSkillFromNumber(replay.settings.botSkill);
  random.Seed(replay.generatorState);
  loaded->lengthSeconds = ReplaySeconds(replay);
  loaded->frameClock.reserve(replay.frames.size() + 1);
  double clock = 0.0;
  loaded->frameClock.push_back(clock);
  for (const FrameInput& frame : replay.frames) loaded->frameClock.push_back(clock += RecordedFrames(frame));
  playback = std::move(loaded);
  BeginGame(std::move(map), replay.mapFile, replay.maxClients, replay.mode);
  game->SetFragLimit(replay.fragLimit);
  if (!replay.humanNames.empty()) game->SetHumans(replay.humanNames, replay.localSlot);
  game->drawOverlay = [this](::Renderer& target) { DrawReplayOverlay(target); };
  // The first mark; the scout that makes the others starts when the replay is watched.
  game->Save(playback->start.snapshot);
  return true;
}

ReplayPlayback::ReplayPlayback() = default;
ReplayPlayback::~ReplayPlayback() = default;

void Application::StartReplayScout() {
  ReplayPlayback& watched = *playback;
  watched.scoutTried = true;
  watched.scoutStartedAt = std::chrono::steady_clock::now();
  const Replay& replay = watched.replay;
  GameMap map;
  std::string error;
  if (ReadReplayMap(replay, map, error)) {
    // Unseen, but with the graphics: its snapshots carry sprites into the shown game.
    auto scout = MakeGame(replay.maxClients, replay.mode, false);
    scout->TakeMap(std::move(map));
    scout->map.fileName = replay.mapFile;
    scout->runConsoleLine = game->runConsoleLine;
    scout->SetUpPlayers();
    // The rest of the set-up (levels, frag limit, the humans) comes with the snapshot.
    if (scout->Restore(watched.start.snapshot, error)) {
      MatchEvents dropped;
      scout->TakeEvents(dropped);
      watched.scout = std::make_unique<ReplayScout>(std::move(scout), replay.frames, watched.start);
      return;
    }
  }
  Log("The replay cannot seek ahead of what was watched: %s", error.c_str());
}

ReplayScout::StepHere Application::ReplayScoutStepHere() {
  return [this](std::unique_ptr<::Game>& scout, const FrameInput& frame) {
    std::swap(game, scout);
    game->Step(frame);
    MatchEvents dropped;
    game->TakeEvents(dropped);
    std::swap(game, scout);
  };
}

std::size_t Application::ReplayFrameAt(double clock) const {
  const std::vector<double>& starts = playback->frameClock;
  const auto at = std::lower_bound(starts.begin(), starts.end(), clock);
  return std::min(static_cast<std::size_t>(at - starts.begin()), playback->replay.frames.size());
}

void Application::SeekReplayFrame(std::size_t frame) {
  ReplayPlayback& watched = *playback;
  if (!watched.jumpTo) watched.jumpAskedAt = std::chrono::steady_clock::now();
  watched.jumpTo = std::min(frame, watched.replay.frames.size());
  if (!watched.scoutTried) StartReplayScout();
  // Where the scout has not been yet, the jump waits for it with the picture held, and the
  // keys still answer; a run at a fixed step waits at once, so that it plays the same every
  // time however fast the scout goes.
  if (watched.scout && options.fixedStep) watched.scout->WaitFor(*watched.jumpTo, ReplayScoutStepHere());
  if (!watched.scout || watched.scout->Reached() >= *watched.jumpTo) JumpNow();
}

void Application::JumpNow() {
  ReplayPlayback& watched = *playback;
  const std::size_t frame = *watched.jumpTo;
  watched.jumpTo.reset();
  const ReplayScout::Mark& mark = watched.scout ? watched.scout->MarkAtOrBefore(frame) : watched.start;
  if (frame < watched.next || mark.frame > watched.next) {
    std::string error;
    if (game->Restore(mark.snapshot, error))
      watched.next = mark.frame;
    else
      Log("The replay could not go back to frame %zu: %s", mark.frame, error.c_str());
  }
  unseenFrame = true;
  silentFrames = true;
  while (watched.next < frame && game && !game->IsShowingResults() && !game->IsFinished()) RunGameFrame();
  unseenFrame = false;
  silentFrames = false;
  watched.owed = 0.0f;
  watched.playedSeconds = watched.frameClock[watched.next] / kTargetFrameRate;
  // How long a jump takes shows in the log: where the scout has not been yet, it is longer.
  Log("The replay jumped to frame %zu in %.1f ms", watched.next,
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - watched.jumpAskedAt).count());
}

void Application::ClickReplayBar(int x, int y) {
  if (y < kBarTop - kBarClickMargin || y > kBarBottom + kBarClickMargin) return;
  if (x < kBarLeft || x > kBarRight) return;
  const double share = static_cast<double>(x - kBarLeft) / (kBarRight - kBarLeft);
  SeekReplayFrame(ReplayFrameAt(share * playback->frameClock.back()));
}

void Application::RescanReplays() {
  replays.clear();
  for (const UserFolders::Listed& file : folders.List(UserFolders::Kind::Data, kReplayFolder, "*.qfr")) {
    ReplayListing listing;
    listing.fileName = file.name;
    listing.path = file.path;
    Replay replay;
    std::string error;
    listing.playable = LoadReplay(platform::NativePath(file.path), replay, error);
    if (listing.playable) {
      listing.text = ReplaySummary(replay);
      listing.recordedAt = replay.recordedAt;
    } else {
      listing.text = file.name + ": " + error;
    }
    replays.push_back(std::move(listing));
  }
  // Damaged files, with no date to tell, go last.
  std::stable_sort(replays.begin(), replays.end(),
                   [](const ReplayListing& a, const ReplayListing& b) { return a.recordedAt > b.recordedAt; });
}

void Application::WatchListedReplay(int index) {
  if (index < 0 || index >= static_cast<int>(replays.size())) return;
  const ReplayListing& listing = replays[index];
  std::string error;
  if (!StartReplay(platform::NativePath(listing.path), error)) {
    Log("Cannot play the replay %s: %s", listing.fileName.c_str(), error.c_str());
    if (console) console->Print("Cannot play the replay %s: %s", listing.fileName.c_str(), error.c_str());
    return;
  }
  playback->fromList = true;
}

void Application::WatchReplayFrame(float realFrames) {
  ReplayPlayback& watched = *playback;
  const std::vector<FrameInput>& frames = watched.replay.frames;
  // The speed says how much recorded time this shown frame owes; whole recorded frames are
  // played for it, and what is left over is owed to the next one.
  watched.owed += std::min(realFrames, kMostRealFramesAtOnce) * kReplaySpeeds[watched.speedIndex];
  if (!watched.scoutTried) StartReplayScout();
  if (watched.scout) {
    watched.scout->Tend(ReplayScoutStepHere());
    // From then on a jump anywhere starts from a mark near it.
    if (!watched.scoutEndLogged && watched.scout->Reached() >= frames.size()) {
      watched.scoutEndLogged = true;
      Log("The replay's scout reached its end in %.1f s",
          std::chrono::duration<double>(std::chrono::steady_clock::now() - watched.scoutStartedAt).count());
    }
  }
  if (watched.jumpTo) {
    if (watched.scout->Reached() < *watched.jumpTo) {
      stillFrame = true;
      game->DrawStill(kJumpingText);
      stillFrame = false;
      return;
    }
    JumpNow();
  }
  std::size_t end = watched.next;
  while (end < frames.size() && watched.owed >= RecordedFrames(frames[end]))
    watched.owed -= RecordedFrames(frames[end++]);
  if (end >= frames.size()) watched.owed = 0.0f;
  if (end == watched.next) {
    stillFrame = true;
    game->DrawStill(watched.next >= frames.size() ? "End of replay" : "");
    stillFrame = false;
    return;
  }
  while (watched.next < end && game && !game->IsShowingResults() && !game->IsFinished()) {
    // Only the last of them is shown; the others play exactly the same, undrawn.
    unseenFrame = watched.next + 1 < end;
    watched.playedSeconds += RecordedFrames(frames[watched.next]) / kTargetFrameRate;
    RunGameFrame();
  }
  unseenFrame = false;
}

void Application::HandleReplayKey(int key) {
  ReplayPlayback& watched = *playback;
  if (key == key::kEscape) {
    game->Finish();
  } else if (key == key::kLeftArrow || key == key::kRightArrow) {
    game->FollowNext(key == key::kLeftArrow ? -1 : 1);
  } else if (key == key::kP) {
    if (watched.speedIndex == ReplayPlayback::kPausedSpeed) {
      watched.speedIndex = watched.speedBeforePause;
    } else {
      watched.speedBeforePause = watched.speedIndex;
      watched.speedIndex = ReplayPlayback::kPausedSpeed;
    }
  } else if (key >= key::kDigit0 + 1 && key < key::kDigit0 + kReplaySpeedCount) {
    watched.speedIndex = key - key::kDigit0;
  } else if (key == kKeyS || key == kKeyB) {
    // From a jump still waiting, so that S pressed twice goes twenty seconds.
    const double jump = kSkipSeconds * kTargetFrameRate;
    const double from = watched.frameClock[watched.jumpTo.value_or(watched.next)];
    SeekReplayFrame(ReplayFrameAt(std::max(0.0, from + (key == kKeyS ? jump : -jump))));
  }
}

void Application::DrawReplayOverlay(::Renderer& target) const {
  if (!playback || !game) return;
  const ReplayPlayback& watched = *playback;
  Font* font = game->SmallBoldFont();
  const std::string time = ClockText(watched.playedSeconds) + " / " + ClockText(watched.lengthSeconds);
  target.DrawText(font, kReplayOverlayLeft, 542, kReplayInk, "Replay %s  %s", time.c_str(),
                  kReplaySpeedNames[watched.speedIndex]);
  const std::string name = game->Followed().GetName(playerName);
  target.DrawText(font, kReplayOverlayLeft, 556, kReplayInk, "Watching %s", name.c_str());
  target.DrawText(game->SmallFont(), kReplayOverlayLeft, 570, kReplayInk, "%s", kReplayKeysHint);
  const auto barX = [&watched](std::size_t frame) {
    const double length = watched.frameClock.back();
    const double share = length > 0.0 ? watched.frameClock[frame] / length : 0.0;
    return static_cast<float>(kBarLeft + share * (kBarRight - kBarLeft));
  };
  target.FillRect(kBarLeft, kBarTop, kBarRight, kBarBottom, kBarTrackInk);
  target.FillRect(kBarLeft, kBarTop, barX(watched.scout ? watched.scout->Reached() : 0), kBarBottom, kBarScoutedInk);
  target.FillRect(kBarLeft, kBarTop, barX(watched.next), kBarBottom, kBarPlayedInk);
  if (watched.outOfStepAt >= 0)
    target.DrawTextInRect(font, {0, 200, 800, 220}, kOutOfStepInk, "Replay out of step at frame %d",
                          watched.outOfStepAt);
}

int Application::VerifyReplay(const std::string& path) {
  if (!console) {
    console = std::make_unique<::Console>(nullptr, options.consoleLogPath);
    console->SetCommandHandler([this](const std::string& line) { ExecuteCommand(line); });
  }
  std::string error;
  if (!StartReplay(path, error)) {
    std::fprintf(stderr, "Cannot play the replay %s: %s\n", path.c_str(), error.c_str());
    return 2;
  }
  const std::size_t frames = playback->replay.frames.size();
  const std::size_t checksums = playback->replay.checksums.size();
  while (game && !game->IsFinished() && !game->IsShowingResults() && playback->next < frames) {
    timer->Update();
    RunGameFrame();
  }
  // A game that ended before its recording did went its own way.
  if (playback->outOfStepAt < 0 && playback->next < frames) playback->outOfStepAt = static_cast<int>(playback->next);
  const int outOfStep = playback->outOfStepAt;
  CloseGame();
  if (outOfStep >= 0) {
    std::fprintf(stderr, "Replay out of step at frame %d\n", outOfStep);
    return 1;
  }
  std::printf("Replay in step: %zu frames, %zu checksums matched\n", frames, checksums);
  return 0;
}
