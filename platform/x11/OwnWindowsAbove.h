// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps Quirvenc's stay-on-top windows above the game it drives. Without a
// window manager our windows are raised again after each raise of the game.
// Under an EWMH manager they keep the stay-on-top state; a full-screen game
// sits in a layer above that one while it has the focus, so our windows are
// then made transient for it, which managers stack right above their parent
// in the parent's layer. Where the pointer is put on one of our windows,
// the window the server finds under it must be ours.
#pragma once

// Ours before Xlib: its macros (None, Bool...) would rewrite names there.
#include "platform/OwnWindows.h"

#include <X11/Xlib.h>

#include <map>
#include <vector>

namespace desktop::x11 {

struct Atoms;
class X11Windows;

class OwnWindowsAbove {
 public:
  OwnWindowsAbove(Display* display, const Atoms& atoms, const X11Windows& windows,
                  const OwnWindows& own);

  // After `game` was raised: our stay-on-top windows above it again.
  void afterRaise(Window game);
  // The pointer was put at (x, y): when that point lies on one of our
  // visible windows, true if the server finds that window under it, after
  // one attempt to put ours back on top; also true when the point is on
  // none of them, and when the pointer has left the point meanwhile (the
  // helper's mouse), which tells nothing.
  bool pointerReachesOwnWindow(int x, int y);
  // A window has been destroyed: when it was the full-screen game ours were
  // made transient for, they get their own hint back, so that the manager
  // does not keep them in a layer, or a group, of a window that is gone.
  void windowGone(Window window);

 private:
  std::vector<Window> stayOnTopWindows() const;
  void makeTransientFor(Window own, Window game);
  Window topLevelOf(Window window) const;
  Window ownWindowAt(int x, int y) const;
  // What the server finds under the pointer put at (x, y) on `own`.
  enum class Under { Ours, Other, Moved };
  Under underPointer(Window own, int x, int y) const;

  Display* display_;
  const Atoms& atoms_;
  const X11Windows& windows_;
  const OwnWindows& own_;
  Window root_;
  // Our windows' own WM_TRANSIENT_FOR (the toolkit's) while we replace it,
  // and the game it names now.
  struct Transient {
    Window original;
    Window current;
  };
  std::map<Window, Transient> ownTransient_;
};

}  // namespace desktop::x11
