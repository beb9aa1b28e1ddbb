// What a snapshot keeps of a soldier: everything that moves it on from here.
#include "anim/skeleton_animation.h"
#include "map/state_archive.h"
#include "soldier/soldier.h"
#include "weapons/weapon_table.h"

namespace {

// More than any table holds; a longer list is no soldier's.
constexpr std::size_t kMaxWeapons = 256;
constexpr std::size_t kMaxPendingLines = 256;
constexpr float kMostHealth = 10000.0f;

template <class Kind>
void FieldPose(StateArchive& archive, SkeletonPose<Kind>& pose) {
  // The vertices lie in one array.
  archive.Points(&pose.vertex(0), SkeletonPose<Kind>::kVertexCount);
}

void FieldAnimation(StateArchive& archive, AnimState& state) {
  archive.Bounded(state.anim, 0, kAnimationsPerSet - 1, "an animation");
  archive.Field(state.cursor.cur);
  archive.Field(state.cursor.next);
  archive.Field(state.cursor.phase);
  archive.Bounded(state.queued, -1, kAnimationsPerSet - 1, "an animation");
}

void FieldBrain(StateArchive& archive, BotState& bot) {
  archive.Field(bot.decisionTimer);
  archive.Field(bot.decisionInterval);
  archive.Bounded(bot.botMode, BotState::kRoaming, BotState::kLyingInWait, "a bot's mode");
  archive.Slot(bot.target);
  archive.Slot(bot.bestCandidate);
  archive.Bounded(bot.scanPos, 0, 1 << 16, "a bot's scan");
  archive.Field(bot.recheckCountdown);
  archive.Field(bot.jetTimer);
  archive.Field(bot.reactionTimer);
  archive.Field(bot.dodgeTimer);
  archive.Field(bot.quietTime);
}

}  // namespace

void Soldier::Transfer(StateArchive& archive, const PlatformNumbering& platforms, const WeaponTable& table,
                       int profiles) {
  FieldPose(archive, upperSkeleton);
  FieldPose(archive, lowerSkeleton);
  archive.Field(bodyBounds);
  archive.Field(name);
  archive.Field(healthBarTimer);
  archive.Field(slowMotion);
  archive.Field(chatTimer);
  archive.Slot(killedBy);
  archive.Slot(lastVictim);
  archive.Field(firstSpawn);
  archive.Field(godMode);
  archive.Field(campBreakDistance);
  archive.Slot(lastAttacker);
  archive.Field(bleedTimer);
  archive.Field(randomJumpTimer);
  archive.Field(jumpFlag);
  archive.Field(frags);
  archive.Field(rank);
  archive.Field(deadTime);
  // Shown as a percentage of the two multiplied, which must fit an int.
  archive.Bounded(health, -kMostHealth, kMostHealth, "a soldier's health");
  archive.Bounded(maxHealth, -kMostHealth, kMostHealth, "a soldier's health");
  archive.Field(jetFuel);
  archive.Field(jetting);
  archive.Field(jetSmokeTimer);
  archive.Field(armour);
  archive.Field(hasHead);
  archive.Field(hasHelmet);
  FieldAnimation(archive, upperAnim);
  FieldAnimation(archive, lowerAnim);
  archive.Field(alive);
  archive.Field(crouched);
  archive.Field(position);
  archive.Field(velocity);
  archive.Field(aimAngle);
  platforms.Field(archive, standingOn);
  archive.Bounded(moveDirection, kNone, kRight, "a direction");
  archive.Bounded(facing, kLeft, kRight, "a facing");
  archive.Field(hurt);
  archive.Field(touchingWall);
  platforms.Field(archive, wallPlatform);
  platforms.Field(archive, jumpedFrom);
  archive.Bounded(team, 0, 2, "a team");
  archive.Field(keepsOwnName);
  archive.Bounded(botProfile, -1, profiles - 1, "a bot profile");
  archive.Field(pendingSpeech, kMaxPendingLines, "lines to say");
  archive.Field(speechTimer);
  FieldBrain(archive, bot);

  // The weapons by section, each with what it has used up. Read back, a weapon of the same
  // section in the same place is kept, as it mostly is when a match goes back a little: making
  // one afresh from the table costs far more than the rest of the soldier.
  const std::size_t count = archive.Count(weapons.size(), kMaxWeapons, 5, "weapons");
  std::vector<std::unique_ptr<Weapon>> carried;
  if (archive.Reading()) carried.swap(weapons);
  for (std::size_t i = 0; i < count && !archive.Failed(); ++i) {
    const std::string_view section =
        archive.Text(archive.Reading() ? std::string_view() : std::string_view(weapons[i]->SectionName()));
    if (archive.Reading()) {
      std::unique_ptr<Weapon> kept = i < carried.size() && carried[i] && carried[i]->SectionName() == section
                                         ? std::move(carried[i])
                                         : CreateWeapon(table, std::string(section));
      if (!kept) return archive.Fail("a soldier carries a weapon the table does not have");
      weapons.push_back(std::move(kept));
    }
    weapons[i]->Transfer(archive);
  }
  archive.Bounded(currentWeapon, -1, static_cast<std::int32_t>(weapons.size()) - 1, "the weapon in hand");
}
