// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/Text.h"

#include <cstdint>

namespace text {

namespace {

// Walks UTF-8 text by code point. Counting, cutting and comparing all step through nextCodePoint,
// which moves the caller's index past one character, so they agree on where characters end;
// upperAsciiOnly works on bytes instead.
bool isContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// Decodes one code point at `i` (advancing it); malformed bytes stand for
// themselves.
std::uint32_t nextCodePoint(std::string_view s, std::size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  // The mask keeps the lead byte's payload bits: for C3 A9, C3 & 1F gives 3, and (3 << 6) | 29
  // gives E9.
  std::uint32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
  std::size_t j = i + 1;
  for (int k = 0; k < extra; ++k, ++j) {
    if (j >= s.size() || !isContinuation(static_cast<unsigned char>(s[j]))) {
      // Only the lead byte is consumed, so the bytes after it are decoded afresh and the index
      // still advances.
      ++i;
      return c;
    }
    cp = (cp << 6) | (static_cast<unsigned char>(s[j]) & 0x3F);
  }
  i = j;
  return cp;
}

std::uint32_t foldCase(std::uint32_t cp) {
  if (cp >= 'A' && cp <= 'Z') return cp + 32;
  // Latin-1 capitals À..Þ except ×
  if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 32;
  return cp;
}

}  // namespace

std::size_t countCharacters(std::string_view utf8) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    nextCodePoint(utf8, i);
    ++count;
  }
  return count;
}

std::string firstCharacters(std::string_view utf8, std::size_t limit) {
  std::size_t i = 0;
  for (std::size_t n = 0; n < limit && i < utf8.size(); ++n) nextCodePoint(utf8, i);
  return std::string(utf8.substr(0, i));
}

std::string upperAsciiOnly(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  return out;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size())
    if (foldCase(nextCodePoint(a, i)) != foldCase(nextCodePoint(b, j))) return false;
  // Both must be used up, or a mere prefix would compare equal.
  return i == a.size() && j == b.size();
}

}  // namespace text
