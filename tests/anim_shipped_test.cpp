#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "anim/skeleton_animation.h"
#include "temp_folder.h"

namespace {

const std::string kData = std::string(QF_SOURCE_DIR) + "/Data/";

template <class Set>
Set Load(const std::string& fileName) {
  Set set;
  std::FILE* file = std::fopen((kData + fileName).c_str(), "rb");
  EXPECT_NE(file, nullptr) << fileName;
  if (file == nullptr) return set;
  const AnimFileResult result = set.read(file);
  EXPECT_TRUE(result.ok) << fileName << ": " << result.message;
  std::fclose(file);
  return set;
}

// How fast a foot that stays on the ground (y = 12 at both ends of a key interval)
// slides backwards; it must match the body's speed or the feet skate.
template <class Animation>
void ExpectPlantedFeetMatch(const Animation& animation, float bodySpeed, const char* what) {
  const size_t n = animation.frames.size();
  int planted = 0;
  for (size_t k = 0; k < n; ++k) {
    const auto& from = animation.frames[k];
    const auto& to = animation.frames[(k + 1) % n];
    for (int foot : {4, 5}) {
      if (from.vertex(foot).y != 12.0f || to.vertex(foot).y != 12.0f) continue;
      ++planted;
      // Authored facing left, so a foot on the ground moves towards +x.
      EXPECT_NEAR((to.vertex(foot).x - from.vertex(foot).x) * animation.speed, bodySpeed, 0.01f)
          << what << " interval " << k << " foot " << foot;
    }
  }
  EXPECT_GE(planted, 2) << what;
}

TEST(ShippedAnimations, BodySetHasEveryMovePosedByHand) {
  const auto body = Load<LowerAnimationSet>("LDefault.qfv");
  for (int i = 0; i <= kAnimJetting; ++i) {
    const auto& frames = body.animations[i].frames;
    EXPECT_NE(frames[0], LowerSkeleton{}) << kLowerAnimationNames[i];
    EXPECT_GT(body.animations[i].speed, 0.0f) << kLowerAnimationNames[i];
  }
  for (int i = kAnimJetting + 1; i < kAnimationsPerSet; ++i) {
    EXPECT_EQ(body.animations[i].frames.size(), 2u);
    EXPECT_EQ(body.animations[i].speed, 0.008f);
  }
  EXPECT_GE(body.animations[kAnimRunning].frames.size(), 4u);
  EXPECT_GE(body.animations[kAnimEndgame].frames.size(), 4u);
  ExpectPlantedFeetMatch(body.animations[kAnimRunning], 1.8f, "Running");
  ExpectPlantedFeetMatch(body.animations[kAnimCrouchMove], 1.0f, "Crouch Move");
  // Standing feet rest on the bottom of the 24-high body box.
  for (const LowerSkeleton& frame : body.animations[kAnimStanding].frames) {
    EXPECT_EQ(frame.vertex(4).y, 12.0f);
    EXPECT_EQ(frame.vertex(5).y, 12.0f);
  }
}

TEST(ShippedAnimations, ArmSetHoldsTheGunForwardAndCheersAndDroops) {
  const auto arms = Load<UpperAnimationSet>("UDefault.qfv");
  for (int i = 0; i <= kAnimUse; ++i) {
    EXPECT_NE(arms.animations[i].frames[0], UpperSkeleton{}) << kUpperAnimationNames[i];
  }
  for (const UpperSkeleton& frame : arms.animations[kAnimNormal].frames) {
    EXPECT_LT(frame.vertex(3).x, -8.0f);  // the weapon hand reaches forward
  }
  for (const UpperSkeleton& frame : arms.animations[kAnimWinner].frames) {
    EXPECT_LT(frame.vertex(3).y, -8.0f);
    EXPECT_LT(frame.vertex(4).y, -8.0f);
  }
  for (const UpperSkeleton& frame : arms.animations[kAnimLoser].frames) {
    EXPECT_GT(frame.vertex(3).y, 10.0f);
    EXPECT_GT(frame.vertex(4).y, 10.0f);
  }
  // The recoil is a quick one-shot that ends back at the aiming pose.
  const auto& kick = arms.animations[kAnimKick];
  EXPECT_GE(kick.speed, 0.1f);
  EXPECT_NE(kick.frames[1], kick.frames[0]);
}

TEST(ShippedAnimations, RegeneratingGivesTheSameBytes) {
  TempFolder folder;
  const std::string command =
      std::string("\"") + QF_TOOLS_BIN + "/gen_animations\" \"" + folder.Path() + "\"";
  ASSERT_EQ(std::system(command.c_str()), 0);
  for (const char* name : {"LDefault.qfv", "UDefault.qfv"}) {
    EXPECT_EQ(folder.ReadFile(std::string("Data/") + name), ReadWholeFile(kData + name)) << name;
  }
}

}  // namespace
