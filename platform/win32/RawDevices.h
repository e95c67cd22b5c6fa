// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboards and mice Raw Input lists, by the name the system shows for
// them: the product name a HID device gives, else the device's path.
#pragma once

#include <windows.h>

#include <set>
#include <string>

namespace desktop::win32 {

std::string nameOfRawDevice(HANDLE device);
// Every keyboard and mouse collection listed under `name` now.
std::set<HANDLE> rawDevicesNamed(const std::string& name);

}  // namespace desktop::win32
