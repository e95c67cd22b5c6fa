// SPDX-License-Identifier: GPL-3.0-or-later
// Raising a window for the keys, and knowing when nothing needs doing.
#include "platform/x11/X11Windows.h"

#include <X11/Xlib-xcb.h>
#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>

namespace desktop::x11 {
namespace {

constexpr long kSourcePager = 2;  // _NET_ACTIVE_WINDOW source indication

}  // namespace

bool X11Windows::isListedClient(Window window) const {
  const std::vector<Window>& list = clientList();
  return std::find(list.begin(), list.end(), window) != list.end();
}

bool X11Windows::onTop(Window window) const {
  // Above the window in the stacking order only windows that do not cover
  // it for a raise to mend: ours, stay-on-top ones, minimised or unmapped.
  for (Window above : clientList()) {
    if (above == window) return true;
    if (isOwn_ && isOwn_(above)) continue;
    const Known& entry = knownState(above);
    if (entry.above || entry.iconic) continue;
    if (!managerRunning()) {
      readClients({above});
      if (!known(above).mapped) continue;
    }
    return false;
  }
  return false;
}

void X11Windows::followFocusOf(Window window) const {
  // The focus of the last window raised only: every other focus change on
  // the desktop would wake us for nothing. From the next round trip that
  // finds the focus in it, its own notifications tell where the focus is.
  known(window);
  if (focusWatched_ == window) return;
  if (focusWatched_ && known_.count(focusWatched_))
    XSelectInput(display_, focusWatched_, kWatched);
  XSelectInput(display_, window, kWatched | FocusChangeMask);
  focusWatched_ = window;
  focusFollowed_ = false;
}

X11Windows::Raise X11Windows::raise(Window window, int timeoutMs,
                                    Freshness freshness) const {
  if (!window) return Raise::Failed;
  refresh(freshness);
  // Followed from here on, also when it turns out there is nothing to do.
  if (keepState_) followFocusOf(window);
  if (!managerRunning()) {
    if (focus_ == window && onTop(window)) return Raise::AlreadyThere;
    XRaiseWindow(display_, window);
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    XSync(display_, False);
    return Raise::Raised;
  }
  // Keys go to the focus window: with it in the game (or in a child of it,
  // a toolkit's focus proxy, while the manager names the game active) and
  // the game on top, there is nothing to ask.
  bool focused = focus_ == window || (focus_ > PointerRoot && knownActive() == window &&
                                      !isListedClient(focus_));
  if (focused && onTop(window)) return Raise::AlreadyThere;
  // Listen before asking, so the answer cannot slip by: the focus arriving
  // in the window is what the key needs, and comes a manager's round trip
  // before it updates the root's active-window property (the fallback).
  // Kept state listens already; otherwise only for this call.
  if (!keepState_) {
    XSelectInput(display_, root_, PropertyChangeMask);
    XSelectInput(display_, window, FocusChangeMask);
  }
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = window;
  request.xclient.message_type = atoms_.netActiveWindow;
  request.xclient.format = 32;
  request.xclient.data.l[0] = kSourcePager;
  request.xclient.data.l[1] = CurrentTime;
  request.xclient.data.l[2] = 0;
  XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask,
             &request);
  bool active = focusIsIn(window) || waitForActive(window, timeoutMs);
  if (!keepState_) {
    XSelectInput(display_, window, NoEventMask);
    XSelectInput(display_, root_, NoEventMask);
  }
  // What was reported meanwhile goes into what is known; reports still on
  // their way are taken by the next call.
  while (XPending(display_)) {
    XEvent event;
    XNextEvent(display_, &event);
    handle(event);
  }
  return active ? Raise::Raised : Raise::Failed;
}

bool X11Windows::focusIsIn(Window window) const {
  // Both asked at once: one round trip.
  xcb_connection_t* connection = XGetXCBConnection(display_);
  XFlush(display_);
  auto focusCookie = xcb_get_input_focus(connection);
  auto activeCookie =
      xcb_get_property(connection, 0, xcb_window_t(root_),
                       xcb_atom_t(atoms_.netActiveWindow), XCB_ATOM_WINDOW, 0, 1);
  xcb_window_t focus = 0, active = 0;
  if (auto* reply = xcb_get_input_focus_reply(connection, focusCookie, nullptr)) {
    focus = reply->focus;
    free(reply);
  }
  if (auto* reply = xcb_get_property_reply(connection, activeCookie, nullptr)) {
    if (reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
      active = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    free(reply);
  }
  // Focus on a child of the window (a toolkit's focus proxy) counts too,
  // when the manager says the window is the active one; not focus on
  // another client, which the manager has not reported active yet.
  return focus == window ||
         (focus > PointerRoot && active == window && !isListedClient(Window(focus)));
}

bool X11Windows::waitForActive(Window window, int timeoutMs) const {
  using Clock = std::chrono::steady_clock;
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (true) {
    while (XPending(display_)) {
      XEvent event;
      XNextEvent(display_, &event);
      handle(event);
      // Focus into the window itself or into one of its children; not the
      // pointer-root case, where keys follow the pointer (onto our buttons).
      if (event.type == FocusIn && event.xfocus.window == window &&
          event.xfocus.mode != NotifyUngrab && event.xfocus.detail != NotifyPointer)
        return true;
      // The manager naming it active is not enough on its own: the name may
      // be left over from before another program took the focus.
      if (event.type == PropertyNotify && event.xproperty.window == root_ &&
          event.xproperty.atom == atoms_.netActiveWindow && readActive() == window &&
          focusIsIn(window))
        return true;
      // A stream of other events (another client busy on the desktop) must
      // not hold the key past its deadline.
      if (Clock::now() >= deadline) return false;
    }
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd fd{ConnectionNumber(display_), POLLIN, 0};
    ::poll(&fd, 1, int(left.count()) + 1);
  }
}

}  // namespace desktop::x11
