#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "anim/skeleton_animation.h"
#include "app/random.h"
#include "bots/bot_state.h"
#include "map/game_map.h"
#include "weapons/weapon.h"

class Game;
class PlatformNumbering;
class StateArchive;
class WeaponTable;

struct SoldierHit;

// The parts of the running game a soldier's movement needs.
struct SoldierWorld {
  GameMap& map;
  const LowerAnimationSet& bodyAnimations;
  const UpperAnimationSet& armAnimations;
  float speedFactor = 1.0f;
};

// What one update asks of the game: world objects to create and sounds to play.
struct SoldierFrameEvents {
  std::optional<WorldPoint> jetpackThrownFrom;  // a DroppedJetpack starts here
  std::optional<WorldPoint> exhaustPuffAt;      // one flame and one smoke puff
  bool jetSound = false;                        // the jetpack roars this frame
  bool fellOff = false;                         // fell below the map: died by its own fall
};

// Weapon selection treats the list as a ring; -1 means no weapon.
int NextWeaponIndex(int current, int count);
int PrevWeaponIndex(int current, int count);

// One stick figure, the player (slot 0) or a bot. Held by value in the game's array; it
// owns its weapons, so it moves but does not copy.
class Soldier {
 public:
  enum Direction : int { kNone = 0, kLeft = 1, kRight = 2 };

  static constexpr float kGravity = 0.07f * 1.5f;
  static constexpr float kRunSpeed = 1.8f;
  static constexpr float kCrouchSpeed = 1.0f;
  static constexpr float kJumpVelocity = -4.5f;
  static constexpr float kJetThrust = 0.05f;
  static constexpr float kJetClimbLimit = -2.0f;
  static constexpr float kJetFuelUse = 0.12f;
  static constexpr float kAimRate = 1.0f;
  static constexpr float kPreciseAimRate = 0.5f;
  static constexpr float kAimLimit = 60.0f;
  static constexpr float kHalfWidth = 8.0f;
  static constexpr float kHalfHeight = 12.0f;
  static constexpr float kJetSmokeInterval = 4.0f;

  // A soldier of a match draws its chat and camping timers from the match's generator; one
  // made without it starts them at 0.
  Soldier() = default;
  explicit Soldier(RandomGenerator& random);

  // Makes the soldier live at the centre of the map bounds; the game then moves it to a
  // spawn point.
  void Spawn(const WorldRect& mapBounds, RandomGenerator& random);
  void Move(int direction);
  // Used by the bot brain: turns, and a moving soldier then moves that way.
  void SetFacing(int direction);
  void Jump();
  // preciseAim: the sniper rifle's steady aim halves the rate.
  void AimUp(float speedFactor, bool preciseAim = false);
  void AimDown(float speedFactor, bool preciseAim = false);
  void SetJetting(bool on) { jetting = on; }
  void ToggleCrouch();
  // Empties the jetpack; the start point of the thrown jetpack, if there was one.
  std::optional<WorldPoint> DropJetpack();
  // Item names of the console's "give"; unknown names do nothing and answer false.
  // "all" also replaces the weapons with one of every weapon in the table, when given one.
  bool Give(const std::string& item, const WeaponTable* weaponTable = nullptr);
  static constexpr const char* kGiveItems[] = {"all", "health", "armour", "armor", "head", "slowmo", "jetpack"};
  // The weapon list is a ring; with no weapons nothing is selected.
  void NextWeapon();
  void PrevWeapon();
  void ClearWeapons();
  // Takes a bot profile if it has none yet, then carries the starting weapon only.
  void EquipDefaultWeapon(Game& game);
  // Null when it carries nothing.
  Weapon* CurrentWeaponObject() const;
  // Slot 0 carries the player's own name.
  std::string GetName(const std::string& playerName) const;
  // The segment's hit on this soldier's body lines or head box; alive is the caller's to check.
  void HitTest(float x1, float y1, float x2, float y2, SoldierHit& hit);
  // Drops every reference to a platform that is about to be removed from the map.
  void ForgetPlatform(const Platform* platform);
  // Health as a whole percentage of the maximum.
  int HealthPercent() const { return static_cast<int>(maxHealth / 100.0f * health); }

