#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <memory_resource>

#include "map/geometry.h"
#include "map/platform.h"
#include "weapons/weapon_table.h"

class Camera;
class Game;
class StateArchive;

// The kinds of world object a snapshot names; numbers once given are never reused.
enum class ObjectTag : std::int32_t {
  kParticle = 1,
  kSeveredHead = 2,
  kMuzzleFlash = 3,
  kShellCasing = 4,
  kFlyingHelmet = 5,
  kLimb = 6,
  kBullet = 7,
  kRocket = 8,
  kGrenade = 9,
  kC4Charge = 10,
  kDroppedJetpack = 11,
  kFlame = 12,
  kSapperBeam = 13,
};

// Anything that flies, falls, burns or fades in a running game and is neither a soldier nor
// a powerup. The game's list owns it from the moment it is added until it reports itself dead.
class WorldObject {
 public:
  WorldObject() = default;
  virtual ~WorldObject() = default;
  WorldObject(const WorldObject&) = delete;
  WorldObject& operator=(const WorldObject&) = delete;

  // One frame of life: move, collide and act. Nothing is drawn here.
  virtual void Update(Game& game) = 0;
  // The object as it stands after its frame, through the camera of the game that shows it.
  // Drawing changes nothing that plays.
  virtual void Draw(const Game& game, Camera& camera) const = 0;
  // Ends the object's life; an override that acts first must still mark it dead.
  virtual void Kill() { dead = true; }
  // 0 for most kinds; the grenade answers 2 and the C4 charge 9, the numbers of their weapons.
  virtual int Kind() const { return 0; }

  bool IsDead() const { return dead; }

  // The kind a snapshot names, and the changing state of one object, written or read back;
  // every override passes through its base first.
  virtual ObjectTag Tag() const = 0;
  virtual void Transfer(StateArchive& archive);

 protected:
  bool dead = false;
};

// The effect levels creators name when they hand an object to the game.
enum EffectLevel : int {
  kEffectCore = 0,      // matters to the game: projectiles, gibs
  kEffectOrdinary = 1,  // flashes, sparks, blood
  kEffectLuxury = 2,    // shell casings, gun smoke
};

// The game's ordered, owning list. New objects go to the end, so an object added during the
// pass is updated in the same pass.
class WorldObjectList {
 public:
  // Appends the object when admitted; otherwise it is destroyed at once.
  void Add(std::unique_ptr<WorldObject> object, bool admitted);
  // Every object's Update in list order; dead ones are destroyed and unlinked as the walk
  // reaches them.
  void UpdateAll(Game& game);
  // Every living object's Draw in list order; an object whose life ended this frame is gone.
  void DrawAll(const Game& game, Camera& camera) const;
  void Clear() { objects.clear(); }
  // Every object, dead ones too, in list order; read back, the list is replaced. Objects are
  // made blank by kind for the game they will live in.
  void Transfer(StateArchive& archive, Game& game);

  std::size_t Size() const { return objects.size(); }
  bool Empty() const { return objects.empty(); }
  // For the few callers that look objects up (the C4 detonation finds charges by Kind).
  std::pmr::list<std::unique_ptr<WorldObject>>& Objects() { return objects; }

 private:
  // Links come from a pool that keeps the ones given back, so a game that makes and drops
  // thousands of sparks a second does not go to the heap for each link.
  std::pmr::unsynchronized_pool_resource links;
  std::pmr::list<std::unique_ptr<WorldObject>> objects{&links};
};

// Gravity shared by the falling kinds: 0.07 per frame unit times the kind's own factor.
constexpr float kWorldGravity = 0.07f;
inline void ApplyGravity(WorldPoint& velocity, float gravityFactor, float speedFactor) {
  velocity.y += kWorldGravity * speedFactor * gravityFactor;
}

// What a move against the map met: the face last pushed out of (kSideNone when none) and its
// platform.
struct MapContact {
  std::int32_t side = kSideNone;
  const Platform* platform = nullptr;
};

// Moves position by velocity times the speed factor, stopping at the first platform face on
// the way, then pushes a width x height box centred there out of every platform it overlaps
// and takes the box centre as the new position.
MapContact MoveAgainstMap(Game& game, WorldPoint& position, WorldPoint velocity, float speedFactor, float width,
                          float height);
// Pushes a box of the given size centred on position out of the platforms; position becomes
// the pushed centre.
MapContact PushOutOfMap(Game& game, WorldPoint& position, float width, float height);

// Sprites the world objects draw by fixed name, looked up once when a game is set up.
struct WorldSprites {
  int flash = 0;
  int machineGunShell = 0;
  int shotgunShell = 0;
  int grenade = 0;
  int helmet = 0;
  int flame = 0;
  int c4Charge = 0;
  int rocket = 0;
  int jetpack = 0;
  int ammoPowerup = 0;
  int healthPowerup = 0;
  int armourPowerup = 0;
  int jetpackPowerup = 0;

  void Load(const SpriteLookup& spriteIndex);
};
