// SPDX-License-Identifier: GPL-3.0-or-later
// A whole input device as the switch on Windows (a switch interface that
// presents as a keyboard or a mouse): Raw Input, delivered to a message-only
// window of our own even while another program is in front
// (RIDEV_INPUTSINK), tells which device each key or button came from, and
// low-level keyboard and mouse hooks keep that device's events from every
// other program (SwitchDeviceEvents pairs the two). Any key or button of
// the device down is the switch down, all of them up the switch up. Every
// collection the system lists under the chosen name is the device; devices
// coming and going (RIDEV_DEVNOTIFY) are looked at again, so a device
// plugged in later is taken when it comes.
//
// Nothing is taken away from the system: if Quirvenc ends in any way the
// hooks end with it and the device types and clicks as before.
//
// The hooks' callbacks run on the window thread, decide from what they hold
// and post; they never wait, so they return well within the system's hook
// time-out.
#pragma once

#include <windows.h>

#include <string>

namespace desktop::win32 {

// The extra information of an event given back to the game after it was
// taken for the switch's and turned out another device's.
inline constexpr ULONG_PTR kGivenBackEvent = 0x51525647;

class DeviceSwitch {
 public:
  DeviceSwitch() = default;
  ~DeviceSwitch();
  DeviceSwitch(const DeviceSwitch&) = delete;
  DeviceSwitch& operator=(const DeviceSwitch&) = delete;

  // Takes the device named `name` for `window`, giving back any taken
  // before; false when no such device is plugged in now (it is taken when
  // it comes) or Raw Input cannot be had.
  bool take(const std::string& name, HWND window);
  void giveBack();
  // Posts WM_SWITCH_LEARNED to `window` at the next key or button pressed
  // on any device; heard() then names the device. The press goes on to the
  // window in front: only its raw input names the device, and the system
  // may make none for an event a hook has swallowed.
  bool listen(HWND window);
  std::string heard() const;
};

}  // namespace desktop::win32
