// Network games: the lobby through the console, and play in lockstep through the same door
// as every other game, recorded like any other.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "app/application.h"
#include "console/console.h"
#include "frontend/frontend.h"
#include "game/game.h"
#include "input/input.h"
#include "map/byte_io.h"
#include "map/game_map.h"
#include "net/session.h"
#include "platform/files.h"

namespace {

// However long a stall, one shown frame plays at most this many frames of play after it.
constexpr float kMostOwedFrames = 8.0f;
// A fixed-step run steps as inputs arrive; this long without one and it shows a still frame.
constexpr auto kFixedStepWait = std::chrono::seconds(10);
constexpr auto kFixedStepLobbyWait = std::chrono::seconds(60);
// A gap between frames played longer than this is a freeze the player notices.
constexpr double kFreezeSeconds = 0.1;
// Play stalled this long is said on screen, with whom it waits for.
constexpr double kStallSeconds = 0.25;
constexpr const char* kNotInNetworkGame = "Not in a network game.";

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// "address", "address:port"; false when the port is no port.
bool SplitAddress(const std::string& where, std::string& address, int& port) {
  const std::size_t colon = where.rfind(':');
  address = where.substr(0, colon);
  port = net::kDefaultPort;
  if (colon == std::string::npos) return !address.empty();
  char extra = 0;
  return !address.empty() && std::sscanf(where.c_str() + colon + 1, "%d%c", &port, &extra) == 1 && port > 0 &&
         port <= 65535;
}

// "Waiting for Ann...", "Waiting for Ann and Bob...", "Waiting for Ann, Bob and Cid...".
std::string WaitingBanner(const std::vector<net::LobbyPlayer>& players, std::uint32_t slots) {
  std::vector<std::string> names;
  for (std::size_t slot = 0; slot < players.size(); ++slot)
    if ((slots >> slot) & 1u) names.push_back(players[slot].name);
  if (names.empty()) return "Waiting for the other players...";
  std::string banner = "Waiting for " + names.front();
  for (std::size_t i = 1; i < names.size(); ++i) banner += (i + 1 == names.size() ? " and " : ", ") + names[i];
  return banner + "...";
}

}  // namespace

void Application::HostNetworkGame(int port) {
  if (session || game) {
    if (console) console->Print("Leave the running game first.");
    return;
  }
  // Port 0 takes whichever port is free, and says which.
  if (port < 0 || port > 65535) {
    if (console) console->Print("host: the port is 1 to 65535, or 0 for any free one.");
    return;
  }
  std::string error;
  frontEnd->SetNetworkNotice("");
  session = net::Session::Host(static_cast<std::uint16_t>(port), playerName, error);
  if (!session) {
    ReportNetworkFailure("Cannot host a game: " + error);
    return;
  }
  Log("Hosting a game on port %d", session->Port());
  if (console) console->Print("Hosting a game on port %d; map NAME starts it.", session->Port());
}

void Application::JoinNetworkGame(const std::string& where) {
  if (session || game) {
    if (console) console->Print("Leave the running game first.");
    return;
  }
  std::string address;
  int port = 0;
  if (!SplitAddress(where, address, port)) {
    if (console) console->Print("connect: ADDRESS[:PORT]");
    return;
  }
  std::string error;
  frontEnd->SetNetworkNotice("");
  session = net::Session::Join(address, static_cast<std::uint16_t>(port), playerName, error);
  if (!session) {
    ReportNetworkFailure("Cannot join " + where + ": " + error + ".");
    return;
  }
  Log("Joining the game at %s:%d", address.c_str(), port);
  if (console) console->Print("Joining the game at %s:%d...", address.c_str(), port);
}

void Application::SayToNetwork(const std::string& text) {
  if (!session) {
    if (console) console->Print("%s", kNotInNetworkGame);
    return;
  }
  session->Say(text);
  PrintNetworkLines();
}

void Application::KickFromNetwork(const std::string& name) {
  if (!session || !session->IsHost()) {
    if (console) console->Print("%s", session ? "Only the host sends players out." : kNotInNetworkGame);
    return;
  }
  if (!session->Kick(name) && console) console->Print("Nobody here is called %s.", name.c_str());
  PrintNetworkLines();
}

