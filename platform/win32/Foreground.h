// Making another program's window the foreground window.
#pragma once

#include <windows.h>

namespace win32 {

// Brings `window` to the top of the Z order and makes it the foreground
// (active) window, so that key events injected next reach it. True when it
// is the foreground window afterwards.
bool bringToForeground(HWND window);

}  // namespace win32
