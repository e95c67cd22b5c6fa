// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/VirtualKeys.h"

#include <X11/keysym.h>

#include <array>
#include <utility>

namespace desktop::x11 {
namespace {

// Shift and Alt are the left-hand keys, as a keyboard without a side
// distinction sends them.
constexpr std::array<std::pair<std::uint8_t, unsigned long>, 10> kTable{{
    {13, XK_Return},
    {16, XK_Shift_L},
    {18, XK_Alt_L},
    {27, XK_Escape},
    {32, XK_space},
    {37, XK_Left},
    {38, XK_Up},
    {39, XK_Right},
    {40, XK_Down},
    {115, XK_F4},
}};

}  // namespace

std::optional<unsigned long> keysymForVirtualKey(std::uint8_t virtualKey) {
  for (auto [vk, keysym] : kTable)
    if (vk == virtualKey) return keysym;
  return std::nullopt;
}

std::optional<std::uint8_t> virtualKeyForKeysym(unsigned long keysym) {
  for (auto [vk, sym] : kTable)
    if (sym == keysym) return vk;
  return std::nullopt;
}

}  // namespace desktop::x11