void Application::LeaveNetwork() {
  if (networkGame && game) {
    game->Finish();
    return;
  }
  if (!session) return;
  session->Leave();
  session.reset();
  waitingStart.reset();
  if (console) console->Print("Left the network game.");
}

void Application::ReportNetworkFailure(const std::string& text) {
  Log("%s", text.c_str());
  if (console) console->Print("%s", text.c_str());
  frontEnd->SetNetworkNotice(text);
}

void Application::PrintNetworkLines() {
  for (const std::string& line : session->TakeLines()) {
    Log("%s", line.c_str());
    if (console) console->Print("%s", line.c_str());
    // Said in a running game, it shows among the chat lines too.
    if (game && networkGame) game->AddChatLine(line);
  }
}

void Application::PollNetwork() {
  if (!session) return;
  session->Poll(0);
  const auto enoughPlayers = [this] { return static_cast<int>(session->Players().size()) >= options.waitPlayers; };
  // A fixed-step run counts frames of play: its lobby waits for the players without using any.
  if (waitingStart && options.fixedStep) {
    const auto deadline = std::chrono::steady_clock::now() + kFixedStepLobbyWait;
    while (!enoughPlayers() && std::chrono::steady_clock::now() < deadline) session->Poll(10);
  }
  PrintNetworkLines();
  if (waitingStart && session->IsHost() && enoughPlayers()) {
    session->StartGame(*waitingStart);
    waitingStart.reset();
  }
  if (std::optional<net::Start> start = session->TakeStart()) BeginNetworkGame(*start);
  // A lobby that ended (refused, host gone) before any game began.
  if (session && !networkGame && session->GetStage() == net::Session::Stage::kOver) {
    ReportNetworkFailure(session->EndReason());
    session.reset();
  }
}

void Application::StartNetworkGame(const std::string& mapFile, int maxClients, int mode, int fragLimit) {
  if (!session->IsHost()) {
    if (console) console->Print("Only the host starts the game.");
    return;
  }
  if (networkGame || session->GetStage() != net::Session::Stage::kLobby) return;
  const std::string path = folders.Readable(UserFolders::Kind::Data, std::string(kMapFolder) + "\\" + mapFile);
  std::FILE* file = std::fopen(platform::NativePath(path).c_str(), "rb");
  std::vector<std::uint8_t> bytes;
  const bool read = file && ReadRemainingBytes(file, net::kMaxMapBytes, bytes) && !bytes.empty();
  if (file) std::fclose(file);
  if (!read) {
    if (console) console->Print("Unable to open map \"%s\"...", path.c_str());
    return;
  }
  auto start = std::make_unique<net::Start>();
  start->mapFile = mapFile;
  start->mapBytes.assign(bytes.begin(), bytes.end());
  start->mode = mode == ::Game::kTeamGame ? ::Game::kTeamGame : ::Game::kFreeForAll;
  start->maxClients = std::clamp(maxClients, static_cast<int>(session->Players().size()), ::Game::kMaxClients);
  start->fragLimit = std::clamp(fragLimit, 1, net::kMaxFragLimit);
  start->generatorState = random.State();
  start->graphicsQuality = std::clamp(preferences.graphicsQuality, 0, 2);
  start->dynamicEffectsScaling = preferences.dynamicEffectsScaling != 0;
  start->botChat = preferences.botchat != 0;
  start->botSkill = static_cast<int>(botSkill);
  waitingStart = std::move(start);
  if (static_cast<int>(session->Players().size()) < options.waitPlayers && console)
    console->Print("The game starts when %d players are in.", options.waitPlayers);
}

