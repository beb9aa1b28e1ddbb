#pragma once
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Game paths are written with backslashes ("Data\Maps\dm1.qfm"); this gives the native form.
std::string NativePath(const std::string& gamePath);

// Names (not paths) of the regular files in folder whose names match pattern ("*.qfm"),
// sorted by name so every run sees the same order. '*' and '?' are wildcards; letters
// match regardless of case, as the game's data was authored for a case-blind file system.
std::vector<std::string> ListFiles(const std::string& folder, const std::string& pattern);

bool WildcardMatch(const std::string& pattern, const std::string& name);

// A regular file that opens and reads (an empty one too).
bool IsReadableFile(const std::string& gamePath);

// True when the folder exists afterwards.
bool CreateDirectory(const std::string& folder);

bool ChangeDirectory(const std::string& folder);

// Replaces the file at path with what write puts into a fresh temporary file beside it. The
// data reaches the disk before the rename, so a crash or a full disk leaves either the old file
// or the new one, never a mix. False, with the reason in error, when write returns false or any
// step fails; the old file is then untouched and no temporary file is left behind.
bool WriteFileSafely(const std::string& path, const std::function<bool(std::FILE*)>& write, std::string& error);
bool WriteFileSafely(const std::string& path, const void* data, std::size_t size, std::string& error);

// The folder holding the running executable; empty when it cannot be told.
std::string ExecutableFolder();

// An environment variable's value; empty when unset. HOME falls back on the user's entry in
// the password database, as a login shell would have set it.
std::string EnvironmentValue(const char* name);

// Hands a web address to the desktop; never goes through a shell.
bool OpenUrl(const std::string& address);

}  // namespace platform
