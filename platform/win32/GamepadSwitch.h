// SPDX-License-Identifier: GPL-3.0-or-later
// One button of an XInput pad as the switch on Windows ("XInput 1,BTN_SOUTH"),
// read by polling XInput from a timer on the window thread: XInput has no
// events, and a reading takes microseconds, so the thread is not held up. A
// pad that is not plugged in is looked for once a second (asking XInput
// about an empty slot is slow) and taken when it comes.
//
// XInput cannot keep a button from the game: every program reading the pad
// sees it. The switch's button should be one the game does not use.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace desktop::win32 {

class GamepadSwitch {
 public:
  GamepadSwitch() = default;
  ~GamepadSwitch();
  GamepadSwitch(const GamepadSwitch&) = delete;
  GamepadSwitch& operator=(const GamepadSwitch&) = delete;

  // Takes button `button` of the pad named `pad` for `window`; false when
  // either name is unknown or that pad is not plugged in now (it is taken
  // when it comes, if the names are known).
  bool take(const std::string& pad, const std::string& button, HWND window);
  void giveBack();
  // Posts WM_SWITCH_LEARNED to `window` at the next button pressed on any
  // pad; false when no pad is plugged in. heard() names it.
  bool listen(HWND window);
  std::string heard() const;
};

}  // namespace desktop::win32
