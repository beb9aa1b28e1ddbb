/*
 * Carries out a soldier's controls, items, weapon ring and per-frame movement. The control methods
 * (Move, Jump, ToggleCrouch, SetJetting, aiming) only change state, and Update reads that state on
 * the next frame. Update sets the velocity from gravity and the run speed, and plays the two
 * skeleton animations. It then turns the arms by the aim angle, moves the body box against nearby
 * platforms in Collide, and places both skeletons at the new position in PoseInWorld. Anything
 * that needs the game, such as effects, a thrown jetpack, the jet sound or a fatal fall, comes
 * back in SoldierFrameEvents rather than being done here.
 */
#include "soldier/soldier.h"

#include <algorithm>
#include <cmath>

#include "app/geometry.h"
#include "app/random.h"
#include "game/game.h"
#include "weapons/weapon_table.h"

// Members are initialised in declaration order (chatTimer, campBreakDistance, speechTimer), which
// fixes which random draw each one gets. Reordering those fields changes the values a seeded match
// produces.
Soldier::Soldier(RandomGenerator& random)
    : chatTimer(random.Range(500.0f, 1000.0f)),
      campBreakDistance(random.Range(0.0f, 60.0f)),
      speechTimer(random.Range(10.0f, 20.0f)) {}

// Resets only the fighting state. Name, frags, rank, team, slot and weapons are left as they were,
// so they carry over between lives.
void Soldier::Spawn(const WorldRect& mapBounds, RandomGenerator& random) {
  healthBarTimer = 0.0f;
  slowMotion = false;
  lastAttacker = -1;
  bleedTimer = 0.0f;
  // The one random draw of a spawn, so each spawn moves the generator by exactly one value.
  randomJumpTimer = random.Range(200.0f, 1000.0f);
  jumpFlag = true;
  deadTime = 0.0f;
  health = 100.0f;
  maxHealth = 100.0f;
  jetFuel = 0.0f;
  jetting = false;
  jetSmokeTimer = 0.0f;
  armour = 0.0f;
  hasHead = true;
  hasHelmet = true;
  upperAnim.setAnimation(kAnimNormal, -1);
  lowerAnim.setAnimation(kAnimStanding, -1);
  alive = true;
  crouched = false;
  position = mapBounds.centre();
  velocity = {0.0f, 0.0f};
  aimAngle = 0.0f;
  standingOn = nullptr;
  moveDirection = kNone;
  facing = kLeft;
  // The "hello" chat event belongs to the bots' chat; here the first spawn is only noted.
  firstSpawn = false;
}

void Soldier::Move(int direction) {
  // The body animation changes only on a new direction while standing on a platform. In the air,
  // Update keeps the jetting animation.
  if (direction != moveDirection && standingOn != nullptr) {
    if (direction == kLeft || direction == kRight) {
      SetBodyAnimation(crouched ? kAnimCrouchMove : kAnimRunning);
    } else {
      SetBodyAnimation(crouched ? kAnimCrouched : kAnimStanding);
    }
  }
  // Stopping (kNone) keeps the last facing, so a still soldier looks the way it last moved.
  if (direction != kNone) facing = direction;
  moveDirection = direction;
}

void Soldier::SetFacing(int direction) {
  facing = direction;
  // Does not touch the animation, and a standing soldier stays still.
  if (moveDirection != kNone) moveDirection = direction;
}

void Soldier::Jump() {
  // A crouched soldier cannot jump. An airborne one still sets jumpFlag but gets no upward push.
  if (crouched) return;
  if (standingOn != nullptr) {
    jumpedFrom = standingOn;
    // y grows downward, so the negative velocity is upward.
    velocity.y = kJumpVelocity;
  }
  jumpFlag = true;
}

void Soldier::AimUp(float speedFactor, bool preciseAim) {
  // For example, speedFactor 1 with precise aim raises the aim by 0.5 degrees per call, up to the
  // 60-degree limit.
  aimAngle += speedFactor * (preciseAim ? kPreciseAimRate : kAimRate);
  if (aimAngle > kAimLimit) aimAngle = kAimLimit;
}

void Soldier::AimDown(float speedFactor, bool preciseAim) {
  aimAngle -= speedFactor * (preciseAim ? kPreciseAimRate : kAimRate);
  if (aimAngle < -kAimLimit) aimAngle = -kAimLimit;
}

