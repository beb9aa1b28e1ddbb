// Synthesizes every sound effect and piece of music into Data/Sound and writes the sound
// table that lists them, with how many copies of each may overlap.
#include <cstdio>

#include "files.h"
#include "sounds.h"
#include "wav.h"

int main(int argc, char** argv) {
  const std::string folder = content::GameFolderFromArgs(argc, argv);
  if (folder.empty()) return 2;

  std::string table = "; Quillfray II sound table: file in Data\\Sound, then how many copies may play at once.\n";
  bool ok = true;
  std::vector<content::SoundRecipe> recipes = content::EffectSounds();
  for (content::SoundRecipe& piece : content::MusicPieces()) recipes.push_back(std::move(piece));
  for (const content::SoundRecipe& recipe : recipes) {
    const content::Signal signal = recipe.make();
    ok = content::WriteGameFile(folder, "Data/Sound/" + recipe.fileName,
                                content::EncodeWav(content::ToPcm(signal), 1)) &&
         ok;
    table += recipe.fileName + " " + std::to_string(recipe.copies) + "\n";
  }
  ok = content::WriteGameText(folder, "Data/QFsnd.stb", table) && ok;
  return ok ? 0 : 1;
}
