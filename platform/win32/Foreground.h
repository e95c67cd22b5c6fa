// SPDX-License-Identifier: GPL-3.0-or-later
// Making another program's window the foreground window.
#pragma once

#include <windows.h>

namespace desktop::win32 {

// Makes `window` the foreground (active) window with the keyboard focus, so
// that key events injected next reach it. Free when it already is; after a
// real change it waits (at most 250 ms) until the window's thread has taken
// the focus and puts our stay-on-top windows back on top. True when it is
// the foreground window afterwards.
bool bringToForeground(HWND window);

// The window is the foreground window and it, or a child of it (an edit
// field...), has its thread's keyboard focus.
bool isActiveWithFocus(HWND window);

}  // namespace desktop::win32
