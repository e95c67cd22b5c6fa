// SPDX-License-Identifier: GPL-3.0-or-later
// The switch key's name as the settings file writes it (the X keysym names
// of the Linux build: "F13", "space", "Return", "KP_Enter") and the Windows
// virtual key it stands for; an extended flag tells the keypad's Enter from
// the main Return.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace desktop::win32 {

struct NamedKey {
  std::uint8_t virtualKey = 0;
  bool extended = false;
};

std::optional<NamedKey> keyOfName(const std::string& name);
// The name of a key; "" for a key without one.
std::string nameOfKey(std::uint8_t virtualKey, bool extended);

}  // namespace desktop::win32
