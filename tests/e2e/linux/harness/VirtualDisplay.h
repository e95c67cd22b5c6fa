// SPDX-License-Identifier: GPL-3.0-or-later
// An X server of the test's own (Xvfb, on a display number the server picks
// itself) with, optionally, openbox as its window manager, as on a desktop.
// The same recipe as the shell scripts' test desktop (scripts/test-desktop.sh):
// Xvfb -displayfd, and openbox ready once it has run its start-up command.
// Or a Wayland session instead: GNOME's compositor, mutter, run headless
// with XWayland as its X server, on a session bus of its own.
#pragma once

#include <map>
#include <string>

#include "Process.h"

namespace e2e {

class VirtualDisplay {
 public:
  enum class Desktop { Bare, Openbox, HeadlessMutter };

  // Starts Xvfb at 1280x1024x24 and, if asked, openbox; throws
  // std::runtime_error when either is missing or does not come up.
  explicit VirtualDisplay(bool withWindowManager = true)
      : VirtualDisplay(withWindowManager ? Desktop::Openbox : Desktop::Bare) {}
  // HeadlessMutter: a 1280x1024 virtual monitor, ready once XWayland takes
  // clients; likewise thrown at.
  explicit VirtualDisplay(Desktop desktop);
  ~VirtualDisplay();
  // ":N", for DISPLAY.
  const std::string& name() const { return name_; }
  // What a program on this desktop is started with: DISPLAY, and in the
  // Wayland session WAYLAND_DISPLAY (the compositor's socket by its path).
  std::map<std::string, std::string> environment() const;

 private:
  void startXvfb();
  void startWindowManager();
  void startMutter();

  std::string folder_;
  Process bus_;
  Process server_;
  Process windowManager_;
  std::string name_;
  std::string waylandSocket_;
};

}  // namespace e2e
