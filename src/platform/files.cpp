/*
 * Turns the game's backslash paths into native ones and wraps the file system for the rest of the
 * program: listing a folder by wildcard, checking files, and making and entering folders.
 * WriteFileSafely does the most work. It opens a temporary file of its own beside the target,
 * copies the old permissions, lets the caller fill it, then flushes and syncs it. It then renames
 * it over the target and syncs the folder. Each failure on that path removes the temporary file
 * and reports a message built from errno.
 */
#include "platform/files.h"

#include <SDL.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

namespace platform {

// Only backslashes change; case and forward slashes are kept, so "Saves\slot1.sav" becomes
// "Saves/slot1.sav".
std::string NativePath(const std::string& gamePath) {
  std::string path = gamePath;
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// Traced for "*.qfm" against "DM1.QFM": the star is recorded at n 0, and each mismatch against '.'
// retries one name character further on. At n 3 the dot matches and "qfm" meets "QFM" regardless
// of case, leaving p at the pattern's end. An empty pattern matches only an empty name, and "*"
// matches any name.
bool WildcardMatch(const std::string& pattern, const std::string& name) {
  // Iterative matcher with one backtrack point for the last '*'.
  std::size_t p = 0, n = 0, starP = std::string::npos, starN = 0;
  auto same = [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  };
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Stars left over at the end match the empty rest of the name; any other leftover pattern
  // character means no match.
  return p == pattern.size();
}

std::vector<std::string> ListFiles(const std::string& folder, const std::string& pattern) {
  std::vector<std::string> names;
  std::error_code error;
  // An error opening or stepping through the folder ends the listing quietly; what was gathered by
  // then is still sorted and returned.
  for (std::filesystem::directory_iterator it(NativePath(folder), error), end; !error && it != end;
       it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    std::string name = it->path().filename().string();
    if (WildcardMatch(pattern, name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool IsReadableFile(const std::string& gamePath) {
  const std::string path = NativePath(gamePath);
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  // On an empty file, peek sets only the end-of-file flag, not bad, so it still counts as
  // readable.
  file.peek();
  return !file.bad();
}

bool CreateDirectory(const std::string& folder) {
  std::error_code error;
  // create_directories reports false for a folder that was already there, so success is judged
  // only by whether a folder exists afterwards.
  std::filesystem::create_directories(NativePath(folder), error);
  return std::filesystem::is_directory(NativePath(folder), error);
}

bool ChangeDirectory(const std::string& folder) {
  std::error_code error;
  std::filesystem::current_path(NativePath(folder), error);
  return !error;
}

namespace {

std::string Reason(int error) { return std::strerror(error); }

// Creates a file beside target that no one else is using; -1 with errno set when none can be made.
int CreateTemporaryBeside(const std::string& target, std::string& temporary) {
  // The process id keeps two running games apart; the clock and the attempt keep one game's
  // writes apart. O_EXCL makes a clash a retry, never a shared file.
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary =
        target + "." + std::to_string(getpid()) + "-" + std::to_string(now) + "-" + std::to_string(attempt) + ".tmp";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Any error but a name clash, such as a missing folder or no permission, ends the search at
    // once, since another name would fail the same way; after 100 clashes errno is EEXIST.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Makes the rename itself durable; a folder that cannot be synced loses nothing already written.
void SyncFolderOf(const std::string& target) {
  const std::filesystem::path parent = std::filesystem::path(target).parent_path();
  const int fd = open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

bool WriteFileSafely(const std::string& path, const std::function<bool(std::FILE*)>& write, std::string& error) {
  const std::string target = NativePath(path);
  std::string temporary;
  const int fd = CreateTemporaryBeside(target, temporary);
  if (fd < 0) {
    error = "cannot create a file beside " + target + ": " + Reason(errno);
    return false;
  }
  // A replaced file keeps who may read it.
  struct stat old {};
  if (stat(target.c_str(), &old) == 0) fchmod(fd, old.st_mode & 07777);

  // Once fdopen succeeds, the FILE owns the descriptor and fclose closes both; before that, the
  // descriptor must be closed by hand.
  std::FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    error = "cannot write " + target + ": " + Reason(errno);
    close(fd);
    unlink(temporary.c_str());
    return false;
  }
  error.clear();
  // errno is cleared so that a write that fails without setting it gives no stale reason, and that
  // reason is taken before fflush or fsync can overwrite errno.
  errno = 0;
  bool failed = !write(file);
  int reason = failed ? errno : 0;
  // fsync before the rename is what puts the new contents on the disk ahead of the name change.
  if (std::fflush(file) != 0 || std::ferror(file) != 0 || fsync(fd) != 0) {
    if (!failed) reason = errno;
    failed = true;
  }
  if (std::fclose(file) != 0 && !failed) {
    reason = errno;
    failed = true;
  }
  if (failed) {
    // error was cleared before write ran, so a message the callback puts into that same string is
    // kept, with only the errno reason appended.
    if (error.empty()) error = "cannot write " + target;
    if (reason != 0) error += ": " + Reason(reason);
    unlink(temporary.c_str());
    return false;
  }
  // rename swaps the target in one step on POSIX, so readers see either the old file or the new
  // one.
  if (std::rename(temporary.c_str(), target.c_str()) != 0) {
    error = "cannot replace " + target + ": " + Reason(errno);
    unlink(temporary.c_str());
    return false;
  }
  SyncFolderOf(target);
  return true;
}

bool WriteFileSafely(const std::string& path, const void* data, std::size_t size, std::string& error) {
  return WriteFileSafely(
      path, [data, size](std::FILE* file) { return size == 0 || std::fwrite(data, 1, size, file) == size; }, error);
}

std::string ExecutableFolder() {
  std::error_code error;
  // /proc/self/exe is Linux's link to the running program's file; when it cannot be read, the
  // result is empty.
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : executable.parent_path().string();
}

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  // A variable set to the empty string counts as unset.
  if (value && *value) return value;
  // Only HOME has a fallback; any other missing name gives an empty string.
  if (std::string_view(name) != "HOME") return {};
  const passwd* entry = getpwuid(getuid());
  return entry && entry->pw_dir ? entry->pw_dir : "";
}

// SDL_OpenURL returns 0 on success.
bool OpenUrl(const std::string& address) { return SDL_OpenURL(address.c_str()) == 0; }

}  // namespace platform
