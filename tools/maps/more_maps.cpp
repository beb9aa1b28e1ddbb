#include "map_builder.h"
#include "map_layouts.h"

namespace content {
namespace {

// A jump lifts a soldier's feet about 96: steps of 70 are climbed surely, and a ledge is never
// laid straight above the end of the one below it, where a jump would meet its underside.
constexpr float kStep = 70.0f;

// The room's floor, walls and ceiling: a closed box nobody falls out of.
void Box(MapBuilder& b, float x1, float y1, float x2, float y2) {
  b.solid(x1, y2, x2, y2 + 40);
  b.solid(x1, y1, x1 + 24, y2);
  b.solid(x2 - 24, y1, x2, y2);
  b.solid(x1 + 24, y1, x2 - 24, y1 + 24);
}

// Ground from wall to wall, the same on both sides of x = 0, sunk by depth between -dipHalf
// and dipHalf: anyone walks down into the dip, and getting out takes a jump.
void MirroredGround(MapBuilder& b, float halfWidth, float ground, float dipHalf, float depth) {
  b.solidPair(-halfWidth, ground, -dipHalf, ground + depth + 40);
  b.solid(-dipHalf, ground + depth, dipHalf, ground + depth + 40);
  b.solidPair(-halfWidth, 0, -halfWidth + 24, ground);
}

// A shaft climbed on springs: pads at the inner end of every ledge throw a soldier up and
// across to the ledge above on the other side; jetpacks lie at the foot and halfway up. The
// ledges stop short of the walls, so whoever carries a jetpack meets an end to take off from.
GameMap BounceShaft() {
  MapBuilder b("Bounce Shaft");
  constexpr float kFloor = 2000.0f;
  Box(b, 0, 0, 900, kFloor);
  b.bouncer(400, kFloor - 24, 500, kFloor, -12.0f);
  for (int level = 1; level <= 10; ++level) {
    const float y = kFloor - 150.0f * level;
    if (level % 2 == 1) {
      b.solid(100, y, 340, y + 24);
      if (level < 10) b.bouncer(300, y - 24, 340, y, -9.0f);
    } else {
      b.solid(560, y, 800, y + 24);
      if (level < 10) b.bouncer(560, y - 24, 600, y, -9.0f);
    }
  }
  for (float x : {80.0f, 250.0f}) b.spawn(x, kFloor, 1);
  for (float x : {650.0f, 820.0f}) b.spawn(x, kFloor, 2);
  for (int level = 1; level <= 8; ++level) {
    const float y = kFloor - 150.0f * level;
    if (level % 2 == 1)
      b.spawn(150, y, 1);
    else
      b.spawn(750, y, 2);
  }
  b.item(Powerup::kJetpack, 180, kFloor);
  b.item(Powerup::kJetpack, 720, kFloor);
  b.item(Powerup::kJetpack, 200, kFloor - 750);
  b.item(Powerup::kHealth, 700, kFloor - 600);
  b.item(Powerup::kArmour, 200, kFloor - 1050);
  b.item(Powerup::kAmmo, 700, kFloor - 1500);
  b.weapon("M4", 330, kFloor);
  b.weapon("SG", 560, kFloor);
  b.weapon("GL", 160, kFloor - 450);
  b.weapon("RL", 700, kFloor - 900);
  b.weapon("SR", 700, kFloor - 1200);
  return b.finish();
}

// Three tunnels stacked so tight that a jump meets the roof: knee-high barricades give cover to
// whoever crouches behind them, and steps under holes in the floors lead from tunnel to tunnel.
GameMap LowCaves() {
  MapBuilder b("Low Caves");
  constexpr float kBottom = 600.0f;
  constexpr float kLevel = 80.0f;  // floor to floor; 56 clear under each roof
  Box(b, 0, kBottom - 2 * kLevel - 80, 2400, kBottom);
  // Holes in the middle and upper floors, staggered so every tunnel has a way up and down.
  const float middleHoles[] = {500, 1700};
  const float upperHoles[] = {1100};
  const float middle = kBottom - kLevel;
  const float upper = kBottom - 2 * kLevel;
  b.solid(24, middle, 500, middle + 24);
  b.solid(660, middle, 1700, middle + 24);
  b.solid(1860, middle, 2376, middle + 24);
  b.solid(24, upper, 1100, upper + 24);
  b.solid(1260, upper, 2376, upper + 24);
  // A step under the far side of every hole: from its top a jump against the floor's face
  // above climbs onto it before the roof stops the jump. It ends 25 short of that face, so that
  // whoever comes along the tunnel from the far side meets it in the open and can jump it,
  // not under the roof, which would stop the jump.
  for (float hole : middleHoles) b.solid(hole + 75, kBottom - 40, hole + 135, kBottom);
  for (float hole : upperHoles) b.solid(hole + 75, middle - 40, hole + 135, middle);
  // Barricades lower than a crouching soldier's head is high: cover only for those who crouch.
  for (float x : {300.0f, 1000.0f, 1400.0f, 2100.0f}) b.solid(x, kBottom - 14, x + 24, kBottom);
  for (float x : {250.0f, 1000.0f, 2150.0f}) b.solid(x, middle - 14, x + 24, middle);
  for (float x : {600.0f, 1700.0f}) b.solid(x, upper - 14, x + 24, upper);

  for (float x : {80.0f, 800.0f}) b.spawn(x, kBottom, 1);
  for (float x : {1600.0f, 2320.0f}) b.spawn(x, kBottom, 2);
  for (float x : {120.0f, 900.0f}) b.spawn(x, middle, 1);
  for (float x : {1500.0f, 2280.0f}) b.spawn(x, middle, 2);
  b.spawn(200, upper, 1);
  b.spawn(2200, upper, 2);
  b.weapon("SG", 700, kBottom);
  b.weapon("Flamer", 1950, kBottom);
  b.weapon("C4", 1300, kBottom);
  b.weapon("M4", 800, middle);
  b.weapon("Blaster", 1600, middle);
  b.weapon("GL", 1500, upper);
  b.item(Powerup::kHealth, 150, kBottom);
  b.item(Powerup::kArmour, 1350, upper);
  b.item(Powerup::kAmmo, 2250, kBottom);
  b.item(Powerup::kHealth, 2000, middle);
  b.item(Powerup::kJetpack, 1150, kBottom);
  return b.finish();
}

// Two towers, red in the west and blue in the east, climbed by staggered floors; the sniper
// rifles lie on their tops, across a long open gap with a little cover on the ground below and
// the rocket launcher in a trench halfway.
GameMap SniperTowers() {
  MapBuilder b("Sniper Towers");
  constexpr float kGround = 1000.0f;
  constexpr float kTrench = kGround + 40.0f;  // the trench between the towers
  MirroredGround(b, 1700, kGround, 200, kTrench - kGround);
  b.solidPair(-1676, 930, -1320, kGround);  // the tower's foot, a jump high
  // Floors alternate sides, each 70 above the last and 60 clear of the one below sideways.
  for (int floor = 1; floor <= 5; ++floor) {
    const float y = kGround - kStep * (floor + 1);
    if (floor % 2 == 1)
      b.solidPair(-1260, y, -1080, y + 24);
    else
      b.solidPair(-1676, y, -1320, y + 24);
  }
  b.solidPair(-1104, kGround - kStep * 6 - 40, -1080, kGround - kStep * 6);  // parapet at the top
  b.solidPair(-700, kGround - 40, -670, kGround);                            // cover

  const float redSpawns[][2] = {{-1150, kGround},
                                {-1500, 930},
                                {-1400, 930},
                                {-1200, kGround - 2 * kStep},
                                {-1500, kGround - 3 * kStep},
                                {-1200, kGround - 4 * kStep},
                                {-1500, kGround - 5 * kStep},
                                {-1150, kGround - 6 * kStep}};
  for (const auto& s : redSpawns) {
    b.spawn(s[0], s[1], 1);
    b.spawn(-s[0], s[1], 2);
  }
  for (int side : {-1, 1}) {
    b.weapon("SR", side * 1200.0f, kGround - 6 * kStep);
    b.weapon("M4", side * 1500.0f, kGround - 3 * kStep);
    b.item(Powerup::kHealth, side * 1600.0f, 930);
    b.item(Powerup::kJetpack, side * 1100.0f, kGround - 2 * kStep);  // at a floor end, to take off from
    b.item(Powerup::kAmmo, side * 1500.0f, kGround - 5 * kStep);
  }
  b.weapon("RL", 0, kTrench);
  b.weapon("GL", -1200, kGround);
  b.weapon("SG", 1200, kGround);
  b.item(Powerup::kArmour, 300, kGround);
  return b.finish();
}

// One small room for two to four: a floor, a step up to each side ledge and a perch between.
GameMap DuelRoom() {
  MapBuilder b("Duel Room");
  constexpr float kFloor = 456.0f;
  Box(b, 0, 0, 640, kFloor);
  b.solid(220, kFloor - 40, 280, kFloor);
  b.solid(360, kFloor - 40, 420, kFloor);
  b.solid(24, kFloor - 120, 200, kFloor - 96);
  b.solid(440, kFloor - 120, 616, kFloor - 96);
  b.solid(260, kFloor - 200, 380, kFloor - 176);
  for (float x : {60.0f, 160.0f, 480.0f, 580.0f}) b.spawn(x, kFloor, x < 320 ? 1 : 2);
  b.spawn(60, kFloor - 120, 1);
  b.spawn(160, kFloor - 120, 1);
  b.spawn(480, kFloor - 120, 2);
  b.spawn(580, kFloor - 120, 2);
  b.weapon("SG", 320, kFloor);
  b.weapon("RL", 320, kFloor - 200);
  b.weapon("M4", 150, kFloor - 120);
  b.weapon("Flamer", 490, kFloor - 120);
  b.item(Powerup::kHealth, 70, kFloor - 120);
  b.item(Powerup::kArmour, 570, kFloor - 120);
  b.item(Powerup::kAmmo, 250, kFloor - 40);
  return b.finish();
}

// A team map: each team's base is a two-storey house at its end, and the hollow in the middle
// holds the rocket launcher and the armour everyone fights over. The way to the hollow is a run
// under fire over open ground, with decks overhead and knee-high barricades to duck behind: on
// bare ground a team running to the middle in file shot its own front runners, a third of all
// kills, from the far end of the floor.
GameMap TwoBases() {
  MapBuilder b("Two Bases");
  constexpr float kGround = 1000.0f;
  constexpr float kHollow = kGround + 60.0f;
  MirroredGround(b, 2600, kGround, 300, kHollow - kGround);
  // The house, climbed from a step at its back wall: the upper floor, a landing, and the roof.
  b.solidPair(-2576, kGround - 40, -2500, kGround);
  b.solidPair(-2400, kGround - 110, -2050, kGround - 86);
  b.solidPair(-2000, kGround - 180, -1900, kGround - 156);
  b.solidPair(-2576, kGround - 250, -2060, kGround - 226);
  // A deck over each approach: cover from above only.
  b.solidPair(-1300, kGround - 130, -1000, kGround - 106);
  // Barricades that stop shots along the ground, and that a soldier jumps.
  for (float x : {-1560.0f, -880.0f, -480.0f}) b.solidPair(x, kGround - 36, x + 30, kGround);

  // Most in the house; one on the deck and one in the open bring the fight to the middle.
  const float redSpawns[][2] = {{-2300, kGround},       {-1950, kGround},       {-1150, kGround - 130},
                                {-700, kGround},        {-2350, kGround - 110}, {-2100, kGround - 110},
                                {-2450, kGround - 250}, {-2250, kGround - 250}};
  for (const auto& s : redSpawns) {
    b.spawn(s[0], s[1], 1);
    b.spawn(-s[0], s[1], 2);
  }
  for (int side : {-1, 1}) {
    b.item(Powerup::kHealth, side * 2400.0f, kGround);
    b.item(Powerup::kJetpack, side * 2300.0f, kGround - 110);
    b.item(Powerup::kAmmo, side * 2350.0f, kGround - 250);
    b.weapon("M4", side * 1800.0f, kGround);
    b.weapon("SG", side * 1150.0f, kGround);
    b.weapon("GL", side * 600.0f, kGround);
  }
  b.weapon("RL", -150, kHollow);
  b.weapon("Blaster", 150, kHollow);
  b.item(Powerup::kArmour, 0, kHollow);
  return b.finish();
}

// Ledges fall away in steps from both walls towards a pit of springs in the middle, which
// throw soldiers back up to the high ground: one long way down, one quick way up.
GameMap Cascade() {
  MapBuilder b("Cascade");
  constexpr float kFloor = 900.0f;
  Box(b, -1200, 0, 1200, kFloor);
  // Four ledges a side, each 70 below the last and 60 beyond it: walking off one lands on the next.
  for (int i = 0; i < 4; ++i) {
    const float y = kFloor - 380.0f + kStep * i;
    const float x1 = -1176.0f + 260.0f * i;
    b.solidPair(x1, y, x1 + 200, y + 24);
  }
  for (float x : {-150.0f, 50.0f}) b.bouncer(x, kFloor - 24, x + 100, kFloor, -13.0f);
  // Springs in the first gaps throw a soldier back onto the highest ledges.
  b.bouncer(-976, kFloor - 24, -916, kFloor, -10.0f);
  b.bouncer(916, kFloor - 24, 976, kFloor, -10.0f);

  for (float x : {-1100.0f, -800.0f, -500.0f, -300.0f}) {
    b.spawn(x, kFloor, 1);
    b.spawn(-x, kFloor, 2);
  }
  b.spawn(-1100, kFloor - 380, 1);
  b.spawn(1100, kFloor - 380, 2);
  b.weapon("RL", -1000, kFloor - 380);
  b.weapon("Flamer", 1000, kFloor - 380);
  b.weapon("M4", -600, kFloor);
  b.weapon("SG", 600, kFloor);
  b.weapon("Blaster", 0, kFloor);
  // On the second ledges, where whoever takes one soon reaches an end to take off from.
  b.item(Powerup::kJetpack, -800, kFloor - 380 + kStep);
  b.item(Powerup::kJetpack, 800, kFloor - 380 + kStep);
  b.item(Powerup::kHealth, -550, kFloor - 380 + 2 * kStep);
  b.item(Powerup::kArmour, 550, kFloor - 380 + 2 * kStep);
  b.item(Powerup::kAmmo, -250, kFloor);
  return b.finish();
}

// Wide open ground with scattered rocks to hide behind and three trees to climb for the view,
// and to climb over: a trunk nobody could cross without a jetpack kept each team on its side.
GameMap OpenField() {
  MapBuilder b("Open Field");
  constexpr float kGround = 1000.0f;
  b.solid(0, kGround, 4000, kGround + 40);
  b.solid(0, 0, 24, kGround);
  b.solid(3976, 0, 4000, kGround);
  // Rocks: width and height vary so that some hide a crouching soldier and some a standing one.
  const float rocks[][3] = {{300, 40, 20},  {700, 60, 36},  {1150, 30, 48}, {1500, 50, 24}, {1900, 70, 40},
                            {2350, 40, 52}, {2700, 60, 30}, {3100, 30, 44}, {3500, 50, 20}, {3800, 40, 36}};
  for (const auto& r : rocks) b.solid(r[0], kGround - r[2], r[0] + r[1], kGround);
  // Trees: a root a jump high on each side of the trunk, the trunk a jump above the roots, and
  // a bough a jump above the trunk on each side, beyond the roots so that it is no roof to them.
  // The trunk is as wide as a jump from a root carries a soldier, so that one lands on it, and
  // each bough stands far enough off that a jump from the trunk's end rises clear of it before
  // passing beneath: on a narrow trunk everyone sailed over, and the boughs stayed empty.
  for (float x : {900.0f, 2000.0f, 3200.0f}) {
    b.solid(x - 74, kGround - 60, x - 40, kGround);
    b.solid(x + 40, kGround - 60, x + 74, kGround);
    b.solid(x - 40, kGround - 130, x + 40, kGround);
    b.solid(x + 95, kGround - 200, x + 235, kGround - 176);
    b.solid(x - 235, kGround - 200, x - 95, kGround - 176);
  }
  for (float x : {100.0f, 500.0f, 1300.0f, 1700.0f}) b.spawn(x, kGround, 1);
  for (float x : {2300.0f, 2900.0f, 3400.0f, 3900.0f}) b.spawn(x, kGround, 2);
  b.spawn(1065, kGround - 200, 1);
  b.spawn(3365, kGround - 200, 2);
  const char* weapons[] = {"M4", "SR", "RL", "SG", "GL", "Flamer"};
  const float places[] = {600, 2100, 2600, 1400, 3300, 3700};
  for (int i = 0; i < 6; ++i) b.weapon(weapons[i], places[i], kGround);
  // The second sniper rifle up the first tree, on its trunk: up on a bough only a soldier
  // who jumped onto the trunk and on again found it, and bots hardly ever did.
  b.weapon("SR", 900, kGround - 130);
  b.item(Powerup::kJetpack, 1000, kGround);
  b.item(Powerup::kJetpack, 3000, kGround);
  b.item(Powerup::kHealth, 200, kGround);
  b.item(Powerup::kHealth, 3850, kGround);
  b.item(Powerup::kArmour, 2165, kGround - 200);
  b.item(Powerup::kAmmo, 2200, kGround);
  return b.finish();
}

}  // namespace

std::vector<MapLayout> MoreMaps() {
  std::vector<MapLayout> maps;
  maps.push_back({"shaft.qfm", BounceShaft()});
  maps.push_back({"caves.qfm", LowCaves()});
  maps.push_back({"towers.qfm", SniperTowers()});
  maps.push_back({"duel.qfm", DuelRoom()});
  maps.push_back({"bases.qfm", TwoBases()});
  maps.push_back({"cascade.qfm", Cascade()});
  maps.push_back({"field.qfm", OpenField()});
  return maps;
}

}  // namespace content
