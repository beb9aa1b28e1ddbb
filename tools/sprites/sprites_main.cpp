// Draws every sprite into three atlas images and writes the two tables that cut them out:
// QFgfx.gtb for soldier parts, effects and the editor's marks, QFents.etb for the things
// lying about in the world (pick-ups, projectiles, guns).
#include <cstdio>

#include "atlas.h"
#include "files.h"
#include "sprites.h"
#include "tga.h"

namespace {

bool WriteAtlas(const std::string& folder, content::Atlas& atlas) {
  if (!atlas.Pack()) {
    std::fprintf(stderr, "sprites do not fit in %s\n", atlas.FileName().c_str());
    return false;
  }
  return content::WriteGameFile(folder, "Data/" + atlas.FileName(),
                                content::EncodeTga(content::ToPixels(atlas.Image())));
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = content::GameFolderFromArgs(argc, argv);
  if (folder.empty()) return 2;

  content::Atlas effects("QFeffects.tga", 256, 128);
  for (auto& [name, canvas] : content::SoldierSprites()) effects.Add(name, std::move(canvas));
  for (auto& [name, canvas] : content::EffectSprites()) effects.Add(name, std::move(canvas));
  content::Atlas items("QFitems.tga", 128, 64);
  for (auto& [name, canvas] : content::ItemSprites()) items.Add(name, std::move(canvas));
  content::Atlas weapons("QFweapons.tga", 64, 64);
  for (auto& [name, canvas] : content::WeaponSprites()) weapons.Add(name, std::move(canvas));

  bool ok = WriteAtlas(folder, effects) && WriteAtlas(folder, items) && WriteAtlas(folder, weapons);
  ok = ok && content::WriteGameText(folder, "Data/QFgfx.gtb", effects.TableSection());
  ok = ok && content::WriteGameText(folder, "Data/QFents.etb", items.TableSection() + weapons.TableSection());
  return ok ? 0 : 1;
}
