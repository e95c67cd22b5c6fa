// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/qt/QtFdWatcher.h"

#include "forms/Deliver.h"

namespace forms::qt {

QtFdWatcher::~QtFdWatcher() = default;

void QtFdWatcher::watch(int fd, Direction direction, std::function<void()> ready) {
  auto type =
      direction == Direction::Read ? QSocketNotifier::Read : QSocketNotifier::Write;
  auto notifier = std::make_unique<QSocketNotifier>(fd, type);
  QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(),
                   // A failure in what the descriptor brings (the signal pipe,
                   // the sound device, a program's end) is shown, never
                   // unwound through Qt's event loop.
                   [ready = std::move(ready)] { deliver(ready); });
  notifiers_[fd] = std::move(notifier);
}

void QtFdWatcher::unwatch(int fd) {
  auto it = notifiers_.find(fd);
  if (it == notifiers_.end()) return;
  // Deleting a notifier from inside its own signal is not allowed.
  it->second->setEnabled(false);
  it->second.release()->deleteLater();
  notifiers_.erase(it);
}

}  // namespace forms::qt
