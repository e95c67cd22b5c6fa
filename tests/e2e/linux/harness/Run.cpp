// SPDX-License-Identifier: GPL-3.0-or-later
#include "Run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <sstream>

#include "Process.h"

namespace e2e {
namespace {

// Spawns a program with its two output streams sent to scratch files, polls until it ends or its
// time is up, then reads the files back and deletes them. Files instead of pipes mean that a
// program writing a lot never blocks on a full pipe while run() is only waiting.
std::string contentsOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

RunResult run(const std::vector<std::string>& argv,
              const std::map<std::string, std::string>& environment,
              const std::string& folder, std::chrono::milliseconds timeout) {
  static std::atomic<int> counter{0};
  // The process id and the counter keep runs that share a folder apart, as in run-4200-0 and
  // run-4200-1.
  std::string stem =
      folder + "/run-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  std::string outPath = stem + ".out", errPath = stem + ".err";

  SpawnArguments spawn(argv, environment);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  int error =
      posix_spawnp(&pid, spawn.argv()[0], &actions, nullptr, spawn.argv(), spawn.envp());
  posix_spawn_file_actions_destroy(&actions);
  RunResult result;
  if (error != 0) {
    result.err = "cannot start " + argv[0];
    return result;
  }
  int status = 0;
  // With WNOHANG, waitpid gives 0 while the child runs. Once it gives the pid, the child is reaped
  // and status is filled in, so only the killed case needs the second, blocking waitpid.
  bool ended =
      waitUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, timeout);
  if (!ended) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
  result.out = contentsOf(outPath);
  result.err = contentsOf(errPath);
  ::unlink(outPath.c_str());
  ::unlink(errPath.c_str());
  // A program ended by a signal has no exit code and leaves status at -1.
  if (ended && WIFEXITED(status)) result.status = WEXITSTATUS(status);
  if (!ended) result.err += "\n(killed after " + std::to_string(timeout.count()) + " ms)";
  return result;
}

}  // namespace e2e
