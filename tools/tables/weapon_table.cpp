// The weapon table and the key bindings.
//
// Balance in a few words: the pistol is a weak but accurate starter with an 8-round clip;
// the M4 wins sustained mid-range fights; the shotgun one-shots at the door but its pellets
// die within a few metres; the sniper rifle hits hard, slowly, and shows a laser; rockets
// and grenades trade rate of fire for area damage; the flamer owns corners but burns off
// its tank quickly; C4 rewards traps; the sapper halves health but cannot finish anyone;
// the blaster is a harmless light show for showing off.
#include <string>
#include <vector>

#include "tables.h"
#include "weapon_catalogue.h"

namespace content {
namespace {

struct WeaponRole {
  const char* section;
  const char* displayName;
  const char* comment;
  std::vector<std::pair<const char*, const char*>> keys;  // kind-specific keys
};

std::vector<WeaponRole> Roles() {
  return {
      {"Platinum",
       "Platinum Pistol",
       "Starting sidearm: accurate, reloads a clip of 8 with the secondary fire.",
       {{"Ammo", "8"}, {"ROF", "16"}, {"Power", "20,6"}, {"Accuracy", "2"}}},
      {"GL", "Grenade Launcher", "Lobbed grenades that bounce around corners.", {{"Ammo", "10"}, {"ROF", "55"}}},
      {"M4",
       "M4 Carbine",
       "Fast, steady automatic fire for the middle distance.",
       {{"Ammo", "100"}, {"ROF", "7"}, {"Power", "9,3"}, {"Accuracy", "2.5"}, {"Cannon", "False"}}},
      {"SR",
       "Sniper Rifle",
       "Slow, precise and hard-hitting; the secondary fire steadies the aim.",
       {{"Ammo", "10"}, {"ROF", "100"}, {"Power", "75,25"}, {"Accuracy", "0.3"}}},
      {"RL", "Rocket Launcher", "Straight-flying rockets with a wide blast.", {{"Ammo", "6"}, {"ROF", "80"}}},
      {"SG",
       "Shotgun",
       "Ten pellets that lose their bite after a few metres.",
       {{"Ammo", "14"}, {"ROF", "65"}, {"Power", "7,2"}, {"Spread", "9"}, {"NumPellets", "10"}}},
      {"Flamer",
       "Flamethrower",
       "Short-range fire that clings to whoever it touches.",
       {{"Ammo", "200"}, {"ROF", "3"}, {"Power", "1.5"}, {"Accuracy", "7"}}},
      {"Blaster", "Blaster", "A bright beam that hurts nobody.", {{"Ammo", "100"}, {"Accuracy", "4"}}},
      {"C4", "C4 Charges", "Sticky charges, set off together with the secondary fire.", {{"Ammo", "4"}, {"ROF", "40"}}},
      {"Sapper", "Sapper", "A draining beam: halves health, but never finishes a target.", {{"Ammo", "90"}}},
  };
}

}  // namespace

std::string WeaponTableText() {
  std::string text = "; Quillfray II weapon table. One section per weapon; Template picks the kind.\n";
  for (const WeaponRole& role : Roles()) {
    const WeaponArt* art = nullptr;
    for (const WeaponArt& candidate : kWeaponArt)
      if (std::string(candidate.section) == role.section) art = &candidate;
    if (art == nullptr) continue;
    const auto key = [&text](const std::string& name, const std::string& value) {
      text.append(name).append("=").append(value).append("\n");
    };
    text.append("\n; ").append(role.comment).append("\n");
    text.append("[").append(role.section).append("]\n");
    key("Template", role.section);
    key("Name", role.displayName);
    key("Sprite", art->sprite);
    key("Hand", std::to_string(HandX(*art)) + "," + std::to_string(HandY(*art)));
    key("Fire", std::to_string(FireX(*art)) + "," + std::to_string(FireY(*art)));
    for (const auto& [name, value] : role.keys) key(name, value);
    if (art->fireSound[0] != '\0') key("FireSound", art->fireSound);
    text += "[End]\n";
  }
  return text;
}

// No comments or blank lines: the loader would read them as bindings. The two weapon
// cycling actions have no default key in the program; they get free keys here so the
// player can change weapons out of the box.
std::string BindingsText() {
  return "AimUp=UpArrow\n"
         "AimDown=DownArrow\n"
         "MoveLeft=LeftArrow\n"
         "MoveRight=RightArrow\n"
         "Jump=Numpad0\n"
         "FirePrimary=Space\n"
         "FireSecondary=RightAlt\n"
         "NextWeapon=RightShift\n"
         "PrevWeapon=Numpad2\n"
         "Jet=Numpad1\n"
         "DropJetpack=Enter\n";
}

}  // namespace content
