// SPDX-License-Identifier: GPL-3.0-or-later
// Quirvenc's own top-level windows, as a desktop needs to know them: which
// windows are ours (the desktop places and measures those through their
// owner, the form layer, rather than the window system), their order, and a
// way to post them messages (device notifications, a program's end) and to
// show a message box. The form layer implements it; each program's entry
// hands it to the desktop it builds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/DesktopServices.h"

namespace desktop {

class OwnWindows {
 public:
  virtual ~OwnWindows() = default;

  // Ours, in the order they were created (the main window first).
  virtual std::vector<WindowHandle> windows() const = 0;
  // Whether `window` is one of ours (0 never is).
  virtual bool owns(WindowHandle window) const = 0;
  // The main window; 0 while there is none.
  virtual WindowHandle mainWindow() const = 0;

  // About one of ours; a window not ours is not shown, has no title and
  // stays on no top.
  virtual std::string title(WindowHandle window) const = 0;
  virtual bool visible(WindowHandle window) const = 0;
  virtual bool staysOnTop(WindowHandle window) const = 0;

  // Placement of one of ours, in screen pixels; false (and nothing done)
  // when `window` is not ours. The outer rectangle counts the frame; a move
  // keeps the window's designed size.
  virtual bool windowRect(WindowHandle window, Rect& rect) const = 0;
  virtual bool clientToScreen(WindowHandle window, Point& point) const = 0;
  virtual bool moveTo(WindowHandle window, int x, int y) = 0;

  // Queues a message for one of ours, handled later in the order posted.
  // Like every call here, made on the window thread.
  virtual void post(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                    std::intptr_t lParam) = 0;
  // Modal, owned by `owner` when that is ours (else by none); returns when
  // dismissed.
  virtual int messageBox(WindowHandle owner, const std::string& text,
                         const std::string& caption, std::uint32_t type) = 0;
};

}  // namespace desktop