  // Hurt and killed (causes are DeathCause). A dead soldier or one in god mode takes nothing;
  // attacker and killer are slots, -1 for nobody.
  void DamageHealth(Game& game, float amount, int attacker, int cause);
  // Armour soaks the hit; the last point bursts it off.
  void DamageArmour(Game& game, float amount);
  // The head is gone: the soldier lives on and bleeds until it dies or a head lands on its neck.
  void Decapitate(int attacker);
  void SetHelmet(bool on) { hasHelmet = on; }
  // The body flies apart from the blast point: limbs, blood, head and helmet.
  void Gib(Game& game, WorldPoint blast, bool directional, bool strong);
  void ArmourBurst(Game& game, WorldPoint blast, bool directional, bool strong);
  void Die(Game& game, int killer, int cause);
  // One frame of a headless soldier: blood drips and health runs out.
  void Bleed(Game& game);
  // Fell below the map: gibbed, and dead by its own hand.
  void FallOff(Game& game);

  // Everything about the soldier that plays on, written or read back. Weapons are remade from
  // the table by section name; profiles counts the match's bot profiles.
  void Transfer(StateArchive& archive, const PlatformNumbering& platforms, const WeaponTable& table, int profiles);

  // The per-frame step of a living soldier: controls, gravity, jetpack, collision, posing.
  SoldierFrameEvents Update(SoldierWorld& world);

  WorldRect BodyBox() const { return BoxAt(position); }
  static WorldRect BoxAt(WorldPoint centre) {
    return {centre.x - kHalfWidth, centre.y - kHalfHeight, centre.x + kHalfWidth, centre.y + kHalfHeight};
  }

  UpperSkeleton upperSkeleton;
  LowerSkeleton lowerSkeleton;
  WorldRect bodyBounds;  // of lowerSkeleton's world vertices, recomputed every update
  std::string name = "Bot";
  float healthBarTimer = 0.0f;
  bool slowMotion = false;
  float chatTimer = 0.0f;
  int killedBy = -1;
  int lastVictim = -1;
  bool firstSpawn = true;
  bool godMode = false;
  float campBreakDistance = 0.0f;
  int lastAttacker = -1;
  float bleedTimer = 0.0f;
  float randomJumpTimer = 0.0f;
  bool jumpFlag = true;
  int frags = 0;
  int rank = 0;
  float deadTime = 0.0f;
  float health = 100.0f;
  float maxHealth = 100.0f;
  float jetFuel = 0.0f;  // 0 means no jetpack
  bool jetting = false;
  float jetSmokeTimer = 0.0f;
  float armour = 0.0f;
  bool hasHead = true;
  bool hasHelmet = true;
  AnimState upperAnim;
  AnimState lowerAnim;
  bool alive = false;
  bool crouched = false;
  WorldPoint position;
  WorldPoint velocity;
  float aimAngle = 0.0f;  // degrees; positive raises the arms
  const Platform* standingOn = nullptr;
  int moveDirection = kNone;
  int facing = kLeft;
  int currentWeapon = -1;  // index into weapons; -1 none
  std::vector<std::unique_ptr<Weapon>> weapons;
  int team = 0;
  bool hurt = false;
  bool touchingWall = false;
  const Platform* wallPlatform = nullptr;
  const Platform* jumpedFrom = nullptr;
  BotState bot;  // the brain of a bot; unused for the player
  int slot = 0;
  // A network game's human goes by its own name in slot 0 too, not this machine's player's.
  bool keepsOwnName = false;
  int botProfile = -1;
  std::vector<std::string> pendingSpeech;
  float speechTimer = 0.0f;

 private:
  void SetBodyAnimation(int animation) { lowerAnim.setAnimation(animation, -1); }
  // Moves the body box from where it is by (dx, dy), stopping at platform faces.
  WorldRect Collide(SoldierWorld& world, float dx, float dy);
  void PoseInWorld();
  // Where a jetpack leaves the soldier: 2 down and 4 towards its back.
  WorldPoint BehindBack(WorldPoint base) const;

  std::vector<QuadtreeNode*> nearbyNodes;  // reused each update to avoid allocating
};
