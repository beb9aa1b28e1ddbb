#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

// Writes bytes to <gameFolder>/<relativePath>, creating folders as needed; false on failure.
bool WriteGameFile(const std::string& gameFolder, const std::string& relativePath,
                   const std::vector<std::uint8_t>& bytes);
bool WriteGameText(const std::string& gameFolder, const std::string& relativePath, const std::string& text);

// The one command-line shape every generator shares: a single game folder argument.
// Returns the folder, or an empty string after printing the usage line.
std::string GameFolderFromArgs(int argc, char** argv);

}  // namespace content
