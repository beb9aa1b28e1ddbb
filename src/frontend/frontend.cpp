/*
 * Drives the menu screens shown before a game: menuState picks which list EntryCount and EntryText
 * describe, and menuCursor indexes that list. HandleKey sends each press either to the controls,
 * join-address or lobby handler, or to the shared cursor, option, select and back actions. Those
 * actions change menuState and call into the application to start games, host or join network
 * play, watch replays or store settings. On map selection, setupColumn chooses a setting that Up
 * and Down adjust in place of moving the cursor. Draw renders the current list around the cursor,
 * then notices for the state, then the title and credits bars, and it advances the credits ticker
 * on each call.
 */
#include "frontend/frontend.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "app/application.h"
#include "game/game.h"
#include "input/input.h"
#include "net/session.h"
#include "render/renderer.h"
#include "sound/sound.h"

namespace {

constexpr Colour kTextColour(200, 200, 200, 230);
constexpr Colour kFrameColour(200, 200, 200, 200);
constexpr Colour kMainFrameColour(230, 230, 230, 200);
constexpr Colour kBarEdgeColour(200, 200, 200, 255);
constexpr Colour kFarewellColour(200, 200, 200, 200);
constexpr Colour kAddressColour(255, 0, 0, 200);
constexpr Colour kBlack(0, 0, 0, 255);
// A warning the player must not miss.
constexpr Colour kNoticeColour(255, 190, 60, 230);
constexpr int kFontBold = 1;
// Below the main menu's last entry and above its other notices.
constexpr float kNetworkNoticeTop = 440.0f;
// OpenGL places text a little high in its rectangle; the menus lower it to match.
constexpr int kOpenGLTextDrop = 3;
// Screen y of the highlighted entry's centre; DrawList places every other entry kRowHeight pixels
// per step away from it.
constexpr float kMiddleY = 300.0f;
constexpr float kRowHeight = 20.0f;
// Amount the credits position drops per DrawBars call, multiplied by the speed factor.
constexpr float kTickerSpeed = 4.0f;

// Shown at the index Select compares with kFfaGame, kQuit and the rest, so this order must agree
// with those constants.
constexpr const char* kMainEntryTexts[FrontEnd::kMainEntries] = {"FFA Game", "Team Game", "Map Editor", "Options",
                                                                 "Quit",     "Host Game", "Join Game"};
constexpr const char* kHostLobbyHint = "Enter chooses the map of a free-for-all, Tab of a team game; Escape closes.";
constexpr const char* kJoinerLobbyHint = "Waiting for the host to start the game; Escape leaves.";
constexpr const char* kJoinHint = "Type the host's address (Space, then a port); Enter joins, Escape goes back.";
constexpr int kReplayListLeft = 30;
constexpr int kReplayListRight = 770;
constexpr const char* kNoReplays = "No replays yet: every game played is recorded here.";
constexpr const char* kQualityNames[] = {"Low", "Medium", "High"};
// The last index of kQualityNames; the two must change together.
constexpr int kHighestQuality = 2;

constexpr const char* kCredits[FrontEnd::kCreditsLines] = {
    "Quillfray II - stick figures at war",
    "Programming: the Quillfray team",
    "Art and animation: drawn stroke by stroke by the Quillfray team",
    "Sound and music: synthesized by the Quillfray team",
    "News and maps: https://quillfray.example.org/",
    "No stick figures were harmed during the making of this game.",
    "Write to us: team@quillfray.example.org",
    "Bugs and crashes: bugs@quillfray.example.org",
    "Your own maps: maps@quillfray.example.org",
    "Our favourite game development website...",
    "https://gamedev.example.net/",
};

// The rebindable actions in the order the controls screen lists them, then "Defaults".
struct ControlRow {
  int slot;
  const char* label;
};
constexpr ControlRow kControlRows[] = {
    {kActionMoveLeft, "Move Left"},
    {kActionMoveRight, "Move Right"},
    {kActionAimUp, "Aim Up"},
    {kActionAimDown, "Aim Down"},
    {kActionJump, "Jump"},
    {kActionJet, "Jet"},
    {kActionFirePrimary, "Fire"},
    {kActionFireSecondary, "Secondary Fire"},
    {kActionNextWeapon, "Next Weapon"},
    {kActionPrevWeapon, "Previous Weapon"},
    {kActionDropJetpack, "Drop Jetpack"},
};
// EntryCount adds one row after these for Defaults, so a cursor equal to kControlRowCount means
// Defaults.
constexpr int kControlRowCount = static_cast<int>(std::size(kControlRows));
constexpr const char* kDefaultsEntry = "Defaults";

// Linear search by action slot; an unknown slot gives an empty label, so a note built from it
// still reads, only without the name.
const char* ControlLabel(int slot) {
  for (const ControlRow& row : kControlRows)
    if (row.slot == slot) return row.label;
  return "";
}

const char* OnOff(bool on) { return on ? "On" : "Off"; }

// The stored value may come from a damaged file; the menus only ever show and step within range.
int QualityInRange(int quality) { return std::clamp(quality, 0, kHighestQuality); }

int MapCount() { return static_cast<int>(App().Maps().size()); }

// False without an input system, so a name typed then gets lower-case letters.
bool ShiftDown() {
  const InputSystem* input = App().Input();
  return input && (input->IsKeyDown(key::kLeftShift) || input->IsKeyDown(key::kRightShift));
}

void PlayMenuSound(const char* name) { App().PlaySound(name, false); }

// Truncates the float edges and, under OpenGL, lowers both by kOpenGLTextDrop: top 290 and bottom
// 310 give 293 and 313 there, 290 and 310 otherwise.
TextRect Band(int left, float top, int right, float bottom, bool openGL) {
  const int drop = openGL ? kOpenGLTextDrop : 0;
  return {left, static_cast<int>(top) + drop, right, static_cast<int>(bottom) + drop};
}

}  // namespace

