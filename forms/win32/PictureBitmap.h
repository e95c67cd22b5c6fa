// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures (ARGB, alpha 0 transparent) drawn with their transparency.
#pragma once

#include "forms/Picture.h"

#include <windows.h>

namespace forms::win32 {

enum class PictureLook { Normal, Disabled };

// Draws `picture` with its top-left corner at (x, y), at its display size
// (see displaySize). The disabled look is the picture greyed: its dark
// pixels grey with a white relief, as disabled button glyphs are drawn.
void drawPicture(HDC dc, const Picture& picture, int x, int y,
                 PictureLook look = PictureLook::Normal);

// The picture's width or height on the display.
int displaySize(int picturePixels);

// The premultiplied BGRA pixels AlphaBlend takes, row by row from the top.
// Exposed for tests.
std::uint32_t premultiplied(std::uint32_t argb);

}  // namespace forms::win32
