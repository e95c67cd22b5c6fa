// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/NonVisual.h"

#include "forms/Application.h"
#include "forms/Deliver.h"
#include "forms/Form.h"

namespace forms {

// Implements the timer, the menu items and pop-up menu, and the open dialog on top of the
// application object and its backend. A timer stays registered with the application from
// construction to destruction, and reports through timerChanged() when its due tick or armed state
// changes. A pop-up menu passes the item the backend returns to userChoose(), which decides
// whether OnClick runs.
Timer::Timer(Form& owner, const Row& row)
    : Component(owner, row),
      enabled_(!row.options.disabled),
      interval_(std::uint32_t(row.options.interval)) {
  app().addTimer(this);
  if (armed()) arm();
}

Timer::~Timer() {
  app().removeTimer(this);
}

void Timer::arm() {
  due_ = app().tickCount() + interval_;
  app().timerChanged();
}

void Timer::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (armed())
    arm();
  else
    app().timerChanged();
}

void Timer::setInterval(std::uint32_t ms) {
  if (ms == interval_) return;
  interval_ = ms;
  if (armed())
    arm();
  else
    app().timerChanged();
}

void Timer::fire(std::uint32_t now) {
  // Keep to the original schedule so steps do not drift; after a long stall,
  // start a fresh interval instead of ticking in a burst.
  due_ += interval_;
  // The signed difference stays right when the tick count wraps past 32 bits. With interval 100
  // and due 1000, firing at 1030 gives 1100; firing at 1250 finds 1100 already past and gives
  // 1350.
  if (std::int32_t(due_ - now) <= 0) due_ = now + interval_;
  // The next tick is set and announced before the handler runs, so a handler that changes the
  // interval or stops the timer has the last word.
  app().timerChanged();
  if (OnTimer) deliver([this] { OnTimer(); });
}

MenuItem::MenuItem(Form& owner, const Row& row, MenuItem* parentItem)
    : Component(owner, row),
      caption_(row.text),
      checked_(row.options.checked),
      enabled_(!row.options.disabled),
      parentItem_(parentItem) {}

void MenuItem::setCaption(const std::string& caption) {
  caption_ = caption;
}
void MenuItem::setChecked(bool checked) {
  checked_ = checked;
}
void MenuItem::setEnabled(bool enabled) {
  enabled_ = enabled;
}

void MenuItem::userChoose() {
  if (!enabled_ || isSeparator() || !items_.empty()) return;
  if (OnClick) deliver([this] { OnClick(); });
}

void PopupMenu::popup(Point screen) {
  if (OnPopup) OnPopup();
  MenuItem* chosen = app().backend().runPopupMenu(*this, screen);
  if (chosen) chosen->userChoose();
}

OpenDialog::OpenDialog(Form& owner, const Row& row)
    : Component(owner, row), title_(row.text), filter_(row.options.filter) {}

bool OpenDialog::execute() {
  return app().backend().runOpenDialog(*this, &owner());
}

}  // namespace forms
