// SPDX-License-Identifier: GPL-3.0-or-later
// Layout pixels drawn at the windows' size (Application::sizePercent).
// Edges are scaled, not lengths: two controls that meet in the layout meet
// at every size.
#pragma once

namespace forms {

// `layoutPixels` at `percent` per cent, rounded to the nearest pixel (half
// away from zero).
constexpr int scaledBy(int layoutPixels, int percent) {
  const long long scaled = static_cast<long long>(layoutPixels) * percent;
  return static_cast<int>(scaled >= 0 ? (scaled + 50) / 100 : -((-scaled + 50) / 100));
}

}  // namespace forms
