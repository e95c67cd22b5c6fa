// Making another program's window the foreground window, and keeping our
// own stay-on-top windows above it.
#pragma once

#include <windows.h>

namespace win32 {

// Makes `window` the foreground (active) window with the keyboard focus, so
// that key events injected next reach it. Free when it already is; after a
// real change it waits (at most 100 ms) until the window's thread has taken
// the focus and puts our stay-on-top windows back on top. True when it is
// the foreground window afterwards.
bool bringToForeground(HWND window);

// The window is the foreground window and it, or a child of it (an edit
// field...), has its thread's keyboard focus.
bool isActiveWithFocus(HWND window);

// Puts every visible stay-on-top window of this thread back at the top of
// the Z order, without activating it.
void reassertTopmost();

// A window of this process lies under the screen point (x, y) and nothing
// covers it there (under wine: no full-screen window of another program has
// the focus, which the window manager would keep above ours).
bool ownWindowOnTopAt(int x, int y);

// Running under wine, where the X window manager has the last word on
// stacking and focus.
bool underWine();

}  // namespace win32
