// SPDX-License-Identifier: GPL-3.0-or-later
// The tally of a check program run under wine: each failed check is printed
// as it comes, and the closing "N passed, N failed" line gives the exit code.
#pragma once

#include <cstdio>
#include <string>

namespace checks {

inline int passed = 0;
inline int failed = 0;

inline void check(bool ok, const std::string& what) {
  if (ok) {
    ++passed;
  } else {
    ++failed;
    std::printf("FAILED: %s\n", what.c_str());
  }
}

// Prints the closing line; the program's exit code.
inline int finish() {
  std::printf("%d passed, %d failed\n", passed, failed);
  std::fflush(stdout);
  return failed == 0 ? 0 : 1;
}

}  // namespace checks
