// What a snapshot keeps of each kind of world object, of the list that holds them, and of the
// weapons soldiers carry.
#include <array>
#include <memory>
#include <vector>

#include "map/state_archive.h"
#include "weapons/effects.h"
#include "weapons/projectiles.h"
#include "weapons/weapon_kinds.h"
#include "weapons/world_object.h"

namespace {

// The largest list a match keeps: far beyond what the effect settings let live at once.
constexpr std::size_t kMaxWorldObjects = 1 << 20;
constexpr std::int32_t kMaxSprite = 1 << 16;
// One past the highest tag.
constexpr std::size_t kObjectTagCount = static_cast<std::size_t>(ObjectTag::kSapperBeam) + 1;

std::unique_ptr<WorldObject> MakeBlankObject(ObjectTag tag, Game& game) {
  switch (tag) {
    case ObjectTag::kParticle:
      return std::make_unique<Particle>();
    case ObjectTag::kSeveredHead:
      return std::make_unique<SeveredHead>();
    case ObjectTag::kMuzzleFlash:
      return std::make_unique<MuzzleFlash>();
    case ObjectTag::kShellCasing:
      return std::make_unique<ShellCasing>();
    case ObjectTag::kFlyingHelmet:
      return std::make_unique<FlyingHelmet>();
    case ObjectTag::kLimb:
      return std::make_unique<Limb>();
    case ObjectTag::kBullet:
      return std::make_unique<Bullet>();
    case ObjectTag::kRocket:
      return std::make_unique<Rocket>();
    case ObjectTag::kGrenade:
      return std::make_unique<Grenade>();
    case ObjectTag::kC4Charge:
      return std::make_unique<C4Charge>(game);
    case ObjectTag::kDroppedJetpack:
      return std::make_unique<DroppedJetpack>();
    case ObjectTag::kFlame:
      return std::make_unique<Flame>();
    case ObjectTag::kSapperBeam:
      return std::make_unique<SapperBeam>();
  }
  return nullptr;
}

void FieldColour(StateArchive& archive, Colour& colour) {
  std::uint32_t packed = std::uint32_t{colour.r} | std::uint32_t{colour.g} << 8 | std::uint32_t{colour.b} << 16 |
                         std::uint32_t{colour.a} << 24;
  archive.Field(packed);
  colour = Colour(packed & 0xff, packed >> 8 & 0xff, packed >> 16 & 0xff, packed >> 24);
}

}  // namespace

void WorldObjectList::Transfer(StateArchive& archive, Game& game) {
  const std::size_t count = archive.Count(objects.size(), kMaxWorldObjects, 5, "world objects");
  if (!archive.Reading()) {
    for (const auto& object : objects) {
      auto tag = static_cast<std::int32_t>(object->Tag());
      archive.Field(tag);
      object->Transfer(archive);
    }
    return;
  }
  // A match that goes back a little holds mostly the same kinds of object, so each one read
  // takes an object of its kind out of the list as it was, and the list's own links, instead
  // of going to the heap twice for each. A snapshot holds every field of every kind that
  // plays, so a reused object plays on as a blank one would; what only shows is set again by
  // its next step.
  std::array<std::size_t, kObjectTagCount> kindCount{};
  for (const auto& object : objects) ++kindCount[static_cast<std::size_t>(object->Tag())];
  std::array<std::vector<std::unique_ptr<WorldObject>>, kObjectTagCount> spare;
  for (std::size_t kind = 0; kind < kObjectTagCount; ++kind) spare[kind].reserve(kindCount[kind]);
  for (auto& object : objects) spare[static_cast<std::size_t>(object->Tag())].push_back(std::move(object));
  auto link = objects.begin();
  for (std::size_t i = 0; i < count && !archive.Failed(); ++i) {
    std::int32_t tag = 0;
    archive.Field(tag);
    std::unique_ptr<WorldObject> object;
    if (tag > 0 && tag < static_cast<std::int32_t>(kObjectTagCount) && !spare[tag].empty()) {
      object = std::move(spare[tag].back());
      spare[tag].pop_back();
    } else {
      object = MakeBlankObject(static_cast<ObjectTag>(tag), game);
      if (!object) {
        archive.Fail("it names a kind of world object this game does not have");
        break;
      }
    }
    object->Transfer(archive);
    if (link != objects.end())
      *link++ = std::move(object);
    else
      objects.push_back(std::move(object));
  }
  objects.erase(link, objects.end());
}

void WorldObject::Transfer(StateArchive& archive) { archive.Field(dead); }

