// SPDX-License-Identifier: GPL-3.0-or-later
// File descriptors watched by Qt's event loop, for the Linux desktop
// services (sound capture, signals): each ready descriptor calls back on the
// window thread, also inside nested loops.
#pragma once

#include <QSocketNotifier>
#include <map>
#include <memory>

#include "platform/x11/FdWatcher.h"

namespace forms::qt {

class QtFdWatcher : public desktop::x11::FdWatcher {
 public:
  ~QtFdWatcher() override;
  void watch(int fd, Direction direction, std::function<void()> ready) override;
  void unwatch(int fd) override;

 private:
  std::map<int, std::unique_ptr<QSocketNotifier>> notifiers_;
};

}  // namespace forms::qt
