/*
 * Splits text at each separator and drops empty pieces, so "a,,b," gives {"a", "b"} and empty text
 * gives none.
 */
#include "app/text.h"

std::vector<std::string> SplitText(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  std::string piece;
  for (char c : text) {
    if (c != separator) {
      piece += c;
    } else if (!piece.empty()) {
      pieces.push_back(piece);
      piece.clear();
    }
  }
  if (!piece.empty()) pieces.push_back(piece);
  return pieces;
}
