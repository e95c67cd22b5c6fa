#include "forms/qt/QtFdWatcher.h"

namespace forms::qt {

QtFdWatcher::~QtFdWatcher() = default;

void QtFdWatcher::watch(int fd, Direction direction, std::function<void()> ready) {
  auto type =
      direction == Direction::Read ? QSocketNotifier::Read : QSocketNotifier::Write;
  auto notifier = std::make_unique<QSocketNotifier>(fd, type);
  QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(),
                   [ready = std::move(ready)] { ready(); });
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
