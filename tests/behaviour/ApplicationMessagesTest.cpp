// SPDX-License-Identifier: GPL-3.0-or-later
// The table of the application's own message numbers: the check that keeps
// two messages from sharing a number (a form runs one handler per number)
// finds a repeated or out-of-range row (the real table is held to it by a
// static_assert where it is defined).
#include <gtest/gtest.h>

#include <array>

#include "platform/ApplicationMessages.h"

namespace {

using desktop::ApplicationMessage;
using desktop::firstUnsoundMessage;

TEST(ApplicationMessages, TheCheckFindsTheFirstUnsoundRow) {
  struct Case {
    const char* what;
    std::array<ApplicationMessage, 3> table;
    std::size_t unsound;
  };
  const Case cases[] = {
      {"distinct", {{{0x8001, "a"}, {0x8051, "b"}, {0x8052, "c"}}}, 3},
      // The fault this table exists for: the game's end and a handed-over
      // start were both 0x8051.
      {"repeated", {{{0x8001, "a"}, {0x8051, "b"}, {0x8051, "c"}}}, 2},
      {"repeated apart", {{{0x8051, "a"}, {0x8002, "b"}, {0x8051, "c"}}}, 2},
      {"below the range", {{{0x8001, "a"}, {0x7FFF, "b"}, {0x8052, "c"}}}, 1},
      {"above the range", {{{0xC000, "a"}, {0x8051, "b"}, {0x8052, "c"}}}, 0},
      {"range ends", {{{0x8000, "a"}, {0xBFFF, "b"}, {0x8052, "c"}}}, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(firstUnsoundMessage(c.table), c.unsound) << c.what;
}

}  // namespace