void Soldier::ToggleCrouch() {
  // Only on the ground. Update also drops the crouch whenever the soldier is airborne.
  if (standingOn == nullptr) return;
  crouched = !crouched;
  const bool moving = moveDirection != kNone;
  if (crouched) {
    SetBodyAnimation(moving ? kAnimCrouchMove : kAnimCrouched);
  } else {
    SetBodyAnimation(moving ? kAnimRunning : kAnimStanding);
  }
}

std::optional<WorldPoint> Soldier::DropJetpack() {
  if (jetFuel <= 0.0f) return std::nullopt;
  jetFuel = 0.0f;
  // The throw point is taken from the soldier's centre, 4 towards its back and 2 down.
  return BehindBack(position);
}

bool Soldier::Give(const std::string& item, const WeaponTable* weaponTable) {
  if (item == "all") {
    // Each name is given without the weapon table, so the loop never reaches "all" again.
    for (const char* each : {"health", "armour", "head", "slowmo", "jetpack"}) Give(each);
    if (!weaponTable) return true;
    // The weapons are replaced only when a table is given. Weapons that CreateWeapon cannot make
    // are skipped, and the first one made is selected.
    ClearWeapons();
    for (const WeaponDefinition& definition : weaponTable->Definitions())
      if (auto weapon = CreateWeapon(*weaponTable, definition.name)) weapons.push_back(std::move(weapon));
    currentWeapon = weapons.empty() ? -1 : 0;
  } else if (item == "health") {
    health = maxHealth;
  } else if (item == "armour" || item == "armor") {
    armour = 100.0f;
  } else if (item == "head") {
    hasHead = true;
  } else if (item == "jetpack") {
    jetFuel = 100.0f;
  } else if (item != "slowmo") {
    return false;
  }
  // "slowmo" is accepted and changes nothing: slow motion is a switch of its own.
  return true;
}

void Soldier::NextWeapon() { currentWeapon = NextWeaponIndex(currentWeapon, static_cast<int>(weapons.size())); }

void Soldier::PrevWeapon() { currentWeapon = PrevWeaponIndex(currentWeapon, static_cast<int>(weapons.size())); }

void Soldier::ClearWeapons() {
  weapons.clear();
  currentWeapon = -1;
}

void Soldier::EquipDefaultWeapon(Game& game) {
  // A profile is taken only once, so re-equipping on later spawns keeps the same profile.
  if (botProfile == -1) botProfile = game.AssignBotProfile(*this);
  ClearWeapons();
  // A table without the starting weapon leaves the soldier unarmed; CreateWeapon logs it.
  if (auto weapon = CreateWeapon(game.Weapons(), Game::kPlayerWeapon, game.Logger())) {
    weapons.push_back(std::move(weapon));
    currentWeapon = 0;
  }
}

Weapon* Soldier::CurrentWeaponObject() const {
  // Guards both -1 (nothing selected) and an index left stale after the list shrank.
  if (currentWeapon < 0 || currentWeapon >= static_cast<int>(weapons.size())) return nullptr;
  return weapons[currentWeapon].get();
}

std::string Soldier::GetName(const std::string& playerName) const {
  // A bot in another slot, or a slot-0 soldier that keeps its own name, answers with its own name.
  return slot == 0 && !keepsOwnName ? playerName : name;
}

void Soldier::ForgetPlatform(const Platform* platform) {
  // Each of the three references is checked separately, since one platform can be all of them at
  // once.
  if (standingOn == platform) standingOn = nullptr;
  if (wallPlatform == platform) wallPlatform = nullptr;
  if (jumpedFrom == platform) jumpedFrom = nullptr;
}

WorldPoint Soldier::BehindBack(WorldPoint base) const {
  // Facing right puts the back to the left, hence -4. y grows downward, so +2 is lower.
  return {base.x + (facing == kRight ? -4.0f : 4.0f), base.y + 2.0f};
}

