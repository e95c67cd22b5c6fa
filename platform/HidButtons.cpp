// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/HidButtons.h"

#include <array>
#include <charconv>

namespace desktop {

namespace {

// The kernel's button codes for HID buttons 1 to 16 start here; later
// buttons of either kind go from kTriggerHappy up.
constexpr unsigned kJoystick = 0x120;
constexpr unsigned kGamepad = 0x130;
constexpr unsigned kTriggerHappy = 0x2c0;
// Bounds the second range to codes 0x2c0 to 0x2e7, which are HID buttons 17 to 56.
constexpr unsigned kTriggerHappyCount = 40;

struct Row {
  unsigned code;
  std::string_view name;
};

// Codes 0x12c to 0x12e and 0x13f have no row, so nameOfLinuxButton writes them as decimal numbers.
constexpr std::array<Row, 28> kNames{{
    {0x120, "BTN_TRIGGER"}, {0x121, "BTN_THUMB"}, {0x122, "BTN_THUMB2"},
    {0x123, "BTN_TOP"},     {0x124, "BTN_TOP2"},  {0x125, "BTN_PINKIE"},
    {0x126, "BTN_BASE"},    {0x127, "BTN_BASE2"}, {0x128, "BTN_BASE3"},
    {0x129, "BTN_BASE4"},   {0x12a, "BTN_BASE5"}, {0x12b, "BTN_BASE6"},
    {0x12f, "BTN_DEAD"},    {0x130, "BTN_SOUTH"}, {0x131, "BTN_EAST"},
    {0x132, "BTN_C"},       {0x133, "BTN_NORTH"}, {0x134, "BTN_WEST"},
    {0x135, "BTN_Z"},       {0x136, "BTN_TL"},    {0x137, "BTN_TR"},
    {0x138, "BTN_TL2"},     {0x139, "BTN_TR2"},   {0x13a, "BTN_SELECT"},
    {0x13b, "BTN_START"},   {0x13c, "BTN_MODE"},  {0x13d, "BTN_THUMBL"},
    {0x13e, "BTN_THUMBR"},
}};

constexpr std::string_view kHappy = "BTN_TRIGGER_HAPPY";

std::optional<unsigned> number(std::string_view text) {
  unsigned value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be digits: the end test refuses "12a", and a value too large for unsigned
  // comes back as an error.
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return value;
}

}  // namespace

unsigned linuxCodeOfHidButton(bool gamepad, unsigned usage) {
  if (usage >= 1 && usage <= 16) return (gamepad ? kGamepad : kJoystick) + usage - 1;
  return kTriggerHappy + usage - 17;
}

std::optional<unsigned> hidButtonOfLinuxCode(bool gamepad, unsigned code) {
  const unsigned base = gamepad ? kGamepad : kJoystick;
  // The kind picks the base, so 0x130 is button 1 of a gamepad but nothing for a joystick, whose
  // range ends at 0x12f.
  if (code >= base && code < base + 16) return code - base + 1;
  if (code >= kTriggerHappy && code < kTriggerHappy + kTriggerHappyCount)
    return code - kTriggerHappy + 17;
  return std::nullopt;
}

std::string nameOfLinuxButton(unsigned code) {
  for (const Row& row : kNames)
    if (row.code == code) return std::string(row.name);
  // These names count from 1 while the HID buttons count from 17: code 0x2c0 is BTN_TRIGGER_HAPPY1
  // and HID button 17.
  if (code >= kTriggerHappy && code < kTriggerHappy + kTriggerHappyCount)
    return std::string(kHappy) + std::to_string(code - kTriggerHappy + 1);
  return std::to_string(code);
}

std::optional<unsigned> linuxButtonOfName(std::string_view name) {
  for (const Row& row : kNames)
    if (row.name == name) return row.code;
  if (name.substr(0, kHappy.size()) == kHappy) {
    const std::optional<unsigned> n = number(name.substr(kHappy.size()));
    // Keeps the result inside the range nameOfLinuxButton names; a suffix of 0, 41 or no digits
    // gives nullopt.
    if (n && *n >= 1 && *n <= kTriggerHappyCount) return kTriggerHappy + *n - 1;
    return std::nullopt;
  }
  // Reads back the decimal fallback of nameOfLinuxButton, "300" giving 0x12c; the number is not
  // checked against the known codes.
  return number(name);
}

}  // namespace desktop
