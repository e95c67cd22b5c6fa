// SPDX-License-Identifier: GPL-3.0-or-later
// What the system lets this program do to another program's window and to
// the microphone: keys reach only programs of our integrity level or below
// (User Interface Privilege Isolation), and the privacy settings can keep
// every desktop program from the microphone.
#pragma once

#include <windows.h>

#include <optional>

namespace desktop::win32 {

// The process's mandatory integrity level (SECURITY_MANDATORY_MEDIUM_RID...);
// nothing when its token cannot be read.
std::optional<DWORD> integrityLevelOf(HANDLE process);

// The window's process runs at a higher integrity level than ours, or will
// not let us read it (which the system only refuses for such a process).
// False for a window that is gone and for our own.
bool runsAboveUs(HWND window);

// A privacy switch keeps desktop programs from the microphone: the device's
// own switch for everyone, the user's switch for all programs, or the one
// for desktop programs.
bool microphoneAccessDenied();

}  // namespace desktop::win32
