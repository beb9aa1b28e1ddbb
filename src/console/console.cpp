#include "console/console.h"

#include <cctype>
#include <cstdarg>

#include "input/input.h"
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

Console::Console(Renderer* renderer, const std::string& logPath) {
  if (renderer) font = renderer->CreateFont("System", 16, kFontBold);
  if (!logPath.empty()) logFile = std::fopen(logPath.c_str(), "a");
  AddLine(kBanner);
}

Console::~Console() {
  if (logFile) std::fclose(logFile);
}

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
  if (count > kVisibleLines && scroll + kVisibleLines < count) ++scroll;
}

void Console::Toggle() {
  open = !open;
  input.clear();
}

void Console::HandleKey(int k, bool shift) {
  if (key::IsLetter(k)) {
    const char letter = static_cast<char>(k + 61);
    input += shift ? static_cast<char>(std::toupper(static_cast<unsigned char>(letter))) : letter;
  } else if (key::IsDigit(k)) {
    input += static_cast<char>(k + 22);
  } else if (k == key::kSpace) {
    input += ' ';
  } else if (k == key::kPeriod) {
    input += '.';
  } else if (k == key::kBackspace) {
    if (!input.empty()) input.pop_back();
  } else if (k == key::kEnter) {
    // The typed text is data, never a format.
    Print(">%s", input.c_str());
    const std::string line = std::move(input);
    input.clear();
    if (execute) execute(line);
  }
}

void Console::Draw(Renderer& renderer) {
  if (!open) return;
  renderer.FillRect(0, 0, 800, 300, kPanelColour);
  if (!font) return;
  const int count = static_cast<int>(lines.size());
  for (int i = scroll; i < count && i - scroll < kVisibleLines; ++i)
    renderer.DrawText(font.get(), kTextLeft, kFirstRowTop + kRowHeight * (i - scroll), kTextColour, "%s",
                      lines[i].c_str());
  renderer.DrawText(font.get(), kTextLeft, kPromptTop, kTextColour, ">%s", input.c_str());
}
