// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/DisplayScale.h"

#include <windows.h>

namespace desktop::win32 {

namespace {

constexpr int kLayoutDpi = 96;

// The system DPI, fixed for the process's life: a system-aware program
// keeps the DPI it started with.
int displayDpi() {
  static const int dpi = [] {
    HDC screen = GetDC(nullptr);
    int found = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return found > 0 ? found : kLayoutDpi;
  }();
  return dpi;
}

}  // namespace

int toDisplay(int layoutPixels) {
  return MulDiv(layoutPixels, displayDpi(), kLayoutDpi);
}

int toDisplayFloor(int layoutPixels) {
  return layoutPixels * displayDpi() / kLayoutDpi;
}

int toLayout(int displayPixels) {
  return MulDiv(displayPixels, kLayoutDpi, displayDpi());
}

}  // namespace desktop::win32
