// Draws the key frames of every body animation in Data/LDefault.qfv and every arm animation in
// Data/UDefault.qfv as stick figures, put together the way a soldier is (arms hung at the neck,
// head and helmet above it), one labelled row an animation, into docs/animation_sheet.png.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "anim/skeleton_animation.h"
#include "picture_session.h"
#include "platform/files.h"
#include "render/graphics_table.h"
#include "render/renderer.h"
#include "render/sprite.h"

namespace {

constexpr float kScale = 3.0f;
constexpr int kMargin = 16;
constexpr int kLabelWidth = 190;  // the column of names at the left of each row
constexpr int kFigureWidth = 96;  // one key frame
constexpr int kLineHeight = 16;
constexpr int kRowPad = 10;
constexpr float kGroundY = 12.0f;  // the feet of a standing soldier: the platform's top
constexpr Colour kInk{0, 0, 0};
constexpr Colour kQuietInk{110, 110, 110};
constexpr Colour kCompanion{165, 165, 165};  // the half that is not the row's animation
constexpr Colour kGround{200, 200, 200};
constexpr Colour kWeaponHand{220, 0, 0};
constexpr float kFramesPerSecond = 80.0f;

// One figure: a body pose and an arm pose, and which of the two the row animates.
struct Figure {
  LowerSkeleton body;
  UpperSkeleton arms;
  bool bodyAnimated;
};

struct AnimationRow {
  std::string name;
  std::string details;
  std::vector<Figure> figures;
  float top = 0, bottom = 0;  // extent of the figures in world units about the origin
};

struct Section {
  std::string title;
  std::vector<AnimationRow> rows;
};

template <class Set>
bool ReadSet(const char* path, Set& set) {
  std::FILE* file = std::fopen(platform::NativePath(path).c_str(), "rb");
  if (!file) {
    std::fprintf(stderr, "cannot open %s\n", path);
    return false;
  }
  const AnimFileResult result = set.read(file);
  std::fclose(file);
  if (!result) std::fprintf(stderr, "%s: %s\n", path, result.message.c_str());
  return static_cast<bool>(result);
}

// The slots the game leaves unused are drawn only when somebody has put frames in them.
template <class Pose>
bool IsUntouched(const SkeletonAnimation<Pose>& animation) {
  const SkeletonAnimation<Pose> fresh;
  return animation.speed == fresh.speed && animation.frames == fresh.frames;
}

template <class Pose>
std::string Details(const SkeletonAnimation<Pose>& animation) {
  char text[96];
  // Each key frame blends into the next over 1 / speed units of the speed factor, which is
  // one unit a frame at 80 frames a second.
  std::snprintf(text, sizeof text, "%zu key frames, %.2f s each", animation.frames.size(),
                animation.speed > 0 ? 1.0f / (animation.speed * kFramesPerSecond) : 0.0f);
  return text;
}

// How the soldier hangs the arms at the neck; aim level, facing left as authored.
UpperSkeleton HungAtNeck(const UpperSkeleton& arms, const LowerSkeleton& body) {
  UpperSkeleton placed = arms;
  placed.translate(body.vertex(0).x, body.vertex(0).y);
  return placed;
}

void MeasureRow(AnimationRow& row) {
  row.top = 0;
  row.bottom = kGroundY;
  for (const Figure& figure : row.figures) {
    const UpperSkeleton arms = HungAtNeck(figure.arms, figure.body);
    // The helmet reaches 10 units above the neck.
    row.top = std::min(row.top, figure.body.vertex(0).y - 10.0f);
    for (int i = 0; i < LowerSkeleton::kVertexCount; ++i) {
      row.top = std::min(row.top, figure.body.vertex(i).y);
      row.bottom = std::max(row.bottom, figure.body.vertex(i).y);
    }
    for (int i = 0; i < UpperSkeleton::kVertexCount; ++i) {
      row.top = std::min(row.top, arms.vertex(i).y);
      row.bottom = std::max(row.bottom, arms.vertex(i).y);
    }
  }
}

int RowHeight(const AnimationRow& row) {
  const int figures = static_cast<int>((row.bottom - row.top) * kScale) + 8 + kLineHeight;
  return std::max(figures, 3 * kLineHeight) + 2 * kRowPad;
}

Section BodySection(const LowerAnimationSet& bodies, const UpperAnimationSet& arms) {
  Section section{"Body animations (Data/LDefault.qfv), arms grey in the first Normal frame", {}};
  for (int i = 0; i < kAnimationsPerSet; ++i) {
    const auto& animation = bodies.animations[i];
    const std::string name = kLowerAnimationNames[i];
    if (name == "Unused" && IsUntouched(animation)) continue;
    AnimationRow row{name == "Unused" ? "Unused slot " + std::to_string(i) : name, Details(animation), {}};
    for (const LowerSkeleton& frame : animation.frames)
      row.figures.push_back({frame, arms.animations[kAnimNormal].frames[0], true});
    section.rows.push_back(std::move(row));
  }
  return section;
}

Section ArmSection(const LowerAnimationSet& bodies, const UpperAnimationSet& arms) {
  Section section{"Arm animations (Data/UDefault.qfv), body grey in the first Standing frame", {}};
  for (int i = 0; i < kAnimationsPerSet; ++i) {
    const auto& animation = arms.animations[i];
    const std::string name = kUpperAnimationNames[i];
    if (name == "Unused" && IsUntouched(animation)) continue;
    AnimationRow row{name == "Unused" ? "Unused slot " + std::to_string(i) : name, Details(animation), {}};
    for (const UpperSkeleton& frame : animation.frames)
      row.figures.push_back({bodies.animations[kAnimStanding].frames[0], frame, false});
    section.rows.push_back(std::move(row));
  }
  return section;
}

class FigurePainter {
 public:
  FigurePainter(Renderer& renderer, const GraphicsTable& graphics)
      : renderer(renderer), head(graphics.FindSprite("Head")), helmet(graphics.FindSprite("helmet")) {}

