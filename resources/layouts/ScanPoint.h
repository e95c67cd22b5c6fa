// SPDX-License-Identifier: GPL-3.0-or-later
// Where the scan rests the pointer for item k of the main window (Para is
// 0), in its client area: below the caption, near the button's middle.
// The program moves the pointer there and the end-to-end tests look for it
// there, both from this one place.
#pragma once

#include <array>
#include <string_view>

namespace layouts {

struct ScanPoint {
  int x = 0;
  int y = 0;
};

// 57 is the buttons' width (they stand 56 apart): the point still falls
// inside button k, 28 + k pixels from its left edge.
constexpr ScanPoint scanPoint(int item) {
  return {57 * item + 28, 15};
}

// The main window's buttons in scan order, as FormPrincipal names them.
inline constexpr std::array<std::string_view, 6> kScanButtons{
    "SpeedButtonPara",  "SpeedButtonDispara", "SpeedButtonEsquerra",
    "SpeedButtonDreta", "SpeedButtonPuja",    "SpeedButtonBaixa"};

}  // namespace layouts