FrontEnd::FrontEnd() = default;
FrontEnd::~FrontEnd() = default;

void FrontEnd::CreateFont(Renderer& renderer) { font = renderer.CreateFont("System", 16, kFontBold); }

void FrontEnd::ReleaseFont() { font.reset(); }

// Also cancels any key being bound, so a later visit to the controls screen does not start out
// waiting for a key.
void FrontEnd::ReturnToMainMenu() {
  menuState = kMainMenu;
  menuCursor = 0;
  bindingSlot = -1;
}

const char* FrontEnd::Title(int state) {
  switch (state) {
    case kMapSelectionFfa:
      return "Select Combat Zone (FFA)";
    case kMapSelectionTeam:
      return "Select Combat Zone (Team)";
    case kOptions:
      return "Options";
    case kControls:
      return "Controls";
    case kReplays:
      return "Replays";
    case kLobby:
      return "Network Game";
    case kJoinAddress:
      return "Join Game";
    default:
      return "Quillfray 2";
  }
}

const char* FrontEnd::CreditsLine(int index) {
  // Wraps any index into range, negatives included: with n lines, -1 gives ((-1 % n) + n) % n = n
  // - 1, the last line.
  return kCredits[((index % kCreditsLines) + kCreditsLines) % kCreditsLines];
}

// The position counts down. Above kCreditsStart the line fades in, 30 above giving 200. From there
// down to 115 it stays at 230, and below 115 it fades out, 100 giving 200 and 0 giving 0.
int FrontEnd::CreditsAlpha(float position) {
  if (position < 115.0f) return static_cast<int>(2.0f * position);
  if (position > kCreditsStart) return static_cast<int>(230.0f - (position - kCreditsStart));
  return 230;
}

// MoveDown and EntryText take this as the cursor's bound; the lobby counts no entries without a
// network session.
int FrontEnd::EntryCount() const {
  if (InMapSelection()) return MapCount();
  if (menuState == kControls) return kControlRowCount + 1;
  if (menuState == kReplays) return static_cast<int>(App().Replays().size());
  if (menuState == kLobby) return App().Network() ? static_cast<int>(App().Network()->Players().size()) : 0;
  if (menuState == kJoinAddress) return 1;
  return menuState == kOptions ? int{kOptionEntries} : int{kMainEntries};
}

