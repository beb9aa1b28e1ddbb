/*
 * Draws the end-of-game screen. A team game shows only the two team scores; otherwise the screen
 * shows a random skyline with scattered remains, a three-step podium and the top three soldiers
 * animated on it. ResultsScene::Prepare fills the scenery once per finished game, adding to the
 * remains already there, and DrawResults reads it every frame. Game::RunResultsFrame wraps each
 * frame in BeginFrame and EndFrame, with the console drawn on top.
 */
#include "game/results.h"

#include "anim/skeleton.h"
#include "app/random.h"
#include "console/console.h"
#include "game/game.h"
#include "render/graphics_table.h"
#include "render/renderer.h"

namespace {

constexpr Colour kBlack{0, 0, 0, 255};
constexpr Colour kWhite{255, 255, 255, 255};
// Skyline heights stay between these two, and each point differs from the one before by at most
// kSkylineWander.
constexpr float kSkylineLow = 20.0f;
constexpr float kSkylineHigh = 265.0f;
constexpr float kSkylineWander = 40.0f;

struct PodiumPlace {
  WorldPoint body;
  bool mirrored;
  Colour name;
};

// First place stands centred on the highest block, second on the left block and third, mirrored,
// on the right. Each y is 12 above the top of its block as DrawPodium draws it (280, 300, 320).
constexpr PodiumPlace kPlaces[3] = {
    {{400, 268}, false, {0, 0, 200, 200}},
    {{350, 288}, false, {200, 0, 0, 200}},
    {{450, 308}, true, {128, 128, 0, 200}},
};

template <class Kind>
void DrawPose(const SkeletonPose<Kind>& pose, Renderer& renderer) {
  for (const auto& bone : Kind::kBones) {
    const WorldPoint& a = pose.vertex(bone[0]);
    const WorldPoint& b = pose.vertex(bone[1]);
    renderer.DrawLine(a.x, a.y, b.x, b.y, kBlack, kBlack);
  }
}

void DrawTeamScores(const Game& game, Renderer& renderer) {
  const int blue = game.teamScores[Game::kBlue];
  const int red = game.teamScores[Game::kRed];
  // On a tie red stays on top.
  const bool blueLeads = blue > red;
  const TextRect top{300, 280, 500, 300};
  const TextRect bottom{300, 300, 500, 320};
  // With blue 6 and red 5, blue is drawn in the upper rect at y 280 and red below it at y 300.
  renderer.DrawTextInRect(game.SmallBoldFont(), blueLeads ? top : bottom, Colour(0, 0, 200, 200), "Blue: %d", blue);
  renderer.DrawTextInRect(game.SmallBoldFont(), blueLeads ? bottom : top, Colour(200, 0, 0, 200), "Red: %d", red);
}

void DrawScenery(const ResultsScene& scene, Renderer& renderer, const SpriteDef* head) {
  // 21 points spaced 40 apart give 20 segments spanning x from 0 to 800.
  for (int i = 0; i + 1 < ResultsScene::kSkylinePoints; ++i) {
    const float x = ResultsScene::kSkylineStep * static_cast<float>(i);
    renderer.DrawLine(x, scene.skyline[i], x + ResultsScene::kSkylineStep, scene.skyline[i + 1], kBlack, kBlack);
  }
  for (const ResultsScene::Remain& remain : scene.remains) {
    if (remain.kind == ResultsScene::Remain::kHead) {
      if (head) renderer.DrawSpriteDefScaled(*head, remain.a.x, remain.a.y, 1.0f, 1.0f, 255, 0.0f);
    } else {
      renderer.DrawLine(remain.a.x, remain.a.y, remain.b.x, remain.b.y, kBlack, kBlack);
    }
  }
}

void DrawPodium(Renderer& renderer) {
  renderer.DrawRectOutline(325, 300, 400, 350, kBlack);
  renderer.DrawRectOutline(400, 320, 475, 350, kBlack);
  renderer.DrawRectOutline(375, 280, 425, 350, kBlack);
  // The fills come after every outline and sit one pixel inside it, so the middle block's fill
  // covers the parts of the side blocks' edges that lie behind it.
  renderer.FillRect(326, 301, 399, 349, kWhite);
  renderer.FillRect(401, 321, 474, 349, kWhite);
  renderer.FillRect(376, 281, 424, 349, kWhite);
}

void DrawFigure(Game& game, int place, Renderer& renderer, const SpriteDef* head, float sf) {
  const Soldier& soldier = game.soldiers[game.podium[place]];
  const PodiumPlace& where = kPlaces[place];

  LowerSkeleton body;
  game.bodyAnimations.play(body, game.podiumBodyAnims[place], sf);
  if (where.mirrored) body.mirror();
  body.translate(where.body.x, where.body.y);
  DrawPose(body, renderer);

  // The arms hang from the body's vertex 0, so they follow the legs after these have been mirrored
  // and moved.
  const WorldPoint neck = body.vertex(0);
  UpperSkeleton arms;
  game.armAnimations.play(arms, game.podiumArmAnims[place], sf);
  if (where.mirrored) arms.mirror();
  arms.translate(neck.x, neck.y);
  DrawPose(arms, renderer);

  // The name tag is 24 wide and 8 high, 12 to 20 above the neck. The local player's name is in
  // bold.
  if (head) renderer.DrawSpriteDef(*head, neck.x - 4.0f, neck.y - 8.0f, 255);
  const TextRect tag{static_cast<int>(neck.x - 12.0f), static_cast<int>(neck.y - 20.0f),
                     static_cast<int>(neck.x + 12.0f), static_cast<int>(neck.y - 12.0f)};
  renderer.DrawTextInRect(soldier.slot == game.LocalSlot() ? game.SmallBoldFont() : game.SmallFont(), tag, where.name,
                          "%s", soldier.GetName(game.playerName).c_str());
}

}  // namespace

