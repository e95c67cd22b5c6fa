#include "platform/x11/X11Windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>

#include "text/Text.h"

namespace desktop::x11 {
namespace {

constexpr long kIconicState = 3;
constexpr long kSourcePager = 2;  // _NET_ACTIVE_WINDOW source indication

std::string utf8FromTextProperty(Display* display, XTextProperty& property) {
  char** list = nullptr;
  int count = 0;
  std::string out;
  if (Xutf8TextPropertyToTextList(display, &property, &list, &count) >= Success &&
      count > 0 && list)
    out = list[0];
  if (list) XFreeStringList(list);
  return out;
}

}  // namespace

Atoms::Atoms(Display* display) {
  const char* names[] = {"_NET_CLIENT_LIST",
                         "_NET_CLIENT_LIST_STACKING",
                         "_NET_ACTIVE_WINDOW",
                         "_NET_WM_NAME",
                         "UTF8_STRING",
                         "_NET_WM_STATE",
                         "_NET_WM_STATE_HIDDEN",
                         "WM_STATE",
                         "_NET_SUPPORTING_WM_CHECK",
                         "_NET_WORKAREA",
                         "_NET_FRAME_EXTENTS"};
  Atom atoms[11];
  XInternAtoms(display, const_cast<char**>(names), 11, False, atoms);
  netClientList = atoms[0];
  netClientListStacking = atoms[1];
  netActiveWindow = atoms[2];
  netWmName = atoms[3];
  utf8String = atoms[4];
  netWmState = atoms[5];
  netWmStateHidden = atoms[6];
  wmState = atoms[7];
  netSupportingWmCheck = atoms[8];
  netWorkarea = atoms[9];
  netFrameExtents = atoms[10];
}

X11Windows::X11Windows(Display* display, const Atoms& atoms)
    : display_(display), atoms_(atoms), root_(DefaultRootWindow(display)) {}

std::vector<unsigned long> X11Windows::cardinals(Window window, Atom property,
                                                 Atom type) const {
  Atom actualType;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::vector<unsigned long> out;
  if (XGetWindowProperty(display_, window, property, 0, 1 << 16, False, type, &actualType,
                         &format, &count, &after, &data) == Success &&
      data && format == 32) {
    auto* values = reinterpret_cast<unsigned long*>(data);  // Xlib widens 32 to long
    out.assign(values, values + count);
  }
  if (data) XFree(data);
  return out;
}

bool X11Windows::windowManagerRunning() const {
  long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count();
  if (!managerKnown_ || now - managerAskedAt_ >= 1000) {
    managerRunning_ = askWindowManager();
    managerKnown_ = true;
    managerAskedAt_ = now;
  }
  return managerRunning_;
}

bool X11Windows::askWindowManager() const {
  auto check = cardinals(root_, atoms_.netSupportingWmCheck, XA_WINDOW);
  if (check.empty()) return false;
  // A manager that has gone leaves the property behind; its window has not.
  auto self = cardinals(check[0], atoms_.netSupportingWmCheck, XA_WINDOW);
  return !self.empty() && self[0] == check[0];
}

std::vector<Window> X11Windows::topLevelWindows() const {
  std::vector<Window> out;
  if (windowManagerRunning()) {
    auto list = cardinals(root_, atoms_.netClientListStacking, XA_WINDOW);
    if (list.empty()) list = cardinals(root_, atoms_.netClientList, XA_WINDOW);
    out.assign(list.rbegin(), list.rend());  // the lists run bottom to top
    return out;
  }
  Window rootReturn, parent;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display_, root_, &rootReturn, &parent, &children, &count)) return out;
  for (unsigned i = count; i-- > 0;) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, children[i], &attributes) &&
        !attributes.override_redirect && attributes.c_class == InputOutput)
      out.push_back(children[i]);
  }
  if (children) XFree(children);
  return out;
}

std::string X11Windows::title(Window window) const {
  std::string name;
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, window, atoms_.netWmName, 0, 1024, False,
                         atoms_.utf8String, &type, &format, &count, &after,
                         &data) == Success &&
      data && type == atoms_.utf8String && format == 8)
    name.assign(reinterpret_cast<char*>(data), count);
  if (data) XFree(data);
  if (name.empty()) {
    XTextProperty property{};
    if (XGetWMName(display_, window, &property) && property.value) {
      name = utf8FromTextProperty(display_, property);
      XFree(property.value);
    }
  }
  return text::firstCharacters(name, 255);
}

std::vector<std::string> X11Windows::titles(const std::vector<Window>& windows) const {
  xcb_connection_t* connection = XGetXCBConnection(display_);
  // Xlib may hold requests of its own: they go first, in order.
  XFlush(display_);
  std::vector<xcb_get_property_cookie_t> names;
  names.reserve(windows.size());
  for (Window window : windows)
    names.push_back(xcb_get_property(connection, 0, xcb_window_t(window),
                                     xcb_atom_t(atoms_.netWmName),
                                     xcb_atom_t(atoms_.utf8String), 0, 1024));
  std::vector<std::string> out(windows.size());
  for (std::size_t i = 0; i < windows.size(); ++i) {
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(connection, names[i], nullptr);
    if (reply && reply->format == 8 && reply->type == atoms_.utf8String)
      out[i].assign(static_cast<const char*>(xcb_get_property_value(reply)),
                    std::size_t(xcb_get_property_value_length(reply)));
    free(reply);
    out[i] = text::firstCharacters(out[i], 255);
  }
  // Windows without the EWMH name: the legacy one, each on its own (rare).
  for (std::size_t i = 0; i < windows.size(); ++i)
    if (out[i].empty()) out[i] = title(windows[i]);
  return out;
}

