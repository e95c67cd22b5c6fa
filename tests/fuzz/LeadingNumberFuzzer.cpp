// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the leading-whole-number reader with arbitrary bytes and checks what
// must hold for every text:
// - it never crashes and stays within +-kLeadingNumberLimit;
// - leading spaces change nothing;
// - a letter appended after the text ends any sign's effect: the result is
//   the magnitude of the result without it;
// - on digits only (decimal, or "$" and hexadecimal, or "-" and decimal) it
//   agrees with std::from_chars, saturated at the limit.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/LeadingNumber.h"

namespace {

void require(bool holds, const char* property, std::string_view text) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\ntext: \"%.*s\"\n", property,
               int(text.size()), text.data());
  std::abort();
}

// The value of a text made only of digits of `base`, saturated at the limit.
std::int64_t referenceValue(std::string_view digits, int base) {
  std::uint64_t value = 0;
  auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  if (digits.empty()) return 0;
  if (error == std::errc::result_out_of_range) return kLeadingNumberLimit;
  require(error == std::errc() && end == digits.data() + digits.size(),
          "reference parse of a digits-only text", digits);
  return value >= std::uint64_t(kLeadingNumberLimit) ? kLeadingNumberLimit
                                                     : std::int64_t(value);
}

std::string keepOnly(std::string_view text, bool hex) {
  std::string out;
  for (char c : text) {
    bool digit = c >= '0' && c <= '9';
    bool hexLetter = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (digit || (hex && hexLetter)) out.push_back(c);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  const std::int64_t result = leadingWholeNumber(text);
  require(result <= kLeadingNumberLimit && result >= -kLeadingNumberLimit,
          "result within the saturation limit", text);
  require(leadingWholeNumber("   " + text) == result, "leading spaces are skipped", text);
  require(leadingWholeNumber(text + "z") == (result < 0 ? -result : result),
          "a trailing letter leaves the magnitude", text);

  const std::string decimal = keepOnly(text, false);
  const std::int64_t expected = referenceValue(decimal, 10);
  require(leadingWholeNumber(decimal) == expected, "decimal digits agree", decimal);
  require(leadingWholeNumber("+" + decimal) == expected, "plus sign agrees", decimal);
  require(leadingWholeNumber("-" + decimal) == -expected, "minus sign to the end negates",
          decimal);

  const std::string hex = keepOnly(text, true);
  require(leadingWholeNumber("$" + hex) == referenceValue(hex, 16),
          "hexadecimal digits agree", hex);
  return 0;
}
