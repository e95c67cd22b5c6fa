// SPDX-License-Identifier: GPL-3.0-or-later
// The windows' layouts are in pixels at 96 DPI. quirvenc.exe is system-DPI
// aware (its manifest), so the Win32 code scales layout pixels to the
// display's: at 150 % (144 DPI) a 57-pixel button is 86 pixels wide, fonts
// and pictures grow alike, and at 100 % nothing changes. The system draws
// its own parts (check boxes, arrows, frames) at the same DPI.
//
// The windows' size (100, 150 or 200 %, chosen by the player) multiplies
// the display's scale: every layout length goes through here, so a window
// at 200 % on a 144-DPI display is three times its layout.
#pragma once

namespace desktop::win32 {

// The windows' size in per cent; set before the windows are created.
void setWindowSizePercent(int percent);

// Layout pixels to display pixels, rounded to the nearest.
int toDisplay(int layoutPixels);
// Layout pixels to display pixels, rounded down: for fonts, so that a text
// that fits its control in the layout still fits when the control's edges
// are rounded to the nearest pixel.
int toDisplayFloor(int layoutPixels);
// The frame the system draws (title bar, borders), display pixels to
// layout pixels: it follows the display's DPI, not the windows' size.
int frameToLayout(int displayPixels);

}  // namespace desktop::win32
