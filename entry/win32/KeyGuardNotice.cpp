// SPDX-License-Identifier: GPL-3.0-or-later
#include "entry/win32/KeyGuardNotice.h"

#include <string>

#include "app/KeysUnguarded.h"
#include "forms/Application.h"
#include "platform/win32/WideText.h"
// After the headers above: these include windows.h.
#include "platform/win32/KeyGuardian.h"

#include <windows.h>

namespace quirvenc::win32_entry {
namespace {

constexpr UINT kWatchMs = 500;
// The one notice the thread timer serves.
KeyGuardNotice* watching = nullptr;

// Owned by the box's thread once that has started, so the texts do not depend on the notice
// object.
struct Box {
  std::wstring text, caption;
};

DWORD WINAPI showBox(void* argument) {
  auto* box = static_cast<Box*>(argument);
  // Returns only when the user closes the box; the texts must live until then, so the delete comes
  // after.
  MessageBoxW(nullptr, box->text.c_str(), box->caption.c_str(),
              MB_OK | MB_ICONWARNING | MB_TOPMOST | MB_SETFOREGROUND);
  delete box;
  return 0;
}

// A timer without a window brings no object pointer, so the notice is found through `watching`; a
// tick dispatched after stop() finds null there.
void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD) {
  if (watching) tickNotice(*watching);
}

}  // namespace

KeyGuardNotice::~KeyGuardNotice() {
  stop();
}

std::function<void()> KeyGuardNotice::reporter() {
  // Only sets an atomic flag and leaves the telling to the next tick. The function holds `this`,
  // so the notice must outlive every caller.
  return [this] { lost_ = true; };
}

void KeyGuardNotice::watch(desktop::win32::KeyGuardian& guardian) {
  guardian_ = &guardian;
  watching = this;
  // Without a window the system picks the timer's id, which stop() needs; ticks arrive only while
  // this thread dispatches messages.
  timer_ = SetTimer(nullptr, 0, kWatchMs, tick);
}

// May run twice, as when the destructor follows an explicit call.
void KeyGuardNotice::stop() {
  if (timer_) KillTimer(nullptr, timer_);
  timer_ = 0;
  if (watching == this) watching = nullptr;
  guardian_ = nullptr;
}

void tickNotice(KeyGuardNotice& notice) {
  // Comes before the early return, so the guardian is still checked after the notice was shown.
  if (notice.guardian_) notice.guardian_->check();
  const std::string& language = forms::app().language();
  if (!notice.lost_ || notice.shown_ || language.empty()) return;
  notice.shown_ = true;
  auto* box = new Box{desktop::win32::widen(std::string(KeysUnguardedText(language))),
                      desktop::win32::widen(std::string(kKeysUnguardedCaption))};
  if (HANDLE thread = CreateThread(nullptr, 0, showBox, box, 0, nullptr))
    CloseHandle(thread);
  else
    delete box;
}

}  // namespace quirvenc::win32_entry
