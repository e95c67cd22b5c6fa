// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing of the two picture buttons: the speed button (caption above its
// picture, caption colour from the model, so the scan's yellow shows) and
// the bitmap button (picture left of the caption).
#pragma once

#include "forms/Picture.h"
#include "forms/Types.h"

#include <windows.h>

#include <string>

namespace forms::win32 {

struct ButtonLook {
  std::wstring caption;  // "&" marks the accelerator
  HFONT font = nullptr;
  COLORREF captionColor = 0;
  const Picture* picture = nullptr;
  bool pictureBelowCaption = true;  // speed button; else picture on the left
  bool pressed = false;
  bool enabled = true;
  bool focused = false;
  bool isDefault = false;
  // A lit speed button's frame (width in display pixels); 0 for none.
  int frameWidth = 0;
  COLORREF frameFore = 0, frameBack = 0, frameEdge = 0, frameLight = 0;
};

void drawButtonFace(HDC dc, const RECT& bounds, const ButtonLook& look);

}  // namespace forms::win32
