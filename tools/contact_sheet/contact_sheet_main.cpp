// Draws every sprite of the graphics and entity tables, as the game loads them, at natural
// size and doubled, with its name and size beneath, on white 800 x 600 pages:
// docs/contact_sheet.png, or docs/contact_sheet_1.png, _2 ... when one page is not enough.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "picture_session.h"
#include "platform/files.h"
#include "platform/font_face.h"
#include "render/graphics_table.h"
#include "render/renderer.h"
#include "render/sprite.h"

namespace {

constexpr int kMargin = 16;
constexpr int kLineHeight = 16;
constexpr int kScaleGap = 8;  // between the natural-size and the doubled sprite
constexpr int kCellPad = 18;  // between neighbouring cells
constexpr int kLabelGap = 4;  // between the sprites and their name
constexpr Colour kInk{0, 0, 0};
constexpr Colour kQuietInk{110, 110, 110};
constexpr Colour kFrame{215, 215, 215};
constexpr Colour kAlarm{220, 0, 0};
const char* const kTables[] = {"Data\\QFgfx.gtb", "Data\\QFents.etb"};

struct TableSprite {
  std::string table;    // file name of the table
  std::string section;  // the image it is cut from
  std::string name;
  const SpriteDef* sprite = nullptr;  // this line's own sprite; null when the game could not load it
  bool duplicate = false;             // an earlier line has the name, and lookups find that one
};

// The sprite lines of the tables in load order, read by the loader's own rules, each with the
// registry entry it made: the loader adds one for every line whose image is loaded.
std::vector<TableSprite> ReadTables(const GraphicsTable& graphics, std::string& problem) {
  std::vector<TableSprite> sprites;
  std::map<std::string, int> seen;
  int registryIndex = 0;
  for (const char* table : kTables) {
    std::ifstream file(platform::NativePath(table), std::ios::binary);
    if (!file) {
      problem = std::string("cannot read ") + table;
      return {};
    }
    const std::string tableName = std::filesystem::path(platform::NativePath(table)).filename().string();
    std::string section = "UNDEFINED";
    std::string line;
    while (std::getline(file, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.size() > GraphicsTable::kMaxLineLength) line.resize(GraphicsTable::kMaxLineLength);
      if (!line.empty() && line.front() == '[') {
        section = line.size() >= 2 ? line.substr(1, line.size() - 2) : std::string();
        continue;
      }
      char name[GraphicsTable::kMaxLineLength + 2];
      int left, top, right, bottom;
      if (std::sscanf(line.c_str(), "%255s %d,%d,%d,%d", name, &left, &top, &right, &bottom) != 5) continue;
      const bool duplicate = seen[name]++ > 0;
      const SpriteDef* sprite = graphics.FindTexture(section) ? graphics.SpriteAt(registryIndex++) : nullptr;
      sprites.push_back({tableName, section, name, sprite, duplicate});
    }
  }
  if (registryIndex != graphics.SpriteCount()) {
    problem = "the tables and the game's sprite registry disagree";
    return {};
  }
  return sprites;
}

// Where things go on a page, worked out before anything is drawn.
struct Cell {
  const TableSprite* entry;
  int x, width;
};

struct Row {
  std::string heading;  // a section title row when not empty
  std::vector<Cell> cells;
  int spriteBand = 0;  // height of the tallest doubled sprite
  int Height() const { return heading.empty() ? spriteBand + kLabelGap + 2 * kLineHeight + kCellPad : 30; }
};

int SpriteWidth(const SpriteDef& s) { return s.right - s.left; }
int SpriteHeight(const SpriteDef& s) { return s.bottom - s.top; }

std::string SizeText(const TableSprite& entry) {
  if (!entry.sprite) return "not loaded";
  std::string text = std::to_string(SpriteWidth(*entry.sprite)) + " x " + std::to_string(SpriteHeight(*entry.sprite));
  return entry.duplicate ? text + ", name used before" : text;
}

std::vector<Row> LayOut(const std::vector<TableSprite>& sprites, const platform::FontFace& face) {
  auto textWidth = [&face](const std::string& text) {
    int width = 0, height = 0;
    face.MeasureText(text.c_str(), width, height);
    return width;
  };
  std::vector<Row> rows;
  std::string lastSection;
  int x = kMargin;
  for (const TableSprite& entry : sprites) {
    const std::string section = entry.table + ": " + entry.section;
    if (section != lastSection) {
      rows.push_back({section, {}, 0});
      rows.push_back({});
      lastSection = section;
      x = kMargin;
    }
    const int w = entry.sprite ? SpriteWidth(*entry.sprite) : 16;
    const int h = entry.sprite ? SpriteHeight(*entry.sprite) : 16;
    const int width = std::max({3 * w + kScaleGap, textWidth(entry.name), textWidth(SizeText(entry))});
    if (x + width > PictureSession::kWidth - kMargin && !rows.back().cells.empty()) {
      rows.push_back({});
      x = kMargin;
    }
    rows.back().cells.push_back({&entry, x, width});
    rows.back().spriteBand = std::max(rows.back().spriteBand, 2 * h);
    x += width + kCellPad;
  }
  return rows;
}

void DrawFramed(Renderer& renderer, const SpriteDef& sprite, int x, int y, int scale) {
  const int w = SpriteWidth(sprite) * scale, h = SpriteHeight(sprite) * scale;
  // A faint frame shows the sprite's extent where its edges are clear or white.
  renderer.DrawRectOutline(x - 1, y - 1, x + w, y + h, kFrame);
  // Unfiltered, so the doubled copy shows the real pixels.
  renderer.SetTextureFiltering(false);
  renderer.DrawSpriteDefStretched(sprite, x, y, x + w, y + h, 255);
  renderer.SetTextureFiltering(true);
}

void DrawRow(Renderer& renderer, Font* font, const Row& row, int top) {
  if (!row.heading.empty()) {
    renderer.DrawTextInRect(font, {kMargin, top + 4, PictureSession::kWidth - kMargin, top + 4 + kLineHeight}, kInk,
                            "%s", row.heading.c_str());
    renderer.DrawLine(kMargin, top + 24, PictureSession::kWidth - kMargin, top + 24, kFrame, kFrame);
    return;
  }
  for (const Cell& cell : row.cells) {
    const TableSprite& entry = *cell.entry;
    if (entry.sprite) {
      const int w = SpriteWidth(*entry.sprite), h = SpriteHeight(*entry.sprite);
      const int left = cell.x + (cell.width - (3 * w + kScaleGap)) / 2;
      DrawFramed(renderer, *entry.sprite, left, top + (row.spriteBand - h) / 2, 1);
      DrawFramed(renderer, *entry.sprite, left + w + kScaleGap, top + (row.spriteBand - 2 * h) / 2, 2);
    } else {
      const int left = cell.x + cell.width / 2 - 8, y = top + row.spriteBand / 2 - 8;
      renderer.DrawRectOutline(left, y, left + 16, y + 16, kAlarm);
      renderer.DrawLine(left, y, left + 16, y + 16, kAlarm, kAlarm);
      renderer.DrawLine(left + 16, y, left, y + 16, kAlarm, kAlarm);
    }
    const int labelTop = top + row.spriteBand + kLabelGap;
    renderer.DrawTextInRect(font, {cell.x, labelTop, cell.x + cell.width, labelTop + kLineHeight}, kInk, "%s",
                            entry.name.c_str());
    renderer.DrawTextInRect(font, {cell.x, labelTop + kLineHeight, cell.x + cell.width, labelTop + 2 * kLineHeight},
                            entry.sprite && !entry.duplicate ? kQuietInk : kAlarm, "%s", SizeText(entry).c_str());
  }
}

// One page is contact_sheet.png; several are contact_sheet_1.png, _2 ...; pages left over
// from an earlier, longer run go.
std::string PageName(std::size_t index, std::size_t count) {
  return count == 1 ? "docs/contact_sheet.png" : "docs/contact_sheet_" + std::to_string(index + 1) + ".png";
}

void RemoveStalePages(std::size_t count) {
  std::error_code error;
  if (count != 1) std::filesystem::remove("docs/contact_sheet.png", error);
  for (std::size_t index = count == 1 ? 0 : count;; ++index) {
    if (!std::filesystem::remove("docs/contact_sheet_" + std::to_string(index + 1) + ".png", error)) break;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <game folder>\n", argc > 0 ? argv[0] : "gen_contact_sheet");
    return 2;
  }
  PictureSession session(argv[1]);
  if (!session.Problem().empty()) {
    std::fprintf(stderr, "%s\n", session.Problem().c_str());
    return 1;
  }
  std::string problem;
  const std::vector<TableSprite> sprites = ReadTables(session.Graphics(), problem);
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return 1;
  }

