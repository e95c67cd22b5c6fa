// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/X11Windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xutil.h>
#include <xcb/xcb.h>

#include <algorithm>

#include "text/Text.h"

namespace desktop::x11 {
namespace {

// Answers questions about top-level windows (which exist, their titles, minimised and full-screen
// state, the active one, their geometry) from X properties and attributes. List, titles, states,
// active window and manager are kept in mutable caches: a public call runs refresh() first, then a
// private helper asks the server only if its "known" flag is unset. Helpers do not refresh, so one
// public call can combine several of them. Where several answers are needed at once, XCB requests
// go out together on Xlib's own connection before the first reply is collected. Visibility,
// geometry, frame and work area are read anew on each call.
constexpr long kIconicState = 3;

// Xutf8TextPropertyToTextList returns a negative code on failure and a positive count of
// characters it could not convert, so ">= Success" also accepts a partly converted name. Only the
// first string of the list is used; on failure the result is empty.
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
  // The order here must match the assignments below, which go by index: a new name needs its
  // member assigned from the same position.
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
                         "_NET_FRAME_EXTENTS",
                         "WM_NAME",
                         "_NET_WM_STATE_ABOVE",
                         "_NET_WM_STATE_FULLSCREEN",
                         "_NET_RESTACK_WINDOW"};
  constexpr int kCount = sizeof names / sizeof names[0];
  Atom atoms[kCount];
  // One request batch for all names. False creates atoms the server does not have yet, so they can
  // be compared even when no manager has used them.
  XInternAtoms(display, const_cast<char**>(names), kCount, False, atoms);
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
  wmName = atoms[11];
  netWmStateAbove = atoms[12];
  netWmStateFullscreen = atoms[13];
  netRestackWindow = atoms[14];
}

// Holds `atoms` by reference, so the Atoms object must outlive this one. Without `keepState` no
// events are selected here.
X11Windows::X11Windows(Display* display, const Atoms& atoms, bool keepState)
    : display_(display),
      atoms_(atoms),
      root_(DefaultRootWindow(display)),
      keepState_(keepState) {
  // The root tells of the manager's lists, the active window and, without
  // a manager, of windows coming, going and restacking.
  if (keepState_)
    XSelectInput(display_, root_, PropertyChangeMask | SubstructureNotifyMask);
}

// Reads a format-32 property as a list of longs. A missing property, another type or format, or a
// failed request all give an empty list, so callers test the size before indexing. The length
// limit counts 32-bit units: at most 65536 values are returned.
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

// Does not refresh, so it can be used in the middle of another query; windowManagerRunning() is
// the form for outside callers.
bool X11Windows::managerRunning() const {
  if (!managerKnown_) {
    managerRunning_ = askWindowManager();
    managerKnown_ = true;
  }
  return managerRunning_;
}

bool X11Windows::windowManagerRunning() const {
  refresh();
  return managerRunning();
}

bool X11Windows::askWindowManager() const {
  auto check = cardinals(root_, atoms_.netSupportingWmCheck, XA_WINDOW);
  if (check.empty()) return false;
  // Selected before the second read, so that a change to the check window after that read is still
  // reported.
  if (keepState_)
    XSelectInput(display_, Window(check[0]), PropertyChangeMask | StructureNotifyMask);
  // A manager that has gone leaves the property behind; its window has not.
  auto self = cardinals(check[0], atoms_.netSupportingWmCheck, XA_WINDOW);
  // The check window must name itself: if the root says 0x400001, that window's own property has
  // to hold 0x400001 too.
  return !self.empty() && self[0] == check[0];
}

std::vector<Window> X11Windows::topLevelWindows() const {
  refresh();
  return clientList();
}

// Returns a reference to the kept list, which changes when the list is next rebuilt;
// topLevelWindows() hands out a copy for that reason. The order is topmost first in both branches.
const std::vector<Window>& X11Windows::clientList() const {
  if (listKnown_) return list_;
  list_.clear();
  if (managerRunning()) {
    auto list = cardinals(root_, atoms_.netClientListStacking, XA_WINDOW);
    // This list is ordered by first mapping, oldest first, so after the reversal the newest window
    // comes first when no stacking list is available.
    if (list.empty()) list = cardinals(root_, atoms_.netClientList, XA_WINDOW);
    list_.assign(list.rbegin(), list.rend());  // the lists run bottom to top
    forgetAllBut(list_);
  } else {
    Window rootReturn, parent;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display_, root_, &rootReturn, &parent, &children, &count)) {
      std::vector<Window> all(children, children + count);
      forgetAllBut(all);
      // Must come before the loop, which reads the `client` flag this fills in.
      readClients(all);
      // XQueryTree lists children bottom to top, so this walks backwards. The test comes before
      // the decrement takes effect: a count of 3 visits 2, 1, 0, and a count of 0 visits nothing,
      // without the unsigned index wrapping in use.
      for (unsigned i = count; i-- > 0;)
        if (known(children[i]).client) list_.push_back(children[i]);
    }
    if (children) XFree(children);
  }
  listKnown_ = true;
  return list_;
}

