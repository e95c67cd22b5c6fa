// SPDX-License-Identifier: GPL-3.0-or-later
// Win32FormPeer: the window procedures of the form's window and of the
// system's controls in it.
#include "forms/win32/Win32FormPeer.h"

#include <commctrl.h>
#include <windowsx.h>

#include "forms/Deliver.h"
#include "forms/win32/Win32Backend.h"

namespace forms::win32 {

namespace {

// Window messages of the multimedia devices (MM_WIM_DATA and its kin).
constexpr UINT kFirstDeviceMessage = 0x3B5;
constexpr UINT kLastDeviceMessage = 0x3DF;

}  // namespace

LRESULT CALLBACK Win32FormPeer::windowProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
    auto* self = static_cast<Win32FormPeer*>(create->lpCreateParams);
    self->hwnd_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<Win32FormPeer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, msg, wp, lp);
  return self->handleMessage(msg, wp, lp);
}

LRESULT CALLBACK Win32FormPeer::controlSubclass(HWND window, UINT msg, WPARAM wp,
                                                LPARAM lp, UINT_PTR, DWORD_PTR data) {
  auto* cw = reinterpret_cast<ControlWindow*>(data);
  if (!cw->control) return DefSubclassProc(window, msg, wp, lp);
  switch (msg) {
    case WM_SETFOCUS:
      cw->form->focusEntered(*cw);
      break;
    case WM_CONTEXTMENU:
      // The form's menu, not the edit field's own.
      cw->form->openMenu(lp);
      return 0;
    case WM_LBUTTONDBLCLK: {
      LRESULT result = DefSubclassProc(window, msg, wp, lp);
      if (cw->control) cw->doubleClicked();
      return result;
    }
    case WM_MOUSELEAVE:
      cw->form->pointerLeft();
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(window, controlSubclass, 1);
      break;
    default:
      break;
  }
  return DefSubclassProc(window, msg, wp, lp);
}

LRESULT Win32FormPeer::handleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg >= kFirstDeviceMessage && msg <= kLastDeviceMessage) {
    std::uintptr_t wParam = wp;
    std::intptr_t lParam = lp;
    if (backend_.filterDeviceMessage(msg, wParam, lParam))
      deliver([&] { form_.dispatchMessage(Message{msg, wParam, lParam}); });
    return 0;
  }
  // The desktop's own notifications: a program's end, a switch pressed,
  // a switch heard while the options dialog listens.
  if (msg == desktop::WM_PROGRAM_ENDED || msg == desktop::WM_SWITCH ||
      msg == desktop::WM_SWITCH_LEARNED) {
    deliver([&] { form_.dispatchMessage(Message{msg, wp, std::intptr_t(lp)}); });
    return 0;
  }
  switch (msg) {
    case WM_COMMAND:
      return command(wp, lp);
    case WM_NOTIFY:
      return notify(lp);
    case WM_DRAWITEM:
      return drawItem(lp);
    case WM_HSCROLL:
      if (ControlWindow* cw = find(reinterpret_cast<HWND>(lp));
          cw && cw->control && !changingFromModel())
        cw->scrolled();
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
      if (HBRUSH brush =
              controlColour(reinterpret_cast<HDC>(wp), reinterpret_cast<HWND>(lp)))
        return reinterpret_cast<LRESULT>(brush);
      break;
    case WM_SETCURSOR:
      // The pointer always comes to a control before it clicks it: the
      // window can be activated by a click only while the pointer is over a
      // part that takes the focus on purpose. (Under wine the window
      // manager's focus request, which comes before the click itself, reads
      // the style.)
      if (keepsFocusAway_) hoverOver(reinterpret_cast<HWND>(wp));
      if (setCursor(reinterpret_cast<HWND>(wp))) return TRUE;
      break;
    case WM_MOUSELEAVE:
      pointerLeft();
      break;
    case WM_MOUSEACTIVATE:
      if (keepsFocusAway_) {
        POINT p;
        GetCursorPos(&p);
        HWND under = WindowFromPoint(p);
        if (!holdActivation_ && !clickActivates(under)) return MA_NOACTIVATE;
        // Wine asks so, as for a click on the menu bar (which this window
        // lacks), when the window manager offers the X focus; taking the
        // offer gives the window the X focus.
        if (LOWORD(lp) == HTMENU) xFocusTaken_ = true;
      }
      break;
    case WM_ACTIVATE:
      if (LOWORD(wp) == WA_INACTIVE) xFocusTaken_ = false;
      if (LOWORD(wp) != WA_INACTIVE && !HIWORD(wp)) {
        if (focused_ && focused_->control && IsWindowVisible(focused_->hwnd) &&
            IsWindowEnabled(focused_->hwnd))
          SetFocus(focused_->hwnd);
        else
          focusFirst();
        return 0;
      }
      break;
    case WM_CONTEXTMENU:
      openMenu(lp);
      return 0;
    case WM_LBUTTONDOWN:
      backgroundPressed_ = true;
      return 0;
    case WM_LBUTTONUP:
      if (backgroundPressed_) {
        backgroundPressed_ = false;
        form_.userClick();
      }
      return 0;
    case WM_CHAR:
      if (wp < 128) {
        char key = char(wp);
        form_.userKeyPress(key);
      }
      return 0;
    case WM_CLOSE:
      form_.userRequestClose();
      return 0;
    case WM_ENDSESSION:
      if (wp) backend_.sessionEnding();
      return 0;
    case WM_WINDOWPOSCHANGED: {
      auto* pos = reinterpret_cast<WINDOWPOS*>(lp);
      if (!(pos->flags & SWP_NOMOVE)) {
        RECT r;
        GetWindowRect(hwnd_, &r);
        form_.peerMoved(r.left, r.top);
      }
      break;
    }
    case WM_GETMINMAXINFO: {
      // The small main window is shorter than the system's usual minimum.
      auto* info = reinterpret_cast<MINMAXINFO*>(lp);
      info->ptMinTrackSize.y = 0;
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcW(hwnd_, msg, wp, lp);
}

LRESULT Win32FormPeer::command(WPARAM wp, LPARAM lp) {
  ControlWindow* cw = find(reinterpret_cast<HWND>(lp));
  if (!cw || !cw->control || changingFromModel()) return 0;
  cw->command(HIWORD(wp));
  return 0;
}

LRESULT Win32FormPeer::notify(LPARAM lp) {
  auto* header = reinterpret_cast<NMHDR*>(lp);
  ControlWindow* cw = find(header->hwndFrom);
  return cw && cw->control ? cw->notify(*header) : 0;
}

LRESULT Win32FormPeer::drawItem(LPARAM lp) {
  auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
  ControlWindow* cw = find(item->hwndItem);
  return cw && cw->control && cw->drawItem(*item) ? TRUE : FALSE;
}

HBRUSH Win32FormPeer::controlColour(HDC dc, HWND window) {
  ControlWindow* cw = find(window);
  return cw && cw->control ? cw->colours(dc) : nullptr;
}

// The form's own menu, at the pointer when the keyboard asked for it.
void Win32FormPeer::openMenu(LPARAM lp) {
  POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  if (p.x == -1 && p.y == -1) GetCursorPos(&p);
  form_.userRightClick(Point{p.x, p.y});
}

}  // namespace forms::win32
