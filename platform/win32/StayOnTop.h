// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping our own stay-on-top windows above the game, and knowing when the
// desktop does not let them stay there.
#pragma once

#include <windows.h>

namespace desktop::win32 {

// Puts every visible stay-on-top window of this thread back at the top of
// the Z order, without activating it.
void reassertTopmost();

// A window of this process lies under the screen point (x, y) and nothing
// covers it there (under wine: no full-screen window of another program has
// the focus, which the window manager would keep above ours; on Windows: no
// game holds the display in exclusive full screen).
bool ownWindowOnTopAt(int x, int y);

// Running under wine, where the X window manager has the last word on
// stacking and focus.
bool underWine();

// The window belongs to this process.
bool isOurs(HWND window);

}  // namespace desktop::win32
