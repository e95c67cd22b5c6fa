#include "VirtualDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <stdexcept>

namespace e2e {
namespace {

bool managerRunning(const std::string& display) {
  Display* connection = XOpenDisplay(display.c_str());
  if (!connection) return false;
  Atom check = XInternAtom(connection, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  bool found =
      XGetWindowProperty(connection, DefaultRootWindow(connection), check, 0, 1, False,
                         XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
      count == 1;
  if (data) XFree(data);
  XCloseDisplay(connection);
  return found;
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
    if (!waitUntil([this] { return managerRunning(name_); }, std::chrono::seconds(10)))
      throw std::runtime_error("openbox did not start on " + name_);
  }
}

VirtualDisplay::~VirtualDisplay() {
  windowManager_.stop();
  server_.stop();
}

}  // namespace e2e
