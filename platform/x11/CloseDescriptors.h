// SPDX-License-Identifier: GPL-3.0-or-later
// Closing every inherited descriptor from a number up, in a child that must
// keep only the ones below (the key guardian keeps its pipe). close_range
// is not everywhere: a kernel before 5.9 or a sandbox's filter refuses it,
// and then each descriptor /proc lists is closed, or, without /proc, every
// number up to the descriptor limit.
#pragma once

namespace desktop::x11 {

using CloseRange = int (*)(unsigned first, unsigned last, int flags);

// Allocates nothing, so it may run between fork and exec of a process with
// threads. `closeRange` and `listing` are the system's but for tests.
void closeDescriptorsFrom(int first, CloseRange closeRange = nullptr,
                          const char* listing = "/proc/self/fd");

}  // namespace desktop::x11
