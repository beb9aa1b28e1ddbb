// The game's world object list: which new objects the effects settings let in, and the
// per-frame pass that updates objects in order, takes in newcomers and drops the dead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_fixture.h"
#include "game/game.h"
#include "weapons/world_object.h"

namespace {

// Records its updates in a shared journal and can be told what to do in its next frame.
class Probe : public WorldObject {
 public:
  Probe(std::string name, std::vector<std::string>& journal, int& alive)
      : name(std::move(name)), journal(journal), alive(alive) {
    alive += 1;
  }
  ~Probe() override { alive -= 1; }
  // Never saved: these tests make no snapshot.
  ObjectTag Tag() const override { return ObjectTag::kParticle; }

  void Update(Game& game) override {
    journal.push_back(name);
    if (spawn) {
      auto child = std::make_unique<Probe>(name + "'", journal, alive);
      spawn = false;
      game.AddWorldObject(std::move(child), kEffectCore);
    }
    if (victim) victim->Kill();
    if (killSelf) Kill();
  }
  void Draw(const Game&, Camera&) const override {}

  std::string name;
  std::vector<std::string>& journal;
  int& alive;
  bool spawn = false;
  bool killSelf = false;
  WorldObject* victim = nullptr;
};

class WorldObjects : public testing::Test {
 protected:
  WorldObjects() {
    game.dynamicEffectsScaling = false;
    game.graphicsQuality = 2;
  }

  Probe* Add(const std::string& name, int level = kEffectCore) {
    auto probe = std::make_unique<Probe>(name, journal, alive);
    Probe* raw = probe.get();
    game.AddWorldObject(std::move(probe), level);
    return raw;
  }

  ScopedApplication scoped;
  Game game{1, Game::kFreeForAll, App().NewGameSetUp(true)};
  std::vector<std::string> journal;
  int alive = 0;
};

TEST_F(WorldObjects, WithoutScalingTheQualitySettingDecidesAndRejectedObjectsDieAtOnce) {
  struct Case {
    int quality;
    bool admitted[3];  // levels 0, 1, 2
  };
  const Case cases[] = {{0, {true, false, false}}, {1, {true, true, false}}, {2, {true, true, true}}};
  for (const Case& c : cases) {
    game.graphicsQuality = c.quality;
    for (int level = 0; level < 3; ++level) {
      game.worldObjects.Clear();
      Add("object", level);
      EXPECT_EQ(game.worldObjects.Size(), c.admitted[level] ? 1u : 0u) << c.quality << " " << level;
      EXPECT_EQ(alive, c.admitted[level] ? 1 : 0) << "a rejected object is destroyed, not kept";
    }
  }
}

TEST_F(WorldObjects, ThePassUpdatesInOrderIncludingNewcomersAndRemovesTheDead) {
  Probe* a = Add("a");
  Probe* b = Add("b");
  Probe* c = Add("c");
  a->victim = b;    // killed by another object: still has its own frame, then goes
  c->spawn = true;  // a newcomer at the end is updated in the same pass
  c->killSelf = true;
  game.UpdateWorldObjects();
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "c", "c'"}));
  EXPECT_EQ(game.worldObjects.Size(), 2u);
  EXPECT_EQ(alive, 2);

  a->victim = nullptr;
  journal.clear();
  game.UpdateWorldObjects();
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "c'"}));

  a->killSelf = true;
  game.UpdateWorldObjects();
  EXPECT_EQ(game.worldObjects.Size(), 1u);
  EXPECT_EQ(alive, 1);
}

TEST_F(WorldObjects, ObjectsMovingAgainstTheMapStopAtTheFaceAndArePushedOut) {
  game.map.addPlatform(0, 100, 200, 120);
  game.map.rebuildBounds();

  // Falling onto the top face from above: the point stops on the face, the box sits on top.
  WorldPoint position{50, 90};
  MapContact contact = MoveAgainstMap(game, position, {0, 20}, 1.0f, 4, 4);
  EXPECT_EQ(contact.side, kSideTop);
  EXPECT_EQ(contact.platform, &game.map.platforms.front());
  EXPECT_FLOAT_EQ(position.x, 50);
  EXPECT_FLOAT_EQ(position.y, 98);

  // In free air nothing is touched and the velocity is scaled by the speed factor.
  position = {50, 0};
  contact = MoveAgainstMap(game, position, {3, 4}, 2.0f, 4, 4);
  EXPECT_EQ(contact.side, kSideNone);
  EXPECT_EQ(position, (WorldPoint{56, 8}));

  // Moving right into the left face.
  position = {-10, 110};
  contact = MoveAgainstMap(game, position, {20, 0}, 1.0f, 4, 4);
  EXPECT_EQ(contact.side, kSideLeft);
  EXPECT_FLOAT_EQ(position.x, -2);

  WorldPoint velocity{1, 0};
  ApplyGravity(velocity, 0.5f, 2.0f);
  EXPECT_FLOAT_EQ(velocity.y, 0.07f);
}

}  // namespace
