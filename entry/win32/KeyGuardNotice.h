// SPDX-License-Identifier: GPL-3.0-or-later
// Looks after the key guardian from the window thread: twice a second a
// guardian that has ended is replaced, and a loss of protection is told,
// once, in the interface language as soon as that is known (the loss may
// come before: keyguard.exe missing at start-up). The message box has a
// thread of its own, so the scan and the game go on while it is open.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

namespace desktop::win32 {
class KeyGuardian;
}

namespace quirvenc::win32_entry {

class KeyGuardNotice {
 public:
  ~KeyGuardNotice();
  // The loss, from any thread.
  std::function<void()> reporter();
  // From the window thread, once the form layer is installed.
  void watch(desktop::win32::KeyGuardian& guardian);
  // Before the form layer goes away.
  void stop();

 private:
  friend void tickNotice(KeyGuardNotice& notice);

  desktop::win32::KeyGuardian* guardian_ = nullptr;
  std::uintptr_t timer_ = 0;
  std::atomic<bool> lost_{false};
  bool shown_ = false;
};

}  // namespace quirvenc::win32_entry
