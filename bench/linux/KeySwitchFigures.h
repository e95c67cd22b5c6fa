// SPDX-License-Identifier: GPL-3.0-or-later
// The key switch's latency: F13 pressed on a keyboard of the bench's own
// (XTest) with F13 as the switch, to the left arrow's key-down in the demo
// game; beside it, in the same run, an XTest key sent straight to the
// focused game (the raw path).
#pragma once

#include "bench/common/Figures.h"

namespace bench {

void keySwitchToKey(Figure& keySwitch, Figure& raw, int samples);

}  // namespace bench
