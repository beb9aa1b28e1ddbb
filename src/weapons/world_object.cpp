/*
 * Owns and steps the game's world objects and moves them against the map. During one frame
 * UpdateAll runs first and removes every object that reports itself dead after its own update.
 * DrawAll then draws the objects that remain. MoveAgainstMap traces the move first and then hands
 * the new point to PushOutOfMap, whose box push decides both the final position and the contact
 * reported.
 */
#include "weapons/world_object.h"

#include "game/game.h"

void WorldObjectList::Add(std::unique_ptr<WorldObject> object, bool admitted) {
  if (!object || !admitted) return;  // a rejected object dies here, so none pile up
  objects.push_back(std::move(object));
}

void WorldObjectList::UpdateAll(Game& game) {
  // std::list keeps the walk valid while objects are appended behind it.
  for (auto it = objects.begin(); it != objects.end();) {
    (*it)->Update(game);
    if ((*it)->IsDead())
      it = objects.erase(it);
    else
      ++it;
  }
}

// An object killed by a later object's update is still in the list until the next UpdateAll, so
// this check keeps it from being drawn.
void WorldObjectList::DrawAll(const Game& game, Camera& camera) const {
  for (const auto& object : objects)
    if (!object->IsDead()) object->Draw(game, camera);
}

// For position (10, 0), velocity (2, 1) and speed factor 0.5, the trace target is (11, 0.5). The
// trace may stop short of that target at a platform face.
MapContact MoveAgainstMap(Game& game, WorldPoint& position, WorldPoint velocity, float speedFactor, float width,
                          float height) {
  const WorldPoint target{position.x + velocity.x * speedFactor, position.y + velocity.y * speedFactor};
  TraceResult trace;
  game.Trace(position.x, position.y, target.x, target.y, trace, kTracePlatforms);
  position = trace.point;
  return PushOutOfMap(game, position, width, height);
}

MapContact PushOutOfMap(Game& game, WorldPoint& position, float width, float height) {
  WorldRect box{position.x - width / 2.0f, position.y - height / 2.0f, position.x + width / 2.0f,
                position.y + height / 2.0f};
  const PushOutResult pushed = game.PushBoxOut(box);
  // Untouched boxes keep their exact point; recomputing the centre could round it.
  if (pushed.side != kSideNone) position = box.centre();
  return {pushed.side, pushed.platform};
}

// Each name is looked up once when this runs; what is stored for a name the graphics lack depends
// entirely on spriteIndex.
void WorldSprites::Load(const SpriteLookup& spriteIndex) {
  flash = spriteIndex("flash01");
  machineGunShell = spriteIndex("mgshell");
  shotgunShell = spriteIndex("sgshell");
  grenade = spriteIndex("grenade");
  helmet = spriteIndex("helmet");
  flame = spriteIndex("Flame01");
  c4Charge = spriteIndex("c4charge");
  rocket = spriteIndex("rocket");
  jetpack = spriteIndex("jetpack");
  ammoPowerup = spriteIndex("pwr_ammo");
  healthPowerup = spriteIndex("pwr_health");
  armourPowerup = spriteIndex("pwr_armour");
  jetpackPowerup = spriteIndex("pwr_jetpack");
}
