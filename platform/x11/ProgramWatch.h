// SPDX-License-Identifier: GPL-3.0-or-later
// Watching one started program for its end, through a pidfd that the form
// layer's fd watcher polls: no signal handler, and no other child process
// (ours or a library's) is reaped or even looked at. Where pidfds cannot be
// had (a kernel older than 5.3, a sandbox that forbids them), the end is
// learnt from the children the SIGCHLD handling reaps.
#pragma once

#include <sys/types.h>

#include <functional>
#include <vector>

#include "platform/x11/FdWatcher.h"

namespace desktop::x11 {

class ProgramWatch {
 public:
  // Opens a pidfd for a process; -1 with errno set when it cannot.
  using PidfdOpener = std::function<int(pid_t)>;
  static int openPidfd(pid_t pid);

  // `ended` runs on the window thread, once per watched program that ends.
  ProgramWatch(FdWatcher& watcher, std::function<void(pid_t)> ended,
               PidfdOpener opener = openPidfd);
  ~ProgramWatch();
  ProgramWatch(const ProgramWatch&) = delete;
  ProgramWatch& operator=(const ProgramWatch&) = delete;

  // Watches `pid` instead of the program watched so far (0: none). A
  // program already gone is announced at once.
  void watch(pid_t pid);
  // The children just collected after a SIGCHLD: the watched one among them
  // is announced when no pidfd watches it.
  void childrenCollected(const std::vector<pid_t>& collected);

 private:
  void stop();
  void announce();

  FdWatcher& watcher_;
  std::function<void(pid_t)> ended_;
  PidfdOpener opener_;
  int fd_ = -1;
  pid_t pid_ = 0;  // with fd_ -1: watched through SIGCHLD
};

}  // namespace desktop::x11
