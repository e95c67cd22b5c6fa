// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestWindows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdexcept>

#include "Process.h"

namespace e2e {

// Creates plain X windows on a connection of its own and changes, queries and destroys them by id.
// The ids are not remembered here: the caller keeps them, and windows still there when the
// destructor closes the connection go with it. Changes end with XSync, so the server has handled
// the request on return, though a window manager may act on it later. Key presses gather in this
// connection's event queue until keysReceived() takes them out.
TestWindows::TestWindows(const std::string& display) {
  display_ = XOpenDisplay(display.c_str());
  if (!display_) throw std::runtime_error("cannot open " + display);
}

TestWindows::~TestWindows() {
  XCloseDisplay(display_);
}

unsigned long TestWindows::create(const std::string& title, bool legacyNameOnly,
                                  bool map) {
  Window window = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 10, 10, 200,
                                      100, 0, 0, 0xffffff);
  // Either WM_NAME alone holds the title, or _NET_WM_NAME holds it and WM_NAME gets a different
  // text, so a program reading the older property sees "legacy name" instead.
  if (legacyNameOnly) {
    XStoreName(display_, window, title.c_str());
  } else {
    XChangeProperty(display_, window, XInternAtom(display_, "_NET_WM_NAME", False),
                    XInternAtom(display_, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()),
                    int(title.size()));
    XStoreName(display_, window, "legacy name");
  }
  XWMHints hints{};
  // Tells the window manager that the window takes keyboard input, so it may be given the focus.
  hints.flags = InputHint;
  hints.input = True;
  XSetWMHints(display_, window, &hints);
  // Without KeyPressMask the server would send this connection no key presses and keysReceived()
  // would stay empty.
  XSelectInput(display_, window, KeyPressMask | StructureNotifyMask);
  if (map) {
    XMapWindow(display_, window);
    XSync(display_, False);
    // Mapped once the server (and the manager) has shown it.
    waitUntil(
        [&] {
          XWindowAttributes attributes;
          // IsViewable also needs every ancestor mapped, so a window inside a manager's frame
          // counts only once the frame is mapped. After 5 seconds the window is returned either
          // way.
          return XGetWindowAttributes(display_, window, &attributes) &&
                 attributes.map_state == IsViewable;
        },
        std::chrono::seconds(5));
  }
  XSync(display_, False);
  return window;
}

void TestWindows::iconify(unsigned long window) {
  // This is a request to the window manager, sent by way of the root window; the state changes
  // only when the manager acts on it.
  XIconifyWindow(display_, window, DefaultScreen(display_));
  XSync(display_, False);
}

void TestWindows::makeFullScreen(unsigned long window) {
  // A window on the screen changes its state by asking the manager with a message to the root
  // window. The two substructure masks deliver it to the manager, and data.l[2] stays 0 because
  // there is no second state to change.
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = window;
  request.xclient.message_type = XInternAtom(display_, "_NET_WM_STATE", False);
  request.xclient.format = 32;
  request.xclient.data.l[0] = 1;  // add
  request.xclient.data.l[1] =
      long(XInternAtom(display_, "_NET_WM_STATE_FULLSCREEN", False));
  request.xclient.data.l[3] = 1;  // from an application
  XSendEvent(display_, DefaultRootWindow(display_), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &request);
  XSync(display_, False);
}

unsigned long TestWindows::transientFor(unsigned long window) {
  Window parent = 0;
  if (!XGetTransientForHint(display_, window, &parent)) return 0;
  return parent;
}

void TestWindows::unmap(unsigned long window) {
  XUnmapWindow(display_, window);
  XSync(display_, False);
}

void TestWindows::retitle(unsigned long window, const std::string& title,
                          bool legacyNameOnly) {
  // Only one of the two names changes; the other keeps its earlier text.
  if (legacyNameOnly) {
    XStoreName(display_, window, title.c_str());
  } else {
    XChangeProperty(display_, window, XInternAtom(display_, "_NET_WM_NAME", False),
                    XInternAtom(display_, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()),
                    int(title.size()));
  }
  XSync(display_, False);
}

void TestWindows::destroy(unsigned long window) {
  XDestroyWindow(display_, window);
  XSync(display_, False);
}

std::string TestWindows::keysReceived(unsigned long window) {
  std::string keys;
  // Brings in the events the server has already sent; False keeps them in the queue instead of
  // discarding them.
  XSync(display_, False);
  XEvent event;
  // Each event found is removed, so a second call returns only newer keys. Events of other types
  // or windows stay queued.
  while (XCheckTypedWindowEvent(display_, window, KeyPress, &event)) {
    // Index 0 is the key without modifiers, and Shift is a key press too: typing a capital A reads
    // as "Shift_L a".
    const char* name = XKeysymToString(XLookupKeysym(&event.xkey, 0));
    if (!keys.empty()) keys += ' ';
    keys += name ? name : "?";
  }
  return keys;
}

unsigned long TestWindows::focus() {
  Window focused;
  int revert;
  XGetInputFocus(display_, &focused, &revert);
  // X may answer None (0) or PointerRoot (1) here, which are not windows.
  return focused;
}

void TestWindows::giveFocus(unsigned long window) {
  // The window must be viewable, or the server answers with a BadMatch error. If it later stops
  // being viewable, the focus goes back to following the pointer.
  XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
  XSync(display_, False);
}

void TestWindows::sync() {
  XSync(display_, False);
}

}  // namespace e2e