void X11Windows::readClients(const std::vector<Window>& windows) const {
  // The attributes of every window not yet known, asked together.
  xcb_connection_t* connection = XGetXCBConnection(display_);
  std::vector<Window> asked;
  for (Window window : windows)
    if (!known(window).clientKnown) asked.push_back(window);
  XFlush(display_);
  std::vector<xcb_get_window_attributes_cookie_t> cookies;
  for (Window window : asked)
    cookies.push_back(xcb_get_window_attributes(connection, xcb_window_t(window)));
  // Replies are matched to windows by index: cookies[i] belongs to asked[i].
  for (std::size_t i = 0; i < asked.size(); ++i) {
    Known& entry = known(asked[i]);
    entry.clientKnown = true;
    // Set before the reply is looked at, so a window destroyed in the meantime is recorded as no
    // client and is not asked about again.
    entry.client = entry.mapped = false;
    if (auto* reply = xcb_get_window_attributes_reply(connection, cookies[i], nullptr)) {
      // Popups and tooltips (override-redirect) never count.
      entry.client =
          !reply->override_redirect && reply->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT;
      entry.mapped = reply->map_state == XCB_MAP_STATE_VIEWABLE;
      free(reply);
    }
  }
}

std::string X11Windows::title(Window window) const {
  refresh();
  return knownTitle(window);
}

const std::string& X11Windows::knownTitle(Window window) const {
  Known& entry = known(window);
  if (!entry.titleKnown) {
    entry.title = readTitle(window);
    entry.titleKnown = true;
  }
  return entry.title;
}

// One refresh covers the whole batch. The result has one entry per window in the given order, with
// an empty string for a window without a title; titles already kept are not read again.
std::vector<std::string> X11Windows::titles(const std::vector<Window>& windows) const {
  refresh();
  std::vector<std::string> out;
  for (Window window : windows) out.push_back(knownTitle(window));
  return out;
}

std::string X11Windows::readTitle(Window window) const {
  std::string name;
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  // The length is in 32-bit units, so up to 4096 bytes of the name are read. With another type the
  // server returns no data, hence the check of type and format before the bytes are used.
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
      // The value was allocated by Xlib for the caller and is released here, after the conversion
      // has copied it.
      XFree(property.value);
    }
  }
  return text::firstCharacters(name, 255);
}

// Sends all the requests, then collects the answers. out[i] belongs to windows[i], which find()
// relies on when it stores the titles.
std::vector<std::string> X11Windows::readTitles(
    const std::vector<Window>& windows) const {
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
    if (out[i].empty()) out[i] = readTitle(windows[i]);
  return out;
}

Window X11Windows::find(const std::string& wanted) const {
  refresh();
  const std::vector<Window>& windows = clientList();
  // The titles not known yet, read together.
  std::vector<Window> unknown;
  // Only titles not kept yet are fetched, so a repeated lookup with nothing changed sends no title
  // requests.
  for (Window window : windows)
    if (!known(window).titleKnown) unknown.push_back(window);
  std::vector<std::string> read = readTitles(unknown);
  for (std::size_t i = 0; i < unknown.size(); ++i) {
    Known& entry = known(unknown[i]);
    entry.title = std::move(read[i]);
    entry.titleKnown = true;
  }
  // The list runs from the top down, so of several windows with the same title the topmost wins.
  for (Window window : windows)
    if (text::equalIgnoringCase(known(window).title, wanted)) return window;
  return 0;
}

// Being mapped is not enough: a manager may keep a minimised window mapped and mark it only with
// the hidden state, so both are tested.
bool X11Windows::viewable(Window window) const {
  XWindowAttributes attributes;
  if (!window || !XGetWindowAttributes(display_, window, &attributes)) return false;
  if (attributes.map_state != IsViewable) return false;
  auto states = cardinals(window, atoms_.netWmState, XA_ATOM);
  return std::find(states.begin(), states.end(), atoms_.netWmStateHidden) == states.end();
}

bool X11Windows::iconic(Window window, Freshness freshness) const {
  if (!window) return false;
  refresh(freshness);
  return knownState(window).iconic;
}

