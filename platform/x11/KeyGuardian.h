// SPDX-License-Identifier: GPL-3.0-or-later
// A small process of Quirvenc's own that knows every key Quirvenc holds down
// and releases them when Quirvenc's process ends for any reason, SIGKILL and
// crashes included: the X server releases nothing for an XTest client that
// goes away. It is forked before any thread exists and opens its own X
// connection; Quirvenc tells it of each key event through a pipe, and the
// end of the pipe (or the parent-death signal) tells it Quirvenc is gone.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>

namespace desktop::x11 {

class KeyGuardian {
 public:
  // Forks the guardian for the display `displayName` (null: $DISPLAY). Call
  // it before any thread starts. Null when it cannot start (no display:
  // nothing could be held anyway; no fork: the program runs unguarded).
  static std::unique_ptr<KeyGuardian> start(const char* displayName);
  // Closes the pipe, which ends the guardian, and collects it.
  ~KeyGuardian();
  KeyGuardian(const KeyGuardian&) = delete;
  KeyGuardian& operator=(const KeyGuardian&) = delete;

  // One non-blocking write each, safe from any thread. Tell it of a press
  // before the key goes down and of a release after it has gone up, so a
  // death in between leaves at worst a needless release.
  void pressed(std::uint8_t keycode) { tell(keycode, true); }
  void released(std::uint8_t keycode) { tell(keycode, false); }
  pid_t pid() const { return pid_; }

 private:
  KeyGuardian(pid_t pid, int writeFd) : pid_(pid), writeFd_(writeFd) {}
  void tell(std::uint8_t keycode, bool down);

  pid_t pid_;
  int writeFd_;
};

}  // namespace desktop::x11
