// SPDX-License-Identifier: GPL-3.0-or-later
// Text helpers for UTF-8 strings. Limits such as "255 characters" count
// characters (code points), never bytes, and never split a character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

std::size_t countCharacters(std::string_view utf8);
// The first `limit` characters of `utf8`.
std::string firstCharacters(std::string_view utf8, std::size_t limit);
// Only 'a' to 'z' become 'A' to 'Z'; every other byte is left as it is.
std::string upperAsciiOnly(std::string_view s);
// Case-insensitive comparison that folds ASCII letters and the Latin-1
// accented letters the interface uses (as the system's title matching does).
bool equalIgnoringCase(std::string_view a, std::string_view b);

}  // namespace text
