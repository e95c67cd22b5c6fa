// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/ArgumentSplit.h"

namespace desktop::x11 {

// Splits in one pass, each quote only switching quoted on or off, so a"b c"d is the single word ab
// cd.
std::vector<std::string> splitCommandLine(std::string_view commandLine) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  for (char c : commandLine) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;  // "" is an empty word
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  // The last word has no blank after it to store it.
  if (inWord) words.push_back(word);
  return words;
}

}  // namespace desktop::x11
