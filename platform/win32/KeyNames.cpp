// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/KeyNames.h"

#include <windows.h>

#include <array>
#include <cctype>
#include <string_view>

namespace desktop::win32 {

namespace {

// One key and its name. The table is searched both ways, by name in keyOfName and by code in
// nameOfKey, so a new row serves both; names match with exact case.
struct Row {
  std::string_view name;
  std::uint8_t virtualKey;
  bool extended;
};

// Keys a switch interface is commonly set to send, besides letters, digits
// and F1 to F24, which are spelled out below.
constexpr std::array<Row, 26> kNamed{{
    {"space", VK_SPACE, false},    {"Return", VK_RETURN, false},
    {"KP_Enter", VK_RETURN, true}, {"Tab", VK_TAB, false},
    {"Escape", VK_ESCAPE, false},  {"BackSpace", VK_BACK, false},
    {"Insert", VK_INSERT, true},   {"Delete", VK_DELETE, true},
    {"Home", VK_HOME, true},       {"End", VK_END, true},
    {"Prior", VK_PRIOR, true},     {"Next", VK_NEXT, true},
    {"Left", VK_LEFT, true},       {"Right", VK_RIGHT, true},
    {"Up", VK_UP, true},           {"Down", VK_DOWN, true},
    {"KP_0", VK_NUMPAD0, false},   {"KP_1", VK_NUMPAD1, false},
    {"KP_2", VK_NUMPAD2, false},   {"KP_3", VK_NUMPAD3, false},
    {"KP_4", VK_NUMPAD4, false},   {"KP_5", VK_NUMPAD5, false},
    {"KP_6", VK_NUMPAD6, false},   {"KP_7", VK_NUMPAD7, false},
    {"KP_8", VK_NUMPAD8, false},   {"KP_9", VK_NUMPAD9, false},
}};

}  // namespace

std::optional<NamedKey> keyOfName(const std::string& name) {
  for (const Row& row : kNamed)
    if (row.name == name) return NamedKey{row.virtualKey, row.extended};
  // Digits and capital letters have their ASCII codes as virtual keys, so "7" gives 0x37. The
  // casts keep negative chars out of the ctype calls, where they are undefined.
  if (name.size() == 1 && std::isdigit(static_cast<unsigned char>(name[0])))
    return NamedKey{static_cast<std::uint8_t>(name[0]), false};
  // Either case is taken: "a" and "A" both give 0x41, which nameOfKey writes back as "a".
  if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0])))
    return NamedKey{
        static_cast<std::uint8_t>(std::toupper(static_cast<unsigned char>(name[0]))),
        false};
  // A lone "F" never gets here; the letter branch above has taken it.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    int number = 0;
    for (char c : name.substr(1)) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
      number = number * 10 + (c - '0');
    }
    // "F13" gives 13, hence VK_F1 + 12. "F0", "F25" and "F05" are refused.
    if (number >= 1 && number <= 24 && name[1] != '0')
      return NamedKey{static_cast<std::uint8_t>(VK_F1 + number - 1), false};
  }
  return std::nullopt;
}

std::string nameOfKey(std::uint8_t virtualKey, bool extended) {
  // The extended flag counts only for VK_RETURN, the one code with two rows. VK_LEFT is "Left"
  // with or without it, so the keypad's arrows find their names too.
  for (const Row& row : kNamed)
    if (row.virtualKey == virtualKey &&
        (row.extended == extended || virtualKey != VK_RETURN))
      return std::string(row.name);
  if (virtualKey >= '0' && virtualKey <= '9') return std::string(1, char(virtualKey));
  if (virtualKey >= 'A' && virtualKey <= 'Z')
    return std::string(1, char(std::tolower(virtualKey)));
  if (virtualKey >= VK_F1 && virtualKey <= VK_F24) {
    std::string name = "F";
    name += std::to_string(virtualKey - VK_F1 + 1);
    return name;
  }
  return {};
}

}  // namespace desktop::win32
