// SPDX-License-Identifier: GPL-3.0-or-later
// What the backend asks of Qt's own X connection: the window manager's frame
// before the first window shows, flushing requests so that other clients
// (our desktop services among them) see a new title or a mapped window, the
// focus, and the screen's size.
#pragma once

#include <QWidget>
#include <optional>

#include "forms/Backend.h"

namespace forms::qt {

// The extents the manager would give `window`, or nothing when no manager
// supports the request (then there is no frame to count, or it is unknown).
// Asked through _NET_REQUEST_FRAME_EXTENTS, so that a form placed at
// creation already counts its title bar and borders.
std::optional<FrameExtents> probeFrameExtents(WId window);

// The root window's rectangle: the whole X screen, as X11 reports its size
// (every monitor together). Empty without an X connection.
Rect rootWindowRect();

// Sends what Qt has queued for the X server and waits until the server has
// carried it out, so that another client reading next (the desktop
// services listing windows) sees the new title or the mapped window.
void syncRequests();

// The window that has the keyboard focus: the one the window manager names
// active, else (no manager) the X input focus; 0 for none or pointer-root.
unsigned long focusOwner();

// Gives the keyboard focus to `window` (a top-level client window): through
// the window manager (as a pager, which managers obey), else directly.
// Nothing when the window has gone.
void requestFocus(unsigned long window);

}  // namespace forms::qt
