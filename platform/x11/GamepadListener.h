// SPDX-License-Identifier: GPL-3.0-or-later
// Listening for a gamepad button in the options dialog: every gamepad or
// joystick that can be opened is grabbed for the while, and the first
// button pressed on any is reported as the settings file names it
// ("device name,BTN_SOUTH").
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/x11/FdWatcher.h"

struct libevdev;

namespace desktop::x11 {

class GamepadListener {
 public:
  using Heard = std::function<void(const std::string& button)>;

  explicit GamepadListener(FdWatcher& watcher) : watcher_(watcher) {}
  ~GamepadListener() { stop(); }
  GamepadListener(const GamepadListener&) = delete;
  GamepadListener& operator=(const GamepadListener&) = delete;

  // False when no gamepad or joystick can be opened.
  bool listen(Heard heard);
  void stop();

 private:
  struct Pad {
    int fd;
    libevdev* device;
  };
  void read(const Pad& pad);

  FdWatcher& watcher_;
  std::vector<Pad> pads_;
  Heard heard_;
};

}  // namespace desktop::x11
