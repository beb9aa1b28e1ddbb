#pragma once
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Font;
class Renderer;

// The drop-down text panel: every line printed since start-up, the line being typed, and the
// command line run on Enter.
class Console {
 public:
  static constexpr int kVisibleLines = 15;
  static constexpr std::size_t kLineCapacity = 256;
  static constexpr const char* kBanner = " *** Quillfray II Console System *** ";
  // Lines Up and Down can recall, also from earlier runs.
  static constexpr std::size_t kHistoryLimit = 100;
  static constexpr const char* kHistoryPath = "Data\\console_history.txt";

  // Without a renderer the console has no font and draws no text. A log path that is not
  // empty receives every line, appended and flushed as it is printed.
  Console(Renderer* renderer, const std::string& logPath);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // printf rules; an empty format prints nothing; a line longer than the buffer is cut.
  void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void Toggle();
  bool IsOpen() const { return open; }
  // An editing key while the console is open: Backspace, Enter runs the line, Up and Down
  // recall earlier lines, Tab completes the last word.
  void HandleKey(int key);
  // A typed character while the console is open: printable ones join the line, others are
  // dropped.
  void HandleCharacter(char c);
  // The panel, when open; drawn last in the frame.
  void Draw(Renderer& renderer);

  // What Enter does with the typed line, after printing it.
  void SetCommandHandler(std::function<void(const std::string&)> handler) { execute = std::move(handler); }
  // What Tab offers: the whole words that could stand for the last word of the typed line.
  using Completer = std::function<std::vector<std::string>(const std::string& line)>;
  void SetCompleter(Completer completer) { complete = std::move(completer); }

  // The recalled lines, one a line in the file; a missing file is an empty history.
  void LoadHistory(const std::string& path);
  // Through a temporary file; false with a reason when it cannot be written.
  bool SaveHistory(const std::string& path, std::string& error) const;
  const std::vector<std::string>& History() const { return history; }

  const std::vector<std::string>& Lines() const { return lines; }
  int Scroll() const { return scroll; }
  const std::string& Input() const { return input; }

 private:
  void AddLine(const char* text);
  void Recall(int step);
  void Complete();

  std::unique_ptr<Font> font;
  std::string input;
  bool open = false;
  int scroll = 0;
  std::vector<std::string> lines;
  char text[kLineCapacity];
  std::FILE* logFile = nullptr;
  std::function<void(const std::string&)> execute;
  Completer complete;
  std::vector<std::string> history;
  std::size_t historyIndex = 0;  // history.size() while the line is a new one
};
