// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/win32/Win32Backend.h"

#include <commctrl.h>

#include "forms/Application.h"
#include "forms/win32/Win32FormPeer.h"
#include "platform/ApplicationMessages.h"
#include "platform/win32/DisplayScale.h"

namespace forms::win32 {

namespace {

constexpr wchar_t kPumpClass[] = L"QuirvencPump";
constexpr UINT kWakeMessage = desktop::WM_FORMS_WAKE;
constexpr UINT_PTR kTimerId = 1;
// At most this many native messages per processPending(): a flood of
// messages must not keep the caller from its own work.
constexpr int kMessagesPerPass = 500;

Win32Backend* pumpOwner = nullptr;

}  // namespace

Win32Backend::Win32Backend() {
  INITCOMMONCONTROLSEX controls{
      sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_UPDOWN_CLASS |
                           ICC_PROGRESS_CLASS | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = pumpProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kPumpClass;
  RegisterClassExW(&wc);
  pumpOwner = this;
  // A message-only window: not listed among the desktop's windows.
  pump_ = CreateWindowExW(0, kPumpClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                          GetModuleHandleW(nullptr), nullptr);
}

Win32Backend::~Win32Backend() {
  if (pump_) DestroyWindow(pump_);
  pumpOwner = nullptr;
}

std::unique_ptr<FormPeer> Win32Backend::createPeer(Form& form) {
  return std::make_unique<Win32FormPeer>(form, *this);
}

Rect Win32Backend::screenRect() {
  return Rect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

std::uint32_t Win32Backend::tickCount() {
  return GetTickCount();
}

void Win32Backend::processPending() {
  MSG msg;
  for (int budget = kMessagesPerPass;
       budget > 0 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); --budget) {
    if (msg.message == WM_QUIT) {
      // Not ours to take: leave it for the outermost loop.
      PostQuitMessage(int(msg.wParam));
      return;
    }
    if ((msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) && msg.hwnd) {
      Win32FormPeer* form = Win32FormPeer::fromHwnd(GetAncestor(msg.hwnd, GA_ROOT));
      if (form && form->handleDialogKey(msg)) continue;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void Win32Backend::waitForEvents(std::uint32_t maxMs) {
  DWORD timeout = maxMs == kWaitForever ? INFINITE : DWORD(maxMs);
  if (due_) {
    std::int32_t remaining = std::int32_t(*due_ - GetTickCount());
    DWORD untilDue = remaining > 0 ? DWORD(remaining) : 0;
    if (timeout == INFINITE || untilDue < timeout) timeout = untilDue;
  }
  // Sleeps until a message arrives or the time is up: never spins.
  if (timeout > 0)
    MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  processPending();
}

void Win32Backend::scheduleTimerWake(std::optional<std::uint32_t> dueTick) {
  due_ = dueTick;
  armTimer();
}

// The native timer wakes the application also while a loop of the system
// runs (a menu, a message box, the file dialog), which never calls
// waitForEvents.
void Win32Backend::armTimer() {
  if (!pump_) return;
  if (!due_) {
    KillTimer(pump_, kTimerId);
    return;
  }
  std::int32_t remaining = std::int32_t(*due_ - GetTickCount());
  UINT delay = remaining > int(USER_TIMER_MINIMUM) ? UINT(remaining) : USER_TIMER_MINIMUM;
  SetTimer(pump_, kTimerId, delay, nullptr);
}

void Win32Backend::wake() {
  if (wakePosted_ || !pump_) return;
  wakePosted_ = PostMessageW(pump_, kWakeMessage, 0, 0);
}

void Win32Backend::dispatchApplication() {
  app().dispatchPending();
}

LRESULT CALLBACK Win32Backend::pumpProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  Win32Backend* self = pumpOwner;
  if (!self) return DefWindowProcW(window, msg, wp, lp);
  if (msg == WM_TIMER && wp == kTimerId) {
    KillTimer(window, kTimerId);
    self->dispatchApplication();
    // Due again (or still, if the system's timer ran early): re-arm.
    self->armTimer();
    return 0;
  }
  if (msg == kWakeMessage) {
    self->wakePosted_ = false;
    self->dispatchApplication();
    return 0;
  }
  return DefWindowProcW(window, msg, wp, lp);
}

bool Win32Backend::filterDeviceMessage(std::uint32_t msg, std::uintptr_t& wParam,
                                       std::intptr_t& lParam) {
  return filter_ ? filter_(msg, wParam, lParam) : true;
}

// The one scale of the Win32 code, shared with the desktop services (the
// pointer's resting points are layout points too).
void Win32Backend::sizePercentChanged(int percent) {
  desktop::win32::setWindowSizePercent(percent);
}

void Win32Backend::modalShown(Form& form) {
  auto* window = dynamic_cast<Win32FormPeer*>(form.peer());
  if (!window) return;
  SetForegroundWindow(window->hwnd());
  SetActiveWindow(window->hwnd());
}

}  // namespace forms::win32
