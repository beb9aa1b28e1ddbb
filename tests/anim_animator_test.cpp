// The animator inside a headless game: stepping through frames and animations, adding,
// deleting and clearing frames within their limits, picking and moving vertices with the
// mouse, previewing and changing the speed, switching body halves, and saving both sets to
// their files through temporary files. No window exists, so the cursor is placed by hand;
// the animator's camera puts world and screen together.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include "anim/animator.h"
#include "app_fixture.h"
#include "file_size_limit.h"
#include "game/game.h"
#include "input/input.h"
#include "platform/key_names.h"

namespace {

// Key events go nowhere; only the held state matters here.
class IgnoringTarget : public KeyEventTarget {
 public:
  bool AcceptsCommands() const override { return false; }
  void HandleCommand(int) override {}
  void HandleMenuKey(int) override {}
  void HandleKeyUp(int) override {}
};

template <class Set>
Set ReadSet(const std::string& path) {
  Set set;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  EXPECT_NE(file, nullptr) << path;
  if (!file) return set;
  EXPECT_TRUE(set.read(file)) << path;
  std::fclose(file);
  return set;
}

class AnimatorTest : public testing::Test {
 protected:
  AnimatorTest() {
    game = std::make_unique<Game>(1, Game::kFreeForAll, App().NewGameSetUp(true));
    // Standing gets a third frame, each frame's neck marked by its index, so frames tell apart.
    auto& standing = game->bodyAnimations.animations[kAnimStanding];
    standing.addFrame();
    for (int f = 0; f < 3; ++f) standing.frames[f].vertex(0) = {static_cast<float>(f), -14.0f - f};
    game->camera.SetPosition(-200.0f, 75.0f);
    // Shown without a renderer: the arrows are read from the application's keys.
    game->view = [] {
      FrameView view;
      view.keyboard = App().Input();
      return view;
    };
    game->HandleCommand(command::kOpenAnimator);
  }

  Animator& Tool() { return *game->GetAnimator(); }
  void Frame() { game->RunFrame(); }
  void Commands(std::initializer_list<int> codes) {
    for (int code : codes) game->HandleCommand(code);
  }
  void ClickLeft(int x, int y) {
    Tool().PlaceCursor(x, y);
    game->OnLeftButtonDown();
    game->OnLeftButtonUp();
  }
  void ClickRight(int x, int y) {
    Tool().PlaceCursor(x, y);
    game->OnRightButtonDown();
  }
  LowerSkeleton& BodyFrame(int anim, int frame) { return game->bodyAnimations.animations[anim].frames[frame]; }
  UpperSkeleton& ArmFrame(int anim, int frame) { return game->armAnimations.animations[anim].frames[frame]; }
  static int LeftoverTemporaries() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("Data")) count += entry.path().extension() == ".tmp";
    return count;
  }

  ScopedApplication scoped;
  std::unique_ptr<Game> game;
};

TEST_F(AnimatorTest, OpensOnTheFirstBodyFrameWithWorldAndScreenTogetherAndClosesWithItsCode) {
  ASSERT_NE(game->GetAnimator(), nullptr);
  EXPECT_EQ(game->camera.X(), 0.0f);
  EXPECT_EQ(game->camera.Y(), 0.0f);
  EXPECT_FALSE(Tool().upperBody);
  EXPECT_EQ(Tool().animIndex, 0);
  EXPECT_EQ(Tool().frameIndex, 0);
  EXPECT_EQ(Tool().selectedVertex, 0);
  EXPECT_FALSE(Tool().playing);
  ASSERT_EQ(Tool().buttons.size(), 7u);
  EXPECT_EQ(Tool().buttons.front().label, "Save");
  EXPECT_EQ(Tool().buttons.back().label, ">>>");

  // The editor's code reaches the animator while it is open, which ignores it.
  Tool().frameIndex = 2;
  Commands({command::kOpenEditor});
  EXPECT_EQ(game->Editor(), nullptr);
  EXPECT_EQ(Tool().frameIndex, 2);

  // Escape closes through the same code; the frame in which it closes deletes it.
  game->HandleKey(key::kEscape);
  EXPECT_FALSE(game->quitPrompt);
  ASSERT_NE(game->GetAnimator(), nullptr);
  Frame();
  EXPECT_EQ(game->GetAnimator(), nullptr);

  // Every opening starts afresh.
  Commands({command::kOpenAnimator});
  EXPECT_EQ(Tool().frameIndex, 0);
}

