// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/OwnWindowsAbove.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>

#include "platform/x11/X11Windows.h"

namespace desktop::x11 {
namespace {

// Puts our stay-on-top windows back above a game and tests whether a point on the screen really
// hits one of them. Without a window manager they are raised directly; with one they get a
// transient hint naming the full-screen game, and the root window is asked to restack them. Both
// the step after a raise and the mending of a covered point go through makeTransientFor, which
// keeps each replaced hint in ownTransient_ until the game is gone or no longer full-screen. The
// display, atoms and window lists are borrowed and must outlive the object.
constexpr long kSourcePager = 2;
constexpr long kStackAbove = 0;  // Above, in _NET_RESTACK_WINDOW's detail
// Limits the polling after a mend, which blocks the calling thread meanwhile.
constexpr int kMendWaitMs = 200;
// How long ours must be found on top without a break. With pauses of 5 ms that takes about six
// further looks after the first good one.
constexpr int kSteadyMs = 30;

}  // namespace

OwnWindowsAbove::OwnWindowsAbove(Display* display, const Atoms& atoms,
                                 const X11Windows& windows, const OwnWindows& own)
    : display_(display),
      atoms_(atoms),
      windows_(windows),
      own_(own),
      root_(DefaultRootWindow(display)) {}

// Keeps the order of own_.windows(), so raising the result one by one leaves the last entry
// highest.
std::vector<Window> OwnWindowsAbove::stayOnTopWindows() const {
  std::vector<Window> out;
  for (WindowHandle window : own_.windows())
    if (window && own_.staysOnTop(window) && own_.visible(window))
      out.push_back(Window(window));
  return out;
}

void OwnWindowsAbove::afterRaise(Window game) {
  std::vector<Window> own = stayOnTopWindows();
  if (own.empty()) return;
  if (!windows_.windowManagerRunning()) {
    for (Window window : own) XRaiseWindow(display_, window);
    XFlush(display_);
    return;
  }
  // A game that is not full-screen passes 0 below, which also undoes the hints left from an
  // earlier full-screen one.
  bool fullScreen = windows_.fullScreen(game);
  for (Window window : own) makeTransientFor(window, fullScreen ? game : 0);
  XFlush(display_);
}

// A `game` of 0 means restore. The map entry exists exactly while our hint stands in place of the
// toolkit's.
void OwnWindowsAbove::makeTransientFor(Window own, Window game) {
  auto replaced = ownTransient_.find(own);
  if (game) {
    // The toolkit's hint is read on the first replacement only. When game A gives way to game B,
    // reading again would record A as the original.
    if (replaced == ownTransient_.end()) {
      Window original = 0;
      if (!XGetTransientForHint(display_, own, &original)) original = 0;
      replaced = ownTransient_.emplace(own, Transient{original, 0}).first;
    }
    // Raises come often, so a hint that already names this game is not written again.
    if (replaced->second.current == game) return;
    replaced->second.current = game;
    XSetTransientForHint(display_, own, game);
  } else if (replaced != ownTransient_.end()) {
    // Back to what the toolkit had set.
    if (replaced->second.original)
      XSetTransientForHint(display_, own, replaced->second.original);
    else
      XDeleteProperty(display_, own, XA_WM_TRANSIENT_FOR);
    // Forgotten once restored, so the next replacement reads the hint afresh.
    ownTransient_.erase(replaced);
  }
}

void OwnWindowsAbove::windowGone(Window window) {
  // Gathered first because makeTransientFor erases from the map this loop walks.
  std::vector<Window> transient;
  for (const auto& [own, hint] : ownTransient_)
    if (hint.current == window) transient.push_back(own);
  for (Window own : transient) makeTransientFor(own, 0);
  if (!transient.empty()) XFlush(display_);
}

Window OwnWindowsAbove::topLevelOf(Window window) const {
  // The window's ancestor among the root's children: under a manager, the
  // frame around it.
  while (window) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    // The query fails when the window vanished on the way up; 0 then matches no real window.
    if (!XQueryTree(display_, window, &root, &parent, &children, &count)) return 0;
    // Xlib allocates the child list, which has to be freed although the parent alone is wanted.
    if (children) XFree(children);
    if (parent == root_ || parent == 0) return window;
    window = parent;
  }
  return 0;
}

