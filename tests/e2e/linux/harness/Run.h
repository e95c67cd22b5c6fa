// SPDX-License-Identifier: GPL-3.0-or-later
// A short-lived helper program run to its end: its exit status and what it
// wrote, standard output and standard error apart.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace e2e {

struct RunResult {
  // The exit code; -1 when the program could not start, was killed or ran
  // past its time.
  int status = -1;
  std::string out;
  std::string err;
  bool succeeded() const { return status == 0; }
};

// Runs `argv` (argv[0] looked up in PATH) with `environment` added to this
// process's, in `folder` (scratch files for its output go there too), and
// waits up to `timeout` for it to end; a program still running then is
// killed.
RunResult run(const std::vector<std::string>& argv,
              const std::map<std::string, std::string>& environment,
              const std::string& folder, std::chrono::milliseconds timeout);

}  // namespace e2e
