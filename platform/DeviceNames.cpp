// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DeviceNames.h"

namespace desktop {

namespace {

// Chooses the name to show for a device and decides whether a chosen name means a shown one. Both
// go through trimmed, which returns a view into the caller's text, so the result must not outlive
// that text.
std::string_view trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

char folded(char c) {
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

}  // namespace

std::string shownDeviceName(std::string_view product, std::string_view path) {
  const std::string_view name = trimmed(product);
  return std::string(name.empty() ? path : name);
}

bool deviceNameMatches(std::string_view chosen, std::string_view shown) {
  chosen = trimmed(chosen);
  shown = trimmed(shown);
  // An empty choice matches nothing, not even an empty shown name; equal sizes keep shown[i] in
  // range below.
  if (chosen.empty() || chosen.size() != shown.size()) return false;
  for (std::size_t i = 0; i < chosen.size(); ++i)
    if (folded(chosen[i]) != folded(shown[i])) return false;
  return true;
}

}  // namespace desktop
