// Top-level windows of other programs as X sees them: the list the window
// manager keeps, one title getter for listing and matching, visibility,
// minimised state, and activation that waits until it has taken effect.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace desktop::x11 {

struct Atoms {
  explicit Atoms(Display* display);
  Atom netClientList, netClientListStacking, netActiveWindow, netWmName, utf8String,
      netWmState, netWmStateHidden, wmState, netSupportingWmCheck, netWorkarea,
      netFrameExtents;
};

class X11Windows {
 public:
  X11Windows(Display* display, const Atoms& atoms);

  // True when an EWMH window manager runs (its check window is alive). The
  // answer is kept for a second: every raise and lookup asks.
  bool windowManagerRunning() const;
  // Top-level client windows, top of the stacking order first: the window
  // manager's client list; without one, the root's children that are not
  // override-redirect (popups and tooltips never count).
  std::vector<Window> topLevelWindows() const;
  // _NET_WM_NAME (UTF-8) else WM_NAME converted to UTF-8; at most 255
  // characters; empty when there is none.
  std::string title(Window window) const;
  // The same for many windows at once: the requests go out together and
  // the answers are collected after, one round trip for the lot.
  std::vector<std::string> titles(const std::vector<Window>& windows) const;
  // First of topLevelWindows() whose title equals `title` without regard to
  // case; 0 when none.
  Window find(const std::string& title) const;
  bool viewable(Window window) const;
  bool iconic(Window window) const;
  // Maps a minimised window again (the window manager restores it).
  void restore(Window window) const;
  // Brings `window` to the top and gives it the input focus. Under a window
  // manager this asks through _NET_ACTIVE_WINDOW (as a pager, which managers
  // obey) and waits, without spinning, until the input focus arrives in the
  // window (or the manager reports it active) or `timeoutMs` pass; false on
  // time-out. Without a manager it raises and focuses directly.
  bool activate(Window window, int timeoutMs) const;
  Window activeWindow() const;
  // Client area of `window` in root coordinates, and the frame around it.
  bool clientGeometry(Window window, int& x, int& y, int& width, int& height) const;
  bool frameExtents(Window window, long extents[4]) const;
  // The work area (free of panels) of the current desktop.
  bool workArea(int& x, int& y, int& width, int& height) const;

 private:
  std::vector<unsigned long> cardinals(Window window, Atom property, Atom type) const;
  bool focusIsIn(Window window) const;
  bool waitForActive(Window window, int timeoutMs) const;

  bool askWindowManager() const;

  Display* display_;
  const Atoms& atoms_;
  Window root_;
  mutable bool managerKnown_ = false;
  mutable bool managerRunning_ = false;
  mutable long long managerAskedAt_ = 0;  // steady clock, milliseconds
};

}  // namespace desktop::x11