std::string FrontEnd::EntryText(int i) const {
  // Out-of-range indices give an empty string, so callers need not check the lists first.
  if (i < 0 || i >= EntryCount()) return {};
  if (InMapSelection()) return App().Maps()[i].title;
  if (menuState == kReplays) return App().Replays()[i].text;
  if (menuState == kJoinAddress) return "Address: " + joinAddress;
  if (menuState == kLobby) {
    const net::LobbyPlayer& player = App().Network()->Players()[i];
    // Any team other than red reads as Blue, and the local player's slot is marked.
    return player.name + (player.team == Game::kRed ? " (Red)" : " (Blue)") +
           (i == App().Network()->LocalSlot() ? " - you" : "");
  }
  if (menuState == kControls) {
    if (i == kControlRowCount) return kDefaultsEntry;
    const ControlRow& row = kControlRows[i];
    // While this row waits for a key it shows a prompt instead of its binding.
    if (row.slot == bindingSlot) return std::string(row.label) + ": press a key";
    const InputSystem* input = App().Input();
    // A missing input system or a key without a name shows as "-".
    const std::string bound = input ? input->NameOfKey(input->ActionKey(row.slot)) : std::string();
    return std::string(row.label) + ": " + (bound.empty() ? "-" : bound);
  }
  // Only the options screen is left below; the switch's default covers the Controls entry.
  if (menuState != kOptions) return kMainEntryTexts[i];
  Application& app = App();
  const Preferences& prefs = app.Prefs();
  switch (i) {
    case kPlayerName:
      return "Player Name: " + app.PlayerName();
    case kSound:
      return std::string("Sound: ") + OnOff(prefs.sound);
    case kGraphicsQuality:
      return std::string("Graphics Quality: ") + kQualityNames[QualityInRange(prefs.graphicsQuality)];
    case kEffectsScaling:
      return std::string("Dynamic Effects Scaling: ") + OnOff(prefs.dynamicEffectsScaling);
    case kBotchat:
      return std::string("Botchat: ") + OnOff(prefs.botchat);
    case kBotSkillEntry:
      return std::string("Bot Skill: ") + BotSkillName(app.GetBotSkill());
    case kMusicVolume:
      return "Music Volume: " + std::to_string(app.Settings().musicVolume);
    case kEffectsVolume:
      return "Effects Volume: " + std::to_string(app.Settings().effectsVolume);
    case kReplaysEntry:
      return "Replays";
    default:
      return "Controls";
  }
}

// The controls, join and lobby screens take every key themselves; on the other screens one key may
// trigger several of the branches below.
void FrontEnd::HandleKey(int k) {
  if (menuState == kControls) {
    HandleControlsKey(k);
    return;
  }
  if (menuState == kJoinAddress) {
    HandleJoinKey(k);
    return;
  }
  if (menuState == kLobby) {
    HandleLobbyKey(k);
    return;
  }
  // Name typing belongs to a press made on the options screen, not to the press that opens it.
  const bool typingName = menuState == kOptions && menuCursor == kPlayerName;

  // Left never goes below kMaxClientsColumn and Right never past kBotSkillColumn.
  if (k == key::kLeftArrow && InMapSelection() && setupColumn > kMaxClientsColumn) --setupColumn;
  if (k == key::kRightArrow && InMapSelection() && setupColumn < kBotSkillColumn) ++setupColumn;
  if (k == key::kUpArrow) MoveUp();
  if (k == key::kDownArrow) MoveDown();
  if (menuState == kOptions && (k == key::kLeftArrow || k == key::kRightArrow))
    ChangeOption(k == key::kRightArrow ? 1 : -1);
  if (k == key::kEnter || k == key::kSpace) Select();
  if (k == key::kEscape) Back();
  // Typing needs the cursor on the name both before and after the other branches ran, so an arrow
  // that moves onto or off the name entry is never also typed into it.
  if (typingName && menuState == kOptions && menuCursor == kPlayerName) EditName(k);
}

// On map selection the active column decides what Up raises; otherwise Up moves the cursor. Team
// games step max clients by 2, as MoveDown does.
void FrontEnd::MoveUp() {
  if (InMapSelection() && setupColumn == kMaxClientsColumn) {
    if (setupMaxClients < kMostClients) {
      PlayMenuSound(kMoveSound);
      setupMaxClients += menuState == kMapSelectionTeam ? 2 : 1;
    }
  } else if (InMapSelection() && setupColumn == kFragLimitColumn) {
    if (setupFragLimit < kMostFragLimit) {
      PlayMenuSound(kMoveSound);
      setupFragLimit += kFragLimitStep;
    }
  } else if (InMapSelection() && setupColumn == kBotSkillColumn) {
    // Without wrapping, so Up stops at the highest bot skill.
    StepBotSkill(1, false);
  } else if (menuCursor > 0) {
    PlayMenuSound(kMoveSound);
    --menuCursor;
  }
}

