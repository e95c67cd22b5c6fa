// SPDX-License-Identifier: GPL-3.0-or-later
// Windows virtual-key codes and the X keysyms that stand for them, one table
// for both directions.
#pragma once

#include <cstdint>
#include <optional>

namespace desktop::x11 {

// The keysym a virtual-key code types, or nothing for codes the program
// never sends.
std::optional<unsigned long> keysymForVirtualKey(std::uint8_t virtualKey);
// The reverse, for tests and diagnostics.
std::optional<std::uint8_t> virtualKeyForKeysym(unsigned long keysym);

}  // namespace desktop::x11
