// SPDX-License-Identifier: GPL-3.0-or-later
// Watching one started program for its end, through a pidfd that the form
// layer's fd watcher polls: no signal handler, and no other child process
// (ours or a library's) is reaped or even looked at.
#pragma once

#include <sys/types.h>

#include <functional>

#include "platform/x11/FdWatcher.h"

namespace desktop::x11 {

class ProgramWatch {
 public:
  // `ended` runs on the window thread, once per watched program that ends.
  ProgramWatch(FdWatcher& watcher, std::function<void(pid_t)> ended);
  ~ProgramWatch();
  ProgramWatch(const ProgramWatch&) = delete;
  ProgramWatch& operator=(const ProgramWatch&) = delete;

  // Watches `pid` instead of the program watched so far (0: none). A
  // program already gone is announced at once. Without pidfds (a kernel
  // older than 5.3) nothing is announced.
  void watch(pid_t pid);

 private:
  void stop();

  FdWatcher& watcher_;
  std::function<void(pid_t)> ended_;
  int fd_ = -1;
  pid_t pid_ = 0;
};

}  // namespace desktop::x11
