// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/qt/QtBackend.h"

#include <sys/timerfd.h>
#include <unistd.h>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QMessageBox>

#include <ctime>
#include <map>
#include <stdexcept>

#include "forms/Application.h"
#include "forms/qt/OpenFileDialog.h"
#include "forms/qt/PaintedWidgets.h"
#include "forms/qt/QtConversions.h"
#include "forms/qt/QtFormPeer.h"
#include "forms/qt/QtX11.h"
#include "forms/qt/ScaledStyle.h"

namespace forms::qt {
namespace {

// These values form one field, not separate flags: 0x30 contains the bits of both 0x10 and 0x20.
// Compare the whole masked value, as iconFor() does, and never test single bits.
constexpr std::uint32_t kIconMask = 0xF0;
constexpr std::uint32_t kIconWarning = 0x30;
constexpr std::uint32_t kIconInformation = 0x40;
constexpr std::uint32_t kIconError = 0x10;
constexpr std::uint32_t kIconQuestion = 0x20;

// Null for no form and for a form whose peer is not a QtFormPeer; the dialogs then open without an
// owner.
QWidget* windowOf(Form* form) {
  if (!form) return nullptr;
  auto* peer = dynamic_cast<QtFormPeer*>(form->peer());
  return peer ? peer->window() : nullptr;
}

QMessageBox::Icon iconFor(std::uint32_t type) {
  switch (type & kIconMask) {
    case kIconWarning:
      return QMessageBox::Warning;
    case kIconInformation:
      return QMessageBox::Information;
    case kIconError:
      return QMessageBox::Critical;
    case kIconQuestion:
      return QMessageBox::Question;
    default:
      return QMessageBox::NoIcon;
  }
}

// Submenus are filled by recursion into the same map, so a pick at any depth is found by one
// lookup. Separators and submenu headings are not entered, as they cannot be the chosen item.
void fillMenu(QMenu& qmenu, const std::vector<MenuItem*>& items,
              std::map<QAction*, MenuItem*>& actions) {
  for (MenuItem* item : items) {
    if (item->isSeparator()) {
      qmenu.addSeparator();
      continue;
    }
    if (!item->items().empty()) {
      QMenu* sub = qmenu.addMenu(toQt(item->caption()));
      sub->setEnabled(item->enabled());
      fillMenu(*sub, item->items(), actions);
      continue;
    }
    QAction* action = qmenu.addAction(toQt(item->caption()));
    action->setEnabled(item->enabled());
    // Only a checked item shows a mark; unchecked ones show nothing.
    action->setCheckable(item->checked());
    action->setChecked(item->checked());
    actions[action] = item;
  }
}

}  // namespace

QtBackend::QtBackend()
    : timerFd_(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {
  if (timerFd_ < 0) throw std::runtime_error("cannot create the timer descriptor");
  QAccessible::installFactory(speedButtonAccessible);
  timerDue_ = std::make_unique<QSocketNotifier>(timerFd_, QSocketNotifier::Read);
  // Dispatched through a queued call, not here: a tick handler may wait
  // (Espera) for other timers, and this notifier must be free to fire again.
  QObject::connect(timerDue_.get(), &QSocketNotifier::activated, &receiver_, [this] {
    std::uint64_t expirations;
    // Reading clears the descriptor's readable state; without it the notifier would fire over and
    // over. The result is not needed: if the timer was set anew in between, the non-blocking read
    // just fails, and wake() is harmless.
    [[maybe_unused]] ssize_t got = ::read(timerFd_, &expirations, sizeof expirations);
    wake();
  });
  waitLimit_.setSingleShot(true);
  waitLimit_.setTimerType(Qt::PreciseTimer);
  // The timeout has nothing to do: its event alone ends the wait in waitForEvents().
  QObject::connect(&waitLimit_, &QTimer::timeout, &receiver_, [] {});
}

QtBackend::~QtBackend() {
  // The notifier goes first, so that it never watches a closed descriptor.
  timerDue_.reset();
  ::close(timerFd_);
}

std::unique_ptr<FormPeer> QtBackend::createPeer(Form& form) {
  return std::make_unique<QtFormPeer>(form);
}

Rect QtBackend::screenRect() {
  return rootWindowRect();
}

// Milliseconds cut to 32 bits: 5 s and 250000000 ns give 5250. The count wraps to 0 after about
// 49.7 days, so compare ticks by their signed difference, as scheduleTimerWake() does.
std::uint32_t QtBackend::tickCount() {
  // The same clock as the desktop's GetTickCount.
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::uint32_t(std::uint64_t(now.tv_sec) * 1000u +
                       std::uint64_t(now.tv_nsec) / 1000000u);
}

void QtBackend::processPending() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Handles at least one event unless maxMs is 0, which only polls. It may return well before maxMs
// when something else arrives, so a caller waiting for a condition has to check it and call again.
void QtBackend::waitForEvents(std::uint32_t maxMs) {
  if (maxMs != kWaitForever) {
    if (maxMs == 0) {
      processPending();
      return;
    }
    // QTimer takes a signed int, hence the cap, about 24.8 days.
    waitLimit_.start(int(std::min<std::uint32_t>(maxMs, 0x7FFFFFFF)));
  }
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  // Stops a limit that has not run out, or it would cut short some later wait.
  waitLimit_.stop();
}

// Sets the one timer to a single shot, replacing any earlier setting. Without a due tick the time
// stays zero, which disarms it.
void QtBackend::scheduleTimerWake(std::optional<std::uint32_t> dueTick) {
  itimerspec when{};
  if (dueTick) {
    // The tick count is CLOCK_MONOTONIC in milliseconds, cut to 32 bits:
    // the due tick is that clock's exact millisecond, a wrap away at most.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::int64_t nowMs = std::int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    // The signed 32-bit difference carries the tick over a wrap: at nowMs 4294967290 a due tick of
    // 4 is 10 ms ahead, giving dueMs 4294967300. A tick in the past comes out negative and is
    // raised to now below.
    std::int64_t dueMs = nowMs + std::int32_t(*dueTick - std::uint32_t(nowMs));
    if (dueMs <= nowMs) dueMs = nowMs;  // already due: fire at once
    when.it_value.tv_sec = dueMs / 1000;
    when.it_value.tv_nsec = (dueMs % 1000) * 1000000;
    // An all-zero time would disarm the timer instead of firing it.
    if (when.it_value.tv_sec == 0 && when.it_value.tv_nsec == 0)
      when.it_value.tv_nsec = 1;
  }
  timerfd_settime(timerFd_, TFD_TIMER_ABSTIME, &when, nullptr);
}

// Several wakes before the event loop gets round to the call share one dispatch.
void QtBackend::wake() {
  if (dispatchQueued_) return;
  dispatchQueued_ = true;
  QMetaObject::invokeMethod(
      &receiver_, [this] { dispatch(); }, Qt::QueuedConnection);
}

void QtBackend::dispatch() {
  // Cleared before the handlers run, so that a wake() during a handler, even one in a nested event
  // loop, can queue the next dispatch.
  dispatchQueued_ = false;
  app().dispatchPending();
}

// Of type, only the icon bits are used. The box has a single OK button, so the answer is the same
// however it is closed.
int QtBackend::messageBox(Form* owner, const std::string& text,
                          const std::string& caption, std::uint32_t type) {
  QMessageBox box(iconFor(type), toQt(caption), toQt(text), QMessageBox::Ok,
                  windowOf(owner));
  box.exec();
  return 1;  // IDOK
}

// filterIndex() counts from 1 and runOpenFileDialog() from 0: index 2 selects filters[1]. On
// cancel the dialog's file name is left as it was.
bool QtBackend::runOpenDialog(OpenDialog& dialog, Form* owner) {
  QString chosen = runOpenFileDialog(windowOf(owner), toQt(dialog.title()),
                                     parseFilter(dialog.filter()),
                                     dialog.filterIndex() - 1, toQt(dialog.initialDir()));
  if (chosen.isEmpty()) return false;
  dialog.setFileName(fromQt(chosen));
  return true;
}

MenuItem* QtBackend::runPopupMenu(PopupMenu& menu, Point screen) {
  QMenu qmenu;
  std::map<QAction*, MenuItem*> actions;
  fillMenu(qmenu, menu.items(), actions);
  QAction* chosen = qmenu.exec(QPoint(screen.x, screen.y));
  // Dismissing the menu gives a null action, which is not in the map, so the result is null. The
  // chosen item is only returned, not run.
  auto it = actions.find(chosen);
  return it == actions.end() ? nullptr : it->second;
}

// The style's own parts grow with the windows; the application owns the
// style from here on.
void QtBackend::sizePercentChanged(int percent) {
  if (percent != 100) QApplication::setStyle(new ScaledStyle(percent));
}

void QtBackend::languageChanged(const std::string& language) {
  // The translations change first, so the callback already finds the new language in use.
  translations_.use(language);
  if (onLanguageChanged) onLanguageChanged(language);
}

}  // namespace forms::qt
