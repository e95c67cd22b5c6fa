// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the settings-file reader and writer with arbitrary file contents and
// names, and checks what the settings file relies on:
// - reading any content never crashes;
// - after iniUpdate, iniLookup gives back the value written (for names and
//   values the format can hold);
// - iniUpdate leaves every other key's value as it was;
// - a second identical update changes nothing.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/IniText.h"
#include "text/Text.h"

namespace {

void require(bool holds, const char* property, std::string_view content) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\ncontent: \"%.*s\"\n", property,
               int(content.size()), content.data());
  std::abort();
}

std::string trimmed(std::string s) {
  const char* blanks = " \t\r";
  std::size_t first = s.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// A section or key name a settings file can hold: one line, not blank at its
// ends, no "=" (it would end a key), no brackets (they make a section line).
std::string name(FuzzedDataProvider& input) {
  std::string s = input.ConsumeRandomLengthString(12);
  std::string out;
  for (char c : s)
    if (c != '\n' && c != '=' && c != '[' && c != ']' && c != '\0') out.push_back(c);
  out = trimmed(out);
  return out.empty() ? "Llengua" : out;
}

// A value a settings file can hold: one line, not blank at its ends and not
// wrapped in double quotes (which the reader takes off).
std::string value(FuzzedDataProvider& input) {
  std::string s = input.ConsumeRandomLengthString(20);
  std::string out;
  for (char c : s)
    if (c != '\n' && c != '\0') out.push_back(c);
  out = trimmed(out);
  while (out.size() >= 2 && out.front() == '"' && out.back() == '"') {
    out.pop_back();
    out = trimmed(out);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string section = name(input);
  const std::string key = name(input);
  const std::string written = value(input);
  const std::string otherSection = name(input);
  const std::string otherKey = name(input);
  const std::string content = input.ConsumeRemainingBytesAsString();

  const std::optional<std::string> otherBefore =
      desktop::iniLookup(content, otherSection, otherKey);

  const std::string updated = desktop::iniUpdate(content, section, key, written);
  require(desktop::iniLookup(updated, section, key) == written,
          "the value written is read back", updated);

  const bool samePlace = text::equalIgnoringCase(section, otherSection) &&
                         text::equalIgnoringCase(key, otherKey);
  if (!samePlace)
    require(desktop::iniLookup(updated, otherSection, otherKey) == otherBefore,
            "other keys keep their values", updated);

  require(desktop::iniUpdate(updated, section, key, written) == updated,
          "writing the same value again changes nothing", updated);
  return 0;
}
