// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the demo game's time-stamped key log (--timestamps).
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "harness/KeyLog.h"

// The time stamp of the first "down Left @t" (or `event` Left) line after
// line `from`; NaN when none comes within `timeout`.
double keyDownTime(const e2e::KeyLog& log, std::size_t from,
                   std::chrono::milliseconds timeout, const std::string& event = "down");