void FrontEnd::MoveDown() {
  if (InMapSelection() && setupColumn == kMaxClientsColumn) {
    const int step = menuState == kMapSelectionTeam ? 2 : 1;
    // The count stays above the step: with step 2 and 3 clients, Down gives 1 and then stops.
    if (setupMaxClients > step) {
      PlayMenuSound(kMoveSound);
      setupMaxClients -= step;
    }
  } else if (InMapSelection() && setupColumn == kFragLimitColumn) {
    if (setupFragLimit > kLeastFragLimit) {
      PlayMenuSound(kMoveSound);
      setupFragLimit -= kFragLimitStep;
    }
  } else if (InMapSelection() && setupColumn == kBotSkillColumn) {
    StepBotSkill(-1, false);
  } else if (menuCursor < EntryCount() - 1) {
    PlayMenuSound(kMoveSound);
    ++menuCursor;
  }
}

// Toggles flip whichever arrow is pressed, while quality, bot skill and volumes step and stop at
// their ends; the name, Replays and Controls entries ignore arrows.
void FrontEnd::ChangeOption(int direction) {
  Preferences& prefs = App().Prefs();
  switch (menuCursor) {
    case kSound:
      ToggleSound();
      break;
    case kGraphicsQuality:
      // A stored 5 is clamped to 2 first, so Right leaves 2 and Left gives 1.
      prefs.graphicsQuality = std::clamp(QualityInRange(prefs.graphicsQuality) + direction, 0, kHighestQuality);
      break;
    case kEffectsScaling:
      prefs.dynamicEffectsScaling = !prefs.dynamicEffectsScaling;
      break;
    case kBotchat:
      prefs.botchat = !prefs.botchat;
      break;
    case kBotSkillEntry:
      StepBotSkill(direction, false);
      break;
    case kMusicVolume:
      StepVolume(App().Settings().musicVolume, direction, false);
      break;
    case kEffectsVolume:
      StepVolume(App().Settings().effectsVolume, direction, false);
      break;
    default:
      break;
  }
}

// With wrap, Select on the maximum gives (max + 1) % (max + 1) = 0; the new volumes are applied at
// once.
void FrontEnd::StepVolume(int& volume, int direction, bool wrap) {
  // Like the graphics quality: the arrows stop at the ends, select wraps round.
  volume = wrap ? (volume + direction) % (Settings::kMaxVolume + 1)
                : std::clamp(volume + direction, 0, int{Settings::kMaxVolume});
  App().ApplyVolumes();
}

// Mutes or unmutes the sound system to match, and restarts the menu music only when sound and
// music are both now on.
void FrontEnd::ToggleSound() {
  Application& app = App();
  Preferences& prefs = app.Prefs();
  prefs.sound = !prefs.sound;
  if (SoundSystem* sound = app.Sound()) sound->setMuted(!prefs.sound);
  if (prefs.sound && prefs.music) app.PlaySound("MenuMusic.wav", true);
}

// Without wrap an out-of-range step is ignored. With wrap and N levels, the top level plus one
// becomes 0 and 0 minus one becomes N - 1. The move sound plays only on map selection.
void FrontEnd::StepBotSkill(int direction, bool wrap) {
  Application& app = App();
  int level = static_cast<int>(app.GetBotSkill()) + direction;
  if (wrap) level = (level + kBotSkillCount) % kBotSkillCount;
  if (level < 0 || level >= kBotSkillCount) return;
  if (InMapSelection()) PlayMenuSound(kMoveSound);
  app.SetBotSkill(static_cast<BotSkill>(level));
}

