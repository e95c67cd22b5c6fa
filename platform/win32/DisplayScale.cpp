// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/DisplayScale.h"

#include <windows.h>

namespace desktop::win32 {

namespace {

constexpr int kLayoutDpi = 96;

int windowSizePercent = 100;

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

// Display pixels per layout pixel, as a fraction scale / kLayoutScale.
constexpr int kLayoutScale = kLayoutDpi * 100;
int scale() {
  return displayDpi() * windowSizePercent;
}

}  // namespace

void setWindowSizePercent(int percent) {
  windowSizePercent = percent;
}

int toDisplay(int layoutPixels) {
  return MulDiv(layoutPixels, scale(), kLayoutScale);
}

int toDisplayFloor(int layoutPixels) {
  return layoutPixels * scale() / kLayoutScale;
}

int frameToLayout(int displayPixels) {
  return MulDiv(displayPixels, kLayoutDpi, displayDpi());
}

}  // namespace desktop::win32
