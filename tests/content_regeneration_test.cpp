// The committed Data folder must be exactly what the generators produce today.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> FilesUnder(const fs::path& root) {
  std::set<std::string> files;
  if (!fs::exists(root)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), root).generic_string());
  return files;
}

// Files the content generators are responsible for: everything except maps, animation
// sets and what the game itself writes at run time.
bool GeneratedByContentTools(const std::string& relative) {
  return relative.rfind("Maps/", 0) != 0 && fs::path(relative).extension() != ".qfv" && relative != "Prefs.dat";
}

TEST(ContentRegeneration, GeneratorsReproduceTheCommittedDataByteForByte) {
  TempFolder folder;
  int generators = 0;
  for (const auto& entry : fs::directory_iterator(QF_TOOLS_BIN)) {
    if (!entry.is_regular_file()) continue;
    const std::string command = "\"" + entry.path().string() + "\" \"" + folder.Path() + "\"";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    ++generators;
  }
  ASSERT_GE(generators, 3);

  // The game's data, and the desktop icons beside it.
  for (const std::string root : {"Data", "packaging/icons"}) {
    const fs::path committedRoot = fs::path(QF_SOURCE_DIR) / root;
    const std::set<std::string> produced = FilesUnder(fs::path(folder.Path()) / root);
    ASSERT_FALSE(produced.empty()) << root;
    for (const std::string& relative : produced) {
      const std::string committed = ReadWholeFile((committedRoot / relative).string());
      EXPECT_FALSE(committed.empty()) << relative << " is generated but not committed";
      EXPECT_TRUE(committed == folder.ReadFile(root + "/" + relative))
          << relative << " differs from its generator's output";
    }
    for (const std::string& relative : FilesUnder(committedRoot)) {
      if (root != "Data" || GeneratedByContentTools(relative)) {
        EXPECT_TRUE(produced.count(relative)) << relative << " has no generator";
      }
    }
  }
}

}  // namespace
