// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/Foreground.h"

#include "platform/win32/StayOnTop.h"

namespace desktop::win32 {

namespace {

// How long a raised window's thread may take to take the focus itself (a
// busy machine can keep it from running for a while).
constexpr DWORD kFocusWaitMs = 250;
// How long the window manager is given to move the X focus on.
constexpr DWORD kHandBackMs = 20;

DWORD threadOf(HWND window) {
  return GetWindowThreadProcessId(window, nullptr);
}

// The window (or one of its children) has the keyboard focus of its thread.
bool holdsFocus(HWND window, DWORD thread) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(thread, &info)) return false;
  return info.hwndFocus == window || (info.hwndFocus && IsChild(window, info.hwndFocus));
}

// Another program's thread activates its window when it next reads its
// messages; a key sent before then would reach whatever had the focus. So
// the key waits, briefly and without spinning, until the window holds it.
void waitForFocus(HWND window) {
  DWORD thread = threadOf(window);
  if (thread == GetCurrentThreadId()) return;
  DWORD start = GetTickCount();
  while (!holdsFocus(window, thread) && GetTickCount() - start < kFocusWaitMs) Sleep(1);
}

// Windows lets a process change the foreground window only when it is the
// foreground process or received the last input event. A click on one of our
// buttons satisfies that; a selection made by sound does not, and then
// SetForegroundWindow only flashes the game's taskbar entry while the keys go
// elsewhere.
//
// So, when the change is refused, our thread attaches its input queue to the
// thread of the current foreground window for the moment of the change:
// attached threads share their activation and focus state (AttachThreadInput),
// so the change is made as the foreground thread's own. Rejected
// alternatives: a synthetic Alt tap (it would reach the game as a key),
// AllowSetForegroundWindow (only the foreground process may call it), and
// lowering SPI_SETFOREGROUNDLOCKTIMEOUT (a system-wide setting that changes
// every other program's behaviour).
bool activate(HWND window) {
  BringWindowToTop(window);
  if (GetForegroundWindow() == window) return true;
  if (SetForegroundWindow(window) && GetForegroundWindow() == window) return true;

  HWND foreground = GetForegroundWindow();
  DWORD self = GetCurrentThreadId();
  DWORD other = foreground ? threadOf(foreground) : 0;
  // A hung foreground thread would hold us up in the activation messages.
  bool attached = other != 0 && other != self && !IsHungAppWindow(foreground) &&
                  AttachThreadInput(self, other, TRUE);
  BringWindowToTop(window);
  SetForegroundWindow(window);
  if (attached) AttachThreadInput(self, other, FALSE);
  return GetForegroundWindow() == window;
}

// Our main window: stays on top and has a taskbar entry of its own (a
// message box of ours may stay on top too, but is left as it is).
bool isStayOnTopMain(HWND window) {
  LONG_PTR style = GetWindowLongPtrW(window, GWL_EXSTYLE);
  return (style & WS_EX_TOPMOST) && (style & WS_EX_APPWINDOW);
}

// Under wine a managed window gets the X input focus only from the window
// manager: wine asks it for no activation, so making the game the
// foreground window leaves the X focus where it was. When one of our
// stay-on-top windows had it (the helper typed into a field or used the
// menu), the player's own keyboard would then reach nothing. Hiding that
// window for a moment makes the manager hand the focus on to the window it
// focused before (the game), whose wine then takes it; shown again without
// activation, ours does not take it back.
void handBackXFocus(HWND ours, HWND game) {
  ShowWindow(ours, SW_HIDE);
  ShowWindow(ours, SW_SHOWNOACTIVATE);
  // Nothing tells us when the game has it; the manager takes a few
  // milliseconds. If it chose another window, the game is made the
  // foreground window again, so the keys at least reach it.
  Sleep(kHandBackMs);
  if (GetForegroundWindow() != game) activate(game);
}

}  // namespace

bool isActiveWithFocus(HWND window) {
  return window && GetForegroundWindow() == window &&
         holdsFocus(window, threadOf(window));
}

bool bringToForeground(HWND window) {
  if (!window || !IsWindow(window)) return false;
  // The usual case once the game has the focus: the click on our window
  // took nothing from it, and nothing is to be done or waited for.
  if (isActiveWithFocus(window)) return true;
  HWND before = GetForegroundWindow();
  if (!activate(window)) return false;
  if (underWine() && before && isOurs(before) && isStayOnTopMain(before))
    handBackXFocus(before, window);
  waitForFocus(window);
  reassertTopmost();
  return true;
}

}  // namespace desktop::win32
