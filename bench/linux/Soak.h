// SPDX-License-Identifier: GPL-3.0-or-later
// The long run: quirvenc scanning at the shortest step with the sound switch
// on (a paced PulseAudio source), a switch press every few seconds, hold mode
// and tap mode in turn; a line a minute with CPU time and resident memory,
// then the figures: memory at start and end (goal: within 2 MB), CPU per
// minute, and the keys down at the end (goal: none).
#pragma once

#include <cstdio>

namespace bench {

// Runs for `minutes` and prints the report to `out`; true when every goal
// is met. Throws std::runtime_error when the run cannot be set up.
bool soak(int minutes, std::FILE* out);

}  // namespace bench