  // The figure with its origin (the body box's centre) at the given screen point.
  void Draw(const Figure& figure, float originX, float originY) {
    ox = originX;
    oy = originY;
    const UpperSkeleton arms = HungAtNeck(figure.arms, figure.body);
    renderer.SetLineSmoothing(true);
    renderer.SetLineWidth(2.0f);
    // The companion half first, so the animated one reads on top of it.
    if (figure.bodyAnimated) {
      Bones<UpperBodyKind>(arms, kCompanion);
      Bones<LowerBodyKind>(figure.body, kInk);
    } else {
      Bones<LowerBodyKind>(figure.body, kCompanion);
      Bones<UpperBodyKind>(arms, kInk);
    }
    renderer.SetLineWidth(1.0f);
    renderer.SetLineSmoothing(false);
    const WorldPoint hand = arms.vertex(3);
    renderer.FillRect(X(hand.x) - 2, Y(hand.y) - 2, X(hand.x) + 2, Y(hand.y) + 2, kWeaponHand);
    const WorldPoint neck = figure.body.vertex(0);
    Sprite(head, neck.x - 4.0f, neck.y - 8.0f);
    Sprite(helmet, neck.x - 5.0f, neck.y - 10.0f);
  }

 private:
  float X(float x) const { return ox + x * kScale; }
  float Y(float y) const { return oy + y * kScale; }

  template <class Kind>
  void Bones(const SkeletonPose<Kind>& pose, Colour colour) {
    for (const auto& bone : Kind::kBones) {
      const WorldPoint& a = pose.vertex(bone[0]);
      const WorldPoint& b = pose.vertex(bone[1]);
      renderer.DrawLine(X(a.x), Y(a.y), X(b.x), Y(b.y), colour, colour);
    }
  }

  // Top-left corner at the point, as the soldier places its head and helmet, scaled up
  // without filtering so the sprite's pixels stay square.
  void Sprite(const SpriteDef* sprite, float left, float top) {
    if (!sprite) return;
    renderer.SetTextureFiltering(false);
    renderer.DrawSpriteDefStretched(*sprite, X(left), Y(top), X(left + (sprite->right - sprite->left)),
                                    Y(top + (sprite->bottom - sprite->top)), 255);
    renderer.SetTextureFiltering(true);
  }

