// Writes the soldiers' body and arm animation sets into Data of the given game folder.
#include <cstdio>
#include <filesystem>

#include "files.h"
#include "key_frames.h"
#include "platform/files.h"

namespace {

// Hands the set's own write to platform::WriteFileSafely as a callback on the open file; when that
// reports failure, its error text goes to stderr and false is returned.
template <class Set>
bool WriteSet(const std::filesystem::path& path, const Set& set) {
  std::string error;
  const bool ok = platform::WriteFileSafely(
      path.string(), [&](std::FILE* file) { return set.write(file); }, error);
  if (!ok) std::fprintf(stderr, "%s\n", error.c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = content::GameFolderFromArgs(argc, argv);
  if (folder.empty()) return 2;
  const std::filesystem::path data = std::filesystem::path(folder) / "Data";
  std::error_code error;
  // The error_code overload keeps a failed folder creation from throwing; the problem then
  // surfaces when WriteSet cannot write. Both sets are always written, even when the first fails.
  std::filesystem::create_directories(data, error);
  const bool body = WriteSet(data / "LDefault.qfv", content::BodyAnimations());
  const bool arms = WriteSet(data / "UDefault.qfv", content::ArmAnimations());
  return body && arms ? 0 : 1;
}
