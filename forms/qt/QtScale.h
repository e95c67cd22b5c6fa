// SPDX-License-Identifier: GPL-3.0-or-later
// The one place where the Qt build turns layout pixels into screen pixels:
// every length of a layout (windows, controls, fonts, pictures, the lit
// button's frame) is drawn at the windows' size, Application::sizePercent.
// At 100 % every function here is the identity.
#pragma once

#include <QPixmap>
#include <QRect>

#include "forms/Types.h"

namespace forms::qt {

// Layout pixels to screen pixels, rounded to the nearest.
int scaled(int layoutPixels);
// Rounded down: for fonts, so that a text that fits its control in the
// layout still fits when the control's edges are rounded to the nearest.
int scaledFloor(int layoutPixels);
// A rectangle of the layout on the screen, its edges scaled.
QRect scaled(const Rect& layout);
// A picture at the windows' size: pixel for pixel at whole multiples, so
// that its outlines stay sharp, smoothed in between.
QPixmap scaled(const QPixmap& picture);

}  // namespace forms::qt
