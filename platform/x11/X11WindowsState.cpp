// SPDX-License-Identifier: GPL-3.0-or-later
// What X11Windows keeps between calls: the notifications it takes in and
// what each makes unknown, and the one round trip that starts every call.
#include "platform/x11/X11Windows.h"

#include <X11/Xlib-xcb.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <set>

namespace desktop::x11 {

void X11Windows::forgetAll() const {
  managerKnown_ = false;
  listKnown_ = false;
  activeKnown_ = false;
  focusFollowed_ = false;
  known_.clear();
}

void X11Windows::refresh() const {
  // Without kept state everything is read again; the connection's events
  // are someone else's.
  if (!keepState_) {
    forgetAll();
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    focus_ = focus;
    return;
  }
  // What has come in already tells what must be read again.
  takeNotifications();
  // One round trip: the focus, and whatever of the manager's stacking list
  // and active window the notifications made unknown, asked together.
  // Every notification the server sent before the replies has arrived with
  // them; one taken in after still counts (what it touches is read again
  // on its next use, in the next call's round trip).
  bool manager = managerKnown_ && managerRunning_;
  bool readList = manager && !listKnown_;
  bool readActive = manager && !activeKnown_;
  // The focus in the window raised last is followed by its own focus
  // notifications: while it stays there, nothing needs asking. The server
  // sends out every client's pending notifications together, so any it
  // made before the click that brought us here is already in our queue.
  if (focusFollowed_ && !readList && !readActive) return;
  xcb_connection_t* connection = XGetXCBConnection(display_);
  XFlush(display_);
  auto focusCookie = xcb_get_input_focus(connection);
  xcb_get_property_cookie_t listCookie{}, activeCookie{};
  if (readList)
    listCookie = xcb_get_property(connection, 0, xcb_window_t(root_),
                                  xcb_atom_t(atoms_.netClientListStacking),
                                  XCB_ATOM_WINDOW, 0, 1 << 16);
  if (readActive)
    activeCookie =
        xcb_get_property(connection, 0, xcb_window_t(root_),
                         xcb_atom_t(atoms_.netActiveWindow), XCB_ATOM_WINDOW, 0, 1);
  if (auto* reply = xcb_get_input_focus_reply(connection, focusCookie, nullptr)) {
    focus_ = reply->focus;
    // Its focus notifications tell from now on when it leaves (those sent
    // before the answer follow below, in order).
    focusFollowed_ = focusWatched_ && focus_ == focusWatched_;
    free(reply);
  }
  if (readList) {
    if (auto* reply = xcb_get_property_reply(connection, listCookie, nullptr)) {
      auto* windows = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
      int count = reply->format == 32 ? xcb_get_property_value_length(reply) / 4 : 0;
      // A manager without the stacking list: its plain list, on first use.
      if (count > 0) {
        list_.assign(windows, windows + count);
        std::reverse(list_.begin(), list_.end());  // the list runs bottom to top
        forgetAllBut(list_);
        listKnown_ = true;
      }
      free(reply);
    }
  }
  if (readActive) {
    if (auto* reply = xcb_get_property_reply(connection, activeCookie, nullptr)) {
      active_ = reply->format == 32 && xcb_get_property_value_length(reply) >= 4
                    ? *static_cast<const std::uint32_t*>(xcb_get_property_value(reply))
                    : 0;
      activeKnown_ = true;
      free(reply);
    }
  }
  takeNotifications();
}

void X11Windows::refresh(Freshness freshness) const {
  if (freshness == Freshness::AtCall || !keepState_)
    refresh();
  else
    takeNotifications();
}

void X11Windows::catchUp() const {
  takeNotifications();
  if (!keepState_ || !managerKnown_) return;
  if (listKnown_ && (!managerRunning_ || activeKnown_)) return;
  refresh();     // with a manager: its lists and the active window
  clientList();  // without one: the root's children
}

void X11Windows::takeNotifications() const {
  while (XEventsQueued(display_, QueuedAfterReading)) {
    XEvent event;
    XNextEvent(display_, &event);
    handle(event);
  }
}

X11Windows::Known& X11Windows::known(Window window) const {
  auto [entry, added] = known_.try_emplace(window);
  if (added && keepState_)
    XSelectInput(display_, window,
                 window == focusWatched_ ? kWatched | FocusChangeMask : kWatched);
  return entry->second;
}

void X11Windows::handle(const XEvent& event) const {
  switch (event.type) {
    case FocusIn:
      // Into the window or one of its children; not the pointer-root case,
      // where keys follow the pointer.
      if (event.xfocus.window == focusWatched_ && event.xfocus.detail != NotifyPointer) {
        focus_ = focusWatched_;
        focusFollowed_ = true;
      }
      break;
    case FocusOut:
      // Anywhere but into a child of its own (a grab too): asked again.
      if (event.xfocus.window == focusWatched_ && event.xfocus.detail != NotifyInferior)
        focusFollowed_ = false;
      break;
    case PropertyNotify: {
      Window window = event.xproperty.window;
      Atom atom = event.xproperty.atom;
      if (window == root_) {
        if (atom == atoms_.netClientList || atom == atoms_.netClientListStacking)
          listKnown_ = false;
        if (atom == atoms_.netActiveWindow) activeKnown_ = false;
      }
      // On the root or on the manager's check window (a manager starting
      // names its window before the window names itself).
      if (atom == atoms_.netSupportingWmCheck) managerKnown_ = listKnown_ = false;
      if (auto entry = known_.find(window); window != root_ && entry != known_.end()) {
        if (atom == atoms_.netWmName || atom == atoms_.wmName)
          entry->second.titleKnown = false;
        if (atom == atoms_.wmState || atom == atoms_.netWmState)
          entry->second.stateKnown = false;
      }
      break;
    }
    case DestroyNotify:
      // The manager's own check window among them: ask again.
      known_.erase(event.xdestroywindow.window);
      managerKnown_ = listKnown_ = false;
      if (event.xdestroywindow.window == focusWatched_) focusFollowed_ = false;
      if (destroyed_) destroyed_(event.xdestroywindow.window);
      break;
    case MapNotify:
    case UnmapNotify:
      if (auto entry = known_.find(event.type == MapNotify ? event.xmap.window
                                                           : event.xunmap.window);
          entry != known_.end())
        entry->second.clientKnown = false;
      [[fallthrough]];
    case CreateNotify:
    case ReparentNotify:
    case ConfigureNotify:
    case CirculateNotify:
      // Without a manager, the root's children are the list, in stacking
      // order; with one, its list properties say when the list changes.
      if (event.xany.window == root_ && !(managerKnown_ && managerRunning_))
        listKnown_ = false;
      break;
    default:
      break;
  }
}

void X11Windows::forgetAllBut(const std::vector<Window>& windows) const {
  // A window that went before it could be watched told us nothing; its
  // number may come back for another window.
  std::set<Window> keep(windows.begin(), windows.end());
  for (auto entry = known_.begin(); entry != known_.end();)
    entry = keep.count(entry->first) ? std::next(entry) : known_.erase(entry);
}

}  // namespace desktop::x11
