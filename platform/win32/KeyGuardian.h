// SPDX-License-Identifier: GPL-3.0-or-later
// A second copy of quirvenc.exe, started in a guardian mode, that knows
// every key Quirvenc holds down and releases them with SendInput when
// Quirvenc's process ends for any reason (killed from the task manager, a
// crash): Windows releases nothing for a program that goes away. It holds a
// handle to Quirvenc's process and hears of each key event through a pipe.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace desktop::win32 {

class KeyGuardian {
 public:
  // Starts this program again as the guardian of this process; null when
  // it cannot (the program then runs unguarded).
  static std::unique_ptr<KeyGuardian> start();
  ~KeyGuardian();
  KeyGuardian(const KeyGuardian&) = delete;
  KeyGuardian& operator=(const KeyGuardian&) = delete;

  // Tell it of a press before the key goes down and of a release after it
  // has gone up, so a death in between leaves at worst a needless release.
  void pressed(std::uint8_t virtualKey) { tell(virtualKey, true); }
  void released(std::uint8_t virtualKey) { tell(virtualKey, false); }
  DWORD processId() const { return processId_; }

 private:
  KeyGuardian(HANDLE pipe, DWORD processId) : pipe_(pipe), processId_(processId) {}
  void tell(std::uint8_t virtualKey, bool down);

  HANDLE pipe_;
  DWORD processId_;
};

// In the guardian copy (its command line says so): guards until the parent
// ends and answers the exit status; otherwise nothing.
std::optional<int> runKeyGuardianIfAsked();

}  // namespace desktop::win32
