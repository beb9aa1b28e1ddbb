/*
 * Runs one frame of a match. The match takes the frame's input, then either hands the frame to an
 * open map editor or animator, or steps the world and draws it. TakeInput applies events, network
 * peers' commands and the speed factor. StepWorld then moves aim, camera, movement, soldiers,
 * powerups, world objects and held fire, in that order. Every path ends in EndStep, which runs the
 * end countdown and the looping sounds. The camera holds a renderer only between the begin and end
 * of a drawn frame; Step plays the same frame unseen.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "anim/animator.h"
#include "app/geometry.h"
#include "app/random.h"
#include "bots/bot_brain.h"
#include "console/console.h"
#include "game/game.h"
#include "game/hud.h"
#include "game/map_editor.h"
#include "game/powerups.h"
#include "input/input.h"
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

// Gap in world units between the camera and the point it follows that the camera ignores.
constexpr float kCameraDeadZone = 5.0f;
// Fraction of the remaining gap the camera closes per unit of speed factor: a 100-unit gap at sf 1
// closes by 3 units.
constexpr float kCameraCatchUp = 0.03f;
// Shake lost per unit of speed factor: a shake of 1 at sf 1 is gone after 5 steps.
constexpr float kShakeDecay = 0.2f;

}  // namespace

// The view callback is asked again every frame, so renderer, keyboard, console and pointer can
// change between frames; with no callback everything shown is empty.
void Game::RunFrame(const FrameInput& input) {
  shown = view ? view() : FrameView{};
  // False means the mode is unsupported and the match was just finished, so neither tool nor world
  // runs.
  if (!TakeInput(input)) return;
  // An open tool replaces play entirely: the world neither steps nor draws.
  if (editor || animator) {
    RunToolFrame();
    return;
  }
  StepWorld(input);
  // A paused frame still draws, with the paused text as its banner; an empty banner draws none.
  if (shown.renderer) DrawFrame(*shown.renderer, paused ? kPausedText : "");
}

// Same logic as RunFrame without fetching the view or drawing, so a match can be advanced with
// nothing shown.
void Game::Step(const FrameInput& input) {
  if (TakeInput(input) && !editor && !animator) StepWorld(input);
}

bool Game::TakeInput(const FrameInput& input) {
  // The step draws nothing: the camera has a renderer only while a frame is drawn.
  camera.SetRenderer(nullptr);
  // Copied from the input each frame; StepEndCountdown counts down by timeScale rather than by the
  // speed factor.
  timeScale = input.timeScale;
  framesPerSecond = input.framesPerSecond;
  // A pause asked for by this frame's own events stills the rest of it.
  const auto readSpeed = [this, &input] { speedFactor = paused ? 0.0f : input.SpeedFactor(); };
  // Read once before the events so their handlers see this frame's speed.
  readSpeed();
  for (const GameEvent& event : input.events) {
    // Events run in their order in the input, so a key that opens a tool takes effect for the rest
    // of the list.
    if (event.kind == GameEvent::kCommand)
      HandleCommand(event.code);
    else if (event.kind == GameEvent::kKey)
      HandleKey(event.code);
    else if (event.kind == GameEvent::kConsole && runConsoleLine)
      runConsoleLine(event.line);
    else if (event.kind == GameEvent::kLeave)
      HumanLeaves(event.code);
  }
  // Read again so a pause or unpause toggled by the events above sets this frame's speed factor;
  // paused gives 0.
  readSpeed();
  // The other humans of a network game, after slot 0's own events.
  const int peerCount = std::min(static_cast<int>(input.peers.size()), SoldierCount() - 1);
  for (int i = 0; i < peerCount; ++i)
    if (IsHuman(i + 1))
      for (const int code : input.peers[i].commands) PlayCommand(soldiers[i + 1], code);
  // Mode and supportedModes are tested as bit masks; no common bit ends the match here before
  // anything steps.
  if ((supportedModes & mode) == 0) {
    Print("Game type not supported.");
    finished = true;
    return false;
  }
  // Chat response cooldowns fall at the paused-aware speed, so they hold while paused.
  CoolResponses(chatResponses, speedFactor);

  // Team numbers 0 to 2 are averaged; soldiers outside that range are skipped, and a team with no
  // soldiers keeps its previous centre.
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

  // Looping sound wishes are cleared each step; requests made during the step set them again, and
  // UpdateLoopingSounds in EndStep acts on the result.
  jetpackSoundOn = false;
  flamerSoundWanted = false;
  return true;
}

// The editor wins over the animator if both exist; a tool that reports closing is destroyed in the
// same frame it closed.
void Game::RunToolFrame() {
  Renderer* renderer = shown.renderer;
  camera.SetRenderer(renderer);
  if (renderer) renderer->BeginFrame();
  if (editor) {
    editor->Frame();
    if (editor->IsClosing()) editor.reset();
  } else {
    animator->Frame();
    if (animator->IsClosing()) animator.reset();
  }
  if (renderer) {
    DrawOverlays(*renderer);
    // The cursor is drawn only while a tool is still open after its frame.
    if (editor || animator) DrawToolCursor(*renderer);
    DrawTopTexts(*renderer);
  }
  // Runs the countdown and sounds even while a tool runs, so a match ending under a tool still
  // reaches its results.
  EndStep();
  // The results take over from the animator; left open, it would take the Escape that
  // leaves them.
  if (showingResults) animator.reset();
  // The frame ends after EndStep and the animator reset, then the camera drops the renderer so
  // later steps draw nothing.
  if (renderer) renderer->EndFrame();
  camera.SetRenderer(nullptr);
}

void Game::StepWorld(const FrameInput& input) {
  // Taken once so every part of the step uses the same speed; it is 0 while paused.
  const float sf = speedFactor;
  if (paused) {
    // Powerups step at speed 0, which changes nothing but who stands on them. Projectiles and
    // effects would still act in theirs (a bullet resting on a face hits it again), so they
    // sit the pause out and carry on from where they were.
    for (Soldier& soldier : soldiers)
      if (soldier.alive) BleedAndFadeHealthBar(soldier);
    for (Powerup& powerup : map.powerups) UpdatePowerup(powerup, *this);
    StepHud(*this, 0.0f);
    EndStep();
    return;
  }

  // Runs every unpaused step, so the warning message stays up as long as the map lacks spawn
  // points.
  WarnWhileNobodyCanSpawn();

  const int peerCount = std::min(static_cast<int>(input.peers.size()), SoldierCount() - 1);
  // Slot 0 reads the local input and other slots read their peer's; humanSlots never exceeds 1 +
  // peerCount, so peers[slot - 1] stays in range.
  const auto heldBy = [&input](int slot) { return slot == 0 ? input.heldActions : input.peers[slot - 1].heldActions; };
  // Slot 0 always plays; the other humans' slots follow while they are people.
  const int humanSlots = 1 + peerCount;
  for (int slot = 0; slot < humanSlots; ++slot) {
    if (!IsHuman(slot) && slot > 0) continue;
    Soldier& soldier = soldiers[slot];
    Weapon* weapon = soldier.CurrentWeaponObject();
    // A sniper rifle in precise aim turns aim more finely; any other weapon, or none, aims
    // normally.
    const bool preciseAim = weapon && weapon->Kind() == kSniperRifle && weapon->PreciseAim();
    if (FrameInput::HeldIn(heldBy(slot), kActionAimUp)) soldier.AimUp(sf, preciseAim);
    if (FrameInput::HeldIn(heldBy(slot), kActionAimDown)) soldier.AimDown(sf, preciseAim);
  }

  // The camera moves after aiming and before soldiers update, so it follows positions from before
  // this step's movement.
  MoveCamera(sf);

  // Movement is set before UpdateSoldiers so the soldier update acts on this step's controls.
  for (int slot = 0; slot < humanSlots; ++slot)
    if (IsHuman(slot) || slot == 0) ApplyMovement(soldiers[slot], heldBy(slot));

  UpdateSoldiers(sf);
  int powerupIndex = 0;
  for (Powerup& powerup : map.powerups) {
    // A non-negative result is the slot that took the powerup; the index counts every powerup,
    // including absent ones.
    const int taker = UpdatePowerup(powerup, *this);
    if (taker >= 0) stats.PowerupTaken(taker, powerupIndex, powerup.kind);
    ++powerupIndex;
  }
  UpdateWorldObjects();

  // Held fire comes last, after soldiers, powerups and world objects have moved; dead soldiers and
  // former human slots do not fire.
  for (int slot = 0; slot < humanSlots; ++slot) {
    Soldier& soldier = soldiers[slot];
    if (!soldier.alive || (slot > 0 && !IsHuman(slot))) continue;
    if (Weapon* weapon = soldier.CurrentWeaponObject()) {
      // Primary fire wins when both fire actions are held.
      if (FrameInput::HeldIn(heldBy(slot), kActionFirePrimary))
        weapon->TriggerHeld(soldier, *this);
      else if (FrameInput::HeldIn(heldBy(slot), kActionFireSecondary))
        weapon->SecondaryHeld(soldier, *this);
    }
  }
  StepHud(*this, sf);
  EndStep();
}

void Game::ApplyMovement(Soldier& soldier, std::uint32_t held) {
  if (!soldier.alive) return;
  // Left wins when both directions are held; neither gives no movement.
  soldier.Move(FrameInput::HeldIn(held, kActionMoveLeft)    ? Soldier::kLeft
               : FrameInput::HeldIn(held, kActionMoveRight) ? Soldier::kRight
                                                            : Soldier::kNone);
  soldier.SetJetting(FrameInput::HeldIn(held, kActionJet));
  if (FrameInput::HeldIn(held, kActionDropJetpack)) {
    // Only a jetpack actually dropped becomes a world object.
    if (const auto thrown = soldier.DropJetpack()) AddDroppedJetpack(*this, soldier.slot, *thrown);
  }
  // The jump comes after movement and jetting are set.
  if (FrameInput::HeldIn(held, kActionJump)) soldier.Jump();
}

// The steps every frame ends with, also while a tool runs in place of the play.
void Game::EndStep() {
  StepEndCountdown();
  // The flag is cleared before EndGame, so EndGame runs once per game over even if a later step
  // sees the same state.
  if (gameOver) {
    gameOver = false;
    EndGame();
  }
  // Sound state is settled last, after every request this step has made.
  UpdateLoopingSounds();
}

void Game::DrawFrame(Renderer& renderer, const std::string& banner) {
  // The camera gets the renderer only while this frame draws and drops it at the end.
  camera.SetRenderer(&renderer);
  renderer.BeginFrame();
  // The quadtree overlay only draws, so it may look at the keyboard itself.
  const InputSystem* keyboard = shown.keyboard;
  // The quadtree draws first, under the map, only when a keyboard is shown, G is held and the tree
  // has a root.
  if (!paused && keyboard && keyboard->IsKeyDown(kKeyG) && map.quadtree.root())
    map.drawQuadtree(camera, renderer, false);
  map.draw(camera);
  // Draw order sets layering: map, soldiers, powerups, world objects, HUD, banner, overlays, then
  // top texts over all.
  for (const Soldier& soldier : soldiers)
    if (soldier.alive) DrawSoldier(soldier, *this, camera);
  for (const Powerup& powerup : map.powerups)
    if (powerup.present) DrawPowerup(powerup, *this, camera);
  // World objects are hidden while paused, matching their being held still during the pause.
  if (!paused) worldObjects.DrawAll(*this, camera);
  DrawHud(*this, renderer, shown.graphics);
  if (!banner.empty())
    renderer.DrawTextInRect(bigFont.get(), {0, 250, 800, 300}, Colour(0, 0, 0, 220), "%s", banner.c_str());
  DrawOverlays(renderer);
  DrawTopTexts(renderer);
  renderer.EndFrame();
  camera.SetRenderer(nullptr);
}

void Game::DrawOverlays(Renderer& renderer) {
  // The owner's overlay draws before the console, so the console is on top.
  if (drawOverlay) drawOverlay(renderer);
  if (shown.console) shown.console->Draw(renderer);
}

void Game::DrawTopTexts(Renderer& renderer) {
  // Once the end countdown runs, the whole 800 by 600 screen is darkened by EndFadeAlpha, growing
  // as the countdown falls.
  if (endCountdown != kGameRunning) renderer.FillRect(0, 0, 800, 600, Colour(0, 0, 0, EndFadeAlpha(endCountdown)));
  if (showFps)
    renderer.DrawText(smallBoldFont.get(), 720, 10, Colour(255, 0, 0, 200), "FPS: %d", shown.framesPerSecond);
  // The quit question sits over the centre fade and the FPS text, in a dark box behind red text.
  if (quitPrompt) {
    renderer.FillRect(262, 287, 538, 308, Colour(0, 0, 0, 200));
    renderer.DrawTextInRect(smallBoldFont.get(), {0, 290, 800, 310}, Colour(255, 0, 0, 200), "%s", kQuitQuestion);
  }
}

void Game::MoveCamera(float sf) {
  // Followed() picks whom to follow; FollowNext changes it.
  const Soldier& followed = Followed();
  WorldPoint follow = followed.position;
  // A steady sniper aim looks where the laser points.
  const Weapon* aimed = followed.CurrentWeaponObject();
  if (followed.alive && aimed && aimed->Kind() == kSniperRifle && aimed->PreciseAim())
    follow = static_cast<const SniperRifle*>(aimed)->TargetPoint();
  // The camera is placed from the position before this step's move, less half of an 800 by 600
  // screen, so the followed point lands in the centre one step late.
  camera.SetPosition(std::trunc(cameraPosition.x - 400.0f), std::trunc(cameraPosition.y - 300.0f));

  const float d = Distance(cameraPosition.x, cameraPosition.y, follow.x, follow.y);
  // Inside the dead zone the camera and cameraTarget stay put; outside it each step closes a fixed
  // fraction of the gap, so far targets are approached quickly and near ones slowly.
  if (d > kCameraDeadZone) {
    cameraTarget = follow;
    cameraPosition.x += (follow.x - cameraPosition.x) / d * d * kCameraCatchUp * sf;
    cameraPosition.y += (follow.y - cameraPosition.y) / d * d * kCameraCatchUp * sf;
  }
  if (cameraShake > 0.0f) {
    // Shake jolts the stored position itself, so the follow pull above draws the camera back
    // afterwards.
    cameraPosition.x += RandomRange(-cameraShake, cameraShake);
    cameraPosition.y += RandomRange(-cameraShake, cameraShake);
    cameraShake -= sf * kShakeDecay;
    // Clamped so a large speed factor cannot leave the shake negative.
    if (cameraShake < 0.0f) cameraShake = 0.0f;
  }
}

void Game::UpdateSoldiers(float sf) {
  // One world view shared by every soldier this step, carrying the step's speed factor.
  SoldierWorld world{map, bodyAnimations, armAnimations, sf};
  // Play time advances at the step's speed factor.
  stats.AddTime(sf);
  for (Soldier& soldier : soldiers) {
    if (!soldier.alive) {
      // Dead soldiers only advance their dead time and skip everything below.
      DeadTimeStep(soldier);
      continue;
    }
    // A soldier's frame begins with its chat and, for a bot, its thinking.
    UpdateChatTimers(*this, soldier, sf);
    // Bots decide before they move, so their choices act in the same update.
    BotThink(soldier, *this);
    // Read before the update, which lets go of the jet control.
    const bool jetting = soldier.jetting && soldier.jetFuel > 0.0f;
    const SoldierFrameEvents events = soldier.Update(world);
    // A soldier that fell off is handled by FallOff and skips stats, events, bleeding and weapon
    // ticks this step.
    if (events.fellOff) {
      soldier.FallOff(*this);
      continue;
    }
    const Weapon* held = soldier.CurrentWeaponObject();
    // Stats record weapon kind 0 for a soldier with no current weapon; lying in wait never counts
    // for slot 0.
    stats.Frame(soldier.slot,
                {soldier.position, held ? held->Kind() : 0, jetting,
                 soldier.slot != 0 && soldier.bot.botMode == BotState::kLyingInWait},
                sf);
    if (events.jetpackThrownFrom) AddDroppedJetpack(*this, soldier.slot, *events.jetpackThrownFrom);
    if (events.exhaustPuffAt) AddExhaustPuff(*this, *events.exhaustPuffAt);
    if (events.jetSound) RequestJetpackSound();
    BleedAndFadeHealthBar(soldier);
    // Every carried weapon ticks, not only the one in hand.
    for (const auto& weapon : soldier.weapons) weapon->Tick(soldier, *this);
  }
}

void Game::BleedAndFadeHealthBar(Soldier& soldier) {
  // A headless neck bleeds at this point of the frame, and the health bar fades whether or not
  // it shows.
  soldier.Bleed(*this);
  // Uses the paused-aware speed factor, so the timer holds while paused; it never goes below 0.
  soldier.healthBarTimer = std::max(0.0f, soldier.healthBarTimer - speedFactor);
}

// Draws the current state once without stepping or moving the camera; no renderer means nothing
// happens.
void Game::DrawStill(const std::string& banner) {
  shown = view ? view() : FrameView{};
  if (!shown.renderer) return;
  camera.SetPosition(std::trunc(cameraPosition.x - 400.0f), std::trunc(cameraPosition.y - 300.0f));
  DrawFrame(*shown.renderer, banner);
}

void Game::FollowNext(int direction) {
  if (soldiers.empty()) return;
  const int count = SoldierCount();
  // Wraps in both directions: with 4 soldiers, slot 0 and direction -1 gives (-1 % 4 + 4) % 4 = 3.
  followedSlot = ((FollowedSlot() + direction) % count + count) % count;
  // The camera jumps to the new soldier instead of drifting across the map.
  cameraPosition = Followed().position;
}

void Game::TogglePause() {
  // Pause cannot change while a tool is open, results show, or the match has no soldiers.
  if (editor || animator || showingResults || soldiers.empty()) return;
  paused = !paused;
}

void Game::StepEndCountdown() {
  // kGameRunning means the countdown has not started.
  if (endCountdown == kGameRunning) return;
  // Counts by timeScale rather than speed factor, and holds while paused.
  if (!paused) endCountdown -= timeScale;
  // Going below zero clamps it to 0 and switches on the results screen.
  if (endCountdown < 0.0f) {
    endCountdown = 0.0f;
    showingResults = true;
  }
}

// Alpha is 0 until the countdown reaches 255, then rises as it falls: 300 gives 0, 100 gives 155,
// 0 gives 255.
std::uint8_t EndFadeAlpha(float endCountdown) {
  if (endCountdown > 255.0f) return 0;
  return static_cast<std::uint8_t>(255.0f - endCountdown);
}

void Game::RequestJetpackSound() {
  // Playback starts only when not already marked on; the wish flag is what keeps it alive through
  // UpdateLoopingSounds.
  if (!jetpackSoundOn) PlaySound("Jetpack.wav", true);
  jetpackSoundWanted = true;
  jetpackSoundOn = true;
}

void Game::UpdateLoopingSounds() {
  // No request this step turns the jetpack sound off and stops it.
  if (!jetpackSoundWanted) jetpackSoundOn = false;
  if (!jetpackSoundOn) StopSound("Jetpack.wav");
  // The flamer sound starts once when wanted and stops when a step passes without a wish.
  if (!flamerSoundWanted) {
    StopSound("Flamer.wav");
    flamerSoundOn = false;
  } else if (!flamerSoundOn) {
    flamerSoundOn = true;
    PlaySound("Flamer.wav", true);
  }
  // Cleared so the next step must ask again to keep the jetpack sound.
  jetpackSoundWanted = false;
}

void Game::WarnWhileNobodyCanSpawn() {
  if (!map.spawnPoints.empty()) {
    // Resetting the flag lets the console warning repeat if the map later loses all its spawn
    // points.
    spawnWarningGiven = false;
    return;
  }
  // The message stays while the map has no spawn point; the console hears it once.
  centreMessage = kNoSpawnPoints;
  // Keeps the timer at no less than 300 each step without cutting a longer message short.
  centreMessageTimer = std::max(centreMessageTimer, 300.0f);
  if (spawnWarningGiven) return;
  spawnWarningGiven = true;
  Print(kNoSpawnPoints);
}

void Game::HandleCommand(int code) {
  // An open tool takes every command; the animator is checked before the editor.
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
      if (saveScreenshot) saveScreenshot();
      break;
    case command::kFirePrimary:
    case command::kFireSecondary:
    case command::kToggleCrouch:
    case command::kNextWeapon:
    case command::kPrevWeapon:
      // Play commands act on slot 0 only, and only once soldiers exist.
      if (player) PlayCommand(*player, code);
      break;
    case command::kOpenAnimator:
      // Tools do not open over the results screen.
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
  // The editor takes every key except Escape, which must always reach the handling below.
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
      // Slow motion toggles only for a living player and sets the time scale target to a quarter
      // or full speed.
      if (soldiers.empty() || !Player().alive) break;
      Soldier& player = Player();
      player.slowMotion = !player.slowMotion;
      SetTimeScaleTarget(player.slowMotion ? 0.25f : 1.0f);
      break;
    }
    case key::kEscape:
      // While a tool is open, its open command is routed by HandleCommand to that tool itself.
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
      // Y finishes only while the quit question is up.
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
  // Only the editor gets key releases.
  if (editor) editor->HandleKeyUp(k);
}

void Game::OnLeftButtonDown() {
  // Mouse buttons go to the animator first, else to the editor, else nowhere.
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
  // A missing graphics table or sprite, or no pointer, draws no cursor.
  const SpriteDef* cursor = shown.graphics ? shown.graphics->SpriteAt(SpriteIndex("Cursor")) : nullptr;
  if (!shown.hasPointer || !cursor) return;
  // Drawn at the pointer with alpha 240.
  renderer.DrawSpriteDef(*cursor, static_cast<float>(shown.pointerX), static_cast<float>(shown.pointerY), 240);
}
