#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Font;
class Renderer;

// The maker's web address: shown on the farewell screen, opened at exit when the player asks.
inline constexpr const char* kMakerWebsite = "https://quillfray.example.org/";

// The menus shown while no game runs (main menu, map selection for free-for-all and for team
// games, options, controls, the replay list) with their title bar, bottom bar and credits ticker, and the farewell
// screen. Owned by the application; reaches the map list, preferences, sounds and games through App().
class FrontEnd {
 public:
  enum MenuState : int {
    kMainMenu = 0,
    kMapSelectionFfa = 1,
    kMapSelectionTeam = 2,
    kOptions = 3,
    kControls = 4,
    kReplays = 5,
    kLobby = 6,
    kJoinAddress = 7
  };
  // The bots' level sits beneath the frag limit, one step further right.
  enum SetupColumn : int { kMaxClientsColumn = 0, kMapColumn = 1, kFragLimitColumn = 2, kBotSkillColumn = 3 };
  enum MainEntry : int { kFfaGame, kTeamGame, kMapEditor, kOptionsEntry, kQuit, kHostGame, kJoinGame, kMainEntries };
  enum OptionEntry : int {
    kPlayerName,
    kSound,
    kGraphicsQuality,
    kEffectsScaling,
    kBotchat,
    kBotSkillEntry,
    kMusicVolume,
    kEffectsVolume,
    kControlsEntry,
    kReplaysEntry,
    kOptionEntries
  };

  static constexpr int kCreditsLines = 11;
  static constexpr float kCreditsStart = 800.0f;
  static constexpr float kCreditsRestart = 1030.0f;
  static constexpr std::size_t kMaxNameLength = 14;
  static constexpr std::size_t kMaxAddressLength = 40;
  static constexpr int kDefaultMaxClients = 4;
  static constexpr int kMostClients = 32;
  static constexpr int kDefaultFragLimit = 30;
  static constexpr int kLeastFragLimit = 5;
  static constexpr int kMostFragLimit = 1000;
  static constexpr int kFragLimitStep = 5;
  static constexpr const char* kEditorMap = "new.qfm";
  static constexpr int kEditorMaxClients = 8;
  static constexpr const char* kMoveSound = "menu1.wav";
  static constexpr const char* kSelectSound = "menu3.wav";

  FrontEnd();
  ~FrontEnd();
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;

  // The menus' text face (the console's); made once the renderer exists, gone before it goes.
  void CreateFont(Renderer& renderer);
  void ReleaseFont();

  // The screen of the current menu state with its bars; moves the ticker on by speedFactor.
  void Draw(Renderer& renderer, float speedFactor);
  void DrawExitScreen(Renderer& renderer) const;
  // A key press while no game runs and the farewell screen is not showing.
  void HandleKey(int key);
  // A game has finished: back to the main menu with its first entry highlighted.
  void ReturnToMainMenu();

  int State() const { return menuState; }
  int Cursor() const { return menuCursor; }
  int Column() const { return setupColumn; }
  int MaxClients() const { return setupMaxClients; }
  int FragLimit() const { return setupFragLimit; }
  float CreditsPosition() const { return creditsPosition; }
  int CreditsIndex() const { return creditsIndex; }
  // The controls screen waits for the key to bind to this action slot; -1 when it does not.
  int BindingSlot() const { return bindingSlot; }
  // What the join screen has typed of the host's address.
  const std::string& JoinAddress() const { return joinAddress; }
  // The controls screen's last word on what a key press did ("Space moved from Fire to Jump.").
  const std::string& ControlsNote() const { return controlsNote; }
  // Lines the main menu shows beneath its entries for as long as they hold (nothing is saved).
  void SetMainMenuNotice(std::vector<std::string> lines) { mainMenuNotice = std::move(lines); }
  // Why the last network game or attempt ended, shown on the main menu and the join screen
  // until the next attempt; empty for none.
  void SetNetworkNotice(std::string text) { networkNotice = std::move(text); }
  const std::string& NetworkNotice() const { return networkNotice; }

  // Entry i of the current list as shown (map title, option with its value, main menu entry).
  std::string EntryText(int i) const;
  int EntryCount() const;
  static const char* Title(int state);
  // Line index of the ticker, wrapped into range.
  static const char* CreditsLine(int index);
  // Alpha of the ticker line at this position: fades in above 800, out below 115.
  static int CreditsAlpha(float position);

 private:
  void MoveUp();
  void MoveDown();
  void ChangeOption(int direction);
  void Select();
  void Back();
  void EditName(int key);
  // The join screen: letters, digits and periods of the host's address, Space for the colon
  // before a port; Enter joins.
  void HandleJoinKey(int key);
  // The lobby: the host's Enter goes on to the map, Escape leaves the network game.
  void HandleLobbyKey(int key);
  void ToggleSound();
  // The bots' level one step up or down, wrapping round when wrap is set, else stopping at the ends.
  void StepBotSkill(int direction, bool wrap);
  void StepVolume(int& volume, int direction, bool wrap);
  void EnterMapSelection(int state);
  void HandleControlsKey(int key);
  void BindKey(int key);
  void SaveBindings();
  bool InMapSelection() const { return menuState == kMapSelectionFfa || menuState == kMapSelectionTeam; }
  // The entries centred between left and right, the highlighted one in the middle.
  void DrawList(Renderer& renderer, int left = 300, int right = 500) const;
  void EnterReplays();
  void DrawBars(Renderer& renderer, float speedFactor);

  std::unique_ptr<Font> font;
  int menuState = kMainMenu;
  int menuCursor = 0;
  float creditsPosition = kCreditsStart;
  int creditsIndex = 0;
  int setupColumn = kMapColumn;
  int setupMaxClients = kDefaultMaxClients;
  int setupFragLimit = kDefaultFragLimit;
  int bindingSlot = -1;
  std::string controlsNote;
  std::vector<std::string> mainMenuNotice;
  std::string networkNotice;
  std::string joinAddress = "127.0.0.1";
};