void ResultsScene::Prepare(int soldierCount, RandomGenerator& random) {
  // The first three soldiers stand on the podium, so only the rest leave remains. With 5 soldiers,
  // 20 remains are added, two of them heads.
  for (int s = 3; s < soldierCount; ++s) {
    for (int j = 0; j < kPiecesPerSoldier; ++j) {
      Remain remain;
      remain.kind = j == 0 ? Remain::kHead : Remain::kLine;
      remain.a.x = random.Range(0.0f, 800.0f);
      remain.a.y = random.Range(320.0f, 600.0f);
      // Lower on the screen is nearer the viewer, so the pieces there are longer.
      const float dx = random.Range(-remain.a.y / 40.0f, remain.a.y / 40.0f);
      const float dy = random.Range(-remain.a.y / 80.0f, remain.a.y / 80.0f);
      remain.b = {remain.a.x + dx, remain.a.y + dy};
      remains.push_back(remain);
    }
  }
  skyline[0] = random.Range(kSkylineLow, kSkylineHigh);
  for (int i = 1; i < kSkylinePoints; ++i) {
    float height = random.Range(skyline[i - 1] - kSkylineWander, skyline[i - 1] + kSkylineWander);
    // A step that leaves the band is redrawn anywhere inside it: from 250, a step to 280 becomes a
    // fresh draw between 20 and 265.
    if (height > kSkylineHigh || height < kSkylineLow) height = random.Range(kSkylineLow, kSkylineHigh);
    skyline[i] = height;
  }
}

void DrawResults(Game& game, const ResultsScene& scene, Renderer& renderer, const GraphicsTable* sprites, float sf) {
  renderer.FillRect(0, 0, 800, 600, kWhite);
  game.camera.SetPosition(0.0f, 0.0f);
  if (game.teamGame) {
    DrawTeamScores(game, renderer);
  } else {
    const SpriteDef* head = sprites ? sprites->FindSprite("Head") : nullptr;
    DrawScenery(scene, renderer, head);
    DrawPodium(renderer);
    for (int place = 0; place < 3; ++place) {
      const int slot = game.podium[place];
      // A podium entry outside the soldier range, such as a negative one for an empty place, draws
      // no figure.
      if (slot >= 0 && slot < game.SoldierCount()) DrawFigure(game, place, renderer, head, sf);
    }
  }
  renderer.DrawTextInRect(game.SmallFont(), {0, 560, 800, 600}, Colour(0, 0, 0, 230), "%s",
                          "Press Escape to return to the main menu.");
}

void Game::RunResultsFrame(float speedFactor) {
  // If the view gives no renderer, the whole frame is skipped, console included.
  shown = view ? view() : FrameView{};
  Renderer* renderer = shown.renderer;
  if (!renderer) return;
  renderer->BeginFrame();
  DrawResults(*this, *results, *renderer, shown.graphics, speedFactor);
  // The console still takes keys here, so it is shown as well.
  if (shown.console) shown.console->Draw(*renderer);
  renderer->EndFrame();
}
