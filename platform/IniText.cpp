// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/IniText.h"

#include <vector>

#include "text/Text.h"

namespace desktop {

namespace {

// Carriage return counts as a blank here, so files with CRLF line ends match like any others. Text
// of blanks alone gives an empty view; the result points into `s` and owns nothing.
std::string_view trim(std::string_view s) {
  const char* blanks = " \t\r";
  std::size_t first = s.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  std::size_t last = s.find_last_not_of(blanks);
  return s.substr(first, last - first + 1);
}

// The views point into `content`, which must outlive them. A final newline starts no extra empty
// line: "a\nb" and "a\nb\n" both give two lines.
std::vector<std::string_view> splitLines(std::string_view content) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < content.size()) {
    std::size_t end = content.find('\n', start);
    if (end == std::string_view::npos) end = content.size();
    lines.push_back(content.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The section named by a line "[name]", if the line is one.
std::optional<std::string_view> sectionOf(std::string_view line) {
  line = trim(line);
  if (line.size() < 2 || line.front() != '[') return std::nullopt;
  // The first ']' ends the name and whatever follows it is ignored, so "[ a ] x" names section "a"
  // and "[]" names the empty section.
  std::size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return trim(line.substr(1, close - 1));
}

// Splits at the first '=', so a value may contain further ones: "k=a=b" gives "a=b". `value` may
// be null when only the match matters.
bool isKeyLine(std::string_view line, std::string_view key, std::string_view* value) {
  std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return false;
  if (!text::equalIgnoringCase(trim(line.substr(0, equals)), key)) return false;
  if (value) *value = trim(line.substr(equals + 1));
  return true;
}

}  // namespace

std::optional<std::string> iniLookup(std::string_view content, std::string_view section,
                                     std::string_view key) {
  bool inSection = false;
  for (std::string_view line : splitLines(content)) {
    if (auto name = sectionOf(line)) {
      // Set anew at each header, so a later section of the same name is searched too, and the
      // first matching key wins.
      inSection = text::equalIgnoringCase(*name, section);
      continue;
    }
    std::string_view value;
    if (inSection && isKeyLine(line, key, &value)) {
      // The size check keeps a lone quote character from counting as both opening and closing
      // quote.
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
      return std::string(value);
    }
  }
  return std::nullopt;
}

std::string iniUpdate(std::string_view content, std::string_view section,
                      std::string_view key, std::string_view value) {
  std::vector<std::string_view> lines = splitLines(content);
  std::string keyLine = std::string(key) + "=" + std::string(value);
  std::optional<std::size_t> sectionLine;  // index of the section header
  std::size_t sectionEnd = 0;              // one past its last non-empty line
  std::optional<std::size_t> replace;
  bool inSection = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (auto name = sectionOf(lines[i])) {
      // Only the first section of this name is taken, which keeps the key out of later duplicates.
      inSection = !sectionLine && text::equalIgnoringCase(*name, section);
      if (inSection) sectionLine = i, sectionEnd = i + 1;
      continue;
    }
    if (!inSection) continue;
    // Blank lines don't move the end, so a new key lands above the gap before the next section.
    if (!trim(lines[i]).empty()) sectionEnd = i + 1;
    if (!replace && isKeyLine(lines[i], key, nullptr)) replace = i;
  }

  std::string out;
  auto append = [&out](std::string_view line) {
    out.append(line);
    out.push_back('\n');
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (replace && i == *replace) {
      append(keyLine);
      continue;
    }
    append(lines[i]);
    if (!replace && sectionLine && i + 1 == sectionEnd) append(keyLine);
  }
  if (!sectionLine) {
    std::string header = "[";
    header += section;
    header += "]";
    append(header);
    append(keyLine);
  }
  return out;
}

}  // namespace desktop
