// SPDX-License-Identifier: GPL-3.0-or-later
// The probe's Raw Input commands (see Probe.cpp for what they print).
#pragma once

#include <windows.h>

// "keyboard PATH", "mouse PATH" or "hid PATH" for each device Raw Input lists.
int printRawDevices();
// For `milliseconds`, "key|button DEVICE-HANDLE PATH" for each key or left
// button pressed, as Raw Input reports it to a window in the background.
int rawWatch(int milliseconds);