SoldierFrameEvents Soldier::Update(SoldierWorld& world) {
  SoldierFrameEvents events;
  const float sf = world.speedFactor;

  // Crouching needs ground, so a soldier that has walked off an edge stands up.
  if (standingOn == nullptr && crouched) crouched = false;
  // On landing after jetting, the legs go back to running or standing.
  if (standingOn != nullptr && !jetting && lowerAnim.anim == kAnimJetting) {
    SetBodyAnimation(moveDirection != kNone ? kAnimRunning : kAnimStanding);
  }

  // This adds kGravity (0.105) scaled by speedFactor, so vertical speed builds across frames.
  velocity.y += sf * 0.07f * 1.5f;
  const float speed = crouched ? kCrouchSpeed : kRunSpeed;
  // Horizontal speed is set fresh each frame with no inertia. For example, crouching and moving
  // left gives -1.0.
  velocity.x = moveDirection == kLeft ? -speed : moveDirection == kRight ? speed : 0.0f;
  const float dx = sf * velocity.x;
  const float dy = sf * velocity.y;

  world.bodyAnimations.play(lowerSkeleton, lowerAnim, sf);
  world.armAnimations.play(upperSkeleton, upperAnim, sf);
  // Arms are turned about the skeleton's own origin before PoseInWorld moves them, so this must
  // come before the posing.
  for (int i = 0; i < UpperSkeleton::kVertexCount; ++i) {
    WorldPoint& v = upperSkeleton.vertex(i);
    RotatePoint(v.x, v.y, aimAngle, 0.0f, 0.0f, v.x, v.y);
  }

  // Collide starts from the box at the old position, so position must not change before this call.
  position = Collide(world, dx, dy).centre();
  PoseInWorld();

  // This early return skips the jetpack step and leaves jetting set.
  if (position.y > world.map.bounds.y2) {
    // The game turns this into a gibbing and a death by the soldier's own hand.
    alive = false;
    events.fellOff = true;
    return events;
  }

  // Any airborne soldier shows the jetting legs, whether or not the jetpack is firing.
  if (standingOn == nullptr && lowerAnim.anim != kAnimJetting) SetBodyAnimation(kAnimJetting);

  if (jetting && jetFuel > 0.0f) {
    crouched = false;
    // Thrust works only while rising slower than 2 a frame. It cancels this frame's gravity and
    // then adds lift. For example, at speedFactor 1 a vertical speed of 1.0 becomes 1.0 + 0.105 -
    // 0.105 - 0.05 = 0.95.
    if (velocity.y > kJetClimbLimit) {
      velocity.y -= sf * 0.07f * 1.5f;
      velocity.y -= sf * kJetThrust;
    }
    // A full tank of 100 lasts about 833 frames at speedFactor 1.
    jetFuel -= sf * kJetFuelUse;
    const WorldPoint& neck = lowerSkeleton.vertex(0);
    const WorldPoint& hip = lowerSkeleton.vertex(1);
    // The exhaust is midway between lower-skeleton vertices 0 and 1, then moved behind the back.
    const WorldPoint exhaust = BehindBack({(neck.x + hip.x) / 2.0f, (neck.y + hip.y) / 2.0f});
    if (jetFuel <= 0.0f) {
      jetFuel = 0.0f;
      // Running dry throws the empty jetpack from the exhaust point, just as DropJetpack would.
      events.jetpackThrownFrom = exhaust;
    }
    jetSmokeTimer -= sf;
    if (jetSmokeTimer <= 0.0f) {
      // One flame and smoke puff for every 4 units of scaled time while jetting.
      jetSmokeTimer = kJetSmokeInterval;
      events.exhaustPuffAt = exhaust;
    }
  }
  events.jetSound = jetFuel > 0.0f && jetting;
  // Jetting lasts one frame, so the controls must call SetJetting(true) every frame the jet should
  // fire.
  jetting = false;
  return events;
}

