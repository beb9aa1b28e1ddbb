#pragma once
#include <string>
#include <vector>

// The maximal runs of text without the separator, in order; no empty pieces.
std::vector<std::string> SplitText(const std::string& text, char separator);