TEST_F(AnimatorTest, TheResultsCloseTheAnimatorSoEscapeStillLeavesThem) {
  // A frag limit reached just before the animator opened: the countdown runs out under it.
  game->endCountdown = 0.5f;
  Frame();
  ASSERT_TRUE(game->IsShowingResults());
  EXPECT_EQ(game->GetAnimator(), nullptr);
  game->HandleKey(key::kEscape);
  EXPECT_TRUE(game->IsFinished());
  // Nor does the animator open over the results.
  Commands({command::kOpenAnimator});
  EXPECT_EQ(game->GetAnimator(), nullptr);
}

TEST_F(AnimatorTest, FrameAndAnimationStepsStayInsideTheSet) {
  struct Case {
    const char* what;
    int startAnim, startFrame;
    std::initializer_list<int> codes;
    int anim, frame;
  };
  const Case cases[] = {
      {">>> walks to the last frame and stops", 0, 0, {10, 10, 10, 10}, 0, 2},
      {"<<< on the first frame does nothing", 0, 0, {11}, 0, 0},
      {"<<< walks back", 0, 2, {11}, 0, 1},
      {"Cycle Anims goes to the next animation's first frame", 0, 2, {13}, 1, 0},
      {"Cycle Anims on the last animation goes to the first", 9, 1, {13}, 0, 0},
      {"unknown codes do nothing", 0, 1, {12, 20, 21, 24, 25, 99}, 0, 1},
  };
  for (const Case& c : cases) {
    Tool().animIndex = c.startAnim;
    Tool().frameIndex = c.startFrame;
    Commands(c.codes);
    EXPECT_EQ(Tool().animIndex, c.anim) << c.what;
    EXPECT_EQ(Tool().frameIndex, c.frame) << c.what;
  }

  // While previewing, neither frames nor animations change.
  Tool().animIndex = 0;
  Tool().frameIndex = 1;
  Commands({Animator::kTogglePreview, 10, 11, 13});
  EXPECT_EQ(Tool().animIndex, 0);
  EXPECT_EQ(Tool().frameIndex, 1);
  Commands({Animator::kTogglePreview});
  EXPECT_FALSE(Tool().playing);
}

TEST_F(AnimatorTest, FramesAreAddedDeletedAndClearedWithinTheLimits) {
  const auto& standing = game->bodyAnimations.animations[kAnimStanding];
  const LowerSkeleton middle = standing.frames[1];
  const LowerSkeleton last = standing.frames[2];

  // Add: a default pose at the end, the frame shown unchanged.
  Tool().frameIndex = 1;
  Commands({Animator::kAddFrame});
  ASSERT_EQ(standing.frames.size(), 4u);
  EXPECT_EQ(standing.frames[3], LowerSkeleton{});
  EXPECT_EQ(Tool().frameIndex, 1);

  // Delete removes the frame shown and goes back to the first.
  Tool().frameIndex = 3;
  Commands({Animator::kDeleteFrame});
  ASSERT_EQ(standing.frames.size(), 3u);
  EXPECT_EQ(standing.frames[2], last);
  EXPECT_EQ(Tool().frameIndex, 0);
  Tool().frameIndex = 1;
  Commands({Animator::kDeleteFrame});
  ASSERT_EQ(standing.frames.size(), 2u);
  EXPECT_EQ(standing.frames[1], last);
  EXPECT_NE(standing.frames[1], middle);

  // Two frames are the least: delete then does nothing.
  Tool().frameIndex = 1;
  Commands({Animator::kDeleteFrame});
  EXPECT_EQ(standing.frames.size(), 2u);
  EXPECT_EQ(Tool().frameIndex, 1);

  // Clear: two default frames, the first one shown; the speed is the animation's own business.
  game->bodyAnimations.animations[kAnimStanding].speed = 0.02f;
  Commands({Animator::kAddFrame, Animator::kAddFrame, Animator::kClearFrames});
  ASSERT_EQ(standing.frames.size(), 2u);
  EXPECT_EQ(standing.frames[0], LowerSkeleton{});
  EXPECT_EQ(standing.frames[1], LowerSkeleton{});
  EXPECT_EQ(Tool().frameIndex, 0);
  EXPECT_EQ(Tool().FrameCount(), 2);
}

