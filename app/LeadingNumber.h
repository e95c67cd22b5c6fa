// SPDX-License-Identifier: GPL-3.0-or-later
// The leading whole number of a text: how the pause length in tenths of a
// second is read when a pause starts and checked when its field is left.
#pragma once

#include <cstdint>
#include <string_view>

// Reads, after any leading spaces, an optional "+" or "-" and decimal
// digits, or a "$" and hexadecimal digits (either case). Reading stops at
// the first character that is not a digit; a text in which no digit is read
// gives 0. A "-" makes the number negative only when its digits run to the
// end of the text.
//
// The magnitude saturates at kLeadingNumberLimit, far beyond any 32-bit
// value, so a caller can tell "too large" by a plain range check.
std::int64_t leadingWholeNumber(std::string_view text);

inline constexpr std::int64_t kLeadingNumberLimit = std::int64_t{1} << 40;
