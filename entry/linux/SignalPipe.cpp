// SPDX-License-Identifier: GPL-3.0-or-later
#include "SignalPipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>

namespace quirvenc::linux_entry {
namespace {

// Carries signals from onSignal to next() through a pipe; the write end is a global because a
// handler is given little more than the signal's number.
int writeEnd = -1;

void onSignal(int signal) {
  // write may change errno under the code that was interrupted, which may be about to read it.
  int saved = errno;
  unsigned char byte = static_cast<unsigned char>(signal);
  [[maybe_unused]] ssize_t written = ::write(writeEnd, &byte, 1);
  errno = saved;
}

}  // namespace

SignalPipe::SignalPipe(std::initializer_list<int> handled) {
  // Non-blocking at both ends: a full pipe cannot stall the handler, and next() returns 0 instead
  // of waiting.
  if (::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0)
    throw std::runtime_error("cannot create the signal pipe");
  writeEnd = fds_[1];
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : handled) sigaction(signal, &action, nullptr);
}

SignalPipe::~SignalPipe() {
  writeEnd = -1;
  ::close(fds_[0]);
  ::close(fds_[1]);
}

void SignalPipe::stopAsDefault(int signal) {
  struct sigaction ours {
  }, byDefault{};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(signal, &byDefault, &ours);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  // A blocked signal would stay pending at raise and take effect only later, perhaps under the
  // restored handler.
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal);  // stops here until continued
  sigaction(signal, &ours, nullptr);
}

int SignalPipe::next() {
  unsigned char byte = 0;
  return ::read(fds_[0], &byte, 1) == 1 ? byte : 0;
}

}  // namespace quirvenc::linux_entry
