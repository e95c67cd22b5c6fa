// SPDX-License-Identifier: GPL-3.0-or-later
// WCAG contrast between two colours read from the screen (0xRRGGBB), for
// the tests that measure the highlight from the pixels.
#pragma once

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

namespace e2e {

// WCAG relative luminance of a 0xRRGGBB colour.
inline double luminance(long rgb) {
  auto channel = [](long value) {
    const double c = double(value & 0xFF) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(rgb >> 16) + 0.7152 * channel(rgb >> 8) + 0.0722 * channel(rgb);
}

inline double contrast(long a, long b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

inline std::string hex(long rgb) {
  std::ostringstream out;
  out << std::hex << rgb;
  return out.str();
}

}  // namespace e2e