void Application::BeginNetworkGame(const net::Start& start) {
  GameMap map;
  std::FILE* mapFile = fmemopen(const_cast<char*>(start.mapBytes.data()), start.mapBytes.size(), "rb");
  const MapFileResult read = mapFile ? map.read(mapFile) : MapFileResult::Failure("it is empty");
  if (mapFile) std::fclose(mapFile);
  if (!read) {
    ReportNetworkFailure("The network game's map does not read: " + read.message);
    session->Leave();
    session.reset();
    return;
  }
  CloseGame();
  // The host's settings are everyone's for this game: they change what happens.
  networkSavedPreferences = preferences;
  networkSavedBotSkill = botSkill;
  preferences.graphicsQuality = start.graphicsQuality;
  preferences.dynamicEffectsScaling = start.dynamicEffectsScaling;
  preferences.botchat = start.botChat;
  botSkill = BotSkillFromNumber(start.botSkill);
  random.Seed(start.generatorState);
  networkGame = true;
  networkFrame = 0;
  networkNextSubmit = static_cast<std::uint32_t>(session->InputDelay());
  networkOwed = 0.0f;
  networkStartedAt = SteadySeconds();
  networkLastPlayedAt = 0.0;
  networkFreezes = 0;
  networkLongestGap = 0.0;
  networkShown = 0;
  networkDrawn = 0;
  networkStills = 0;
  networkLeastDelay = networkMostDelay = session->InputDelay();

  std::vector<std::string> names;
  for (const net::LobbyPlayer& player : session->Players()) names.push_back(player.name);
  StartRecording(start.mapFile, start.mapBytes, start.maxClients, start.mode);
  recording->humanNames = names;
  recording->localSlot = session->LocalSlot();
  BeginGame(std::move(map), start.mapFile, start.maxClients, start.mode);
  game->SetFragLimit(start.fragLimit);
  game->SetHumans(names, session->LocalSlot());
  Log("Network game on %s with %zu players, input delay %d frames", start.mapFile.c_str(), names.size(),
      session->InputDelay());
}

net::PlayerInput Application::CollectNetworkInput() {
  net::PlayerInput collected;
  for (int action = 0; action < kActionCount; ++action)
    if (input && input->IsActionDown(action)) collected.heldActions |= 1u << action;
  // Only play commands travel; slow motion, pause and the console's changes stay out of it.
  for (const GameEvent& event : pendingEvents)
    if (event.kind == GameEvent::kCommand && collected.commands.size() < net::kMaxCommandsPerFrame)
      collected.commands.push_back(static_cast<std::uint8_t>(event.code));
  pendingEvents.clear();
  return collected;
}

void Application::NetworkGameFrame(float realFrames) {
  networkOwed = std::min(networkOwed + (options.fixedStep ? 1.0f : realFrames), kMostOwedFrames);
  // A joiner ahead of the host waits for it, giving up what it owed; one behind catches up.
  // A fixed-step run keeps no time to correct.
  if (const int ahead = session->TakePaceShift(); ahead != 0 && !options.fixedStep)
    networkOwed = ahead > 0 ? std::min(networkOwed, 1.0f) - static_cast<float>(ahead)
                            : std::min(networkOwed - static_cast<float>(ahead), kMostOwedFrames);
  if (networkLastPlayedAt > 0.0) ++networkShown;
  int played = 0;
  while (networkOwed >= 1.0f && game && !game->IsShowingResults() && !game->IsFinished()) {
    // The delay may change with any frame taken.
    while (networkNextSubmit <= networkFrame + static_cast<std::uint32_t>(session->InputDelay()))
      session->SubmitInput(networkNextSubmit++, CollectNetworkInput());
    net::FrameSet set;
    bool ready = session->TakeFrame(networkFrame, set);
    if (!ready && options.fixedStep) {
      const auto deadline = std::chrono::steady_clock::now() + kFixedStepWait;
      while (!ready && session->EndReason().empty() && std::chrono::steady_clock::now() < deadline) {
        session->Poll(5);
        ready = session->TakeFrame(networkFrame, set);
      }
      PrintNetworkLines();
    }
    if (!ready) break;
    networkLeastDelay = std::min(networkLeastDelay, session->InputDelay());
    networkMostDelay = std::max(networkMostDelay, session->InputDelay());
    // Every frame owed that has come is played now, and the last of them is drawn.
    unseenFrame = networkOwed >= 2.0f && session->FrameReady(networkFrame + 1);
    if (!unseenFrame) ++networkDrawn;
    RunNetworkFrame(set);
    unseenFrame = false;
    networkOwed -= 1.0f;
    ++played;
  }
  // Inputs go out now rather than with the next shown frame's poll.
  session->Flush();
  if (played > 0 || !game) return;
  // A game the host ended is over only once every frame it sent before the end is played: a
  // shown frame that owes none must not cut the last ones off.
  if (!session->EndReason().empty() && !session->FrameReady(networkFrame)) {
    // A joiner plays a few frames ahead of the host, and may have played some the host never
    // did: its record of the game ends where the host's does.
    const std::uint32_t hostFrames = session->EndFrame();
    if (recording && hostFrames < recording->frames.size()) {
      recording->frames.resize(hostFrames);
      recording->checksums.resize(
          std::min<std::size_t>(recording->checksums.size(), hostFrames / Replay::kChecksumInterval));
    }
    ReportNetworkFailure(session->EndReason());
    game->Finish();
    return;
  }
  // Between frames of play the picture of the last one stays as it is; only play that has
  // truly stopped is said, with whom it waits for.
  const double since = networkLastPlayedAt > 0.0 ? networkLastPlayedAt : networkStartedAt;
  if (SteadySeconds() - since < kStallSeconds) return;
  ++networkStills;
  stillFrame = true;
  game->DrawStill(WaitingBanner(session->Players(), session->WaitingFor()));
  stillFrame = false;
}

