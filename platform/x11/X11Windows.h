// SPDX-License-Identifier: GPL-3.0-or-later
// Top-level windows of other programs as X sees them: the list the window
// manager keeps, one title getter for listing and matching, visibility,
// minimised state, and activation that waits until it has taken effect.
//
// With `keepState`, what the key path asks before every key event (the
// list, titles, minimised state, the active window, the manager) is kept
// from the server's own notifications and read again only after one says
// it changed. Each call first collects every notification the server sent
// before it (one round trip, which also tells where the focus is), so an
// answer is never older than the call. Once the window raised last has the
// focus, its own focus notifications say when it leaves, and until then a
// call that needs nothing read again makes no round trip. Only a connection
// whose events nobody else reads may keep state.
#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace desktop::x11 {

struct Atoms {
  explicit Atoms(Display* display);
  Atom netClientList, netClientListStacking, netActiveWindow, netWmName, utf8String,
      netWmState, netWmStateHidden, wmState, netSupportingWmCheck, netWorkarea,
      netFrameExtents, wmName, netWmStateAbove, netWmStateFullscreen, netRestackWindow;
};

class X11Windows {
 public:
  X11Windows(Display* display, const Atoms& atoms, bool keepState = false);

  // What activate() found it had to do.
  enum class Raise { Failed, AlreadyThere, Raised };

  // Our own windows (never counted as covering the game); none by default.
  void setOwnWindowTest(std::function<bool(Window)> isOwn) { isOwn_ = std::move(isOwn); }
  // Told when a window this cache follows is destroyed.
  void setDestroyedHandler(std::function<void(Window)> destroyed) {
    destroyed_ = std::move(destroyed);
  }
  // Takes in the notifications already received (the connection's
  // descriptor was readable).
  void takeNotifications() const;
  // The same, and with kept state, what they made unknown (the list, the
  // active window) read again now, while nothing waits for it, rather
  // than in the next key event's path.
  void catchUp() const;

  // True when an EWMH window manager runs (its check window is alive).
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
  // How fresh an answer must be: as the server knows it when the call is
  // made (the default), or as of the previous call's round trip, for calls
  // that follow one another at once (the lookup, the minimised test and the
  // raise before one key event); what has arrived meanwhile still counts.
  enum class Freshness { AtCall, AsOfLastCall };
  bool iconic(Window window, Freshness freshness = Freshness::AtCall) const;
  // Maps a minimised window again (the window manager restores it).
  void restore(Window window) const;
  // Brings `window` to the top and gives it the input focus. Under a window
  // manager this asks through _NET_ACTIVE_WINDOW (as a pager, which managers
  // obey) and waits, without spinning, until the input focus arrives in the
  // window (or the manager reports it active) or `timeoutMs` pass; false on
  // time-out. Without a manager it raises and focuses directly. Nothing is
  // asked of anyone when the window already has the focus, is the active
  // one and nothing but our own windows or stay-on-top ones lie above it.
  bool activate(Window window, int timeoutMs) const {
    return raise(window, timeoutMs) != Raise::Failed;
  }
  Raise raise(Window window, int timeoutMs,
              Freshness freshness = Freshness::AtCall) const;
  // The input focus as of the last call (0 for none, 1 for pointer-root).
  Window lastFocus() const { return focus_; }
  // True when the window is in the full-screen state.
  bool fullScreen(Window window) const;
  Window activeWindow() const;
  // Client area of `window` in root coordinates, and the frame around it.
  bool clientGeometry(Window window, int& x, int& y, int& width, int& height) const;
  bool frameExtents(Window window, long extents[4]) const;
  // The work area (free of panels) of the current desktop.
  bool workArea(int& x, int& y, int& width, int& height) const;

 private:
  // What a window's kept state listens to: its names and states, its end.
  static constexpr long kWatched = PropertyChangeMask | StructureNotifyMask;

  struct Known {
    bool titleKnown = false;
    std::string title;
    bool stateKnown = false;
    bool iconic = false;
    bool above = false;  // stays above others anyway
    bool fullScreen = false;
    bool clientKnown = false;  // without a manager: a top-level client or not
    bool client = false;
    bool mapped = false;
  };

  std::vector<unsigned long> cardinals(Window window, Atom property, Atom type) const;
  bool focusIsIn(Window window) const;
  void followFocusOf(Window window) const;
  bool waitForActive(Window window, int timeoutMs) const;
  bool onTop(Window window) const;
  bool isListedClient(Window window) const;
  bool managerRunning() const;
  bool askWindowManager() const;
  const std::vector<Window>& clientList() const;
  void readClients(const std::vector<Window>& windows) const;
  void forgetAllBut(const std::vector<Window>& windows) const;
  const std::string& knownTitle(Window window) const;
  const Known& knownState(Window window) const;
  Window knownActive() const;
  Window readActive() const;
  std::string readTitle(Window window) const;
  std::vector<std::string> readTitles(const std::vector<Window>& windows) const;
  // Collects what the server reported before now; the round trip also
  // reads the input focus.
  void refresh() const;
  void refresh(Freshness freshness) const;
  void handle(const XEvent& event) const;
  // The entry for `window`, listening to its changes from now on.
  Known& known(Window window) const;
  void forgetAll() const;

  Display* display_;
  const Atoms& atoms_;
  Window root_;
  bool keepState_;
  std::function<bool(Window)> isOwn_;
  std::function<void(Window)> destroyed_;
  mutable bool managerKnown_ = false;
  mutable bool managerRunning_ = false;
  mutable bool listKnown_ = false;
  mutable std::vector<Window> list_;
  mutable bool activeKnown_ = false;
  mutable Window active_ = 0;
  mutable Window focus_ = 0;
  mutable Window focusWatched_ = 0;
  // The focus is known to be in focusWatched_ (or a child of it) from its
  // own notifications, with none since that says it left.
  mutable bool focusFollowed_ = false;
  mutable std::map<Window, Known> known_;
};

}  // namespace desktop::x11
