#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "anim/animator.h"
#include "app/application.h"
#include "app/geometry.h"
#include "app/random.h"
#include "bots/bot_brain.h"
#include "console/console.h"
#include "game/game.h"
#include "game/hud.h"
#include "game/map_editor.h"
#include "game/powerups.h"
#include "input/input.h"
#include "platform/files.h"
#include "platform/window.h"
#include "render/graphics_table.h"
#include "render/renderer.h"
#include "soldier/soldier_draw.h"
#include "weapons/effects.h"
#include "weapons/projectiles.h"
#include "weapons/weapon.h"
#include "weapons/weapon_kinds.h"

namespace {

// Held to show the platform quadtree; it has no binding name of its own.
constexpr int kKeyG = 42;

constexpr float kCameraDeadZone = 5.0f;
constexpr float kCameraCatchUp = 0.03f;
constexpr float kShakeDecay = 0.2f;

}  // namespace

void Game::RunFrame(const FrameInput& input) {
  timeScale = input.timeScale;
  framesPerSecond = input.framesPerSecond;
  // A pause asked for by this frame's own events stills the rest of it.
  const auto readSpeed = [this, &input] { speedFactor = paused ? 0.0f : input.SpeedFactor(); };
  readSpeed();
  for (const GameEvent& event : input.events) {
    if (event.kind == GameEvent::kCommand)
      HandleCommand(event.code);
    else if (event.kind == GameEvent::kKey)
      HandleKey(event.code);
    else if (event.kind == GameEvent::kConsole && runConsoleLine)
      runConsoleLine(event.line);
    else if (event.kind == GameEvent::kLeave)
      HumanLeaves(event.code);
  }
  readSpeed();
  // The other humans of a network game, after slot 0's own events.
  const int peerCount = std::min(static_cast<int>(input.peers.size()), SoldierCount() - 1);
  for (int i = 0; i < peerCount; ++i)
    if (IsHuman(i + 1))
      for (const int code : input.peers[i].commands) PlayCommand(soldiers[i + 1], code);
  const auto heldBy = [&input](int slot) { return slot == 0 ? input.heldActions : input.peers[slot - 1].heldActions; };
  if ((supportedModes & mode) == 0) {
    Print("Game type not supported.");
    finished = true;
    return;
  }
  CoolResponses(chatResponses, speedFactor);

  if (teamGame) {
    WorldPoint sums[3];
    int counts[3] = {0, 0, 0};
    for (const Soldier& soldier : soldiers) {
      if (soldier.team < 0 || soldier.team > 2) continue;
      sums[soldier.team].x += soldier.position.x;
      sums[soldier.team].y += soldier.position.y;
      counts[soldier.team] += 1;
    }
    for (int team = 0; team < 3; ++team)
      if (counts[team] > 0) teamCentres[team] = {sums[team].x / counts[team], sums[team].y / counts[team]};
  }

  jetpackSoundOn = false;
  flamerSoundWanted = false;

  Renderer* renderer = App().Renderer();
  // A frame run unseen (a replay going fast) draws nothing, not even through the camera.
  camera.SetRenderer(renderer);
  if (renderer) renderer->BeginFrame();
  const float sf = speedFactor;
  if (editor) {
    editor->Frame();
    if (editor->IsClosing()) editor.reset();
    FinishFrame(renderer);
    return;
  }
  if (animator) {
    animator->Frame();
    if (animator->IsClosing()) animator.reset();
    FinishFrame(renderer);
    // The results take over from the animator; left open, it would take the Escape that
    // leaves them.
    if (showingResults) animator.reset();
    return;
  }

  if (paused) {
    DrawPaused(renderer);
    FinishFrame(renderer);
    return;
  }

  WarnWhileNobodyCanSpawn();

  // Slot 0 always plays; the other humans' slots follow while they are people.
  const int humanSlots = 1 + peerCount;
  for (int slot = 0; slot < humanSlots; ++slot) {
    if (!IsHuman(slot) && slot > 0) continue;
    Soldier& soldier = soldiers[slot];
    Weapon* weapon = soldier.CurrentWeaponObject();
    const bool preciseAim = weapon && weapon->Kind() == kSniperRifle && weapon->PreciseAim();
    if (FrameInput::HeldIn(heldBy(slot), kActionAimUp)) soldier.AimUp(sf, preciseAim);
    if (FrameInput::HeldIn(heldBy(slot), kActionAimDown)) soldier.AimDown(sf, preciseAim);
  }

  MoveCamera(sf);

  for (int slot = 0; slot < humanSlots; ++slot)
    if (IsHuman(slot) || slot == 0) ApplyMovement(soldiers[slot], heldBy(slot));

  // The quadtree overlay only draws, so it may look at the keyboard itself.
  const InputSystem* keyboard = App().Input();
  if (renderer && keyboard && keyboard->IsKeyDown(kKeyG) && map.quadtree.root())
    map.drawQuadtree(camera, *renderer, false);
  map.draw(camera);

  UpdateSoldiers(sf);
  int powerupIndex = 0;
  for (Powerup& powerup : map.powerups) {
    const int taker = UpdatePowerup(powerup, *this);
    if (taker >= 0) stats.PowerupTaken(taker, powerupIndex, powerup.kind);
    ++powerupIndex;
  }
  UpdateWorldObjects();

  for (int slot = 0; slot < humanSlots; ++slot) {
    Soldier& soldier = soldiers[slot];
    if (!soldier.alive || (slot > 0 && !IsHuman(slot))) continue;
    if (Weapon* weapon = soldier.CurrentWeaponObject()) {
      if (FrameInput::HeldIn(heldBy(slot), kActionFirePrimary))
        weapon->TriggerHeld(soldier, *this);
      else if (FrameInput::HeldIn(heldBy(slot), kActionFireSecondary))
        weapon->SecondaryHeld(soldier, *this);
    }
  }
  RunHud(*this, renderer, App().Graphics(), sf);

  FinishFrame(renderer);
}

