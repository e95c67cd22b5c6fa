// SPDX-License-Identifier: GPL-3.0-or-later
// What the benchmark reads of a running process, and the clock it uses.
#pragma once

#include <sys/types.h>

namespace bench {

// Microseconds on the monotonic clock.
double nowMicros();
// User plus system CPU time of `pid` so far, in seconds.
double cpuSeconds(pid_t pid);
// A memory line of /proc/PID/status ("VmRSS:", "VmHWM:") in megabytes.
double residentMegabytes(pid_t pid, const char* key);

}  // namespace bench
