// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/ProgramWatch.h"

namespace desktop::win32 {

ProgramWatch::~ProgramWatch() {
  stop();
  if (last_) CloseHandle(last_);
}

void ProgramWatch::started(HANDLE process) {
  if (last_) CloseHandle(last_);
  last_ = process;
  lastId_ = GetProcessId(process);
}

void ProgramWatch::watch(std::uintptr_t program, HWND window) {
  stop();
  if (program == 0 || program != lastId_ || !last_) return;
  // A handle of the wait's own: the next launch closes the one kept above.
  if (!DuplicateHandle(GetCurrentProcess(), last_, GetCurrentProcess(), &watched_,
                       SYNCHRONIZE, FALSE, 0)) {
    watched_ = nullptr;
    return;
  }
  target_ = std::make_unique<Target>(Target{window, program});
  // Signalled at once for a program that has ended already.
  if (!RegisterWaitForSingleObject(&wait_, watched_, ended, target_.get(), INFINITE,
                                   WT_EXECUTEONLYONCE)) {
    wait_ = nullptr;
    stop();
  }
}

void ProgramWatch::stop() {
  // Waits for a callback that is running, so the target outlives it.
  if (wait_) UnregisterWaitEx(wait_, INVALID_HANDLE_VALUE);
  wait_ = nullptr;
  if (watched_) CloseHandle(watched_);
  watched_ = nullptr;
  target_.reset();
}

// On a thread-pool thread: posting is all it does; the window thread
// handles the message.
void CALLBACK ProgramWatch::ended(void* target, BOOLEAN) {
  auto* watched = static_cast<Target*>(target);
  PostMessageW(watched->window, desktop::WM_PROGRAM_ENDED, watched->program, 0);
}

}  // namespace desktop::win32
