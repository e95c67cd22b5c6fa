// SPDX-License-Identifier: GPL-3.0-or-later
// The key guardian of the Linux build: `keyguard`, a small program of its
// own (its name has no "quirvenc" in it, so a `pkill quirvenc` or `killall
// quirvenc` that ends a frozen Quirvenc leaves it), knows every key Quirvenc
// holds down and releases them when Quirvenc's process ends for any reason,
// SIGKILL and crashes included: the X server releases nothing for an XTest
// client that goes away. It does the same for the switch device Quirvenc
// floats: the server leaves a floated device floating after its client. It hears of each
// key event through a socket whose end tells it Quirvenc is gone. Quirvenc watches it in
// turn: when it ends, another one starts and is told what is held (see keyguard::Keeper).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/KeyGuardKeeper.h"

namespace desktop::x11 {

class FdWatcher;

// The guardian program for the program at `self`: beside it (the build
// tree), else in its libexec folder (the installed layout, bin/ and
// libexec/quirvenc/ side by side). Empty when neither exists.
std::string keyGuardProgramFor(const std::string& self);
// The same for the running program: /proc/self/exe, else (no /proc, as in
// a bare chroot) `argv0` when it names a path.
std::string keyGuardProgram(const char* argv0);

class KeyGuardian {
 public:
  // Starts `program` for the display `displayName` (empty: $DISPLAY).
  // `lost` is called once, on the thread that saw it, when no guardian
  // can be had; keys go on without one.
  KeyGuardian(std::string program, std::string displayName, std::function<void()> lost);
  ~KeyGuardian();
  KeyGuardian(const KeyGuardian&) = delete;
  KeyGuardian& operator=(const KeyGuardian&) = delete;

  // From now on a guardian's end is seen as it happens, on the thread of
  // `watcher`, and another one takes over at once.
  void watchWith(FdWatcher& watcher);
  // Before the watcher goes away.
  void stopWatching();

  // One non-blocking send each, safe from any thread.
  void pressed(std::uint8_t keycode) { keeper_->pressed(keycode); }
  void released(std::uint8_t keycode) { keeper_->released(keycode); }
  // An X input device floated away from its master, and given back: the
  // guardian attaches it again should Quirvenc end in between.
  void floated(int device, int master) {
    keeper_->floated(std::uint16_t(device), std::uint16_t(master));
  }
  void givenBack(int device) { keeper_->givenBack(std::uint16_t(device)); }
  bool guarded() const { return keeper_->guarded(); }
  // The running guardian's process (0: none).
  pid_t pid() const { return pid_; }

 private:
  class SocketLink;
  std::unique_ptr<keyguard::Link> startOne();

  std::string program_;
  std::string displayName_;
  FdWatcher* watcher_ = nullptr;
  SocketLink* live_ = nullptr;
  pid_t pid_ = 0;
  std::unique_ptr<keyguard::Keeper> keeper_;
};

}  // namespace desktop::x11
