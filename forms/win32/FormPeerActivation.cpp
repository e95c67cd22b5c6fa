// SPDX-License-Identifier: GPL-3.0-or-later
// Win32FormPeer: an always-on-top window is used like an on-screen
// keyboard. A click on its scan buttons leaves the keyboard focus with the
// game; the parts that take the focus on purpose (fields, the free area for
// the menu, the frame) may activate it.
#include "forms/win32/Win32FormPeer.h"

#include "platform/win32/StayOnTop.h"

namespace forms::win32 {

namespace {

// How long the window manager is given, at most, to focus a window shown
// again (a busy machine can keep it from running for a while).
constexpr DWORD kFocusWaitMs = 1000;

}  // namespace

// A click on a scan button (a speed button) never activates the window;
// a click into a field, on the free area (the helper's menu) or on the frame
// does, as in any window.
bool Win32FormPeer::clickActivates(HWND child) const {
  const ControlWindow* cw = find(child);
  return !(cw && cw->control && !cw->activatesOnClick());
}

void Win32FormPeer::hoverOver(HWND child) {
  if (holdActivation_) return;
  bool allow = clickActivates(child);
  allowActivation(allow);
  if (!allow || !child) return;
  // Activation stays allowed until the pointer leaves that part: a focus
  // request the window manager makes for another reason (a dialog of ours
  // closing) must not take the focus from the game.
  TRACKMOUSEEVENT track{};
  track.cbSize = sizeof track;
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = child;
  TrackMouseEvent(&track);
}

void Win32FormPeer::takeFocusOnPurpose() {
  if (!keepsFocusAway_) {
    SetForegroundWindow(hwnd_);
    return;
  }
  holdActivation_ = true;
  allowActivation(true);
  if (desktop::win32::underWine() && !xFocusTaken_) {
    // Under wine only the window manager gives a window the X focus, and a
    // click on a scan button did not ask it to, nor did a click that came
    // before the window allowed activation (wine's foreground may be this
    // window all the same). A window shown again is one it focuses (the
    // click was the latest user action). Meanwhile only the system's own
    // messages are handled: no scan step moves the pointer.
    ShowWindow(hwnd_, SW_HIDE);
    ShowWindow(hwnd_, SW_SHOW);
    DWORD start = GetTickCount();
    MSG msg;
    while (!xFocusTaken_ && GetTickCount() - start < kFocusWaitMs) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
      PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
    }
  }
  SetForegroundWindow(hwnd_);
  holdActivation_ = false;
}

void Win32FormPeer::pointerLeft() {
  if (!keepsFocusAway_ || holdActivation_) return;
  POINT p;
  GetCursorPos(&p);
  HWND under = WindowFromPoint(p);
  // Onto another part of this window that takes the focus: still allowed.
  if (under && GetAncestor(under, GA_ROOT) == hwnd_ && clickActivates(under)) return;
  allowActivation(false);
}

void Win32FormPeer::allowActivation(bool allow) {
  if (allow == activationAllowed_) return;
  activationAllowed_ = allow;
  LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_EXSTYLE);
  style = allow ? style & ~LONG_PTR(WS_EX_NOACTIVATE) : style | WS_EX_NOACTIVATE;
  SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, style);
}

}  // namespace forms::win32
