// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/win32/Gdi.h"

#include <map>
#include <tuple>

#include "platform/win32/DisplayScale.h"
#include "platform/win32/WideText.h"

namespace forms::win32 {

// Turns the form layer's model values into GDI ones. Colours are worked out on each call, while
// fonts and brushes come from tables that last for the run: the first request makes a handle and
// later equal requests get the same one back. A caller therefore must not delete a font or brush
// it gets here.
COLORREF toColorRef(Color color) {
  if (color == clDefault) return GetSysColor(COLOR_BTNTEXT);
  // The low byte is the GetSysColor index: a system colour ending in 0x0F asks for index 15,
  // COLOR_BTNFACE.
  if (isSystemColor(color)) return GetSysColor(int(color & 0xFF));
  return RGB(redOf(color), greenOf(color), blueOf(color));
}

HFONT fontFor(const Font& font) {
  static std::map<std::tuple<std::string, int, bool>, HFONT> fonts;
  // The key holds the height in layout pixels, before scaling.
  auto key = std::make_tuple(font.name, font.height, font.bold);
  auto it = fonts.find(key);
  if (it != fonts.end()) return it->second;
  LOGFONTW request{};
  // Negative: the character height, not the cell height.
  request.lfHeight = -desktop::win32::toDisplayFloor(font.height);
  request.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
  request.lfCharSet = DEFAULT_CHARSET;
  request.lfOutPrecision = OUT_DEFAULT_PRECIS;
  request.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  request.lfQuality = DEFAULT_QUALITY;
  request.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  std::wstring face = desktop::win32::widen(font.name);
  // Copies at most 31 characters and a terminating zero, so a longer name is cut to fit the fixed
  // array.
  lstrcpynW(request.lfFaceName, face.c_str(), LF_FACESIZE);
  HFONT created = CreateFontIndirectW(&request);
  fonts.emplace(key, created);
  return created;
}

Rect displayRect(const Rect& layout) {
  using desktop::win32::toDisplay;
  return Rect{toDisplay(layout.left), toDisplay(layout.top), toDisplay(layout.right),
              toDisplay(layout.bottom)};
}

HBRUSH brushFor(COLORREF color) {
  static std::map<COLORREF, HBRUSH> brushes;
  auto it = brushes.find(color);
  if (it != brushes.end()) return it->second;
  HBRUSH created = CreateSolidBrush(color);
  brushes.emplace(color, created);
  return created;
}

}  // namespace forms::win32
