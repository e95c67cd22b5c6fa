// SPDX-License-Identifier: GPL-3.0-or-later
// A child program of a test: started with extra environment, signalled,
// waited for with a deadline, and ended when the test lets go of it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// A program's arguments and environment (`environment` added to this
// process's) as posix_spawn takes them; they live as long as this does.
class SpawnArguments {
 public:
  SpawnArguments(const std::vector<std::string>& argv,
                 const std::map<std::string, std::string>& environment);
  char* const* argv() { return argPointers_.data(); }
  char* const* envp() { return envPointers_.data(); }

 private:
  std::vector<std::string> args_, envLines_;
  std::vector<char*> argPointers_, envPointers_;
};

class Process {
 public:
  Process() = default;
  // Starts `argv` (argv[0] looked up in PATH) with `environment` added to
  // this process's. Throws std::runtime_error when it cannot start.
  Process(const std::vector<std::string>& argv,
          const std::map<std::string, std::string>& environment = {},
          const std::string& outputFile = "");
  ~Process();
  Process(Process&& other) noexcept;
  Process& operator=(Process&& other) noexcept;

  pid_t pid() const { return pid_; }
  bool running();
  void signal(int sig);
  // The exit status (as waitpid reports it), or nothing if still running
  // after `timeout`.
  std::optional<int> wait(std::chrono::milliseconds timeout);
  // SIGTERM, then SIGKILL after a grace period.
  void stop();

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// Polls `condition` every few milliseconds until it holds or `timeout`
// passes; answers whether it held.
template <class Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds timeout);

}  // namespace e2e

#include <thread>

namespace e2e {

template <class Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace e2e
