// SPDX-License-Identifier: GPL-3.0-or-later
#include "GameLog.h"

#include <cmath>

#include "harness/Process.h"

// Polls the log for a line that begins with the event and " Left @", then parses the rest as the
// stamp. A timeout leaves NaN, which callers test before using it.
double keyDownTime(const e2e::KeyLog& log, std::size_t from,
                   std::chrono::milliseconds timeout, const std::string& event) {
  const std::string prefix = event + " Left @";
  double found = NAN;
  e2e::waitUntil(
      [&] {
        for (const std::string& line : log.linesFrom(from))
          if (line.rfind(prefix, 0) == 0) {
            found = std::stod(line.substr(prefix.size()));
            return true;
          }
        return false;
      },
      timeout);
  return found;
}