void Game::ApplyMovement(Soldier& soldier, std::uint32_t held) {
  if (!soldier.alive) return;
  soldier.Move(FrameInput::HeldIn(held, kActionMoveLeft)    ? Soldier::kLeft
               : FrameInput::HeldIn(held, kActionMoveRight) ? Soldier::kRight
                                                            : Soldier::kNone);
  soldier.SetJetting(FrameInput::HeldIn(held, kActionJet));
  if (FrameInput::HeldIn(held, kActionDropJetpack)) {
    if (const auto thrown = soldier.DropJetpack()) AddDroppedJetpack(*this, soldier.slot, *thrown);
  }
  if (FrameInput::HeldIn(held, kActionJump)) soldier.Jump();
}

// The steps every frame ends with, also while a tool runs in place of the play.
void Game::FinishFrame(Renderer* renderer) {
  if (renderer && drawOverlay) drawOverlay(*renderer);
  if (renderer) {
    if (Console* console = App().Console()) console->Draw(*renderer);
  }
  if (renderer && (editor || animator)) DrawToolCursor(*renderer);
  StepEndCountdown();

  if (renderer) {
    if (showFps)
      renderer->DrawText(smallBoldFont.get(), 720, 10, Colour(255, 0, 0, 200), "FPS: %d", App().FramesPerSecond());
    if (quitPrompt) {
      renderer->FillRect(262, 287, 538, 308, Colour(0, 0, 0, 200));
      renderer->DrawTextInRect(smallBoldFont.get(), {0, 290, 800, 310}, Colour(255, 0, 0, 200), "%s", kQuitQuestion);
    }
  }

  if (gameOver) {
    gameOver = false;
    EndGame();
  }
  UpdateLoopingSounds();
  if (renderer) renderer->EndFrame();
}

void Game::MoveCamera(float sf) {
  const Soldier& followed = Followed();
  WorldPoint follow = followed.position;
  // A steady sniper aim looks where the laser points.
  const Weapon* aimed = followed.CurrentWeaponObject();
  if (followed.alive && aimed && aimed->Kind() == kSniperRifle && aimed->PreciseAim())
    follow = static_cast<const SniperRifle*>(aimed)->TargetPoint();
  camera.SetPosition(std::trunc(cameraPosition.x - 400.0f), std::trunc(cameraPosition.y - 300.0f));

  const float d = Distance(cameraPosition.x, cameraPosition.y, follow.x, follow.y);
  if (d > kCameraDeadZone) {
    cameraTarget = follow;
    cameraPosition.x += (follow.x - cameraPosition.x) / d * d * kCameraCatchUp * sf;
    cameraPosition.y += (follow.y - cameraPosition.y) / d * d * kCameraCatchUp * sf;
  }
  if (cameraShake > 0.0f) {
    cameraPosition.x += RandomRange(-cameraShake, cameraShake);
    cameraPosition.y += RandomRange(-cameraShake, cameraShake);
    cameraShake -= sf * kShakeDecay;
    if (cameraShake < 0.0f) cameraShake = 0.0f;
  }
}

