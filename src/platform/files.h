#pragma once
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

// Hands a web address to the desktop; never goes through a shell.
bool OpenUrl(const std::string& address);

}  // namespace platform