// Answers the first match in list order, whatever the stacking. The right and bottom edges lie
// outside: a rect from 100 to 150 holds x = 149 but not 150.
Window OwnWindowsAbove::ownWindowAt(int x, int y) const {
  for (WindowHandle window : own_.windows()) {
    Rect rect;
    if (!window || !own_.visible(window) || !own_.windowRect(window, rect)) continue;
    if (x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom)
      return Window(window);
  }
  return 0;
}

OwnWindowsAbove::Under OwnWindowsAbove::underPointer(Window own, int atX, int atY) const {
  Window rootReturn = 0, child = 0;
  int rootX, rootY, x, y;
  unsigned mask;
  // Asked of the root, the server names the root's direct child under the pointer. Under a manager
  // that is a frame, hence the comparison with topLevelOf rather than with the window itself.
  if (!XQueryPointer(display_, root_, &rootReturn, &child, &rootX, &rootY, &x, &y, &mask))
    return Under::Other;
  // Someone else moved the pointer after us: what is under it now is
  // not what is over our button.
  if (rootX != atX || rootY != atY) return Under::Moved;
  if (!child) return Under::Other;
  if (child == topLevelOf(own)) return Under::Ours;
  // Another of our windows (a dialog the helper opened) is no cover either.
  for (WindowHandle window : own_.windows())
    if (window && own_.visible(window) && Window(window) != own &&
        child == topLevelOf(Window(window)))
      return Under::Ours;
  // Our own pop-up (a menu the helper opened) counts as ours.
  XWindowAttributes attributes;
  // An override-redirect window gets no frame from the manager, so the child found is the client's
  // own window and can carry its process id.
  if (!XGetWindowAttributes(display_, child, &attributes) ||
      !attributes.override_redirect)
    return Under::Other;
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  bool ours = false;
  // Xlib hands format 32 items over as longs, even where a long has 64 bits, hence the cast to
  // unsigned long.
  if (XGetWindowProperty(display_, child, XInternAtom(display_, "_NET_WM_PID", False), 0,
                         1, False, XA_CARDINAL, &type, &format, &count, &after,
                         &data) == Success &&
      data && format == 32 && count == 1)
    ours = *reinterpret_cast<unsigned long*>(data) == (unsigned long)getpid();
  if (data) XFree(data);
  return ours ? Under::Ours : Under::Other;
}

bool OwnWindowsAbove::pointerReachesOwnWindow(int x, int y) {
  Window own = ownWindowAt(x, y);
  if (!own || underPointer(own, x, y) != Under::Other) return true;
  // Something covers our window: put ours back on top, once.
  std::vector<Window> stayOnTop = stayOnTopWindows();
  if (!windows_.windowManagerRunning()) {
    for (Window window : stayOnTop) XRaiseWindow(display_, window);
  } else {
    // One of our own windows may be the active one; it must not become the parent of the others.
    Window active = windows_.activeWindow();
    if (active && !own_.owns(WindowHandle(active)) && windows_.fullScreen(active))
      for (Window window : stayOnTop) makeTransientFor(window, active);
    for (Window window : stayOnTop) {
      // A restack request with no sibling and detail Above asks for the top of the stack. It goes
      // to the root, where the manager listens.
      XEvent request{};
      request.xclient.type = ClientMessage;
      request.xclient.window = window;
      request.xclient.message_type = atoms_.netRestackWindow;
      request.xclient.format = 32;
      request.xclient.data.l[0] = kSourcePager;
      request.xclient.data.l[1] = 0;
      request.xclient.data.l[2] = kStackAbove;
      XSendEvent(display_, root_, False,
                 SubstructureRedirectMask | SubstructureNotifyMask, &request);
    }
  }
  XSync(display_, False);
  // The manager restacks after its own round trip. Ours must then stay on
  // top a moment: a window that climbs back over it wins otherwise.
  using Clock = std::chrono::steady_clock;
  auto deadline = Clock::now() + std::chrono::milliseconds(kMendWaitMs);
  // The maximum time point stands for "not on top now". If ours is found at 40 ms, covered at 55
  // and found again at 60, the count restarts and true comes at the first look from 90 ms on.
  auto steadySince = Clock::time_point::max();
  do {
    const Under under = underPointer(own, x, y);
    if (under == Under::Moved) return true;
    if (under == Under::Other)
      steadySince = Clock::time_point::max();
    else if (steadySince == Clock::time_point::max())
      steadySince = Clock::now();
    else if (Clock::now() - steadySince >= std::chrono::milliseconds(kSteadyMs))
      return true;
    ::poll(nullptr, 0, 5);
  } while (Clock::now() < deadline);
  return false;
}

}  // namespace desktop::x11
