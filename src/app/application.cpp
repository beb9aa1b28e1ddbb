#include "app/application.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "console/commands.h"
#include "console/console.h"
#include "input/input.h"
#include "map/game_map.h"
#include "platform/files.h"
#include "platform/window.h"
#include "render/d3d_renderer.h"
#include "render/gl_renderer.h"
#include "render/graphics_table.h"
#include "render/renderer.h"
#include "sound/sound.h"

namespace {

Application* application = nullptr;

void WriteStartMarker(std::FILE* prelog, const char* marker) {
  if (prelog) std::fputs(marker, prelog);
}

}  // namespace

Application& App() { return *application; }

Application::Application(const RunOptions& options, platform::Window* window)
    : options(options), window(window), clock(options.fixedStep) {
  application = this;
  // prelog.txt tells how far a failed start got.
  std::FILE* prelog = std::fopen("prelog.txt", "w");
  WriteStartMarker(prelog, "------------");
  WriteStartMarker(prelog, "1\n");
  log.Open("Log.txt");
  WriteStartMarker(prelog, "2\n");

  preferences.Load(Preferences::kPath);
  playerName = preferences.Name();

  random.Seed(options.seed ? *options.seed : clock.Milliseconds());
  timer = std::make_unique<FrameTimer>(kTargetFrameRate, [this] { return clock.Counter(); }, clock.Frequency());
  RescanMaps();

  WriteStartMarker(prelog, "3\n");
  if (prelog) std::fclose(prelog);
}

Application::~Application() {
  preferences.Save(Preferences::kPath, playerName);
  StopSound("MenuMusic.wav");
  // Shut down in the order that lets later subsystems still release what they hold:
  // the renderer goes last, so textures and fonts can be freed before it.
  console.reset();
  graphics.reset();
  timer.reset();
  sound.reset();
  input.reset();
  renderer.reset();
  log.Close();
  application = nullptr;
}

void Application::Initialise(RunOptions::RendererKind kind, int bitsPerPixel) {
  if (kind == RunOptions::kDirect3D)
    renderer = std::make_unique<D3DRenderer>(window, kScreenWidth, kScreenHeight, bitsPerPixel);
  else
    renderer = std::make_unique<GLRenderer>(window, kScreenWidth, kScreenHeight, bitsPerPixel);
  renderer->SetClearColour(255, 255, 255);

  graphics = std::make_unique<GraphicsTable>(renderer.get());
  graphics->LoadImageDirectory("Data");
  graphics->LoadImageDirectory("Data\\MapObjects");
  graphics->LoadSpriteTable("Data\\QFgfx.gtb");
  graphics->LoadSpriteTable("Data\\QFents.etb");

  console = std::make_unique<::Console>(renderer.get(), options.consoleLogPath);
  console->SetCommandHandler([this](const std::string& line) { ExecuteCommand(line); });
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
  ReadKeyboard();
  if (!renderer) return;
  renderer->BeginFrame();
  renderer->FillRect(0, 0, kScreenWidth, kScreenHeight, Colour(0, 0, 0));
  if (console) console->Draw(*renderer);
  renderer->EndFrame();
}

void Application::HandleMessage(const platform::WindowMessage& message) {
  // Mouse buttons belong to the map editor and the animator, which arrive with the game;
  // typed characters reach the console through the keyboard, so they need nothing here.
  (void)message;
}

void Application::Log(const char* format, ...) {
  std::va_list values;
  va_start(values, format);
  log.Write(format, values);
  va_end(values);
}

void Application::RescanMaps() {
  maps.clear();
  for (const std::string& name : platform::ListFiles("Data\\Maps", "*.qfm")) {
    std::FILE* file = std::fopen(platform::NativePath("Data\\Maps\\" + name).c_str(), "rb");
    if (!file) continue;
    // A file whose title cannot be read is not offered.
    std::string title;
    const bool readable = static_cast<bool>(ReadMapName(file, title));
    std::fclose(file);
    if (readable) maps.push_back({name, title});
  }
}

namespace {

// The application as the input system's receiver of key events.
class ApplicationKeys : public KeyEventTarget {
 public:
  explicit ApplicationKeys(Application& application) : application(application) {}
  // Command codes are for a running game, and no game runs yet.
  bool AcceptsCommands() const override { return false; }
  void HandleCommand(int code) override { application.HandleCommand(code); }
  void HandleMenuKey(int key) override { application.HandleMenuKey(key); }
  void HandleKeyUp(int key) override { application.HandleKeyUp(key); }

 private:
  Application& application;
};

}  // namespace

void Application::InitialiseInput() {
  input = std::make_unique<InputSystem>(window);
  input->LoadBindings("Data\\binds.cfg");
  input->AttachCommandCodes();
}

void Application::InitialiseSound() {
  sound = SoundSystem::Create();
  sound->loadSoundTable("Data\\QFsnd.stb");
  if (!preferences.sound) sound->setMuted(true);
  if (preferences.music) PlaySound("MenuMusic.wav", true);
}

void Application::ReadKeyboard() {
  if (!input) return;
  ApplicationKeys keys(*this);
  input->Update(console.get(), keys);
}

// Codes belong to the running game and keys to the game or the menus; until those exist,
// the keys that reach here have nothing to do.
void Application::HandleCommand(int code) { (void)code; }

void Application::HandleMenuKey(int key) { (void)key; }

void Application::HandleKeyUp(int key) { (void)key; }

void Application::ExecuteCommand(const std::string& line) {
  if (console) ::ExecuteCommand(*console, line, false);
}

void Application::PlaySound(const std::string& name, bool loop) {
  if (sound) sound->playById(sound->FindSoundFile(name), loop);
}

void Application::StopSound(const std::string& name) {
  if (sound) sound->stopById(sound->FindSoundFile(name));
}
