// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/ProgramWatch.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace desktop::x11 {

namespace {

int openPidfd(pid_t pid) {
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

}  // namespace

ProgramWatch::ProgramWatch(FdWatcher& watcher, std::function<void(pid_t)> ended)
    : watcher_(watcher), ended_(std::move(ended)) {}

ProgramWatch::~ProgramWatch() {
  stop();
}

void ProgramWatch::watch(pid_t pid) {
  stop();
  if (pid <= 0) return;
  int fd = openPidfd(pid);
  if (fd < 0) {
    if (errno == ESRCH) ended_(pid);  // ended and collected already
    return;
  }
  fd_ = fd;
  pid_ = pid;
  // Readable once the process has ended, collected or not.
  watcher_.watch(fd_, FdWatcher::Direction::Read, [this] {
    const pid_t ended = pid_;
    stop();
    ended_(ended);
  });
}

void ProgramWatch::stop() {
  if (fd_ < 0) return;
  watcher_.unwatch(fd_);
  ::close(fd_);
  fd_ = -1;
  pid_ = 0;
}

}  // namespace desktop::x11
