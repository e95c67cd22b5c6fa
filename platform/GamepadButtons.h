// SPDX-License-Identifier: GPL-3.0-or-later
// Gamepad buttons as the settings file names them, the names the Linux
// build gives the same buttons of an XInput pad ("BTN_SOUTH" is A), and the
// XInput pads as Windows numbers them: "XInput 1" to "XInput 4", the
// player's light on the pad. XInput gives a pad no name of its own, so its
// number is its identity: a pad plugged in again is found under the number
// the system gives it, the first free one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace desktop {

// XInput's bit of the named button (XINPUT_GAMEPAD_A...); nothing for a name
// that is not an XInput pad's button.
std::optional<std::uint16_t> xinputButtonOfName(std::string_view name);
std::string nameOfXInputButton(std::uint16_t bit);

std::optional<int> xinputPadOfName(std::string_view name);  // 0 to 3
std::string nameOfXInputPad(int pad);

// How the buttons `bit` stands for changed between two readings of a pad:
// pressed, released, or nothing when it did not change.
std::optional<bool> buttonChange(std::uint16_t before, std::uint16_t now,
                                 std::uint16_t bit);
// The lowest button pressed in `now` and not in `before`; 0 when none.
std::uint16_t firstNewlyPressed(std::uint16_t before, std::uint16_t now);

}  // namespace desktop