  Renderer& renderer;
  const SpriteDef* head;
  const SpriteDef* helmet;
  float ox = 0, oy = 0;
};

void DrawRow(Renderer& renderer, const GraphicsTable& graphics, Font* nameFont, Font* font, const AnimationRow& row,
             int top) {
  const int figuresTop = top + kRowPad;
  renderer.DrawText(nameFont, kMargin, figuresTop + kLineHeight / 2, kInk, "%s", row.name.c_str());
  renderer.DrawText(font, kMargin, figuresTop + kLineHeight * 3 / 2, kQuietInk, "%s", row.details.c_str());
  const float originY = figuresTop - row.top * kScale;
  const float groundY = originY + kGroundY * kScale;
  FigurePainter painter(renderer, graphics);
  for (std::size_t i = 0; i < row.figures.size(); ++i) {
    const int left = kLabelWidth + static_cast<int>(i) * kFigureWidth;
    renderer.DrawLine(left + 8, groundY, left + kFigureWidth - 8, groundY, kGround, kGround);
    painter.Draw(row.figures[i], left + kFigureWidth / 2.0f, originY);
    const int numberTop = figuresTop + static_cast<int>((row.bottom - row.top) * kScale) + 8;
    renderer.DrawTextInRect(font, {left, numberTop, left + kFigureWidth, numberTop + kLineHeight}, kQuietInk, "%zu",
                            i + 1);
  }
  const int bottom = top + RowHeight(row) - 1;
  renderer.DrawLine(kMargin, bottom, PictureSession::kWidth - kMargin, bottom, kGround, kGround);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <game folder>\n", argc > 0 ? argv[0] : "gen_animation_sheet");
    return 2;
  }
  PictureSession session(argv[1]);
  if (!session.Problem().empty()) {
    std::fprintf(stderr, "%s\n", session.Problem().c_str());
    return 1;
  }
  LowerAnimationSet bodies;
  UpperAnimationSet arms;
  if (!ReadSet("Data\\LDefault.qfv", bodies) || !ReadSet("Data\\UDefault.qfv", arms)) return 1;
  if (!session.Graphics().FindSprite("Head") || !session.Graphics().FindSprite("helmet"))
    std::fprintf(stderr, "the Head or helmet sprite is missing; figures are drawn without\n");

  std::vector<Section> sections = {BodySection(bodies, arms), ArmSection(bodies, arms)};
  std::unique_ptr<Font> nameFont = session.Draw().CreateFont("Arial", 14, 1);
  std::unique_ptr<Font> font = session.Draw().CreateFont("Arial", 14, 0);

  int widest = 0;
  std::vector<Band> bands;
  for (Section& section : sections) {
    bands.push_back({32,
                     [&section, &nameFont](Renderer& renderer, int top) {
                       renderer.DrawText(nameFont.get(), kMargin, top + 14, kInk, "%s", section.title.c_str());
                       renderer.DrawLine(kMargin, top + 26, PictureSession::kWidth - kMargin, top + 26, kInk, kInk);
                     },
                     true});
    for (AnimationRow& row : section.rows) {
      MeasureRow(row);
      widest = std::max(widest, static_cast<int>(row.figures.size()));
      bands.push_back({RowHeight(row), [&session, &row, &nameFont, &font](Renderer& renderer, int top) {
                         DrawRow(renderer, session.Graphics(), nameFont.get(), font.get(), row, top);
                       }});
    }
  }
  if (kLabelWidth + widest * kFigureWidth > PictureSession::kWidth)
    std::fprintf(stderr, "an animation has too many key frames for one row; the last are cut off\n");

  std::vector<Picture> screens;
  if (!RenderBands(session, bands, kMargin, true, screens)) {
    std::fprintf(stderr, "%s\n", session.Problem().c_str());
    return 1;
  }
  Picture sheet;
  for (const Picture& screen : screens) sheet.Append(screen);
  std::filesystem::create_directories("docs");
  if (!WritePng("docs/animation_sheet.png", sheet)) return 1;
  std::printf("%d animations, %d x %d pixels\n", static_cast<int>(bands.size() - sections.size()), sheet.width,
              sheet.height);
  return 0;
}
