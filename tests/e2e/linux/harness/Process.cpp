// SPDX-License-Identifier: GPL-3.0-or-later
#include "Process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <stdexcept>

// Starts a child program with posix_spawnp and tracks it by pid until its exit status is
// collected. SpawnArguments builds the argument and environment arrays, which need to last only
// for the spawn call. running() is the one place that reaps the child; signal(), wait() and stop()
// all go through it.
extern char** environ;

namespace e2e {

SpawnArguments::SpawnArguments(const std::vector<std::string>& argv,
                               const std::map<std::string, std::string>& environment)
    : args_(argv) {
  std::map<std::string, std::string> merged;
  for (char** entry = environ; *entry; ++entry) {
    std::string line = *entry;
    // Splits at the first equals sign, so "A=b=c" gives the value "b=c".
    auto eq = line.find('=');
    if (eq != std::string::npos) merged[line.substr(0, eq)] = line.substr(eq + 1);
  }
  // Comes after the inherited entries, so the caller's value wins for a repeated key.
  for (const auto& [key, value] : environment) merged[key] = value;
  for (const auto& [key, value] : merged) envLines_.push_back(key + "=" + value);
  // Pointers are taken only once the vector is complete, since growing it would move the strings.
  for (auto& line : envLines_) envPointers_.push_back(line.data());
  envPointers_.push_back(nullptr);
  for (auto& arg : args_) argPointers_.push_back(arg.data());
  argPointers_.push_back(nullptr);
}

Process::Process(const std::vector<std::string>& argv,
                 const std::map<std::string, std::string>& environment,
                 const std::string& outputFile) {
  SpawnArguments spawn(argv, environment);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!outputFile.empty()) {
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    // Standard error joins the same file.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  }
  int error =
      posix_spawnp(&pid_, spawn.argv()[0], &actions, nullptr, spawn.argv(), spawn.envp());
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0)
    throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(error));
}

Process::~Process() {
  stop();
}

Process::Process(Process&& other) noexcept : pid_(other.pid_), status_(other.status_) {
  // Leaves the source without a child, so its destructor stops nothing.
  other.pid_ = -1;
}

Process& Process::operator=(Process&& other) noexcept {
  if (this != &other) {
    stop();
    pid_ = other.pid_;
    status_ = other.status_;
    other.pid_ = -1;
  }
  return *this;
}

bool Process::running() {
  if (pid_ <= 0 || status_) return false;
  int status = 0;
  if (::waitpid(pid_, &status, WNOHANG) == pid_) {
    // A child can be reaped only once, so the status is kept for later calls.
    status_ = status;
    return false;
  }
  return true;
}

void Process::signal(int sig) {
  if (running()) ::kill(pid_, sig);
}

std::optional<int> Process::wait(std::chrono::milliseconds timeout) {
  if (pid_ <= 0) return std::nullopt;
  waitUntil([this] { return !running(); }, timeout);
  return status_;
}

void Process::stop() {
  if (pid_ <= 0) return;
  if (running()) {
    ::kill(pid_, SIGTERM);
    if (!wait(std::chrono::milliseconds(2000))) {
      ::kill(pid_, SIGKILL);
      // Waits again to reap the killed child.
      wait(std::chrono::milliseconds(2000));
    }
  }
  pid_ = -1;
}

}  // namespace e2e
