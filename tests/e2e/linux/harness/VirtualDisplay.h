// SPDX-License-Identifier: GPL-3.0-or-later
// An X server of the test's own (Xvfb, on a display number the server picks
// itself) with, optionally, openbox as its window manager, as on a desktop.
// The same recipe as the shell scripts' test desktop (scripts/test-desktop.sh):
// Xvfb -displayfd, and openbox ready once it has run its start-up command.
#pragma once

#include <string>

#include "Process.h"

namespace e2e {

class VirtualDisplay {
 public:
  // Starts Xvfb at 1280x1024x24 and, if asked, openbox; throws
  // std::runtime_error when either is missing or does not come up.
  explicit VirtualDisplay(bool withWindowManager = true);
  ~VirtualDisplay();
  // ":N", for DISPLAY.
  const std::string& name() const { return name_; }

 private:
  void startWindowManager();

  std::string folder_;
  Process server_;
  Process windowManager_;
  std::string name_;
};

}  // namespace e2e
