// SPDX-License-Identifier: GPL-3.0-or-later
// The leading whole number of a text, by which the pause length is read.
#include <gtest/gtest.h>

#include <string>

#include "app/LeadingNumber.h"

namespace {

struct NumberCase {
  std::string text;
  std::int64_t value;
};

class LeadingNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(LeadingNumber, ReadsTheNumberAtTheStartOfTheText) {
  EXPECT_EQ(leadingWholeNumber(GetParam().text), GetParam().value)
      << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LeadingNumber,
    ::testing::Values(NumberCase{"15", 15}, NumberCase{"", 0}, NumberCase{"abc", 0},
                      NumberCase{"   7", 7},
                      NumberCase{"\t7", 0},  // only spaces are skipped
                      NumberCase{"12abc", 12}, NumberCase{"12 3", 12},
                      NumberCase{"+8", 8}, NumberCase{"-5", -5}, NumberCase{"  -5", -5},
                      // a minus counts only when the digits run to the end
                      NumberCase{"-5x", 5}, NumberCase{"-5 ", 5}, NumberCase{"-", 0},
                      NumberCase{"+", 0}, NumberCase{"- 5", 0}, NumberCase{"$A", 10},
                      NumberCase{"$ff", 255}, NumberCase{"$1G", 1}, NumberCase{"$", 0},
                      NumberCase{"$-1", 0}, NumberCase{"-$5", 0}, NumberCase{"0x10", 0},
                      NumberCase{"007", 7}, NumberCase{"2147483647", 2147483647},
                      NumberCase{"2147483648", 2147483648},
                      // far beyond 32 bits: saturates, keeps its sign
                      NumberCase{"99999999999999999999999", kLeadingNumberLimit},
                      NumberCase{"-99999999999999999999999", -kLeadingNumberLimit},
                      NumberCase{"$FFFFFFFFFFFFFFFFFFFF", kLeadingNumberLimit}));

}  // namespace
