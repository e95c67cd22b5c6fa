#include "VirtualDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <stdexcept>

namespace e2e {
namespace {

bool rootHas(Display* connection, const char* name, Atom wantedType) {
  Atom type = 0;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  bool found =
      XGetWindowProperty(connection, DefaultRootWindow(connection),
                         XInternAtom(connection, name, False), 0, 1, False, wantedType,
                         &type, &format, &count, &after, &data) == Success &&
      type == wantedType;
  if (data) XFree(data);
  return found;
}

// Running and done starting: the manager names its check window first and
// publishes its client list last; a window mapped in between may be missed.
bool managerRunning(const std::string& display) {
  Display* connection = XOpenDisplay(display.c_str());
  if (!connection) return false;
  bool found = rootHas(connection, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW) &&
               rootHas(connection, "_NET_CLIENT_LIST", XA_WINDOW);
  XCloseDisplay(connection);
  return found;
}

// A window mapped while the manager is still starting may never be
// managed: a probe window must be framed (it gets WM_STATE) first.
bool managerTakesWindows(const std::string& display) {
  Display* connection = XOpenDisplay(display.c_str());
  if (!connection) return false;
  Atom wmState = XInternAtom(connection, "WM_STATE", False);
  bool managed = false;
  for (int attempt = 0; attempt < 5 && !managed; ++attempt) {
    Window probe = XCreateSimpleWindow(connection, DefaultRootWindow(connection), 0, 0,
                                       10, 10, 0, 0, 0);
    XMapWindow(connection, probe);
    XSync(connection, False);
    managed = waitUntil(
        [&] {
          Atom type = 0;
          int format;
          unsigned long count, after;
          unsigned char* data = nullptr;
          XGetWindowProperty(connection, probe, wmState, 0, 1, False, wmState, &type,
                             &format, &count, &after, &data);
          if (data) XFree(data);
          return type == wmState;
        },
        std::chrono::seconds(2));
    XDestroyWindow(connection, probe);
    XSync(connection, False);
  }
  XCloseDisplay(connection);
  return managed;
}

}  // namespace

VirtualDisplay::VirtualDisplay(bool withWindowManager) {
  int fds[2];
  if (::pipe(fds) != 0) throw std::runtime_error("pipe");
  // -displayfd: the server picks a free display and writes its number.
  server_ = Process({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                     "1280x1024x24", "-nolisten", "tcp", "-noreset"});
  ::close(fds[1]);
  std::string number;
  pollfd ready{fds[0], POLLIN, 0};
  char c;
  while (::poll(&ready, 1, 10000) == 1 && ::read(fds[0], &c, 1) == 1 && c != '\n')
    number += c;
  ::close(fds[0]);
  if (number.empty())
    throw std::runtime_error("Xvfb did not start (is the xvfb package installed?)");
  name_ = ":" + number;
  if (withWindowManager) {
    windowManager_ =
        Process({"openbox", "--sm-disable"}, {{"DISPLAY", name_}}, "/dev/null");
    if (!waitUntil([this] { return managerRunning(name_); }, std::chrono::seconds(10)) ||
        !managerTakesWindows(name_))
      throw std::runtime_error("openbox did not start on " + name_);
  }
}

VirtualDisplay::~VirtualDisplay() {
  windowManager_.stop();
  server_.stop();
}

}  // namespace e2e
