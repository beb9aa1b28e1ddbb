/*
 * Reads and writes the player's extra settings as Name=value text: Load hands a file's text to
 * Parse, which keeps every line and reads the four known names into the public fields; Text
 * rebuilds those lines with the fields' current values, and Save writes that. Without a Parse
 * first, Text writes a header and the known lines only.
 */
#include "app/settings.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/files.h"

namespace {

constexpr const char* kMusicVolume = "MusicVolume";
constexpr const char* kEffectsVolume = "EffectsVolume";
constexpr const char* kFullscreen = "Fullscreen";
constexpr const char* kFrameRateCap = "FrameRateCap";
constexpr int kMostFramesPerSecond = 1000;
constexpr const char* kHeader = "# Quillfray II settings: Name=value, one a line";

// Everything before the first '='; a line without one gets the empty name, which matches no
// setting.
std::string NameOf(const std::string& line) {
  const std::size_t equals = line.find('=');
  return equals == std::string::npos ? std::string() : line.substr(0, equals);
}

// A whole decimal number within [low, high]; anything else leaves value as it was.
void ReadNumber(const std::string& text, int low, int high, int& value) {
  int parsed = 0;
  char extra = 0;
  // Exactly one conversion means a number with nothing after it: "7" gives 1, "7x" gives 2 and "x"
  // gives 0, so only "7" is read.
  if (std::sscanf(text.c_str(), "%d%c", &parsed, &extra) != 1) return;
  // Out of range is pulled in, not refused: 12 for a volume becomes 10.
  value = std::clamp(parsed, low, high);
}

}  // namespace

bool Settings::Load(const std::string& path) {
  std::ifstream file(platform::NativePath(path), std::ios::binary);
  if (!file) return false;
  std::stringstream text;
  text << file.rdbuf();
  Parse(text.str());
  return true;
}

void Settings::Parse(const std::string& text) {
  // Only the lines reset; settings the text lacks keep their current values.
  lines.clear();
  std::istringstream stream(text);
  std::vector<std::string> seen;
  for (std::string line; std::getline(stream, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    // The first line of a name counts, as it is the one written back.
    const std::string name = NameOf(line);
    if (std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
    seen.push_back(name);
    const std::string value = line.substr(name.size() + (name.empty() ? 0 : 1));
    if (name == kMusicVolume) ReadNumber(value, 0, kMaxVolume, musicVolume);
    if (name == kEffectsVolume) ReadNumber(value, 0, kMaxVolume, effectsVolume);
    if (name == kFrameRateCap) ReadNumber(value, 0, kMostFramesPerSecond, frameRateCap);
    if (name == kFullscreen) {
      // Read through an int, "5" clamps to 1 and counts as on, while an unreadable value keeps the
      // current state.
      int on = fullscreen;
      ReadNumber(value, 0, 1, on);
      fullscreen = on != 0;
    }
  }
}

std::string Settings::Text() const {
  const std::pair<const char*, int> known[] = {{kMusicVolume, musicVolume},
                                               {kEffectsVolume, effectsVolume},
                                               {kFullscreen, fullscreen ? 1 : 0},
                                               {kFrameRateCap, frameRateCap}};
  std::vector<std::string> out;
  if (lines.empty()) out.push_back(kHeader);
  std::vector<bool> done(std::size(known), false);
  for (const std::string& line : lines) {
    const std::string name = NameOf(line);
    std::size_t which = 0;
    while (which < std::size(known) && name != known[which].first) ++which;
    if (which == std::size(known)) {
      out.push_back(line);
    } else if (!done[which]) {
      // The first line of a name takes the value; later repeats would only contradict it.
      out.push_back(name + "=" + std::to_string(known[which].second));
      done[which] = true;
    }
  }
  // Known settings the file lacked are appended in this order.
  for (std::size_t i = 0; i < std::size(known); ++i)
    if (!done[i]) out.push_back(std::string(known[i].first) + "=" + std::to_string(known[i].second));
  std::string text;
  for (const std::string& line : out) text += line + "\n";
  return text;
}

bool Settings::Save(const std::string& path, std::string& error) const {
  const std::string text = Text();
  return platform::WriteFileSafely(path, text.data(), text.size(), error);
}

int Settings::VolumeGain(int volume) {
  // Loudness follows the square of the setting, so each step sounds about as big as the last.
  const int v = std::clamp(volume, 0, kMaxVolume);
  // Integer division truncates: 5 gives 256*25/100 = 64, and 1 gives 2.
  return 256 * v * v / (kMaxVolume * kMaxVolume);
}
