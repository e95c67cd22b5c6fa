// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/KeyInput.h"

namespace desktop::win32 {

// Decides from the virtual key alone, so VK_RETURN gets false: both Enter keys share that code,
// and a caller of keyInput wanting the keypad's must pass KEYEVENTF_EXTENDEDKEY in its flags.
bool isExtendedKey(std::uint8_t virtualKey) {
  switch (virtualKey) {
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_INSERT:
    case VK_DELETE:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_RCONTROL:
    case VK_RMENU:
    case VK_NUMLOCK:
    case VK_DIVIDE:
    case VK_SNAPSHOT:
    case VK_LWIN:
    case VK_RWIN:
    case VK_APPS:
      return true;
    default:
      return false;
  }
}

INPUT keyInput(std::uint8_t virtualKey, std::uint8_t scanCode, std::uint32_t flags,
               std::uintptr_t extraInfo) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtualKey;
  // Zero means no scan code was given; the keyboard layout supplies one, or 0 again for a key it
  // does not map.
  input.ki.wScan = scanCode != 0
                       ? scanCode
                       : static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = flags;
  if (isExtendedKey(virtualKey)) input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
  input.ki.time = 0;
  input.ki.dwExtraInfo = extraInfo;
  return input;
}

}  // namespace desktop::win32
