// SPDX-License-Identifier: GPL-3.0-or-later
// The machine's processes as /proc shows them, for the scenarios that look
// for quirvenc's key guardian.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace e2e {

struct ProcessEntry {
  pid_t pid = 0;
  pid_t parent = 0;
  std::string name;         // as /proc/PID/stat has it (15 bytes at most)
  std::string commandLine;  // the words joined by spaces
};

// Every living process (zombies left out) that `wanted` accepts.
std::vector<pid_t> processesWhere(const std::function<bool(const ProcessEntry&)>& wanted);
// True when the process has ended (or is a zombie).
bool processGone(pid_t pid);

}  // namespace e2e
