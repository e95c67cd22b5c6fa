// SPDX-License-Identifier: GPL-3.0-or-later
// One button of a HID joystick or gamepad as the switch on Windows
// ("Product name,BTN_TRIGGER"), read through Raw Input (RIDEV_INPUTSINK, so
// it is heard while the game is in front) and the HID parser; devices
// coming and going (RIDEV_DEVNOTIFY) are looked at again, and the device is
// found again by its product name. XInput pads, which Raw Input lists as
// HID gamepads too, are left to GamepadSwitch.
//
// Raw Input only reads: the game, reading the same device, sees the button
// too, and Windows gives no way to keep it from it short of a driver.
#pragma once

#include <windows.h>

#include <string>

namespace desktop::win32 {

class JoystickSwitch {
 public:
  JoystickSwitch() = default;
  ~JoystickSwitch();
  JoystickSwitch(const JoystickSwitch&) = delete;
  JoystickSwitch& operator=(const JoystickSwitch&) = delete;

  // False when the button name is unknown or no such device is plugged in
  // now (it is taken when it comes).
  bool take(const std::string& device, const std::string& button, HWND window);
  void giveBack();
  // Posts WM_SWITCH_LEARNED to `window` at the next button pressed on any
  // joystick or gamepad; false when none is plugged in. heard() names it
  // ("" until then).
  bool listen(HWND window);
  std::string heard() const;
};

}  // namespace desktop::win32
