// SPDX-License-Identifier: GPL-3.0-or-later
// The windows' layouts are in pixels at 96 DPI. quirvenc.exe is system-DPI
// aware (its manifest), so the Win32 code scales layout pixels to the
// display's: at 150 % (144 DPI) a 57-pixel button is 86 pixels wide, fonts
// and pictures grow alike, and at 100 % nothing changes. The system draws
// its own parts (check boxes, arrows, frames) at the same DPI.
#pragma once

namespace desktop::win32 {

// Layout pixels to display pixels, rounded to the nearest.
int toDisplay(int layoutPixels);
// Display pixels back to layout pixels.
int toLayout(int displayPixels);
// Layout pixels to display pixels, rounded down: for fonts, so that a text
// that fits its control in the layout still fits when the control's edges
// are rounded to the nearest pixel.
int toDisplayFloor(int layoutPixels);

}  // namespace desktop::win32
