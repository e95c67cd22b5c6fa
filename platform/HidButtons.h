// SPDX-License-Identifier: GPL-3.0-or-later
// A HID joystick's or gamepad's buttons as the settings file names them:
// the Linux kernel's names for the same buttons ("BTN_TRIGGER" is a
// joystick's button 1, "BTN_SOUTH" a gamepad's), so that one file serves
// both builds; a button the kernel gives no name is written as its number
// there, as the Linux build reads it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace desktop {

// The kernel's code of HID button `usage` (1 up) of a joystick or gamepad.
unsigned linuxCodeOfHidButton(bool gamepad, unsigned usage);
// The HID button a kernel code stands for on such a device; nothing when
// the code is no button of its kind.
std::optional<unsigned> hidButtonOfLinuxCode(bool gamepad, unsigned code);

std::string nameOfLinuxButton(unsigned code);
std::optional<unsigned> linuxButtonOfName(std::string_view name);

}  // namespace desktop
