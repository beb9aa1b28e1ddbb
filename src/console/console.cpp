/*
 * Keeps a scrollback of printed lines, an editable input line and a bounded recall history, and
 * draws them as a translucent panel. Print formats into a fixed member buffer and passes the
 * result to AddLine, which also appends it to the optional log file and advances the scroll so the
 * newest lines stay in view. The key and character handlers edit the input. Enter echoes the line,
 * records it in history and hands it to the command handler, while Tab asks the completer for
 * candidates. LoadHistory and SaveHistory move the recall list to and from a file, and LoadHistory
 * resets recall to a fresh line.
 */
#include "console/console.h"

#include <algorithm>
#include <cstdarg>
#include <fstream>

#include "input/input.h"
#include "platform/files.h"
#include "render/renderer.h"

namespace {

constexpr Colour kPanelColour(0, 0, 0, 200);
constexpr Colour kTextColour(255, 0, 0, 255);
constexpr int kTextLeft = 5;
constexpr int kFirstRowTop = 5;
constexpr int kRowHeight = 18;
constexpr int kPromptTop = 280;
constexpr int kFontBold = 1;

}  // namespace

// The banner goes through AddLine, so it is both the first scrollback line and the first log
// entry; a log file that fails to open leaves logFile null and logging off.
Console::Console(Renderer* renderer, const std::string& logPath) {
  if (renderer) font = renderer->CreateFont("System", 16, kFontBold);
  if (!logPath.empty()) logFile = std::fopen(logPath.c_str(), "a");
  AddLine(kBanner);
}

Console::~Console() {
  if (logFile) std::fclose(logFile);
}

// Formats into the member buffer, which vsnprintf cuts at kLineCapacity - 1 characters, then
// stores the result like any other line.
void Console::Print(const char* format, ...) {
  if (!format || !*format) return;
  std::va_list values;
  va_start(values, format);
  std::vsnprintf(text, sizeof text, format, values);
  va_end(values);
  AddLine(text);
}

void Console::AddLine(const char* line) {
  lines.emplace_back(line);
  if (logFile) {
    std::fputs(line, logFile);
    std::fputc('\n', logFile);
    std::fflush(logFile);
  }
  // Keep the newest lines in view.
  const int count = static_cast<int>(lines.size());
  // Scroll advances one step per added line once there are more than kVisibleLines: with 16 lines,
  // scroll 0 becomes 1 and rows 1 to 15 show.
  if (count > kVisibleLines && scroll + kVisibleLines < count) ++scroll;
}

// Opening and closing alike discard the typed line and reset recall to a fresh line.
void Console::Toggle() {
  open = !open;
  input.clear();
  historyIndex = history.size();
}

// Accepts only ASCII space through tilde, and at most 253 characters in the input.
void Console::HandleCharacter(char c) {
  // The prompt and the line end must still fit the buffer a line is printed through.
  if (c >= ' ' && c <= '~' && input.size() + 2 < kLineCapacity) input += c;
}

void Console::HandleKey(int k) {
  if (k == key::kBackspace) {
    if (!input.empty()) input.pop_back();
  } else if (k == key::kEnter) {
    // The typed text is data, never a format.
    Print(">%s", input.c_str());
    const std::string line = std::move(input);
    input.clear();
    // Kept without the space a completion leaves behind.
    const std::string kept = line.substr(0, line.find_last_not_of(' ') + 1);
    if (!kept.empty() && (history.empty() || history.back() != kept)) {
      history.push_back(kept);
      if (history.size() > kHistoryLimit) history.erase(history.begin());
    }
    historyIndex = history.size();
    // The handler receives the line as typed, trailing spaces included.
    if (execute) execute(line);
  } else if (k == key::kUpArrow) {
    Recall(-1);
  } else if (k == key::kDownArrow) {
    Recall(1);
  } else if (k == key::kTab) {
    Complete();
  }
}

// Up stops at the oldest entry and Down at the fresh empty line past the newest.
void Console::Recall(int step) {
  if (step < 0 && historyIndex == 0) return;
  if (step > 0 && historyIndex >= history.size()) return;
  historyIndex += step;
  // Past the newest line comes an empty one, ready for something new.
  input = historyIndex < history.size() ? history[historyIndex] : std::string();
}

void Console::Complete() {
  if (!complete) return;
  const std::vector<std::string> candidates = complete(input);
  if (candidates.empty()) return;
  // The last word starts after the final space, or at 0 when there is none.
  const std::size_t wordStart = input.rfind(' ') == std::string::npos ? 0 : input.rfind(' ') + 1;
  std::string common = candidates.front();
  for (const std::string& candidate : candidates) {
    std::size_t same = 0;
    while (same < common.size() && same < candidate.size() && common[same] == candidate[same]) ++same;
    common.resize(same);
  }
  // Replaces the last word only with a longer shared prefix: with "ro" typed and candidates
  // "rocket" and "rope", "ro" stays and both are listed, while "rocket" alone becomes "rocket "
  // with a space.
  if (common.size() > input.size() - wordStart) input = input.substr(0, wordStart) + common;
  if (candidates.size() == 1) {
    input += ' ';
    return;
  }
  // Several fit: show them, as many as the line holds.
  std::string shown;
  for (const std::string& candidate : candidates) shown += (shown.empty() ? "" : "  ") + candidate;
  Print("%s", shown.c_str());
}

void Console::LoadHistory(const std::string& path) {
  std::ifstream file(platform::NativePath(path));
  history.clear();
  for (std::string line; std::getline(file, line);) {
    // Drops a carriage return left by CRLF files, skips blank lines, cuts each line to
    // kLineCapacity - 1 characters, then keeps only the newest kHistoryLimit.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) history.push_back(line.substr(0, kLineCapacity - 1));
  }
  if (history.size() > kHistoryLimit) history.erase(history.begin(), history.end() - kHistoryLimit);
  historyIndex = history.size();
}

bool Console::SaveHistory(const std::string& path, std::string& error) const {
  std::string text;
  for (const std::string& line : history) text += line + "\n";
  return platform::WriteFileSafely(path, text.data(), text.size(), error);
}

void Console::Draw(Renderer& renderer) {
  if (!open) return;
  // The panel fills even without a font; rows are 18 pixels apart from y 5, so the 15th sits at
  // 257, above the prompt at 280.
  renderer.FillRect(0, 0, 800, 300, kPanelColour);
  if (!font) return;
  const int count = static_cast<int>(lines.size());
  for (int i = scroll; i < count && i - scroll < kVisibleLines; ++i)
    renderer.DrawText(font.get(), kTextLeft, kFirstRowTop + kRowHeight * (i - scroll), kTextColour, "%s",
                      lines[i].c_str());
  renderer.DrawText(font.get(), kTextLeft, kPromptTop, kTextColour, ">%s", input.c_str());
}