TEST_F(AnimatorTest, LeftClickPicksTheNearestDrawnVertexAndRightClickMovesIt) {
  Frame();
  // The default figure drawn at (400, 300): neck (400, 286) for frame 0 is marked (0, -14).
  EXPECT_EQ(Tool().ShownVertex(0).x, 400.0f);
  EXPECT_EQ(Tool().ShownVertex(0).y, 286.0f);

  ClickLeft(406, 313);  // nearest the right foot (405, 312)
  EXPECT_EQ(Tool().selectedVertex, 5);
  // Equal distances from both knees (395, 305) and (405, 305): the lower index wins.
  ClickLeft(400, 305);
  EXPECT_EQ(Tool().selectedVertex, 2);

  ClickRight(380, 330);
  EXPECT_EQ(BodyFrame(0, 0).vertex(2).x, -20.0f);
  EXPECT_EQ(BodyFrame(0, 0).vertex(2).y, 30.0f);
  EXPECT_EQ(BodyFrame(0, 1).vertex(2).x, -5.0f) << "only the frame being edited moves";
  Frame();
  EXPECT_EQ(Tool().ShownVertex(2).x, 380.0f);

  // A button runs its command and still moves the selection to the vertex nearest the click.
  Tool().frameIndex = 0;
  ClickLeft(700, 535);  // ">>>"
  EXPECT_EQ(Tool().frameIndex, 1);
  EXPECT_EQ(Tool().selectedVertex, 5);
  // Button edges count as inside; the first button in the list that holds the point wins.
  ClickLeft(150, 520);  // "<<<"'s top right corner
  EXPECT_EQ(Tool().frameIndex, 0);
  ClickLeft(151, 520);  // between "<<<" and "Save": no button
  EXPECT_EQ(Tool().frameIndex, 0);
}

TEST_F(AnimatorTest, PreviewIgnoresLeftClicksButRightClicksStillEditTheFrame) {
  Frame();
  ClickLeft(400, 286);
  ASSERT_EQ(Tool().selectedVertex, 0);
  Tool().frameIndex = 1;
  Commands({Animator::kTogglePreview});
  Frame();

  ClickLeft(700, 535);  // ">>>" and a foot: neither reacts
  EXPECT_EQ(Tool().frameIndex, 1);
  EXPECT_EQ(Tool().selectedVertex, 0);

  ClickRight(410, 280);
  EXPECT_EQ(BodyFrame(0, 1).vertex(0).x, 10.0f);
  EXPECT_EQ(BodyFrame(0, 1).vertex(0).y, -20.0f);

  // V (14) goes back to editing; the preview cursor is kept across the switch.
  const FrameCursor before = Tool().lowerCursor;
  Commands({command::kToolKeyV});
  EXPECT_FALSE(Tool().playing);
  Frame();
  EXPECT_EQ(Tool().lowerCursor.phase, before.phase);
}

TEST_F(AnimatorTest, PreviewAdvancesTheAnimationAndTheArrowsChangeItsSpeed) {
  scoped.App().InitialiseInput();
  InputSystem& input = *scoped.App().Input();
  IgnoringTarget target;
  auto hold = [&](const char* name, bool down) {
    input.Device()->Feed({{platform::KeyCodeOfName(name), down}});
    input.Update(nullptr, target);
  };

  auto& standing = game->bodyAnimations.animations[kAnimStanding];
  standing.speed = 0.25f;
  Commands({Animator::kTogglePreview});
  Frame();
  Frame();
  // Half-way from frame 0 to frame 1: the neck marks are (0, -14) and (1, -15), shown at (400, 300).
  EXPECT_EQ(Tool().lowerCursor.phase, 0.5f);
  EXPECT_FLOAT_EQ(Tool().ShownVertex(0).x, 400.5f);
  EXPECT_FLOAT_EQ(Tool().ShownVertex(0).y, 285.5f);

  hold("UpArrow", true);
  standing.speed = 0.008f;
  for (int i = 0; i < 100; ++i) Frame();
  EXPECT_NEAR(standing.speed, 0.108f, 1e-4f);
  hold("UpArrow", false);

  // Slowing down stops at a standstill: a negative speed would run the pose off its key frames.
  hold("DownArrow", true);
  for (int i = 0; i < 200; ++i) Frame();
  EXPECT_EQ(standing.speed, 0.0f);
  const WorldPoint neck = Tool().ShownVertex(0);
  Frame();
  EXPECT_EQ(Tool().ShownVertex(0).x, neck.x);
  EXPECT_EQ(Tool().ShownVertex(0).y, neck.y);
  hold("DownArrow", false);

  // The arrows mean nothing while editing.
  Commands({Animator::kTogglePreview});
  hold("UpArrow", true);
  Frame();
  EXPECT_EQ(standing.speed, 0.0f);
}

