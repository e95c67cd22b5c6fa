// SPDX-License-Identifier: GPL-3.0-or-later
// Signals turned into readable bytes on a pipe, so that their handling runs
// on the window thread, where it may call X: a signal handler itself may do
// nothing but write.
#pragma once

#include <csignal>
#include <initializer_list>

namespace quirvenc::linux_entry {

class SignalPipe {
 public:
  // Installs handlers for `handled` (at most one pipe per process).
  explicit SignalPipe(std::initializer_list<int> handled);
  ~SignalPipe();
  SignalPipe(const SignalPipe&) = delete;
  SignalPipe& operator=(const SignalPipe&) = delete;

  int readFd() const { return fds_[0]; }
  // The next signal that arrived, or 0 when none is waiting.
  int next();
  // Stops the process as a stop signal's default action does, and returns
  // once the process is continued (SIGCONT), with the handler back in place.
  // A process group with no shell to continue it (orphaned) is not stopped.
  static void stopAsDefault(int signal);

 private:
  int fds_[2] = {-1, -1};
};

}  // namespace quirvenc::linux_entry