void Game::UpdateSoldiers(float sf) {
  SoldierWorld world{map, bodyAnimations, armAnimations, sf};
  stats.AddTime(sf);
  for (Soldier& soldier : soldiers) {
    if (!soldier.alive) {
      DeadTimeStep(soldier);
      continue;
    }
    // A soldier's frame begins with its chat and, for a bot, its thinking.
    UpdateChatTimers(*this, soldier, sf);
    BotThink(soldier, *this);
    // Read before the update, which lets go of the jet control.
    const bool jetting = soldier.jetting && soldier.jetFuel > 0.0f;
    const SoldierFrameEvents events = soldier.Update(world);
    if (events.fellOff) {
      soldier.FallOff(*this);
      continue;
    }
    const Weapon* held = soldier.CurrentWeaponObject();
    stats.Frame(soldier.slot,
                {soldier.position, held ? held->Kind() : 0, jetting,
                 soldier.slot != 0 && soldier.bot.botMode == BotState::kLyingInWait},
                sf);
    if (events.jetpackThrownFrom) AddDroppedJetpack(*this, soldier.slot, *events.jetpackThrownFrom);
    if (events.exhaustPuffAt) AddExhaustPuff(*this, *events.exhaustPuffAt);
    if (events.jetSound) RequestJetpackSound();
    DrawSoldier(soldier, *this);
    for (const auto& weapon : soldier.weapons) weapon->Tick(soldier, *this);
  }
}

void Game::DrawPaused(Renderer* renderer) {
  map.draw(camera);
  for (Soldier& soldier : soldiers)
    if (soldier.alive) DrawSoldier(soldier, *this);
  // Powerups draw in their own step, which at speed factor 0 changes nothing. Projectiles and
  // effects would still act in theirs (a bullet resting on a face hits it again), so they sit
  // the pause out unseen and carry on from where they were.
  for (Powerup& powerup : map.powerups) UpdatePowerup(powerup, *this);
  RunHud(*this, renderer, App().Graphics(), 0.0f);
  if (renderer) renderer->DrawTextInRect(bigFont.get(), {0, 250, 800, 300}, Colour(0, 0, 0, 220), "%s", kPausedText);
}

void Game::DrawStill(const std::string& banner) {
  Renderer* renderer = App().Renderer();
  camera.SetRenderer(renderer);
  if (!renderer) return;
  renderer->BeginFrame();
  camera.SetPosition(std::trunc(cameraPosition.x - 400.0f), std::trunc(cameraPosition.y - 300.0f));
  map.draw(camera);
  for (Soldier& soldier : soldiers)
    if (soldier.alive) DrawSoldierStill(soldier, *this);
  for (const Powerup& powerup : map.powerups)
    if (powerup.present) DrawPowerup(powerup, *this);
  // At speed 0 the HUD's timers stand still and the ranks come out as they are.
  RunHud(*this, renderer, App().Graphics(), 0.0f);
  if (!banner.empty())
    renderer->DrawTextInRect(bigFont.get(), {0, 250, 800, 300}, Colour(0, 0, 0, 220), "%s", banner.c_str());
  if (drawOverlay) drawOverlay(*renderer);
  if (Console* console = App().Console()) console->Draw(*renderer);
  if (endCountdown != kGameRunning) renderer->FillRect(0, 0, 800, 600, Colour(0, 0, 0, EndFadeAlpha(endCountdown)));
  renderer->EndFrame();
}

void Game::FollowNext(int direction) {
  if (soldiers.empty()) return;
  const int count = SoldierCount();
  followedSlot = ((FollowedSlot() + direction) % count + count) % count;
  cameraPosition = Followed().position;
}

void Game::TogglePause() {
  if (editor || animator || showingResults || soldiers.empty()) return;
  paused = !paused;
}

void Game::StepEndCountdown() {
  if (endCountdown == kGameRunning) return;
  if (!paused) endCountdown -= timeScale;
  if (endCountdown < 0.0f) {
    endCountdown = 0.0f;
    showingResults = true;
  }
  if (Renderer* renderer = App().Renderer())
    renderer->FillRect(0, 0, 800, 600, Colour(0, 0, 0, EndFadeAlpha(endCountdown)));
}

std::uint8_t EndFadeAlpha(float endCountdown) {
  if (endCountdown > 255.0f) return 0;
  return static_cast<std::uint8_t>(255.0f - endCountdown);
}

void Game::RequestJetpackSound() {
  if (!jetpackSoundOn) PlaySound("Jetpack.wav", true);
  jetpackSoundWanted = true;
  jetpackSoundOn = true;
}

void Game::UpdateLoopingSounds() {
  if (!jetpackSoundWanted) jetpackSoundOn = false;
  if (!jetpackSoundOn) StopSound("Jetpack.wav");
  if (!flamerSoundWanted) {
    StopSound("Flamer.wav");
    flamerSoundOn = false;
  } else if (!flamerSoundOn) {
    flamerSoundOn = true;
    PlaySound("Flamer.wav", true);
  }
  jetpackSoundWanted = false;
}

void Game::WarnWhileNobodyCanSpawn() {
  if (!map.spawnPoints.empty()) {
    spawnWarningGiven = false;
    return;
  }
  // The message stays while the map has no spawn point; the console hears it once.
  centreMessage = kNoSpawnPoints;
  centreMessageTimer = std::max(centreMessageTimer, 300.0f);
  if (spawnWarningGiven) return;
  spawnWarningGiven = true;
  Print(kNoSpawnPoints);
}

