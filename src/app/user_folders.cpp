/*
 * Decides where written and user-replaceable files live. An empty config root means one-folder
 * mode, where game paths are used as they stand; otherwise the three roots that FromEnvironment
 * builds from the XDG variables take written files. Written maps a game path under the root of its
 * kind, and Readable, PrepareFolder, Unwritable and List build on that mapping, with
 * PrepareOrCheck as the shared create-or-verify step and its error text.
 */
#include "app/user_folders.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/files.h"

namespace {

constexpr const char* kGameFolderName = "quillfray";
constexpr std::string_view kDataPrefix = "Data\\";

// The XDG rule: a variable that is unset, empty or not an absolute path is ignored.
std::string BaseFolder(const std::function<std::string(const char*)>& variable, const char* name,
                       const std::string& home, const char* fallback) {
  const std::string value = variable(name);
  // Only an absolute value is used, else home plus the fallback: HOME=/home/u with no
  // XDG_STATE_HOME gives /home/u/.local/state, and no home gives empty.
  if (!value.empty() && value.front() == '/') return value;
  return home.empty() ? std::string() : home + "/" + fallback;
}

bool IsFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// Makes the folder when create is set; true when it exists afterwards, else the reason.
bool PrepareOrCheck(const std::filesystem::path& folder, bool create, std::string* error) {
  std::error_code made;
  // An existing folder is no error here; the is_directory check below decides.
  if (create) std::filesystem::create_directories(folder, made);
  std::error_code checked;
  if (std::filesystem::is_directory(folder, checked)) return true;
  if (error) {
    const std::error_code why =
        made ? made : checked ? checked : std::make_error_code(std::errc::no_such_file_or_directory);
    *error = (create ? "cannot make the folder " : "cannot use the folder ") + folder.string() + ": " + why.message();
  }
  return false;
}

}  // namespace

UserFolders::UserFolders(std::string config, std::string state, std::string data)
    : configRoot(std::move(config)), stateRoot(std::move(state)), dataRoot(std::move(data)) {}

std::optional<UserFolders> UserFolders::FromEnvironment(const std::function<std::string(const char*)>& variable) {
  const std::string home = variable("HOME");
  const std::string config = BaseFolder(variable, "XDG_CONFIG_HOME", home, ".config");
  const std::string state = BaseFolder(variable, "XDG_STATE_HOME", home, ".local/state");
  const std::string data = BaseFolder(variable, "XDG_DATA_HOME", home, ".local/share");
  if (config.empty() || state.empty() || data.empty()) return std::nullopt;
  const std::string inside = std::string("/") + kGameFolderName;
  return UserFolders(config + inside, state + inside, data + inside);
}

const std::string& UserFolders::Root(Kind kind) const {
  switch (kind) {
    case Kind::Config:
      return configRoot;
    case Kind::State:
      return stateRoot;
    case Kind::Data:
      // Data, and any other value, fall through to dataRoot.
      break;
  }
  return dataRoot;
}

std::string UserFolders::Written(Kind kind, const std::string& gamePath) const {
  if (OneFolder()) return gamePath;
  std::string_view relative = gamePath;
  // Only a leading "Data\" is dropped: "Data\Maps\mine.qfm" goes under the data root as
  // "Maps\mine.qfm", while "Log.txt" keeps its whole name.
  if (relative.substr(0, kDataPrefix.size()) == kDataPrefix) relative.remove_prefix(kDataPrefix.size());
  return Root(kind) + "/" + platform::NativePath(std::string(relative));
}

std::string UserFolders::Readable(Kind kind, const std::string& gamePath) const {
  if (OneFolder()) return gamePath;
  std::string users = Written(kind, gamePath);
  // The user's copy counts only as a regular file; a folder of that name falls back to the shipped
  // path.
  return IsFile(users) ? users : gamePath;
}

bool UserFolders::PrepareFolder(Kind kind, const std::string& gamePath, std::string* error) const {
  const std::filesystem::path folder =
      std::filesystem::path(platform::NativePath(Written(kind, gamePath))).parent_path();
  // A path with no folder part, such as "Log.txt" in one folder, needs nothing made; in one folder
  // the folder is only checked, never created.
  return folder.empty() || PrepareOrCheck(folder, !OneFolder(), error);
}

bool UserFolders::MakeFolder(const std::string& folder, std::string& error) {
  return folder.empty() || PrepareOrCheck(platform::NativePath(folder), true, &error);
}

std::string UserFolders::Unwritable() const {
  // One folder checks only the current folder without creating it; otherwise each of the three
  // roots in turn.
  const std::vector<std::string> roots =
      OneFolder() ? std::vector<std::string>{"."} : std::vector<std::string>{configRoot, stateRoot, dataRoot};
  for (const std::string& root : roots) {
    std::string error;
    // The first root that fails ends the check with its reason.
    if (!PrepareOrCheck(root, !OneFolder(), &error)) return error;
    // A folder can exist and still refuse new files (a read-only disk, another owner).
    const std::string probe = root + "/.quillfray-write-check";
    std::FILE* file = std::fopen(probe.c_str(), "w");
    if (!file) return "cannot write in " + (OneFolder() ? std::string("the game folder") : root) + ": " + std::strerror(errno);
    std::fclose(file);
    std::remove(probe.c_str());
  }
  return {};
}

std::vector<UserFolders::Listed> UserFolders::List(Kind kind, const std::string& gameFolder,
                                                   const std::string& pattern) const {
  std::vector<Listed> files;
  // Shipped files get backslash paths; in one folder they come back in ListFiles order, unsorted.
  for (const std::string& name : platform::ListFiles(gameFolder, pattern))
    files.push_back({name, gameFolder + "\\" + name});
  if (OneFolder()) return files;

  const std::string usersFolder = Written(kind, gameFolder);
  for (const std::string& name : platform::ListFiles(usersFolder, pattern)) {
    const std::string path = usersFolder + "/" + name;
    // A user file with a shipped name takes over that entry's path instead of adding a second
    // entry.
    auto same = std::find_if(files.begin(), files.end(), [&](const Listed& file) { return file.name == name; });
    if (same != files.end())
      same->path = path;
    else
      files.push_back({name, path});
  }
  // Byte-wise, case-sensitive order.
  std::sort(files.begin(), files.end(), [](const Listed& a, const Listed& b) { return a.name < b.name; });
  return files;
}

std::string InstalledDataFolder(const std::string& executableFolder, const std::string& relativeDataFolder) {
  if (executableFolder.empty()) return {};
  const std::filesystem::path folder = std::filesystem::path(executableFolder) / relativeDataFolder;
  std::error_code error;
  // Found only when the folder holds a Data folder; a filesystem error also gives empty.
  if (!std::filesystem::is_directory(folder / "Data", error)) return {};
  // Lexical normalisation folds steps like "bin/../share" without touching the disk.
  return folder.lexically_normal().string();
}
