// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/GamepadButtons.h"

#include <array>

namespace desktop {

namespace {

// Translates XInput button bits to names and back through one table, does the same for pad indexes
// and numbered pad names, and compares two button readings of a pad. The table lookups scan
// kButtons row by row and answer nullopt or an empty string when no row fits.
struct Row {
  std::uint16_t bit;  // XINPUT_GAMEPAD_..., as XInput documents them
  std::string_view name;
};

constexpr std::array<Row, 14> kButtons{{
    {0x1000, "BTN_SOUTH"},      // A
    {0x2000, "BTN_EAST"},       // B
    {0x4000, "BTN_NORTH"},      // X, as the Linux driver names it
    {0x8000, "BTN_WEST"},       // Y
    {0x0100, "BTN_TL"},         // left shoulder
    {0x0200, "BTN_TR"},         // right shoulder
    {0x0020, "BTN_SELECT"},     // Back
    {0x0010, "BTN_START"},      // Start
    {0x0040, "BTN_THUMBL"},     // left stick pressed
    {0x0080, "BTN_THUMBR"},     // right stick pressed
    {0x0001, "BTN_DPAD_UP"},    // the pad's cross
    {0x0002, "BTN_DPAD_DOWN"},  //
    {0x0004, "BTN_DPAD_LEFT"},  //
    {0x0008, "BTN_DPAD_RIGHT"},
}};

constexpr std::string_view kPad = "XInput ";

}  // namespace

std::optional<std::uint16_t> xinputButtonOfName(std::string_view name) {
  for (const Row& row : kButtons)
    if (row.name == name) return row.bit;
  return std::nullopt;
}

std::string nameOfXInputButton(std::uint16_t bit) {
  for (const Row& row : kButtons)
    if (row.bit == bit) return std::string(row.name);
  return {};
}

std::optional<int> xinputPadOfName(std::string_view name) {
  // Exactly one character may follow the prefix, so "XInput 12" is refused by its size.
  if (name.size() != kPad.size() + 1 || name.substr(0, kPad.size()) != kPad)
    return std::nullopt;
  const char number = name.back();
  if (number < '1' || number > '4') return std::nullopt;
  return number - '1';
}

std::string nameOfXInputPad(int pad) {
  // Needs pad 0 to 3: 0 gives "XInput 1", which xinputPadOfName turns back into 0.
  return std::string(kPad) + char('1' + pad);
}

std::optional<bool> buttonChange(std::uint16_t before, std::uint16_t now,
                                 std::uint16_t bit) {
  const bool was = (before & bit) != 0;
  const bool is = (now & bit) != 0;
  if (was == is) return std::nullopt;
  return is;
}

std::uint16_t firstNewlyPressed(std::uint16_t before, std::uint16_t now) {
  const std::uint16_t pressed = now & ~before;
  // Negation keeps the lowest set bit and inverts those above it, so the AND leaves that bit
  // alone: 0x0030 gives 0x0010, and 0 stays 0.
  return std::uint16_t(pressed & -pressed);
}

}  // namespace desktop
