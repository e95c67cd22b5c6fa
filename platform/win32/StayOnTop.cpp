// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/StayOnTop.h"

#include <shellapi.h>

namespace desktop::win32 {

bool isOurs(HWND window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  return process == GetCurrentProcessId();
}

void reassertTopmost() {
  // Our own stay-on-top windows go back above the window just raised.
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND own, LPARAM) -> BOOL {
        if (IsWindowVisible(own) && (GetWindowLongPtrW(own, GWL_EXSTYLE) & WS_EX_TOPMOST))
          SetWindowPos(own, HWND_TOPMOST, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        return TRUE;
      },
      0);
}

bool underWine() {
  static const bool wine =
      GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
  return wine;
}

namespace {

// Under wine the X window manager stacks the windows, and wine's own Z order
// does not show it: openbox (like most managers) keeps a full-screen window
// that has the focus above every stay-on-top window. Such a window is one
// without a caption covering its whole monitor.
bool fullScreenForegroundCovers() {
  if (!underWine()) return false;
  HWND foreground = GetForegroundWindow();
  if (!foreground || isOurs(foreground)) return false;
  if ((GetWindowLongW(foreground, GWL_STYLE) & WS_CAPTION) == WS_CAPTION) return false;
  RECT window;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  return GetWindowRect(foreground, &window) &&
         GetMonitorInfoW(MonitorFromWindow(foreground, MONITOR_DEFAULTTONEAREST),
                         &monitor) &&
         EqualRect(&window, &monitor.rcMonitor);
}

// A Direct3D game in exclusive full screen owns the display: no window of
// ours is shown above it, whatever the Z order says.
bool exclusiveFullScreenRuns() {
  QUERY_USER_NOTIFICATION_STATE state{};
  return SUCCEEDED(SHQueryUserNotificationState(&state)) &&
         state == QUNS_RUNNING_D3D_FULL_SCREEN;
}

}  // namespace

bool ownWindowOnTopAt(int x, int y) {
  HWND under = WindowFromPoint(POINT{x, y});
  return under && isOurs(under) && !fullScreenForegroundCovers() &&
         !exclusiveFullScreenRuns();
}

}  // namespace desktop::win32
