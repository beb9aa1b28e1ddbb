#include "map_layouts.h"

#include "map_builder.h"

namespace content {
namespace {

// One screen, walled in: four ledges in pairs and a crown, each a jump above the last.
GameMap Arena() {
  MapBuilder b("Crossfire Arena");
  b.solid(0, 560, 800, 600);
  b.solid(0, 0, 24, 560);
  b.solid(776, 0, 800, 560);
  b.solid(24, 0, 776, 24);
  b.solid(90, 480, 290, 504);
  b.solid(510, 480, 710, 504);
  b.solid(300, 400, 500, 424);
  b.solid(60, 320, 240, 344);
  b.solid(560, 320, 740, 344);
  b.solid(340, 240, 460, 264);
  for (float x : {80.0f, 260.0f, 540.0f, 720.0f}) b.spawn(x, 560);
  b.spawn(130, 480);
  b.spawn(670, 480);
  b.spawn(340, 400);
  b.spawn(460, 400);
  b.spawn(100, 320);
  b.spawn(700, 320);
  b.item(Powerup::kHealth, 400, 240);
  b.item(Powerup::kArmour, 400, 560);
  // On a ledge, so that whoever takes it soon walks off an end and can fly.
  b.item(Powerup::kJetpack, 160, 480);
  b.item(Powerup::kAmmo, 750, 560);
  b.weapon("SG", 230, 480);
  b.weapon("M4", 570, 480);
  b.weapon("RL", 400, 400);
  b.weapon("GL", 160, 320);
  return b.finish();
}

// A shaft 2400 high whose ledges sit 200 apart, twice a jump: climbing takes a jetpack. A dais
// on the floor gives the first take-off, and fresh jetpacks wait on the way up.
GameMap Spire() {
  MapBuilder b("Jetpack Spire");
  b.solid(0, 2360, 800, 2400);
  b.solid(300, 2310, 500, 2360);
  b.solid(0, 0, 24, 2360);
  b.solid(776, 0, 800, 2360);
  b.solid(24, 0, 776, 24);
  for (int level = 1; level <= 11; ++level) {
    const float y = 2360.0f - 200.0f * level;
    if (level % 2 == 1) {
      b.solid(24, y, 300, y + 24);
      b.solid(620, y + 100, 776, y + 124);
    } else {
      b.solid(500, y, 776, y + 24);
      b.solid(24, y + 100, 180, y + 124);
    }
  }
  b.solid(330, 140, 470, 164);
  for (float x : {100.0f, 250.0f, 550.0f, 700.0f}) b.spawn(x, 2360);
  b.spawn(150, 2160);
  b.spawn(640, 1960);
  b.spawn(150, 1760);
  b.spawn(640, 1560);
  b.spawn(150, 1360);
  b.spawn(640, 1160);
  for (float x : {200.0f, 600.0f}) b.item(Powerup::kJetpack, x, 2360);
  b.item(Powerup::kJetpack, 700, 2260);
  for (float y : {1760.0f, 1360.0f, 960.0f, 560.0f}) b.item(Powerup::kJetpack, 240, y);
  for (float y : {1560.0f, 1160.0f, 360.0f}) b.item(Powerup::kJetpack, 560, y);
  b.item(Powerup::kJetpack, 700, 760);
  b.item(Powerup::kHealth, 60, 2160);
  b.item(Powerup::kArmour, 400, 140);
  b.item(Powerup::kAmmo, 60, 1360);
  b.weapon("SG", 100, 2360);
  b.weapon("M4", 400, 2310);
  b.weapon("Flamer", 560, 1960);
  // The rifle and the rockets at ledge ends in the top third, where climbers take off again;
  // armour on the perch at the very top.
  b.weapon("RL", 520, 760);
  b.weapon("SR", 280, 560);
  return b.finish();
}

// Mirror image about x = 0: red holds the west fort, blue the east; a bridge level with the
// ground spans the pit, and a staircase of blocks climbs from each fort towards the middle.
// It climbs from the middle too: the lowest step reaches out past the middle one, and the top
// step leaves a gap above the middle one's end. A hollow under the middle step, walled up to
// its underside, once held team bots pushing for the enemy's fort for the rest of their lives.
GameMap TwinForts() {
  MapBuilder b("Twin Forts");
  b.solidPair(-1600, 560, -100, 600);    // ground either side of the pit
  b.solidPair(-1600, -400, -1576, 560);  // outer walls, up to the roof
  b.solid(-1576, -424, 1576, -400);      // a roof high above, so nobody flies out
  b.solidPair(-1500, 440, -1100, 464);   // fort floors
  b.solidPair(-1500, 320, -1100, 344);
  b.solidPair(-1500, 200, -1150, 224);  // fort roof
  b.solidPair(-1124, 224, -1100, 320);  // battlement on the top floor
  b.solidPair(-1000, 480, -400, 560);   // steps towards the middle, a jump apart
  b.solidPair(-760, 400, -480, 480);
  b.solidPair(-420, 330, -190, 400);
  b.solidPair(-260, 488, -236, 560);  // cover on the ground
  b.solid(-100, 560, 100, 584);       // the bridge over the pit
  b.solid(-80, 270, 80, 294);         // the centre perch, a jump from the top step
  const float redSpawns[][2] = {{-1540, 560}, {-1400, 560}, {-1250, 560}, {-1450, 440},
                                {-1200, 440}, {-1450, 320}, {-1250, 320}, {-1350, 200}};
  for (const auto& s : redSpawns) {
    b.spawn(s[0], s[1], 1);
    b.spawn(-s[0], s[1], 2);
  }
  for (int side : {-1, 1}) {
    b.item(Powerup::kHealth, side * 1300.0f, 440);
    b.item(Powerup::kArmour, side * 1300.0f, 200);
    b.item(Powerup::kJetpack, side * 1420.0f, 440);
    b.item(Powerup::kAmmo, side * 1480.0f, 320);
    b.weapon("GL", side * 1150.0f, 440);
    b.weapon("C4", side * 1300.0f, 320);
    b.weapon("SR", side * 925.0f, 480);
  }
  b.weapon("Blaster", -800, 480);
  b.weapon("Sapper", 800, 480);
  return b.finish();
}

// Springs in the floor and on the upper decks throw soldiers from level to level.
GameMap SpringYard() {
  MapBuilder b("Spring Yard");
  b.solid(0, 860, 1600, 900);
  b.solid(0, 0, 24, 860);
  b.solid(1576, 0, 1600, 860);
  b.bouncer(150, 836, 270, 860, -8.0f);
  b.bouncer(740, 836, 860, 860, -10.0f);
  b.bouncer(1330, 836, 1450, 860, -8.0f);
  b.solid(80, 560, 400, 584);
  b.solid(1200, 560, 1520, 584);
  b.bouncer(440, 560, 520, 584, -7.0f);
  b.bouncer(1080, 560, 1160, 584, -7.0f);
  b.solid(600, 400, 1000, 424);
  b.solid(200, 300, 420, 324);
  b.solid(1180, 300, 1400, 324);
  // Beside the perch rather than under it, so a bounce can land on top.
  b.bouncer(620, 376, 660, 400, -9.0f);
  b.solid(760, 140, 960, 164);
  for (float x : {60.0f, 400.0f, 600.0f, 1000.0f, 1200.0f, 1540.0f}) b.spawn(x, 860);
  b.spawn(240, 560);
  b.spawn(1360, 560);
  b.spawn(720, 400);
  b.spawn(950, 400);
  b.item(Powerup::kHealth, 310, 300);
  b.item(Powerup::kArmour, 1290, 300);
  b.item(Powerup::kJetpack, 240, 560);
  b.item(Powerup::kAmmo, 860, 140);
  b.weapon("M4", 400, 860);
  b.weapon("Flamer", 120, 560);
  b.weapon("Blaster", 1480, 560);
  b.weapon("RL", 700, 400);
  b.weapon("SG", 900, 400);
  return b.finish();
}

// Wide enough for a full server: ground in four pieces with bridges level with it over the
// gaps, six staggered tiers, cover walls, and high decks reached only by jetpack.
GameMap Expanse() {
  MapBuilder b("Great Expanse");
  constexpr float kGround = 1500.0f;
  constexpr float kTier = 85.0f;
  const float groundPieces[][2] = {{0, 1100}, {1300, 2300}, {2500, 3500}, {3700, 4800}};
  for (const auto& g : groundPieces) b.solid(g[0], kGround, g[1], kGround + 40);
  for (float gap : {1100.0f, 2300.0f, 3500.0f}) b.solid(gap, kGround, gap + 200, kGround + 24);
  b.solid(0, 0, 24, kGround);
  b.solid(4776, 0, 4800, kGround);
  for (float x : {650.0f, 1800.0f, 3000.0f, 4150.0f}) b.solid(x, kGround - 72, x + 24, kGround);

  for (int tier = 1; tier <= 6; ++tier) {
    const float y = kGround - kTier * tier - 60.0f;
    for (int cell = 0; cell < 12; ++cell) {
      // Leave holes in a fixed pattern so the tiers do not form solid ceilings.
      if ((cell * 7 + tier * 3) % 5 == 0) continue;
      const float x = 140.0f + 380.0f * cell + (tier % 2) * 190.0f;
      if (x + 220.0f > 4760.0f) continue;
      b.solid(x, y, x + 220, y + 24);
      if (tier <= 5 && (cell + tier) % 2 == 0) {
        b.spawn(x + 110, y, 0);
      }
    }
  }
  for (float x : {700.0f, 2300.0f, 3900.0f}) b.solid(x, 640, x + 260, 664);

  for (const auto& g : groundPieces) {
    for (float x = g[0] + 80; x <= g[1] - 80; x += 240) {
      if (x > 620 && x < 700) continue;
      b.spawn(x, kGround);
    }
  }

  const char* weapons[] = {"Platinum", "GL", "M4", "SR", "RL", "SG", "Flamer", "Blaster", "C4", "Sapper"};
  const float weaponPlaces[] = {300, 850, 1450, 2000, 2800, 3250, 3850, 4350, 4700, 1000};
  for (int i = 0; i < 10; ++i) b.weapon(weapons[i], weaponPlaces[i], kGround);
  // Rockets and jetpacks on the first tier, whose ends are where a bot takes off; armour as
  // the prize of the decks.
  for (float x : {1640.0f, 3140.0f, 3900.0f}) b.weapon("RL", x, kGround - kTier - 60);
  for (float px : {150.0f, 2600.0f, 4500.0f}) b.item(Powerup::kHealth, px, kGround);
  for (float x : {440.0f, 2340.0f, 4240.0f}) b.item(Powerup::kJetpack, x, kGround - kTier - 60);
  for (float deck : {700.0f, 2300.0f, 3900.0f}) b.item(Powerup::kArmour, deck + 130, 640);
  for (float px : {1200.0f, 3600.0f}) {
    b.item(Powerup::kArmour, px, kGround);
    b.item(Powerup::kAmmo, px + 60, kGround);
  }
  return b.finish();
}

}  // namespace

std::vector<MapLayout> ShippedMaps() {
  std::vector<MapLayout> maps;
  maps.push_back({"dm1.qfm", Arena()});
  maps.push_back({"spire.qfm", Spire()});
  maps.push_back({"forts.qfm", TwinForts()});
  maps.push_back({"springs.qfm", SpringYard()});
  maps.push_back({"expanse.qfm", Expanse()});
  for (MapLayout& layout : MoreMaps()) maps.push_back(std::move(layout));
  return maps;
}

}  // namespace content
