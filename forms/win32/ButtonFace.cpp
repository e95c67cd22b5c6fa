// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/win32/ButtonFace.h"

#include <algorithm>

#include "forms/win32/PictureBitmap.h"

namespace forms::win32 {

namespace {

// Paints a whole button from a ButtonLook: first the background and edge, then caption and picture
// centred together as one block, last the focus rectangle. A frameWidth above 0 chooses the lit
// frame instead of the system's face and edge. A pressed button moves its contents, but not its
// background, one pixel right and down. The font selected into the device context is put back at
// the end; the text colour and background mode are left changed.
constexpr int kSpacing = 4;  // between caption and picture, in layout pixels

// DT_CALCRECT measures without drawing. An empty caption measures 0 by 0, which makes the layout
// drop the gap beside the picture.
SIZE captionSize(HDC dc, const std::wstring& caption) {
  RECT r{0, 0, 0, 0};
  if (!caption.empty())
    DrawTextW(dc, caption.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

// Disabled captions are engraved: white one pixel down-right, grey on top.
void drawCaption(HDC dc, const std::wstring& caption, RECT where,
                 const ButtonLook& look) {
  if (caption.empty()) return;
  UINT format = DT_SINGLELINE | DT_CENTER | DT_VCENTER;
  if (!look.enabled) {
    RECT shifted = where;
    OffsetRect(&shifted, 1, 1);
    SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawTextW(dc, caption.c_str(), -1, &shifted, format);
    SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
  } else {
    SetTextColor(dc, look.captionColor);
  }
  DrawTextW(dc, caption.c_str(), -1, &where, format);
}

}  // namespace

void drawButtonFace(HDC dc, const RECT& bounds, const ButtonLook& look) {
  RECT face = bounds;
  if (look.frameWidth > 0) {
    // The lit button: the pair's back colour inside a frame in the fore
    // colour, edged outside in the darker of the two.
    auto fill = [dc](RECT area, int inset, COLORREF colour) {
      // The area is a copy, so each inset counts from the button's bounds and not from the fill
      // before.
      InflateRect(&area, -inset, -inset);
      HBRUSH brush = CreateSolidBrush(colour);
      FillRect(dc, &area, brush);
      DeleteObject(brush);
    };
    // Each fill covers the middle of the last one, so the order matters. With a frame width of 6
    // the fore colour starts at 2 and the back colour at 6, leaving 2 pixels of edge and 4 of
    // fore. With a width of 1 both start at 1, and only the edge is seen.
    fill(face, 0, look.frameEdge);
    fill(face, std::max(1, look.frameWidth / 3), look.frameFore);
    fill(face, look.frameWidth, look.frameBack);
  } else {
    FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
    if (look.isDefault) {
      // The default button's outline takes one pixel, and the face shrinks by it so that the
      // raised or sunken edge is drawn inside.
      FrameRect(dc, &face, GetSysColorBrush(COLOR_WINDOWFRAME));
      InflateRect(&face, -1, -1);
    }
    DrawEdge(dc, &face, look.pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  }

  HGDIOBJ oldFont =
      SelectObject(dc, look.font ? look.font : GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SIZE text = captionSize(dc, look.caption);
  int pictureWidth = look.picture ? displaySize(look.picture->width) : 0;
  int pictureHeight = look.picture ? displaySize(look.picture->height) : 0;
  const int spacing = displaySize(kSpacing);
  int offset = look.pressed ? 1 : 0;
  int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;

  if (look.pictureBelowCaption) {
    // Caption and picture centred as one block, the picture below.
    int gap = (pictureHeight > 0 && text.cy > 0) ? spacing : 0;
    int block = text.cy + gap + pictureHeight;
    // With a height of 60, text 16, gap 4 and picture 32, the block is 52 and starts 4 down. A
    // block taller than the button starts at its top and runs over below.
    int top = bounds.top + std::max(0, (height - block) / 2) + offset;
    RECT captionRect{bounds.left + offset, top, bounds.right + offset, top + text.cy};
    drawCaption(dc, look.caption, captionRect, look);
    if (look.picture) {
      const int x = bounds.left + (width - pictureWidth) / 2 + offset;
      if (look.frameWidth > 0) {
        // On a lit button the grey picture stands on the pair's light colour.
        RECT under{x, top + text.cy + gap, x + pictureWidth,
                   top + text.cy + gap + pictureHeight};
        HBRUSH brush = CreateSolidBrush(look.frameLight);
        FillRect(dc, &under, brush);
        DeleteObject(brush);
      }
      drawPicture(dc, *look.picture, x, top + text.cy + gap,
                  look.enabled ? PictureLook::Normal : PictureLook::Disabled);
    }
  } else {
    int gap = (pictureWidth > 0 && text.cx > 0) ? spacing : 0;
    int block = pictureWidth + gap + text.cx;
    // With a width of 100, picture 20, gap 4 and text 40, the block is 64: the picture starts at
    // 18 and the caption at 42.
    int left = bounds.left + std::max(0, (width - block) / 2) + offset;
    if (look.picture)
      drawPicture(dc, *look.picture, left,
                  bounds.top + (height - pictureHeight) / 2 + offset,
                  look.enabled ? PictureLook::Normal : PictureLook::Disabled);
    // As wide as the measured text, so centring moves nothing sideways, and as high as the button,
    // so DT_VCENTER sets the caption level with the picture.
    RECT captionRect{left + pictureWidth + gap, bounds.top + offset,
                     left + pictureWidth + gap + text.cx, bounds.bottom + offset};
    drawCaption(dc, look.caption, captionRect, look);
  }
  if (look.focused) {
    RECT focus = face;
    InflateRect(&focus, -4, -4);
    DrawFocusRect(dc, &focus);
  }
  SelectObject(dc, oldFont);
}

}  // namespace forms::win32