void Application::RunNetworkFrame(const net::FrameSet& set) {
  FrameInput input;
  for (int slot = 0; slot < net::kMaxPlayers; ++slot)
    if ((set.leaving >> slot) & 1u) input.events.push_back({GameEvent::kLeave, slot, ""});
  if (!set.inputs.empty()) {
    input.heldActions = set.inputs[0].heldActions;
    for (const std::uint8_t code : set.inputs[0].commands) input.events.push_back({GameEvent::kCommand, code, ""});
  }
  for (std::size_t slot = 1; slot < set.inputs.size(); ++slot)
    input.peers.push_back(
        {set.inputs[slot].heldActions, {set.inputs[slot].commands.begin(), set.inputs[slot].commands.end()}});

  const bool recordingFrame = recording && recording->stopReason.empty();
  if (recordingFrame && recording->frames.empty()) recording->fragLimit = game->GetFragLimit();
  timer->UseReading(input.rawFactor, input.timeScale, static_cast<float>(input.framesPerSecond));
  game->RunFrame(input);
  PlayGameEvents();
  const bool checksumDue = Replay::ChecksumAfter(networkFrame);
  const std::uint64_t checksum = checksumDue ? MatchChecksum(*game, Replay::kFormatVersion) : 0;
  if (recordingFrame) {
    recording->frames.push_back(std::move(input));
    if (checksumDue) recording->checksums.push_back(checksum);
  }
  ++networkFrame;
  const double now = SteadySeconds();
  if (networkLastPlayedAt > 0.0) {
    const double gap = now - networkLastPlayedAt;
    networkLongestGap = std::max(networkLongestGap, gap);
    if (gap > kFreezeSeconds) ++networkFreezes;
  }
  networkLastPlayedAt = now;
  if (checksumDue) session->ReportChecksum(networkFrame, checksum);
}

void Application::EndNetworkGame() {
  if (!networkGame) return;
  networkGame = false;
  preferences = networkSavedPreferences;
  botSkill = networkSavedBotSkill;
  // What the benchmark reads: frames played, the time they took and the traffic.
  if (session)
    Log("Network game over: %u frames in %.2f s, %llu bytes sent, %llu bytes received, %d freezes over %d ms, "
        "longest gap %d ms; of %d frames shown %d drew a newer frame of play and %d the wait; input delay %d frames "
        "at the end, %d to %d in play",
        networkFrame, SteadySeconds() - networkStartedAt, static_cast<unsigned long long>(session->BytesSent()),
        static_cast<unsigned long long>(session->BytesReceived()), networkFreezes,
        static_cast<int>(kFreezeSeconds * 1000.0), static_cast<int>(networkLongestGap * 1000.0), networkShown,
        networkDrawn, networkStills, session->InputDelay(), networkLeastDelay, networkMostDelay);
  if (session) session->Leave();
  session.reset();
  waitingStart.reset();
}
