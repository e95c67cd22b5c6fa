// SPDX-License-Identifier: GPL-3.0-or-later
// The private-profile (INI) text format, without the file: section lines in
// square brackets, then "key=value" lines; section and key names match
// without regard to case. Used by the settings file on every platform that
// keeps it itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace desktop {

// The value of `key` in `section`, or nothing. Surrounding blanks of names
// and values are ignored; a value in matching double quotes loses them.
std::optional<std::string> iniLookup(std::string_view content, std::string_view section,
                                     std::string_view key);

// `content` with `key` in `section` set to `value`: the existing line is
// replaced, or the key is added at the end of its section, or the section is
// added at the end. Other lines are kept as they are.
std::string iniUpdate(std::string_view content, std::string_view section,
                      std::string_view key, std::string_view value);

}  // namespace desktop
