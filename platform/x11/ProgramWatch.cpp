// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/ProgramWatch.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

namespace desktop::x11 {

int ProgramWatch::openPidfd(pid_t pid) {
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

ProgramWatch::ProgramWatch(FdWatcher& watcher, std::function<void(pid_t)> ended,
                           PidfdOpener opener)
    : watcher_(watcher), ended_(std::move(ended)), opener_(std::move(opener)) {}

ProgramWatch::~ProgramWatch() {
  stop();
}

void ProgramWatch::watch(pid_t pid) {
  stop();
  if (pid <= 0) return;
  const int fd = opener_(pid);
  if (fd < 0) {
    if (errno == ESRCH) {  // ended and collected already
      ended_(pid);
      return;
    }
    // No pidfds here. A child collected before this call is gone already;
    // one still running (or not yet collected) is announced when the
    // SIGCHLD handling collects it.
    pid_ = pid;
    if (::kill(pid, 0) != 0 && errno == ESRCH) announce();
    return;
  }
  fd_ = fd;
  pid_ = pid;
  // Readable once the process has ended, collected or not.
  watcher_.watch(fd_, FdWatcher::Direction::Read, [this] { announce(); });
}

void ProgramWatch::childrenCollected(const std::vector<pid_t>& collected) {
  if (fd_ >= 0 || pid_ == 0) return;
  if (std::find(collected.begin(), collected.end(), pid_) != collected.end()) announce();
}

void ProgramWatch::announce() {
  const pid_t ended = pid_;
  stop();
  ended_(ended);
}

void ProgramWatch::stop() {
  if (fd_ >= 0) {
    watcher_.unwatch(fd_);
    ::close(fd_);
    fd_ = -1;
  }
  pid_ = 0;
}

}  // namespace desktop::x11
