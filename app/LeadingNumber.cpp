// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/LeadingNumber.h"

#include <algorithm>

namespace {

// Reads a number in one pass: digitValue gives -1 for whatever is no digit in the base, which ends
// the loop.
int digitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9')
    value = c - '0';
  else if (c >= 'a' && c <= 'f')
    value = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F')
    value = c - 'A' + 10;
  // 'a' is 10, so base 10 rejects it and base 16 takes it.
  return value < base ? value : -1;
}

}  // namespace

std::int64_t leadingWholeNumber(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;

  bool minus = false;
  int base = 10;
  if (at < text.size()) {
    if (text[at] == '$') {
      base = 16;
      ++at;
    } else if (text[at] == '+' || text[at] == '-') {
      minus = text[at] == '-';
      ++at;
    }
  }

  std::int64_t magnitude = 0;
  for (; at < text.size(); ++at) {
    int digit = digitValue(text[at], base);
    if (digit < 0) break;
    // Clamping each round keeps the next product near 2^44 at most, so 64 bits cannot overflow
    // however long the text.
    magnitude = std::min(magnitude * base + digit, kLeadingNumberLimit);
  }
  // A minus sign counts only when nothing follows the digits.
  if (minus && at == text.size()) return -magnitude;
  // "-5x" ends here as 5.
  return magnitude;
}
