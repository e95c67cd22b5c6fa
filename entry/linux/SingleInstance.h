// SPDX-License-Identifier: GPL-3.0-or-later
// One Quirvenc per user and display. The first start takes a lock under
// $XDG_RUNTIME_DIR (else a folder of the user's own under /tmp) named after
// the display, and listens on a Unix socket beside it; a later start finds
// the lock taken, sends its argument list through the socket (each argument
// whole, no shell in between), waits for the answer and ends.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/HandedOverStart.h"
#include "platform/x11/FdWatcher.h"

namespace quirvenc::linux_entry {

class SingleInstance {
 public:
  // A whole hand-over and how to answer it (once, on the window thread).
  using Receiver =
      std::function<void(std::vector<std::string> arguments, AnswerHandOver answer)>;

  // The first start's side: the lock and the listening socket, or nothing
  // when another process on this display holds the lock. Throws
  // std::runtime_error when the folder or the lock cannot be made.
  static std::unique_ptr<SingleInstance> claim(const std::string& display);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // From now on takes hand-overs through `watcher`, never blocking: each
  // connection is read as its bytes come, and a whole, well-formed one from
  // this user goes to `receive`. A sender that stays silent only holds its
  // descriptor, and not for long once others come.
  void listen(desktop::x11::FdWatcher& watcher, Receiver receive);
  // Stops watching, before the watcher goes; connections still being read
  // are closed.
  void stopListening();

 private:
  struct Incoming {
    int fd;
    std::string bytes;
    std::chrono::steady_clock::time_point since;
  };
  SingleInstance(int lock, int listening, std::string socketPath)
      : lock_(lock), listening_(listening), socketPath_(std::move(socketPath)) {}
  void acceptWaiting();
  void readFrom(int fd);
  void drop(int fd);

  int lock_;
  int listening_;
  std::string socketPath_;
  desktop::x11::FdWatcher* watcher_ = nullptr;
  Receiver receive_;
  std::vector<Incoming> incoming_;
};

// How a hand-over went, for the later start.
enum class HandOverResult { Taken, Waiting, NotStarted, NoAnswer };

// The later start's side: hands `arguments` to the instance holding the
// lock for `display`, each step with a deadline; with NoAnswer the reason
// is in `error`.
HandOverResult handOver(const std::string& display,
                        const std::vector<std::string>& arguments, std::string& error);

// The display as the key of the lock: $DISPLAY without its screen number
// (":0.0" and ":0" are one display), made safe for a file name.
std::string displayKey(const std::string& display);

}  // namespace quirvenc::linux_entry
