// SPDX-License-Identifier: GPL-3.0-or-later
// Small value types shared by the form layer, its backends and the units.
#pragma once

#include <cstdint>
#include <string>

#include "platform/DesktopServices.h"

namespace forms {

using desktop::Point;
using desktop::Rect;
using desktop::WindowHandle;

// Colours as 0x00BBGGRR; values with the top bit set name a system colour.
using Color = std::uint32_t;
inline constexpr Color clBlack = 0x000000;
inline constexpr Color clWhite = 0xFFFFFF;
inline constexpr Color clYellow = 0x00FFFF;  // red 255, green 255, blue 0
inline constexpr Color clBlue = 0xFF0000;
inline constexpr Color clGreen = 0x008000;
inline constexpr Color clNavy = 0x800000;
inline constexpr Color clGray = 0x808080;
inline constexpr Color clSilver = 0xC0C0C0;
inline constexpr Color clWindowText = 0x80000008;
inline constexpr Color clBtnFace = 0x8000000F;
inline constexpr Color clDefault = 0x20000000;  // "whatever the control's default is"

inline bool isSystemColor(Color c) {
  return (c & 0x80000000u) != 0;
}
inline std::uint8_t redOf(Color c) {
  return c & 0xFF;
}
inline std::uint8_t greenOf(Color c) {
  return (c >> 8) & 0xFF;
}
inline std::uint8_t blueOf(Color c) {
  return (c >> 16) & 0xFF;
}

enum class Cursor { Default, HourGlass, HandPoint };

enum class MouseButton { Left, Right, Middle };

enum class ModalResult : int { None = 0, OK = 1, Cancel = 2 };

enum class CloseAction { None, Hide, Free };

struct Font {
  std::string name = "MS Sans Serif";
  int height = 11;  // character height in pixels at 96 dots per inch
  bool bold = false;
  Color color = clWindowText;
  bool operator==(const Font&) const = default;
};

// A message posted to a window (device notifications arrive this way).
struct Message {
  std::uint32_t msg = 0;
  std::uintptr_t wParam = 0;
  std::intptr_t lParam = 0;
};

}  // namespace forms