WorldRect Soldier::Collide(SoldierWorld& world, float dx, float dy) {
  const WorldRect oldBox = BodyBox();
  WorldRect box{oldBox.x1 + dx, oldBox.y1 + dy, oldBox.x2 + dx, oldBox.y2 + dy};
  const float height = 2.0f * kHalfHeight;
  const float width = 2.0f * kHalfWidth;

  // Standing is found afresh each frame, and only a top-face landing below sets it again.
  standingOn = nullptr;
  bool stoppedX = false;
  bool stoppedY = false;
  WorldPoint bounce{0.0f, 0.0f};

  nearbyNodes.clear();
  // Only platforms in quadtree nodes touched by the old or new box are tested.
  world.map.collectNodes(oldBox, box, nearbyNodes);
  for (const QuadtreeNode* node : nearbyNodes) {
    for (const Platform* p : node->platforms) {
      SweepHit hit;
      hit.startCentre = position;
      hit.centre = box.centre();
      p->sweepBox(oldBox, box, hit);
      if (hit.platform == nullptr) continue;
      const float moved = std::fabs(box.y1 - oldBox.y1);
      const float movedX = std::fabs(box.x1 - oldBox.x1);
      switch (hit.side) {
        case kSideTop:
          // Lands only while falling, and only when this frame's drop passes the platform top. For
          // example, an old top at 70 with a drop of 8 onto a platform top at 100 has a gap of
          // |100 - 24 - 70| = 6. Since 8 > 6, the box snaps to 76–100.
          if (velocity.y > 0.0f && moved > std::fabs(p->rect.y1 - height - oldBox.y1)) {
            box.y1 = p->rect.y1 - height;
            box.y2 = p->rect.y1;
            stoppedY = true;
            bounce = p->bounce;
            standingOn = p;
          }
          break;
        case kSideBottom:
          // The head stops against a platform's underside only while rising.
          if (velocity.y < 0.0f && moved > std::fabs(p->rect.y2 - oldBox.y1)) {
            box.y1 = p->rect.y2;
            box.y2 = p->rect.y2 + height;
            stoppedY = true;
          }
          break;
        case kSideLeft:
          // Side faces stop the box whichever way the soldier moves, once this frame's horizontal
          // move passes the face.
          if (movedX > std::fabs(p->rect.x1 - width - oldBox.x1)) {
            box.x1 = p->rect.x1 - width;
            box.x2 = p->rect.x1;
            stoppedX = true;
            touchingWall = true;
            wallPlatform = p;
          }
          break;
        case kSideRight:
          if (movedX > std::fabs(p->rect.x2 - oldBox.x1)) {
            box.x1 = p->rect.x2;
            box.x2 = p->rect.x2 + width;
            stoppedX = true;
            touchingWall = true;
            wallPlatform = p;
          }
          break;
        default:
          break;
      }
    }
  }

  if (stoppedX) velocity.x = 0.0f;
  if (stoppedY) velocity.y = 0.0f;
  // A platform with any bounce throws the soldier up at bounce.y and cancels standing, even on a
  // top landing in the same sweep.
  if (bounce.x != 0.0f || bounce.y != 0.0f) {
    standingOn = nullptr;
    velocity.y = bounce.y;
  }
  return box;
}

void Soldier::PoseInWorld() {
  // Mirroring happens while the skeletons are still in local coordinates, so it flips about the
  // soldier's own origin.
  if (facing == kRight) {
    lowerSkeleton.mirror();
    upperSkeleton.mirror();
  }
  // The neck is read after mirroring and before the lower skeleton moves, so the arms hang from
  // the neck in local terms. Both skeletons then move by the same position.
  const WorldPoint neck = lowerSkeleton.vertex(0);
  upperSkeleton.translate(neck.x, neck.y);
  lowerSkeleton.translate(position.x, position.y);
  upperSkeleton.translate(position.x, position.y);

  // The true extent of the six vertices, wherever on the map the soldier stands.
  bodyBounds = {lowerSkeleton.vertex(0).x, lowerSkeleton.vertex(0).y, lowerSkeleton.vertex(0).x,
                lowerSkeleton.vertex(0).y};
  for (int i = 1; i < LowerSkeleton::kVertexCount; ++i) {
    const WorldPoint& v = lowerSkeleton.vertex(i);
    bodyBounds.x1 = std::min(bodyBounds.x1, v.x);
    bodyBounds.y1 = std::min(bodyBounds.y1, v.y);
    bodyBounds.x2 = std::max(bodyBounds.x2, v.x);
    bodyBounds.y2 = std::max(bodyBounds.y2, v.y);
  }
}

int NextWeaponIndex(int current, int count) {
  // The ring wraps at the end. For example, with 3 weapons, 2 goes to 0, and -1 (none) goes to 0.
  if (count <= 0) return -1;
  return current + 1 >= count ? 0 : current + 1;
}

int PrevWeaponIndex(int current, int count) {
  // Wraps at the start. For example, with 3 weapons, 0 goes to 2, and -1 (none) also goes to 2.
  if (count <= 0) return -1;
  return current <= 0 ? count - 1 : current - 1;
}
