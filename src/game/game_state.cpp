// The match as bytes: one pass that writes it or reads it back, so a match can be copied,
// rewound and continued.
#include <cstring>

#include "game/game.h"
#include "map/state_archive.h"

namespace {

constexpr std::uint32_t kSnapshotMagic = 0x4e534651;  // "QFSN"

// Folds each byte into the hash by exclusive-or then multiply, so the result depends on byte order
// and on every byte of the value.
std::uint64_t Mix(std::uint64_t hash, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001b3ull;
  return hash;
}

template <class T>
std::uint64_t Mix(std::uint64_t hash, const T& value) {
  // Hashes the raw bytes of the value, padding included.
  return Mix(hash, &value, sizeof value);
}

// Stored as a 32-bit number; reading a value outside 0 to kBotSkillCount - 1 fails the archive
// with the given description.
void FieldSkill(StateArchive& archive, BotSkill& skill) {
  std::int32_t number = static_cast<std::int32_t>(skill);
  archive.Bounded(number, 0, kBotSkillCount - 1, "a bot level");
  skill = static_cast<BotSkill>(number);
}

}  // namespace

// Covers the set-up only (mode, soldier count, map, powerup identities, table sizes); snapshots
// are accepted only into a match whose set-up gives the same value.
std::uint64_t Game::SetUpFingerprint() const {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  hash = Mix(hash, mode);
  hash = Mix(hash, SoldierCount());
  for (const Platform& platform : map.platforms) {
    hash = Mix(hash, platform.rect);
    hash = Mix(hash, platform.bounce);
  }
  for (const SpawnPoint& spawn : map.spawnPoints) hash = Mix(hash, spawn);
  for (const Powerup& powerup : map.powerups) {
    hash = Mix(hash, powerup.kind);
    hash = Mix(hash, powerup.position);
    hash = Mix(hash, powerup.itemName.data(), powerup.itemName.size());
  }
  hash = Mix(hash, weaponTable.Definitions().size());
  hash = Mix(hash, botProfiles.Count());
  return Mix(hash, chatResponses.size());
}

// Appends the whole match, shown and played parts alike, in writing mode.
void Game::Save(std::vector<std::uint8_t>& out) {
  StateArchive archive(out);
  TransferState(archive);
}

std::uint64_t Game::PlayChecksum() {
  // Reuses checksumBytes and writes only the play part, so two machines can compare matches
  // without what only one of them shows.
  StateArchive archive(checksumBytes, StateArchive::Part::kPlay);
  TransferState(archive);
  archive.Finish();
  return Mix(0xcbf29ce484222325ull, checksumBytes.data(), checksumBytes.size());
}

bool Game::Restore(const std::vector<std::uint8_t>& snapshot, std::string& error) {
  // The current match is saved first, because a failed read may already have overwritten some
  // fields.
  Save(restoreBackup);
  StateArchive archive(snapshot.data(), snapshot.size());
  TransferState(archive);
  // A read that succeeds with bytes left over is rejected too, so a snapshot must be consumed
  // exactly.
  if (!archive.Failed() && archive.BytesLeft() > 0) archive.Fail("it goes on past its end");
  if (!archive.Failed()) {
    // The view is no part of the match: it starts over at the soldier it follows.
    cameraPosition = cameraTarget = Followed().position;
    return true;
  }
  error = archive.Error();
  // On failure the backup is read back, leaving the match as it was before the call.
  StateArchive undo(restoreBackup.data(), restoreBackup.size());
  TransferState(undo);
  return false;
}

// One routine both writes and reads, so the field order here is the byte layout; a snapshot is
// accepted only when its version equals kSnapshotVersion.
void Game::TransferState(StateArchive& archive) {
  std::uint32_t magic = kSnapshotMagic;
  std::uint32_t version = kSnapshotVersion;
  const std::uint64_t expected = SetUpFingerprint();
  std::uint64_t fingerprint = expected;
  archive.Field(magic);
  // Each header check happens right after its field, so a foreign snapshot stops before any match
  // state changes.
  if (archive.Reading() && magic != kSnapshotMagic) return archive.Fail("it is not a snapshot of a match");
  archive.Field(version);
  if (archive.Reading() && version != kSnapshotVersion) return archive.Fail("it is of another version");
  archive.Field(fingerprint);
  if (archive.Reading() && fingerprint != expected)
    return archive.Fail("it is of a match on another map or with other players");
  // Set before any Slot field, such as the podium below.
  archive.SetSlotCount(SoldierCount());

  std::uint32_t generator = random.State();
  // Writing stores the generator state; reading puts the stored state into the generator.
  archive.Field(generator);
  random.Seed(generator);
  archive.Field(teamScores);
  archive.Field(gameOver);
  archive.Field(showingResults);
  for (int& slot : podium) archive.Slot(slot);
  // Local keys (arcade mode, the quit prompt), a network game's own lines and the player's own
  // frag messages make what shows differ from machine to machine; nothing that plays reads it.
  archive.Shown(chatLines);
  archive.Shown(chatLinesTimer);
  archive.Shown(quitPrompt);
  archive.Field(teamCentres);
  archive.Field(botChat);
  archive.Shown(arcadeMode);
  archive.Shown(centreMessage);
  archive.Shown(centreMessageTimer);
  archive.Field(endCountdown);
  archive.Field(fragLimit);
  for (BotSkill& skill : teamBotSkill) FieldSkill(archive, skill);
  std::int32_t rules = static_cast<std::int32_t>(botRules);
  archive.Bounded(rules, 0, static_cast<std::int32_t>(kLatestBotRules), "the bots' rules");
  botRules = static_cast<BotRules>(rules);
  archive.Field(finished);
  archive.Field(paused);
  archive.Field(cameraShake);
  archive.Field(spawnWarningGiven);
  // A read fails unless humans is between 1 and the soldier count.
  archive.Bounded(humans, 1, SoldierCount(), "the number of humans");
  archive.Field(leftHumans);

  for (Powerup& powerup : map.powerups) {
    archive.Field(powerup.pulse);
    archive.Field(powerup.pulseRising);
    archive.Field(powerup.respawnTimer);
    archive.Field(powerup.present);
  }
  for (ChatResponse& response : chatResponses) archive.Field(response.cooldown);
  botProfiles.Transfer(archive);
  // Built once from the map so every soldier writes and reads platforms with the same numbering.
  const PlatformNumbering platforms(map.platforms);
  // Soldiers come after the bot profiles, whose count they are given.
  for (Soldier& soldier : soldiers) soldier.Transfer(archive, platforms, weaponTable, botProfiles.Count());
  stats.Transfer(archive);
  worldObjects.Transfer(archive, *this);
}
