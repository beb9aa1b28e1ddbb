// Recording every game to Replays/, and playing a recorded one back through the same door.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>

#include "app/application.h"
#include "console/console.h"
#include "game/game.h"
#include "input/input.h"
#include "map/game_map.h"
#include "platform/files.h"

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

  if (playback) {
    CheckReplayFrame(playback->next++);
  } else if (recordingFrame) {
    recording->frames.push_back(std::move(input));
    if (Replay::ChecksumAfter(recording->frames.size() - 1))
      recording->checksums.push_back(WorldChecksum(*game, random.State()));
  }
}

void Application::CheckReplayFrame(std::size_t frame) {
  if (!Replay::ChecksumAfter(frame) || playback->outOfStepAt >= 0) return;
  const std::size_t index = frame / Replay::kChecksumInterval;
  if (index >= playback->replay.checksums.size()) return;
  if (WorldChecksum(*game, random.State()) == playback->replay.checksums[index]) return;
  playback->outOfStepAt = static_cast<int>(frame + 1);
  Log("Replay out of step at frame %d", playback->outOfStepAt);
  if (console) console->Print("Replay out of step at frame %d", playback->outOfStepAt);
}

void Application::FinishRecording() {
  std::unique_ptr<Replay> finished = std::move(recording);
  if (!finished || finished->frames.empty() || !game) return;
  for (const Soldier& soldier : game->soldiers)
    finished->scores.push_back({soldier.GetName(playerName), soldier.frags, soldier.team});
  platform::CreateDirectory(folders.Written(UserFolders::Kind::Data, kReplayFolder));
  const std::string path = NewReplayPath(folders, finished->mapFile);
  std::string error;
  if (SaveReplay(platform::NativePath(path), *finished, error))
    Log("Replay saved to \"%s\"", path.c_str());
  else
    Log("Unable to save the replay \"%s\": %s", path.c_str(), error.c_str());
}

void Application::CloseGame() {
  FinishRecording();
  pendingEvents.clear();
  game.reset();
  EndPlayback();
}

void Application::EndPlayback() {
  if (!playback) return;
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
  std::FILE* mapFile = fmemopen(const_cast<char*>(replay.mapBytes.data()), replay.mapBytes.size(), "rb");
  const MapFileResult read = mapFile ? map.read(mapFile) : MapFileResult::Failure("it is empty");
  if (mapFile) std::fclose(mapFile);
  if (!read) {
    error = "its map does not read: " + read.message;
    return false;
  }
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
  playback = std::move(loaded);
  BeginGame(std::move(map), replay.mapFile, replay.maxClients, replay.mode);
  game->SetFragLimit(replay.fragLimit);
  return true;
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