Window X11Windows::find(const std::string& wanted) const {
  std::vector<Window> windows = topLevelWindows();
  std::vector<std::string> names = titles(windows);
  for (std::size_t i = 0; i < windows.size(); ++i)
    if (text::equalIgnoringCase(names[i], wanted)) return windows[i];
  return 0;
}

bool X11Windows::viewable(Window window) const {
  XWindowAttributes attributes;
  if (!window || !XGetWindowAttributes(display_, window, &attributes)) return false;
  if (attributes.map_state != IsViewable) return false;
  auto states = cardinals(window, atoms_.netWmState, XA_ATOM);
  return std::find(states.begin(), states.end(), atoms_.netWmStateHidden) == states.end();
}

bool X11Windows::iconic(Window window) const {
  if (!window) return false;
  // Both properties asked at once: one round trip before every key.
  xcb_connection_t* connection = XGetXCBConnection(display_);
  XFlush(display_);
  auto stateCookie =
      xcb_get_property(connection, 0, xcb_window_t(window), xcb_atom_t(atoms_.wmState),
                       xcb_atom_t(atoms_.wmState), 0, 2);
  auto netCookie = xcb_get_property(connection, 0, xcb_window_t(window),
                                    xcb_atom_t(atoms_.netWmState), XCB_ATOM_ATOM, 0, 64);
  bool minimised = false;
  if (auto* reply = xcb_get_property_reply(connection, stateCookie, nullptr)) {
    if (reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
      minimised = static_cast<const std::uint32_t*>(xcb_get_property_value(reply))[0] ==
                  kIconicState;
    free(reply);
  }
  if (auto* reply = xcb_get_property_reply(connection, netCookie, nullptr)) {
    if (reply->format == 32) {
      auto* states = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
      int count = xcb_get_property_value_length(reply) / 4;
      for (int i = 0; i < count; ++i)
        if (states[i] == atoms_.netWmStateHidden) minimised = true;
    }
    free(reply);
  }
  return minimised;
}

void X11Windows::restore(Window window) const {
  if (!window) return;
  XMapWindow(display_, window);
  XFlush(display_);
}

Window X11Windows::activeWindow() const {
  auto active = cardinals(root_, atoms_.netActiveWindow, XA_WINDOW);
  return active.empty() ? 0 : Window(active[0]);
}

bool X11Windows::activate(Window window, int timeoutMs) const {
  if (!window) return false;
  if (!windowManagerRunning()) {
    XRaiseWindow(display_, window);
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    XSync(display_, False);
    return true;
  }
  // Listen before asking, so the answer cannot slip by: the focus arriving
  // in the window is what the key needs, and comes a manager's round trip
  // before it updates the root's active-window property (the fallback).
  XSelectInput(display_, root_, PropertyChangeMask);
  XSelectInput(display_, window, FocusChangeMask);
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
  XSelectInput(display_, window, NoEventMask);
  XSelectInput(display_, root_, NoEventMask);
  // Drop what was reported meanwhile; nothing else reads this queue.
  // Reports still on their way are dropped by the next raise.
  while (XPending(display_)) {
    XEvent event;
    XNextEvent(display_, &event);
  }
  return active;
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
  // when the manager says the window is the active one.
  return focus == window || (focus > PointerRoot && active == window);
}

bool X11Windows::waitForActive(Window window, int timeoutMs) const {
  using Clock = std::chrono::steady_clock;
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (true) {
    while (XPending(display_)) {
      XEvent event;
      XNextEvent(display_, &event);
      // Focus into the window itself or into one of its children; not the
      // pointer-root case, where keys follow the pointer (onto our buttons).
      if (event.type == FocusIn && event.xfocus.window == window &&
          event.xfocus.mode != NotifyUngrab && event.xfocus.detail != NotifyPointer)
        return true;
      if (event.type == PropertyNotify && event.xproperty.window == root_ &&
          event.xproperty.atom == atoms_.netActiveWindow && activeWindow() == window)
        return true;
    }
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd fd{ConnectionNumber(display_), POLLIN, 0};
    ::poll(&fd, 1, int(left.count()) + 1);
  }
}

bool X11Windows::clientGeometry(Window window, int& x, int& y, int& width,
                                int& height) const {
  XWindowAttributes attributes;
  if (!window || !XGetWindowAttributes(display_, window, &attributes)) return false;
  Window child;
  if (!XTranslateCoordinates(display_, window, root_, 0, 0, &x, &y, &child)) return false;
  width = attributes.width;
  height = attributes.height;
  return true;
}

bool X11Windows::frameExtents(Window window, long extents[4]) const {
  auto values = cardinals(window, atoms_.netFrameExtents, XA_CARDINAL);
  if (values.size() < 4) return false;
  for (int i = 0; i < 4; ++i) extents[i] = long(values[i]);
  return true;
}

bool X11Windows::workArea(int& x, int& y, int& width, int& height) const {
  auto area = cardinals(root_, atoms_.netWorkarea, XA_CARDINAL);
  if (area.size() < 4 || !windowManagerRunning()) return false;
  x = int(area[0]);
  y = int(area[1]);
  width = int(area[2]);
  height = int(area[3]);
  return true;
}

}  // namespace desktop::x11