TEST_F(AnimatorTest, SwitchingBodyHalvesKeepsTheIndicesInsideTheShownPoseAndEditsOnlyThatHalf) {
  // The sixth body vertex has no arm counterpart.
  Tool().selectedVertex = 5;
  Tool().frameIndex = 2;
  Commands({command::kToolKeyU});
  EXPECT_TRUE(Tool().upperBody);
  EXPECT_STREQ(Tool().AnimationName(), "Normal");
  EXPECT_EQ(Tool().selectedVertex, 4);
  EXPECT_EQ(Tool().frameIndex, 1) << "the arms' Normal holds two frames";

  ClickRight(410, 320);
  EXPECT_EQ(ArmFrame(0, 1).vertex(4).x, 10.0f);
  EXPECT_EQ(ArmFrame(0, 1).vertex(4).y, 20.0f);
  EXPECT_EQ(BodyFrame(0, 1).vertex(4).x, -5.0f) << "the body is not touched";

  Frame();
  ClickLeft(390, 308);  // the arms' right hand (-10, 8)
  EXPECT_EQ(Tool().selectedVertex, 3);
}

TEST_F(AnimatorTest, SaveWritesBothSetsThatReadBackAsEdited) {
  std::filesystem::create_directories("Data");
  Frame();
  ClickLeft(400, 286);
  ClickRight(390, 270);
  Commands({command::kToolKeyU, Animator::kAddFrame, Animator::kCycleAnims});
  game->armAnimations.animations[1].speed = 0.03f;
  Commands({Animator::kSave});

  const auto body = ReadSet<LowerAnimationSet>("Data/LDefault.qfv");
  const auto arms = ReadSet<UpperAnimationSet>("Data/UDefault.qfv");
  for (int i = 0; i < kAnimationsPerSet; ++i) {
    EXPECT_EQ(body.animations[i].frames, game->bodyAnimations.animations[i].frames) << i;
    EXPECT_EQ(body.animations[i].speed, game->bodyAnimations.animations[i].speed) << i;
    EXPECT_EQ(arms.animations[i].frames, game->armAnimations.animations[i].frames) << i;
    EXPECT_EQ(arms.animations[i].speed, game->armAnimations.animations[i].speed) << i;
  }
  EXPECT_EQ(body.animations[0].frames[0].vertex(0).x, -10.0f);
  EXPECT_EQ(body.animations[0].frames[0].vertex(0).y, -30.0f);
  EXPECT_EQ(arms.animations[0].frames.size(), 3u);
  EXPECT_EQ(arms.animations[1].speed, 0.03f);
  // Ten records of 6 and 5 vertices: 3 + 9 x 2 body frames, 3 + 9 x 2 arm frames.
  EXPECT_EQ(std::filesystem::file_size("Data/LDefault.qfv"), 10u * 8u + 21u * 48u);
  EXPECT_EQ(std::filesystem::file_size("Data/UDefault.qfv"), 10u * 8u + 21u * 40u);
  EXPECT_EQ(LeftoverTemporaries(), 0);
  EXPECT_EQ(scoped.LogText().find("Unable to save"), std::string::npos);
}

TEST_F(AnimatorTest, AFailedSaveLeavesTheOldFileWholeAndStillSavesTheOther) {
  const std::string shipped = "shipped body animations";
  scoped.Folder().WriteFile("Data/LDefault.qfv", shipped);
  ClickRight(390, 270);
  {
    // Room for the arms' set (920 bytes) but not the body's (1088), whose frames have one
    // vertex more: the body's file cannot be completed.
    FileSizeLimit limit(1000);
    EXPECT_FALSE(Tool().Save());
  }
  EXPECT_EQ(scoped.Folder().ReadFile("Data/LDefault.qfv"), shipped);
  EXPECT_EQ(LeftoverTemporaries(), 0);
  EXPECT_NE(scoped.LogText().find("Unable to save animations \"Data\\LDefault.qfv\""), std::string::npos)
      << scoped.LogText();
  EXPECT_NE(scoped.LogText().find("File too large"), std::string::npos) << scoped.LogText();
  EXPECT_EQ(ReadSet<UpperAnimationSet>("Data/UDefault.qfv").animations[0].frames,
            game->armAnimations.animations[0].frames);

  // Without its folder nothing is written and nothing is left behind.
  std::filesystem::remove_all("Data");
  EXPECT_FALSE(Tool().Save());
  EXPECT_FALSE(std::filesystem::exists("Data"));
}

TEST_F(AnimatorTest, EditsStayInTheGameAfterClosingAndSoldiersPlayThem) {
  Frame();
  ClickLeft(400, 286);
  ClickRight(400, 250);
  Commands({Animator::kClose});
  Frame();
  ASSERT_EQ(game->GetAnimator(), nullptr);
  EXPECT_EQ(BodyFrame(0, 0).vertex(0).y, -50.0f);

  LowerSkeleton pose;
  AnimState state;
  game->bodyAnimations.play(pose, state, 0.0f);
  EXPECT_EQ(pose.vertex(0).y, -50.0f);
}

}  // namespace
