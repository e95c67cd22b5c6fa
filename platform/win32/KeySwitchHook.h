// SPDX-License-Identifier: GPL-3.0-or-later
// A key as the switch on Windows: a low-level keyboard hook on the window
// thread swallows the chosen key, from any keyboard, and posts its presses
// and releases to the main window; the hook does nothing else, so it always
// returns well within the system's hook time-out. Key events Quirvenc sends
// itself carry kOwnKeyEvent and pass, so the game gets Quirvenc's Space even
// when Space is the switch. Auto-repeat is dropped.
#pragma once

#include <windows.h>

#include <string>

namespace desktop::win32 {

// The extra information of every key event Quirvenc sends.
inline constexpr ULONG_PTR kOwnKeyEvent = 0x5152564B;

class KeySwitchHook {
 public:
  KeySwitchHook() = default;
  ~KeySwitchHook();
  KeySwitchHook(const KeySwitchHook&) = delete;
  KeySwitchHook& operator=(const KeySwitchHook&) = delete;

  // Takes the key named `keyName` for `window`; false when the name is not
  // one of ours or the hook cannot be installed.
  bool take(const std::string& keyName, HWND window);
  void giveBack();
  // Swallows the next key pressed and posts WM_SWITCH_LEARNED to `window`;
  // heard() then names it.
  bool listen(HWND window);
  std::string heard() const;

 private:
  bool install();
  void uninstallWhenIdle();
};

}  // namespace desktop::win32
