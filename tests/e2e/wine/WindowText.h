// SPDX-License-Identifier: GPL-3.0-or-later
// What the check programs read of a window: its text and its class name,
// and UTF-8 for what they print, through the program's own conversion.
#pragma once

#include <windows.h>

#include <string>

#include "platform/win32/WideText.h"

namespace checks {

using desktop::win32::narrow;

inline std::wstring windowText(HWND window) {
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  return text;
}

inline std::wstring className(HWND window) {
  wchar_t name[128] = {};
  GetClassNameW(window, name, 128);
  return name;
}

}  // namespace checks
