// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/qt/QtX11.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace forms::qt {
namespace {

// Waits for the server's answer. The 0 asks it to create the name if it is unknown, so
// XCB_ATOM_NONE comes back only when there is no reply.
xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
  auto cookie = xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  free(reply);
  return result;
}

// Reads at most 1024 values of 32 bits. A missing property, another type or format, or a window
// that has gone all give an empty list, so callers need only check the size.
std::vector<std::uint32_t> cardinals(xcb_connection_t* connection, xcb_window_t window,
                                     xcb_atom_t property, xcb_atom_t type) {
  auto cookie = xcb_get_property(connection, 0, window, property, type, 0, 1024);
  xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
  std::vector<std::uint32_t> out;
  if (reply && reply->format == 32) {
    auto* values = static_cast<std::uint32_t*>(xcb_get_property_value(reply));
    // The length is in bytes: 16 bytes make 4 values.
    out.assign(values, values + xcb_get_property_value_length(reply) / 4);
  }
  free(reply);
  return out;
}

// Null when Qt runs on a platform other than X11; the public functions check this before they send
// anything.
xcb_connection_t* qtConnection() {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootOf(xcb_connection_t* connection) {
  return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// A manager that has gone leaves its check property behind, not its window.
bool windowManagerRunning(xcb_connection_t* connection) {
  xcb_atom_t check = atom(connection, "_NET_SUPPORTING_WM_CHECK");
  auto named = cardinals(connection, rootOf(connection), check, XCB_ATOM_WINDOW);
  if (named.empty()) return false;
  // The window named on the root must carry the same property naming itself. Reading from a window
  // that has gone gives an empty list, which counts as no manager.
  auto self = cardinals(connection, named[0], check, XCB_ATOM_WINDOW);
  return !self.empty() && self[0] == named[0];
}

}  // namespace

unsigned long focusOwner() {
  xcb_connection_t* connection = qtConnection();
  if (!connection) return 0;
  if (windowManagerRunning(connection)) {
    auto active = cardinals(connection, rootOf(connection),
                            atom(connection, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    return active.empty() ? 0 : active[0];
  }
  xcb_window_t focus = 0;
  if (auto* reply = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection),
                                              nullptr)) {
    focus = reply->focus;
    free(reply);
  }
  // The protocol uses 0 for no focus and 1 for pointer-root; both become 0, and only a real window
  // id is returned.
  return focus > XCB_INPUT_FOCUS_POINTER_ROOT ? focus : 0;
}

void requestFocus(unsigned long window) {
  xcb_connection_t* connection = qtConnection();
  if (!connection || !window) return;
  // A destroyed window gives no attributes, which ends the call here. An unmapped one is turned
  // away just below, because the server answers a direct focus request for a window that is not
  // viewable with an error.
  auto* attributes = xcb_get_window_attributes_reply(
      connection, xcb_get_window_attributes(connection, xcb_window_t(window)), nullptr);
  if (!attributes) return;
  bool viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
  free(attributes);
  if (!viewable) return;
  if (windowManagerRunning(connection)) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window);
    message.type = atom(connection, "_NET_ACTIVE_WINDOW");
    message.data.data32[0] = 2;  // source: a pager, which managers obey
    // Sent to the root window with the substructure masks, since that is where a window manager
    // listens for such requests.
    xcb_send_event(
        connection, 0, rootOf(connection),
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char*>(&message));
  } else {
    // If the window later disappears, the focus falls back to pointer-root instead of to nothing.
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT, xcb_window_t(window),
                        XCB_CURRENT_TIME);
  }
  // xcb only buffers these requests, and nothing here waits for a reply that would push them out.
  xcb_flush(connection);
}

Rect rootWindowRect() {
  xcb_connection_t* connection = qtConnection();
  if (!connection) return {};
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  return Rect{0, 0, screen->width_in_pixels, screen->height_in_pixels};
}

void syncRequests() {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return;
  // A request with a reply: the server has handled everything sent before.
  xcb_connection_t* connection = x11->connection();
  // Only the wait counts; the reply itself is thrown away.
  free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

std::optional<FrameExtents> probeFrameExtents(WId window) {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return std::nullopt;
  xcb_connection_t* connection = x11->connection();
  xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  xcb_atom_t request = atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
  xcb_atom_t extents = atom(connection, "_NET_FRAME_EXTENTS");
  auto supported =
      cardinals(connection, root, atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
  // A manager that does not list the request would never answer it, so return at once instead of
  // going through the whole wait below.
  if (std::find(supported.begin(), supported.end(), request) == supported.end())
    return std::nullopt;

  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = xcb_window_t(window);
  message.type = request;
  xcb_send_event(
      connection, 0, root,
      XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
      reinterpret_cast<const char*>(&message));
  xcb_flush(connection);
  // The manager answers within a few milliseconds; Qt's own reader thread
  // owns the events, so the property is read back instead.
  for (int attempt = 0; attempt < 50; ++attempt) {
    auto values = cardinals(connection, xcb_window_t(window), extents, XCB_ATOM_CARDINAL);
    if (values.size() >= 4)
      return FrameExtents{int(values[0]), int(values[2]), int(values[1]), int(values[3])};
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // A manager that stays silent gives the same result as one without support; the form peer then
  // counts a zero frame.
  return std::nullopt;
}

}  // namespace forms::qt