void FrontEnd::Select() {
  Application& app = App();
  if (InMapSelection()) {
    // The list may be empty, or have changed since the cursor was placed.
    if (menuCursor < 0 || menuCursor >= MapCount()) return;
    PlayMenuSound(kSelectSound);
    const std::string mapFile = app.Maps()[menuCursor].fileName;
    // Team selection passes "team" and anything else "ffa"; player limit and frag limit come from
    // the setup columns.
    app.StartGame(mapFile, setupMaxClients, menuState == kMapSelectionTeam ? "team" : "ffa", setupFragLimit);
    return;
  }
  if (menuState == kReplays) {
    // Same guard as for maps, since the replay list can be empty.
    if (menuCursor < 0 || menuCursor >= static_cast<int>(app.Replays().size())) return;
    PlayMenuSound(kSelectSound);
    app.WatchListedReplay(menuCursor);
    return;
  }
  // From here on the select sound plays even for entries that change nothing.
  PlayMenuSound(kSelectSound);
  // Select wraps where the arrows stop: quality, bot skill and volumes go round to their lowest
  // value, toggles flip through ChangeOption, and the player name is left to EditName.
  if (menuState == kOptions) {
    Preferences& prefs = app.Prefs();
    if (menuCursor == kReplaysEntry) {
      EnterReplays();
    } else if (menuCursor == kControlsEntry) {
      menuState = kControls;
      menuCursor = 0;
      controlsNote.clear();
    } else if (menuCursor == kGraphicsQuality)
      prefs.graphicsQuality = (QualityInRange(prefs.graphicsQuality) + 1) % (kHighestQuality + 1);
    else if (menuCursor == kBotSkillEntry)
      StepBotSkill(1, true);
    else if (menuCursor == kMusicVolume)
      StepVolume(app.Settings().musicVolume, 1, true);
    else if (menuCursor == kEffectsVolume)
      StepVolume(app.Settings().effectsVolume, 1, true);
    else if (menuCursor != kPlayerName)
      ChangeOption(1);
    return;
  }
  // Every main-menu selection resets the setup values, so each map selection starts from the
  // defaults.
  setupMaxClients = kDefaultMaxClients;
  setupFragLimit = kDefaultFragLimit;
  switch (menuCursor) {
    case kFfaGame:
      EnterMapSelection(kMapSelectionFfa);
      break;
    case kTeamGame:
      EnterMapSelection(kMapSelectionTeam);
      break;
    case kMapEditor:
      // The editor starts straight away as a free-for-all with its own map and player limit.
      app.StartGame(kEditorMap, kEditorMaxClients, "ffa", kDefaultFragLimit);
      break;
    case kOptionsEntry:
      menuState = kOptions;
      menuCursor = 0;
      break;
    case kQuit:
      app.ShowExitScreen();
      break;
    case kHostGame:
      app.HostNetworkGame(net::kDefaultPort);
      // Hosting can fail; the lobby opens only when a network session now exists, otherwise the
      // main menu stays.
      if (app.Network()) {
        menuState = kLobby;
        menuCursor = 0;
      }
      break;
    case kJoinGame:
      menuState = kJoinAddress;
      menuCursor = 0;
      break;
    default:
      break;
  }
}

// Edits the address one key at a time up to kMaxAddressLength characters. Escape returns with Join
// Game highlighted, and Enter tries to join, opening the lobby only if a session results.
void FrontEnd::HandleJoinKey(int k) {
  if (k == key::kEscape) {
    PlayMenuSound(kSelectSound);
    menuState = kMainMenu;
    menuCursor = kJoinGame;
  } else if (k == key::kEnter) {
    PlayMenuSound(kSelectSound);
    App().JoinNetworkGame(joinAddress);
    if (App().Network()) {
      menuState = kLobby;
      menuCursor = 0;
    }
  } else if (k == key::kBackspace && !joinAddress.empty()) {
    joinAddress.pop_back();
  } else if (joinAddress.size() < kMaxAddressLength) {
    // Letters and digits become characters through fixed offsets from their key codes, the same
    // ones EditName uses.
    if (key::IsLetter(k)) joinAddress += static_cast<char>(k + 61);
    if (key::IsDigit(k)) joinAddress += static_cast<char>(k + 22);
    if (k == key::kPeriod) joinAddress += '.';
    // The keyboard the game reads has no colon: Space starts the port.
    if (k == key::kSpace && !joinAddress.empty() && joinAddress.find(':') == std::string::npos) joinAddress += ':';
  }
}

