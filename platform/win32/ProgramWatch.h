// SPDX-License-Identifier: GPL-3.0-or-later
// The launched program's process handle, kept from CreateProcess, and a
// wait on it in the system's thread pool that posts WM_PROGRAM_ENDED to a
// window when the program ends.
#pragma once

// Our declarations first: windows.h defines the same constant names as macros.
#include "platform/DesktopServices.h"

#include <cstdint>
#include <memory>

#include <windows.h>

namespace desktop::win32 {

class ProgramWatch {
 public:
  ProgramWatch() = default;
  ~ProgramWatch();
  ProgramWatch(const ProgramWatch&) = delete;
  ProgramWatch& operator=(const ProgramWatch&) = delete;

  // Takes over the process handle of the program WinExec just started.
  void started(HANDLE process);
  // The last started program's id (0: none).
  std::uintptr_t last() const { return lastId_; }
  // Watches `program` (the last started one) instead of any before; 0 stops.
  void watch(std::uintptr_t program, HWND window);

 private:
  struct Target {
    HWND window;
    std::uintptr_t program;
  };
  void stop();
  static void CALLBACK ended(void* target, BOOLEAN timedOut);

  HANDLE last_ = nullptr;
  std::uintptr_t lastId_ = 0;
  HANDLE watched_ = nullptr;
  HANDLE wait_ = nullptr;
  std::unique_ptr<Target> target_;
};

}  // namespace desktop::win32
