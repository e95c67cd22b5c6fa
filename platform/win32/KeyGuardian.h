// SPDX-License-Identifier: GPL-3.0-or-later
// The key guardian of the Windows build: keyguard.exe, a small program beside
// quirvenc.exe, knows every key Quirvenc holds down and releases them with
// SendInput when Quirvenc's process ends for any reason (killed from the
// task manager, a crash): Windows releases nothing for a program that goes
// away. Its name is not quirvenc.exe, so `taskkill /im quirvenc.exe` leaves
// it; it is started through a go-between that ends at once, outside
// Quirvenc's job where the job allows it, so that "end process tree" and
// `taskkill /t` leave it too. It waits on Quirvenc's process and hears of
// each key event through a pipe that never makes Quirvenc wait.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/KeyGuardKeeper.h"

namespace desktop::win32 {

// keyguard.exe beside the running program; empty when it is not there.
std::wstring keyGuardProgram();

class KeyGuardian {
 public:
  // Starts `program`; `lost` is called once, on the thread that saw it,
  // when no guardian can be had (keys go on without one).
  KeyGuardian(std::wstring program, std::function<void()> lost);
  ~KeyGuardian();
  KeyGuardian(const KeyGuardian&) = delete;
  KeyGuardian& operator=(const KeyGuardian&) = delete;

  // Tell it of a press before the key goes down and of a release after it
  // has gone up, so a death in between leaves at worst a needless release.
  void pressed(std::uint8_t virtualKey) { keeper_->pressed(virtualKey); }
  void released(std::uint8_t virtualKey) { keeper_->released(virtualKey); }
  // A guardian that has ended is replaced (call it now and then from the
  // window thread).
  void check();
  bool guarded() const { return keeper_->guarded(); }
  // The running guardian's process id (0: none).
  DWORD processId() const { return processId_; }

 private:
  class PipeLink;
  std::unique_ptr<keyguard::Link> startOne();

  std::wstring program_;
  PipeLink* live_ = nullptr;
  DWORD processId_ = 0;
  unsigned serial_ = 0;
  std::unique_ptr<keyguard::Keeper> keeper_;
};

}  // namespace desktop::win32
