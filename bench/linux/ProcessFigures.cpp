// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProcessFigures.h"

#include <time.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace bench {

// Takes readings from the kernel: a clock that setting the system time does not move, and a
// process's CPU time and memory from the text files in /proc. Intervals come from subtracting two
// readings.
double nowMicros() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

double cpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string content((std::istreambuf_iterator<char>(in)), {});
  // The name in parentheses may itself hold blanks or parentheses, so fields are counted from the
  // last one, starting at field 3.
  auto close = content.rfind(')');
  std::istringstream fields(content.substr(close + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int index = 3; fields >> field; ++index) {
    if (index == 14) utime = std::stol(field);
    if (index == 15) {
      stime = std::stol(field);
      break;
    }
  }
  // Clock ticks to seconds: 250 ticks at 100 per second give 2.5.
  return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

double residentMegabytes(pid_t pid, const char* key) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key, 0) == 0) return std::stod(line.substr(std::strlen(key))) / 1024.0;
  return NAN;
}

}  // namespace bench