void Particle::Transfer(StateArchive& archive) {
  WorldObject::Transfer(archive);
  archive.Field(collides);
  archive.Field(position);
  archive.Field(velocity);
  archive.Field(age);
  archive.Field(angle);
  archive.Field(spin);
  archive.Field(gravity);
  archive.Field(bounce);
  archive.Field(size);
  archive.Field(lifetime);
  archive.Field(scale);
  archive.Field(growth);
  archive.Field(alpha);
  archive.Field(fade);
  // Found by name in the graphics the owner shows with; a match run unseen has none.
  archive.ShownBounded(sprite, 0, kMaxSprite, "a sprite");
  // What only shows is no part of the snapshot: until its next step a restored particle shows
  // the angle it has, not one a reused object was left with.
  if (archive.Reading()) shownAngle = angle;
}

void MuzzleFlash::Transfer(StateArchive& archive) {
  WorldObject::Transfer(archive);
  archive.Field(life);
  archive.Field(position);
  archive.Field(rotation);
  archive.Field(scale);
}

void ShellCasing::Transfer(StateArchive& archive) {
  WorldObject::Transfer(archive);
  archive.Field(shotgun);
  archive.Field(position);
  archive.Field(velocity);
  archive.Field(rotation);
  archive.Field(spin);
}

void FlyingHelmet::Transfer(StateArchive& archive) {
  WorldObject::Transfer(archive);
  archive.Field(position);
  archive.Field(velocity);
  archive.Field(age);
  archive.Field(spin);
  archive.Field(rotation);
}

void Limb::Transfer(StateArchive& archive) {
  WorldObject::Transfer(archive);
  archive.Field(position);
  archive.Field(half);
  archive.Field(velocity);
  archive.Field(spin);
  archive.Field(rotation);
}

void Bullet::Transfer(StateArchive& archive) {
  WorldObject::Transfer(archive);
  archive.Slot(owner);
  archive.Bounded(weapon, kPlainWeapon, kSapper, "a weapon kind");
  archive.Field(explosive);
  archive.Field(helmetKnockChance);
  archive.Field(ricochetChance);
  archive.Field(healthDamage);
  archive.Field(armourDamage);
  archive.Field(life);
  archive.Field(position);
  archive.Field(velocity);
  archive.Bounded(bloodCount, 0, 1000, "a blood count");
}

void Rocket::Transfer(StateArchive& archive) {
  WorldObject::Transfer(archive);
  archive.Slot(owner);
  archive.Field(position);
  archive.Field(direction);
  archive.Field(age);
  archive.Field(rotation);
  archive.Field(smokeTimer);
  // Likewise no exhaust shows until its next step draws the flicker.
  if (archive.Reading()) exhaustScale = 0.0f;
}

void Grenade::Transfer(StateArchive& archive) {
  WorldObject::Transfer(archive);
  archive.Slot(owner);
  archive.Field(position);
  archive.Field(velocity);
  archive.Field(age);
  archive.Field(spin);
  archive.Field(rotation);
}

void C4Charge::Transfer(StateArchive& archive) {
  WorldObject::Transfer(archive);
  archive.Slot(owner);
  archive.Field(gravityFactor);
  archive.Field(position);
  archive.Field(velocity);
  archive.Field(age);
  archive.Field(spin);
  archive.Field(rotation);
}

void DroppedJetpack::Transfer(StateArchive& archive) {
  WorldObject::Transfer(archive);
  archive.Slot(owner);
  archive.Field(position);
  archive.Field(velocity);
  archive.Field(age);
  archive.Field(spin);
  archive.Field(rotation);
}

void Flame::Transfer(StateArchive& archive) {
  WorldObject::Transfer(archive);
  archive.Slot(owner);
  archive.Field(position);
  archive.Field(velocity);
  archive.Field(age);
  archive.Field(spin);
  archive.Field(rotation);
  archive.Field(damage);
  archive.Field(life);
  archive.Field(fade);
  archive.Field(alpha);
  archive.Field(scale);
  archive.Field(smokeTimer);
  archive.Field(burntSomeone);
}

void SapperBeam::Transfer(StateArchive& archive) {
  WorldObject::Transfer(archive);
  archive.Field(from);
  archive.Field(to);
  FieldColour(archive, colour);
  archive.Field(startAlpha);
  archive.Field(endAlpha);
  archive.Field(fade);
}

void Weapon::Transfer(StateArchive& archive) {
  archive.Field(ammo);
  archive.Field(refireTimer);
}

void SniperRifle::Transfer(StateArchive& archive) {
  Weapon::Transfer(archive);
  archive.Field(laserOn);
  archive.Field(targetPoint);
}

void Sapper::Transfer(StateArchive& archive) {
  Weapon::Transfer(archive);
  archive.Field(drainTimer);
}

void Blaster::Transfer(StateArchive& archive) {
  Weapon::Transfer(archive);
  archive.Field(triggerHeld);
}
