// SPDX-License-Identifier: GPL-3.0-or-later
#include "entry/linux/DisplayCheck.h"

#include <X11/Xlib.h>

#include <cstdlib>

#include "entry/linux/WaylandNotice.h"

namespace quirvenc::linux_entry {

std::string missingDisplay() {
  // A connection of its own, closed at once: Qt opens the one it keeps.
  if (Display* display = XOpenDisplay(nullptr)) {
    XCloseDisplay(display);
    return {};
  }
  const char* name = std::getenv("DISPLAY");
  std::string message = name && *name
                            ? "cannot open the X display \"" + std::string(name) + "\""
                            : std::string("no X display (DISPLAY is not set)");
  message += "; Quirvenc needs an X11 display";
  if (underWayland()) message += ", which a Wayland session offers through XWayland";
  return message;
}

}  // namespace quirvenc::linux_entry
