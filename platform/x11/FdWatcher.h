// SPDX-License-Identifier: GPL-3.0-or-later
// The seam between the desktop services and the toolkit's event loop: the
// ALSA capture and the signal pipe hand their file descriptors to a watcher,
// which calls back on the window thread whenever one is ready, also inside
// nested loops (menus, dialogs). The Qt backend supplies one.
#pragma once

#include <functional>

namespace desktop::x11 {

class FdWatcher {
 public:
  enum class Direction { Read, Write };
  virtual ~FdWatcher() = default;
  // Calls `ready` each time `fd` is ready in `direction`, until unwatch(fd).
  virtual void watch(int fd, Direction direction, std::function<void()> ready) = 0;
  virtual void unwatch(int fd) = 0;
};

}  // namespace desktop::x11
