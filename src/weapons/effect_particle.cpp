/*
 * Moves and draws effect particles and severed heads each frame. A particle falls under its
 * gravity, bounces off the map when it collides or otherwise drifts freely, then ages, grows,
 * fades and spins through Grow until its lifetime ends. A severed head traces its fall against
 * platforms, goes back on the neck of a living headless soldier it comes near once it is old
 * enough, bounces off the map, and bursts into blood drops when its time is up.
 */
#include <algorithm>

#include "app/random.h"
#include "game/game.h"
#include "weapons/effects.h"

namespace {

// Clamps before converting, so a negative alpha draws fully transparent rather than wrapping
// around.
std::uint8_t AlphaByte(float alpha) { return static_cast<std::uint8_t>(std::clamp(alpha, 0.0f, 255.0f)); }

// What is left of a head when its time is up.
void AddHeadBlood(Game& game, WorldPoint at) {
  for (int i = 0; i < 10; ++i) {
    auto drop = std::make_unique<Particle>();
    drop->SetSprite(game.SpriteIndexFormatted("bloods%d", game.RandomInt() % 3));
    drop->SetSize(5.0f, 5.0f);
    drop->SetBounce(0.3f);
    drop->SetGravity(game.RandomRange(0.3f, 0.4f));
    drop->SetVelocity({game.RandomRange(-1.0f, 1.0f), game.RandomRange(-1.0f, 1.0f)});
    drop->SetPosition(at);
    drop->SetAngle(game.RandomRange(0.0f, 360.0f));
    drop->SetFade(game.RandomRange(5.0f, 10.0f));
    drop->SetSpin(game.RandomRange(-12.0f, 12.0f));
    drop->SetLifetime(game.RandomRange(40.0f, 100.0f));
    drop->SetScale(0.8f);
    game.AddWorldObject(std::move(drop), kEffectOrdinary);
  }
}

// The living, headless soldier whose neck is nearest to the point and within reach; the
// lower slot wins a tie.
Soldier* HeadlessNeckNear(Game& game, WorldPoint at) {
  Soldier* nearest = nullptr;
  // Starting at the reach keeps any neck at or beyond kReattachDistance out.
  float nearestDistance = SeveredHead::kReattachDistance;
  for (Soldier& soldier : game.soldiers) {
    if (!soldier.alive || soldier.hasHead) continue;
    const WorldPoint& neck = soldier.lowerSkeleton.vertex(0);
    const float distance = Distance(at.x, at.y, neck.x, neck.y);
    if (distance < nearestDistance) {
      nearest = &soldier;
      nearestDistance = distance;
    }
  }
  return nearest;
}

}  // namespace

void Particle::Update(Game& game) {
  const float sf = game.SpeedFactor();
  ApplyGravity(velocity, gravity, sf);
  if (collides) {
    const MapContact contact = MoveAgainstMap(game, position, velocity, sf, size.x, size.y);
    // Side hits reverse x at full speed; top or bottom hits reverse y and damp both axes by
    // bounce, so with bounce 0.3 a velocity of (2, 5) becomes (0.6, -1.5).
    if (contact.side == kSideLeft || contact.side == kSideRight) {
      velocity.x = -velocity.x;
    } else if (contact.side == kSideTop || contact.side == kSideBottom) {
      velocity.y = -velocity.y * bounce;
      velocity.x *= bounce;
    }
  } else {
    position.x += velocity.x * sf;
    position.y += velocity.y * sf;
  }
  // The sprite turns from the next frame on: this one shows the angle it had coming in.
  shownAngle = angle;
  Grow(sf);
  if (age > lifetime) Kill();
}

void Particle::Grow(float sf) {
  age += sf;
  scale += sf * growth;
  alpha -= sf * fade;
  // Alpha stops at zero, so a faded particle stays invisible until its lifetime ends.
  if (alpha < 0.0f) alpha = 0.0f;
  angle += sf * spin;
}

void Particle::Draw(const Game&, Camera& camera) const {
  camera.DrawSprite(sprite, position.x, position.y, scale, scale, AlphaByte(alpha), shownAngle);
}

void SeveredHead::Update(Game& game) {
  const float sf = game.SpeedFactor();
  ApplyGravity(velocity, gravity, sf);
  const WorldPoint target{position.x + velocity.x * sf, position.y + velocity.y * sf};
  if (collides) {
    TraceResult trace;
    game.Trace(position.x, position.y, target.x, target.y, trace, kTracePlatforms);
    position = trace.point;

    // A head that lands on a bleeding neck goes back on, whoever's it was.
    Soldier* neck = HeadlessNeckNear(game, position);
    // Only a head older than kReattachAge goes back on; a newly severed head starts at its own
    // neck's vertex, so it would otherwise go straight back.
    if (neck && age > kReattachAge) {
      game.PlaySound("Pop.wav", false);
      neck->hasHead = true;
      neck->lastAttacker = -1;
      Kill();
    }

    const MapContact contact = PushOutOfMap(game, position, size.x, size.y);
    if (contact.side == kSideTop) {
      // Landing on a top face adds the platform's own vertical bounce to the reflected speed.
      velocity.y = -velocity.y * bounce + (contact.platform ? contact.platform->bounce.y : 0.0f);
      velocity.x *= bounce;
    } else if (contact.side == kSideBottom) {
      velocity.y = -velocity.y * bounce;
      velocity.x *= bounce;
    } else if (contact.side == kSideLeft || contact.side == kSideRight) {
      velocity.x = -velocity.x;
    }
  } else {
    position = target;
  }

  Grow(sf);
  // Unlike Particle, the shown angle is taken after Grow, so the head shows its new angle in the
  // same frame.
  shownAngle = angle;
  if (age > lifetime) {
    AddHeadBlood(game, position);
    Kill();
  }
}
