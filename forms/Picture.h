// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures: button glyphs, logos, icons. Stored in resources/ as XPM text (a
// form a reviewer can read and edit), decoded once into 32-bit ARGB pixels.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace forms {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;  // row by row from the top; alpha 0 = transparent
  bool empty() const { return width == 0 || height == 0; }
  std::uint32_t pixel(int x, int y) const { return argb[std::size_t(y) * width + x]; }
};

// Decodes an XPM image given as its string array (the lines of an XPM file
// without the C syntax). Colours "None" become transparent. Throws
// std::invalid_argument on malformed data.
Picture decodeXpm(std::span<const char* const> lines);

// Where the pictures a layout names come from: the table lives above the
// form layer (resources/), which hands in its lookup before forms are made.
using PictureLookup = const Picture* (*)(std::string_view name);
void usePictures(PictureLookup lookup);

// The picture named `name`, through that lookup; nullptr for an empty or
// unknown name, and while no lookup was handed in.
const Picture* findPicture(std::string_view name);

}  // namespace forms