  std::unique_ptr<Font> font = session.Draw().CreateFont("Arial", 14, 0);
  const platform::FontFace face("Arial", 14, platform::FontFace::kRegularWeight, false);
  std::vector<Band> bands;
  const std::vector<Row> rows = LayOut(sprites, face);
  for (const Row& row : rows)
    bands.push_back({row.Height(),
                     [&row, &font](Renderer& renderer, int top) { DrawRow(renderer, font.get(), row, top); },
                     !row.heading.empty()});

  std::vector<Picture> pages;
  if (!RenderBands(session, bands, kMargin, false, pages)) {
    std::fprintf(stderr, "%s\n", session.Problem().c_str());
    return 1;
  }
  std::filesystem::create_directories("docs");
  RemoveStalePages(pages.size());
  for (std::size_t i = 0; i < pages.size(); ++i)
    if (!WritePng(PageName(i, pages.size()), pages[i])) return 1;

  // The pages show faults in red; they are also worth a failing exit.
  int faults = 0;
  for (const TableSprite& entry : sprites) {
    if (!entry.sprite) std::fprintf(stderr, "%s: sprite %s is not loaded\n", entry.table.c_str(), entry.name.c_str());
    if (entry.duplicate)
      std::fprintf(stderr, "%s: sprite %s repeats an earlier name\n", entry.table.c_str(), entry.name.c_str());
    faults += !entry.sprite || entry.duplicate;
  }
  std::printf("%zu sprites on %zu page(s)\n", sprites.size(), pages.size());
  return faults ? 1 : 0;
}