// Up and Down only scroll the player list. Escape leaves the session before the main menu returns
// with Host Game highlighted. Only the host starts map choice, Tab for a team game and Enter or
// Space for free-for-all, each with default setup values.
void FrontEnd::HandleLobbyKey(int k) {
  if (k == key::kUpArrow) MoveUp();
  if (k == key::kDownArrow) MoveDown();
  if (k == key::kEscape) {
    PlayMenuSound(kSelectSound);
    App().LeaveNetwork();
    menuState = kMainMenu;
    menuCursor = kHostGame;
  } else if ((k == key::kEnter || k == key::kSpace || k == key::kTab) && App().Network() &&
             App().Network()->IsHost()) {
    PlayMenuSound(kSelectSound);
    setupMaxClients = kDefaultMaxClients;
    setupFragLimit = kDefaultFragLimit;
    EnterMapSelection(k == key::kTab ? kMapSelectionTeam : kMapSelectionFfa);
  }
}

// Rescans before placing the cursor, so the list shown is current.
void FrontEnd::EnterReplays() {
  menuState = kReplays;
  App().RescanReplays();
  menuCursor = 0;  // the newest
}

void FrontEnd::EnterMapSelection(int state) {
  setupColumn = kMapColumn;
  menuState = state;
  App().RescanMaps();
  // Starts mid-list: with 7 maps the cursor is 3; with none it is 0, which Select ignores.
  menuCursor = MapCount() / 2;
}

// While a slot waits for a key, every key goes to BindKey, Escape included, so Escape cancels the
// binding instead of leaving the screen.
void FrontEnd::HandleControlsKey(int k) {
  if (bindingSlot >= 0) {
    BindKey(k);
    return;
  }
  if (k == key::kUpArrow || k == key::kDownArrow) {
    controlsNote.clear();
    k == key::kUpArrow ? MoveUp() : MoveDown();
  } else if (k == key::kEscape) {
    Back();
  } else if (k == key::kEnter || k == key::kSpace) {
    PlayMenuSound(kSelectSound);
    InputSystem* input = App().Input();
    if (!input) return;
    // Defaults restores the shipped bindings and saves them at once.
    if (menuCursor == kControlRowCount) {
      input->RestoreShippedBindings();
      controlsNote = "The shipped controls are back.";
      SaveBindings();
    } else {
      // Clamped so that a stale cursor still picks a real row.
      bindingSlot = kControlRows[std::clamp(menuCursor, 0, kControlRowCount - 1)].slot;
      controlsNote = "Press the new key, or Escape to keep the old one.";
    }
  }
}

// Escape, or no input system, cancels the wait, and a key without a name keeps the slot waiting.
// Otherwise BindAction assigns the key and returns the slot that lost it, or a negative value. The
// note reports which case happened, and the bindings are saved.
void FrontEnd::BindKey(int k) {
  const int slot = bindingSlot;
  InputSystem* input = App().Input();
  if (k == key::kEscape || !input) {
    bindingSlot = -1;
    controlsNote.clear();
    return;
  }
  const std::string name = input->NameOfKey(k);
  // Only keys with a name can be written to the bindings file and read back.
  if (name.empty()) {
    controlsNote = "That key cannot be bound; try another, or Escape.";
    return;
  }
  bindingSlot = -1;
  PlayMenuSound(kSelectSound);
  const int displaced = input->BindAction(slot, k);
  controlsNote = displaced >= 0 ? name + " moved from " + ControlLabel(displaced) + " to " + ControlLabel(slot) + "."
                                : std::string(ControlLabel(slot)) + " is now " + name + ".";
  SaveBindings();
}

// Returns quietly without an input system. Otherwise it prepares the config folder and then writes
// to the path that folder gives. Either failure is reported to the application with its reason and
// noted on screen.
void FrontEnd::SaveBindings() {
  const InputSystem* input = App().Input();
  std::string error;
  const UserFolders& folders = App().Folders();
  // The player's bindings replace the shipped ones from then on.
  if (!input || (folders.PrepareFolder(UserFolders::Kind::Config, InputSystem::kBindingsPath, &error) &&
                 input->SaveBindings(folders.Written(UserFolders::Kind::Config, InputSystem::kBindingsPath), error)))
    return;
  App().ReportFailedSave("the controls", error);
  controlsNote = "The controls could not be saved.";
}

