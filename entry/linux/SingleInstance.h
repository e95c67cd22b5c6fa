// SPDX-License-Identifier: GPL-3.0-or-later
// One Quirvenc per user and display. The first start takes a lock under
// $XDG_RUNTIME_DIR (else a folder of the user's own under /tmp) named after
// the display, and listens on a Unix socket beside it; a later start finds
// the lock taken, sends its argument list through the socket (each argument
// whole, no shell in between) and ends.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quirvenc::linux_entry {

class SingleInstance {
 public:
  // The first start's side: the lock and the listening socket, or nothing
  // when another process on this display holds the lock. Throws
  // std::runtime_error when the folder or the lock cannot be made.
  static std::unique_ptr<SingleInstance> claim(const std::string& display);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  int listeningFd() const { return listening_; }
  // Takes one waiting hand-over: its argument list, or nothing when the
  // caller is not this user or sent something malformed. Answers the sender.
  std::optional<std::vector<std::string>> accept();

 private:
  SingleInstance(int lock, int listening, std::string socketPath)
      : lock_(lock), listening_(listening), socketPath_(std::move(socketPath)) {}
  int lock_;
  int listening_;
  std::string socketPath_;
};

// The later start's side: hands `arguments` to the instance holding the
// lock for `display`; false (with the reason in `error`) when it does not
// answer.
bool handOver(const std::string& display, const std::vector<std::string>& arguments,
              std::string& error);

// The display as the key of the lock: $DISPLAY without its screen number
// (":0.0" and ":0" are one display), made safe for a file name.
std::string displayKey(const std::string& display);

}  // namespace quirvenc::linux_entry
