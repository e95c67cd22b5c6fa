// SPDX-License-Identifier: GPL-3.0-or-later
// One gamepad or joystick button as the switch, through libevdev on the
// device's event node (readable by the seat's user through the standard
// access rules): the device is grabbed while in use, so the game does not
// see that button, and found again by its name when it is plugged in again
// (libudev's monitor). The button is named as the kernel names it
// ("BTN_SOUTH", "BTN_TRIGGER") or by its code number.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/x11/FdWatcher.h"

struct libevdev;
struct udev;
struct udev_monitor;

namespace desktop::x11 {

class GamepadButton {
 public:
  using Report = std::function<void(bool pressed, std::uint32_t tick)>;

  GamepadButton(FdWatcher& watcher, std::function<std::uint32_t()> clock);
  ~GamepadButton();
  GamepadButton(const GamepadButton&) = delete;
  GamepadButton& operator=(const GamepadButton&) = delete;

  // Takes button `button` of the device named `device`; false when the
  // button name is unknown or no such device is plugged in now (it is taken
  // when it comes).
  bool take(const std::string& device, const std::string& button, Report report);
  void giveBack();

 private:
  bool openByName();
  void closeDevice();
  void readDevice();
  void hotplug();

  FdWatcher& watcher_;
  std::function<std::uint32_t()> clock_;
  udev* udev_ = nullptr;
  udev_monitor* monitor_ = nullptr;
  std::string deviceName_;
  int code_ = -1;
  Report report_;
  int fd_ = -1;
  libevdev* device_ = nullptr;
  bool down_ = false;
};

}  // namespace desktop::x11