void Game::HandleCommand(int code) {
  if (animator) {
    animator->HandleCommand(code);
    return;
  }
  if (editor) {
    editor->HandleCommand(code);
    return;
  }
  // The blank editor map sends its code before the soldiers exist.
  Soldier* player = soldiers.empty() ? nullptr : &soldiers[0];
  switch (code) {
    case command::kFinish:
      Finish();
      break;
    case command::kScreenshot:
      SaveScreenshot();
      break;
    case command::kFirePrimary:
    case command::kFireSecondary:
    case command::kToggleCrouch:
    case command::kNextWeapon:
    case command::kPrevWeapon:
      if (player) PlayCommand(*player, code);
      break;
    case command::kOpenAnimator:
      if (!showingResults) animator = std::make_unique<Animator>(*this);
      break;
    case command::kOpenEditor:
      if (!showingResults) editor = std::make_unique<MapEditor>(*this);
      break;
    default:
      break;
  }
}

void Game::PlayCommand(Soldier& soldier, int code) {
  if (!soldier.alive || showingResults || paused) return;
  Weapon* weapon = soldier.CurrentWeaponObject();
  switch (code) {
    case command::kFirePrimary:
      if (weapon) weapon->TriggerPressed(soldier, *this);
      break;
    case command::kFireSecondary:
      if (weapon) weapon->SecondaryPressed(soldier, *this);
      break;
    case command::kToggleCrouch:
      soldier.ToggleCrouch();
      break;
    case command::kNextWeapon:
      soldier.NextWeapon();
      break;
    case command::kPrevWeapon:
      soldier.PrevWeapon();
      break;
    default:
      break;
  }
}

void Game::HandleKey(int k) {
  if (editor && k != key::kEscape) {
    editor->HandleKey(k);
    return;
  }
  switch (k) {
    case key::kTab:
      arcadeMode = !arcadeMode;
      break;
    case key::kF5:
      showFps = !showFps;
      break;
    case key::kX: {
      if (soldiers.empty() || !Player().alive) break;
      Soldier& player = Player();
      player.slowMotion = !player.slowMotion;
      SetTimeScaleTarget(player.slowMotion ? 0.25f : 1.0f);
      break;
    }
    case key::kEscape:
      if (animator)
        HandleCommand(command::kOpenAnimator);
      else if (editor)
        HandleCommand(command::kOpenEditor);
      else if (showingResults)
        Finish();
      else
        AskToQuit();
      break;
    case key::kY:
      if (quitPrompt) Finish();
      break;
    case key::kN:
      quitPrompt = false;
      break;
    case key::kP:
      TogglePause();
      break;
    default:
      break;
  }
}

void Game::HandleKeyUp(int k) {
  if (editor) editor->HandleKeyUp(k);
}

void Game::OnLeftButtonDown() {
  if (animator)
    animator->OnLeftButtonDown();
  else if (editor)
    editor->OnLeftButtonDown();
}

void Game::OnLeftButtonUp() {
  if (animator)
    animator->OnLeftButtonUp();
  else if (editor)
    editor->OnLeftButtonUp();
}

void Game::OnRightButtonDown() {
  if (animator)
    animator->OnRightButtonDown();
  else if (editor)
    editor->OnRightButtonDown();
}

void Game::DrawToolCursor(Renderer& renderer) {
  const platform::Window* window = App().Window();
  const GraphicsTable* graphics = App().Graphics();
  const SpriteDef* cursor = graphics ? graphics->SpriteAt(App().SpriteIndex("Cursor")) : nullptr;
  if (!window || !cursor) return;
  renderer.DrawSpriteDef(*cursor, static_cast<float>(window->CursorX()), static_cast<float>(window->CursorY()), 240);
}

void Game::SaveScreenshot() {
  if (screenshotNumber >= kMaxScreenshots) return;
  Renderer* renderer = App().Renderer();
  if (!renderer) return;
  const std::string path = App().Folders().Written(UserFolders::Kind::Data, ScreenshotGamePath(screenshotNumber));
  // The folder made when the game started may have gone, or never have been made: then that
  // is the reason, not the missing file.
  std::string folderError;
  if (!UserFolders::MakeFolder(std::filesystem::path(platform::NativePath(path)).parent_path().string(), folderError)) {
    App().ReportFailedSave("screenshot \"" + path + "\"", folderError);
    return;
  }
  // A shot that did not reach the disk is not counted, so the next one takes its number.
  const int number = screenshotNumber++;
  renderer->RequestScreenshot(path, [this, number, path](bool saved, const std::string& error) {
    if (saved) return;
    App().ReportFailedSave("screenshot \"" + path + "\"", error);
    if (screenshotNumber == number + 1) screenshotNumber = number;
  });
}