void FrontEnd::Back() {
  // The main menu has nowhere to go back to, so nothing plays.
  if (menuState == kMainMenu) return;
  PlayMenuSound(kSelectSound);
  // Controls and Replays are reached from options, so Back returns there with the entry that
  // opened them highlighted.
  if (menuState == kControls || menuState == kReplays) {
    menuCursor = menuState == kControls ? kControlsEntry : kReplaysEntry;
    menuState = kOptions;
    return;
  }
  // A host choosing the map goes back to the lobby, which stays open.
  if (InMapSelection() && App().Network()) {
    menuState = kLobby;
    menuCursor = 0;
    return;
  }
  // Highlight the main menu entry that led here.
  menuCursor = menuState == kMapSelectionFfa ? kFfaGame : menuState == kMapSelectionTeam ? kTeamGame : kOptionsEntry;
  menuState = kMainMenu;
}

// Reads the name, applies one key and writes the name back each time, even when nothing changed.
// Backspace comes before the length check so a full name can still shrink, and letters are
// upper-cased only while Shift is down.
void FrontEnd::EditName(int k) {
  Application& app = App();
  std::string name = app.PlayerName();
  if (k == key::kBackspace && !name.empty()) name.pop_back();
  if (name.size() < kMaxNameLength) {
    if (key::IsLetter(k)) {
      const char letter = static_cast<char>(k + 61);
      name += ShiftDown() ? static_cast<char>(letter - 'a' + 'A') : letter;
    } else if (key::IsDigit(k)) {
      name += static_cast<char>(k + 22);
    } else if (k == key::kSpace) {
      name += ' ';
    }
  }
  app.SetPlayerName(name);
}

// Plain lists get a frame at the fixed middle row. Map selection adds its setup values and frames
// the active column. The network screens show a hint and may first close a lobby whose session has
// ended.
void FrontEnd::Draw(Renderer& renderer, float speedFactor) {
  if (menuState == kMainMenu) {
    renderer.DrawRectOutline(290, 289, 510, 311, kMainFrameColour);
    DrawList(renderer);
    for (std::size_t i = 0; i < mainMenuNotice.size(); ++i) {
      const float top = 480.0f + 20.0f * static_cast<float>(i);
      renderer.DrawTextInRect(font.get(), Band(0, top, 800, top + 20.0f, renderer.IsOpenGL()), kNoticeColour, "%s",
                              mainMenuNotice[i].c_str());
    }
  } else if (InMapSelection()) {
    if (MapCount() > 0) {
      const bool openGL = renderer.IsOpenGL();
      DrawList(renderer);
      renderer.DrawTextInRect(font.get(), Band(0, 290, 300, 310, openGL), kTextColour, "Maxclients: %d",
                              setupMaxClients);
      renderer.DrawTextInRect(font.get(), Band(500, 290, 800, 310, openGL), kTextColour, "Fraglimit: %d",
                              setupFragLimit);
      renderer.DrawTextInRect(font.get(), Band(500, 320, 800, 340, openGL), kTextColour, "Bots: %s",
                              BotSkillName(App().GetBotSkill()));
      // Frame positions for columns 0 to 3; the last two share a left edge, with the bot skill row
      // one line lower, and the clamp keeps a bad column inside the arrays.
      const float left[] = {40, 290, 540, 540};
      const float top[] = {289, 289, 289, 319};
      const int column = std::clamp(setupColumn, 0, 3);
      renderer.DrawRectOutline(left[column], top[column], left[column] + 220, top[column] + 22, kFrameColour);
    }
  } else if (menuState == kLobby || menuState == kJoinAddress) {
    // The lobby closes when the network game ends before it starts (refused, host gone).
    if (menuState == kLobby && !App().Network()) ReturnToMainMenu();
    renderer.DrawRectOutline(200, 289, 600, 311, kFrameColour);
    DrawList(renderer, 200, 600);
    const char* hint = menuState == kJoinAddress                             ? kJoinHint
                       : App().Network() && App().Network()->IsHost() ? kHostLobbyHint
                                                                           : kJoinerLobbyHint;
    renderer.DrawTextInRect(font.get(), Band(0, 505, 800, 525, renderer.IsOpenGL()), kTextColour, "%s", hint);
  } else if (menuState == kReplays) {
    // A replay's line is long: map, date, length and scores.
    renderer.DrawRectOutline(kReplayListLeft - 10, 289, kReplayListRight + 10, 311, kFrameColour);
    DrawList(renderer, kReplayListLeft, kReplayListRight);
    if (EntryCount() == 0)
      renderer.DrawTextInRect(font.get(), Band(0, 290, 800, 310, renderer.IsOpenGL()), kTextColour, "%s", kNoReplays);
  } else {
    renderer.DrawRectOutline(290, 289, 510, 311, kFrameColour);
    DrawList(renderer);
  }
  // Shown on the main menu and join screen only.
  if ((menuState == kMainMenu || menuState == kJoinAddress) && !networkNotice.empty())
    renderer.DrawTextInRect(font.get(), Band(0, kNetworkNoticeTop, 800, kNetworkNoticeTop + 20, renderer.IsOpenGL()),
                            kNoticeColour, "%s", networkNotice.c_str());
  if (menuState == kControls && !controlsNote.empty())
    renderer.DrawTextInRect(font.get(), Band(0, 505, 800, 525, renderer.IsOpenGL()), kTextColour, "%s",
                            controlsNote.c_str());
  DrawBars(renderer, speedFactor);
}