bool X11Windows::fullScreen(Window window) const {
  if (!window) return false;
  refresh();
  return knownState(window).fullScreen;
}

// Fills in all three state flags together. A window counts as minimised when either WM_STATE says
// iconic or _NET_WM_STATE contains the hidden atom.
const X11Windows::Known& X11Windows::knownState(Window window) const {
  Known& entry = known(window);
  if (entry.stateKnown) return entry;
  // Both properties asked at once: one round trip.
  xcb_connection_t* connection = XGetXCBConnection(display_);
  XFlush(display_);
  auto stateCookie =
      xcb_get_property(connection, 0, xcb_window_t(window), xcb_atom_t(atoms_.wmState),
                       xcb_atom_t(atoms_.wmState), 0, 2);
  auto netCookie = xcb_get_property(connection, 0, xcb_window_t(window),
                                    xcb_atom_t(atoms_.netWmState), XCB_ATOM_ATOM, 0, 64);
  // Cleared before the replies are read, so a property that is missing or has gone leaves its flag
  // false instead of an older value.
  entry.iconic = entry.above = entry.fullScreen = false;
  if (auto* reply = xcb_get_property_reply(connection, stateCookie, nullptr)) {
    // The length is in bytes: at least 4 are needed before the first 32-bit value, the state, may
    // be read.
    if (reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
      entry.iconic = static_cast<const std::uint32_t*>(
                         xcb_get_property_value(reply))[0] == kIconicState;
    free(reply);
  }
  if (auto* reply = xcb_get_property_reply(connection, netCookie, nullptr)) {
    if (reply->format == 32) {
      // XCB gives the values as 32-bit items, unlike Xlib, which widens them to long in
      // cardinals(). A reply of 12 bytes holds 3 atoms.
      auto* states = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
      int count = xcb_get_property_value_length(reply) / 4;
      for (int i = 0; i < count; ++i) {
        if (states[i] == atoms_.netWmStateHidden) entry.iconic = true;
        if (states[i] == atoms_.netWmStateAbove) entry.above = true;
        if (states[i] == atoms_.netWmStateFullscreen) entry.fullScreen = true;
      }
    }
    free(reply);
  }
  entry.stateKnown = true;
  return entry;
}

// Only sends the request and does not wait, so the window may still be minimised when this
// returns.
void X11Windows::restore(Window window) const {
  if (!window) return;
  XMapWindow(display_, window);
  XFlush(display_);
}

Window X11Windows::activeWindow() const {
  refresh();
  return knownActive();
}

Window X11Windows::knownActive() const {
  if (!activeKnown_) {
    active_ = readActive();
    activeKnown_ = true;
  }
  return active_;
}

// Asks the server each time, past the kept value; waitForActive() needs that while the property is
// changing. 0 means no active window is named.
Window X11Windows::readActive() const {
  auto active = cardinals(root_, atoms_.netActiveWindow, XA_WINDOW);
  return active.empty() ? 0 : Window(active[0]);
}

bool X11Windows::clientGeometry(Window window, int& x, int& y, int& width,
                                int& height) const {
  XWindowAttributes attributes;
  if (!window || !XGetWindowAttributes(display_, window, &attributes)) return false;
  Window child;
  // The attributes give a position relative to the parent, which under many managers is the frame.
  // Translating the window's own corner (0,0) gives root coordinates: a client at (4,24) in a
  // borderless frame at (100,50) yields (104,74).
  if (!XTranslateCoordinates(display_, window, root_, 0, 0, &x, &y, &child)) return false;
  width = attributes.width;
  height = attributes.height;
  return true;
}

// The values come in the order left, right, top, bottom. On false `extents` is left untouched.
bool X11Windows::frameExtents(Window window, long extents[4]) const {
  auto values = cardinals(window, atoms_.netFrameExtents, XA_CARDINAL);
  if (values.size() < 4) return false;
  for (int i = 0; i < 4; ++i) extents[i] = long(values[i]);
  return true;
}

bool X11Windows::workArea(int& x, int& y, int& width, int& height) const {
  auto area = cardinals(root_, atoms_.netWorkarea, XA_CARDINAL);
  // The property can outlast the manager that set it, so it counts only while one runs. It holds
  // four numbers per desktop, of which the first four are used; on false the outputs stay as they
  // were.
  if (area.size() < 4 || !windowManagerRunning()) return false;
  x = int(area[0]);
  y = int(area[1]);
  width = int(area[2]);
  height = int(area[3]);
  return true;
}

}  // namespace desktop::x11
