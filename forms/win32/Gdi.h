// SPDX-License-Identifier: GPL-3.0-or-later
// Fonts, colours and brushes for the form layer's model values, created once
// and kept for the run.
#pragma once

// Our declarations first: windows.h defines some of their names as macros.
#include "forms/Types.h"

#include <windows.h>

namespace forms::win32 {

COLORREF toColorRef(Color color);
// A font with the model's name, character height in layout pixels (scaled
// to the display) and weight.
HFONT fontFor(const Font& font);
// A layout rectangle on the display: each edge scaled, so that controls
// that meet in the layout still meet.
Rect displayRect(const Rect& layout);
HBRUSH brushFor(COLORREF color);

}  // namespace forms::win32
