// SPDX-License-Identifier: GPL-3.0-or-later
// One synthetic key event as games see it.
#pragma once

#include <windows.h>

#include <cstdint>

namespace desktop::win32 {

// True for the keys that a keyboard reports with the extended-key prefix
// (E0): arrows, the navigation block, right Ctrl/Alt, Num Lock...
bool isExtendedKey(std::uint8_t virtualKey);

// The input record for keybd_event's arguments. Games that read scan codes
// (DirectInput, raw input) need the key's hardware scan code and, for the
// arrows, the extended-key flag; the virtual-key code is kept as given. A
// scan code given by the caller is kept.
INPUT keyInput(std::uint8_t virtualKey, std::uint8_t scanCode, std::uint32_t flags,
               std::uintptr_t extraInfo);

}  // namespace desktop::win32