// Entry i is centred at kMiddleY + kRowHeight * (i - menuCursor): with the cursor on 3, entry 5
// sits at 340. Opacity drops by 15 for each row away from the cursor, down to a floor of 50. The
// cursor row gets 230, three rows off 185, and twelve or more rows off 50.
void FrontEnd::DrawList(Renderer& renderer, int left, int right) const {
  const int count = EntryCount();
  const bool openGL = renderer.IsOpenGL();
  for (int i = 0; i < count; ++i) {
    const float y = kMiddleY - kRowHeight * menuCursor + kRowHeight * i;
    // Entries beyond the bars would be covered by them anyway.
    if (y < 0.0f || y > 600.0f) continue;
    const int alpha = std::max(50, 230 - 15 * std::abs(i - menuCursor));
    const std::string text = EntryText(i);
    renderer.DrawTextInRect(font.get(), Band(left, y - 10.0f, right, y + 10.0f, openGL),
                            Colour(200, 200, 200, static_cast<std::uint8_t>(alpha)), "%s", text.c_str());
  }
}

// Draws the title and credits bars and moves the ticker on each Draw call at a pace set by
// speedFactor. Below zero the ticker restarts at kCreditsRestart with the next line, wrapping
// after the last.
void FrontEnd::DrawBars(Renderer& renderer, float speedFactor) {
  renderer.FillRect(0, 0, 800, 60, kBlack);
  renderer.DrawRectOutline(0, 1, 799, 60, kBarEdgeColour);
  renderer.DrawTextInRect(font.get(), {0, 8, 800, 60}, kTextColour, "%s", Title(menuState));

  renderer.FillRect(0, 540, 800, 600, kBlack);
  // CreditsAlpha is not bounded for every position, so it is clamped before narrowing to a byte.
  const auto alpha = static_cast<std::uint8_t>(std::clamp(CreditsAlpha(creditsPosition), 0, 255));
  renderer.DrawTextInRect(font.get(), {0, 548, 800, 600}, Colour(200, 200, 200, alpha), "%s",
                          CreditsLine(creditsIndex));
  creditsPosition -= kTickerSpeed * speedFactor;
  if (creditsPosition < 0.0f) {
    creditsPosition = kCreditsRestart;
    creditsIndex = (creditsIndex + 1) % kCreditsLines;
  }
  renderer.DrawRectOutline(0, 540, 799, 599, kBarEdgeColour);
}

// Draws fixed farewell lines in full-width bands at set heights, the address line in
// kAddressColour.
void FrontEnd::DrawExitScreen(Renderer& renderer) const {
  struct Line {
    int top;
    const char* text;
    Colour colour;
  };
  const Line lines[] = {
      {210, "We hope you enjoyed playing Quillfray II", kFarewellColour},
      {270, "Visit our website:", kFarewellColour},
      {290, kMakerWebsite, kAddressColour},
      {310, "for news, updates, maps, forums and more!", kFarewellColour},
      {370, "Press V to visit our website, or any other key to quit...", kFarewellColour},
  };
  for (const Line& line : lines)
    renderer.DrawTextInRect(font.get(), {0, line.top, 800, line.top + 10}, line.colour, "%s", line.text);
}
