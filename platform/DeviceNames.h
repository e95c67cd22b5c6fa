// SPDX-License-Identifier: GPL-3.0-or-later
// An input device's name as the settings file keeps it and the system shows
// it: the product name the device gives itself ("USB Switch Interface"),
// or, for a device that gives none, the system's path to it. A name chosen
// in the settings file matches without regard to ASCII case or to blanks
// at either end, since a school types it in by hand.
#pragma once

#include <string>
#include <string_view>

namespace desktop {

std::string shownDeviceName(std::string_view product, std::string_view path);
bool deviceNameMatches(std::string_view chosen, std::string_view shown);

}  // namespace desktop
