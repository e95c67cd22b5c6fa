// SPDX-License-Identifier: GPL-3.0-or-later
// A small XPM reader: enough for the pictures we draw ourselves (one to two
// characters per pixel, "c" colours as #RRGGBB or None).
#include <cstdlib>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

#include "forms/Picture.h"

namespace forms {

namespace {

// Turns the text lines of an XPM image into ARGB pixels: the header gives the sizes, the colour
// lines fill a palette, and each pixel key is looked up in it. Palette values are 0 for None, or
// the six hex digits with alpha 255 added, so "#FF8000" becomes 0xFFFF8000. Malformed input
// throws, so the caller never gets a half-filled picture.
std::uint32_t parseColour(const std::string& colour) {
  if (colour == "None" || colour == "none") return 0;
  if (colour.size() == 7 && colour[0] == '#') {
    char* end = nullptr;
    unsigned long rgb = std::strtoul(colour.c_str() + 1, &end, 16);
    if (*end != '\0') throw std::invalid_argument("bad XPM colour " + colour);
    return 0xFF000000u | std::uint32_t(rgb);
  }
  throw std::invalid_argument("unsupported XPM colour " + colour);
}

}  // namespace

Picture decodeXpm(std::span<const char* const> lines) {
  if (lines.empty()) throw std::invalid_argument("empty XPM");
  std::istringstream header(lines[0]);
  int width = 0, height = 0, colours = 0, perPixel = 0;
  if (!(header >> width >> height >> colours >> perPixel) || width <= 0 || height <= 0 ||
      colours <= 0 || perPixel <= 0 || perPixel > 2)
    throw std::invalid_argument("bad XPM header");
  // One header line, one line per colour, one per pixel row: an 8-row picture with 3 colours needs
  // at least 12 lines. Extra lines are ignored.
  if (lines.size() < std::size_t(1 + colours + height))
    throw std::invalid_argument("XPM too short");

  std::map<std::string, std::uint32_t> palette;
  for (int i = 0; i < colours; ++i) {
    std::string line = lines[1 + i];
    if (line.size() < std::size_t(perPixel) + 1)
      throw std::invalid_argument("bad XPM colour line");
    // The key is cut out by position because a space is a valid key character, which the stream
    // below would skip.
    std::string key = line.substr(0, std::size_t(perPixel));
    std::istringstream rest(line.substr(std::size_t(perPixel)));
    std::string type, value;
    rest >> type >> value;
    if (type != "c") throw std::invalid_argument("XPM colour line without 'c'");
    // A key that appears twice keeps its last colour.
    palette[key] = parseColour(value);
  }

  Picture picture;
  picture.width = width;
  picture.height = height;
  picture.argb.reserve(std::size_t(width) * std::size_t(height));
  for (int y = 0; y < height; ++y) {
    std::string row = lines[1 + colours + y];
    // The exact length guarantees that each substr() below yields a full key.
    if (row.size() != std::size_t(width * perPixel))
      throw std::invalid_argument("bad XPM row width");
    for (int x = 0; x < width; ++x) {
      auto it =
          palette.find(row.substr(std::size_t(x * perPixel), std::size_t(perPixel)));
      if (it == palette.end()) throw std::invalid_argument("XPM pixel with no colour");
      picture.argb.push_back(it->second);
    }
  }
  return picture;
}

}  // namespace forms
