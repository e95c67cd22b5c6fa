// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/headless/HeadlessBackend.h"

#include <algorithm>

#include "forms/Form.h"
#include "forms/SizeScale.h"

namespace headless {

namespace {

// Plays the desktop for a program without real windows, with a virtual clock, scripted events and
// queued answers. Waiting moves now_ to the earliest of the timer's due tick, the scripted events
// and the caller's deadline, and processPending() then runs the scripts that are due; advance()
// repeats this up to a fixed end and lets the application dispatch in between. Ticks are compared
// by signed difference, so 0xFFFFFFF0 comes before 0x10 across the wrap, as long as they lie less
// than 2^31 apart.
bool before(std::uint32_t a, std::uint32_t b) {
  return std::int32_t(a - b) < 0;
}

// Reads position and size from the form at each call, so change notices need no work here. The
// scale is the one in force at creation; a later size change leaves this peer as it is.
class HeadlessPeer : public forms::FormPeer {
 public:
  HeadlessPeer(forms::Form& form, forms::WindowHandle handle, int percent)
      : form_(form), handle_(handle), percent_(percent) {}
  forms::WindowHandle handle() const override { return handle_; }
  void formChanged(forms::FormProperty) override {}
  void controlChanged(forms::Control&, forms::Property) override {}
  forms::FrameExtents frameExtents() const override { return HeadlessBackend::kFrame; }
  forms::Point clientToScreen(forms::Point client) const override {
    // Only client pixels are scaled, not the form's position or the frame: at 150 per cent, left
    // 100 and client x 10 give 100 + 3 + 15 = 118.
    return {form_.left() + HeadlessBackend::kFrame.left + scaled(client.x),
            form_.top() + HeadlessBackend::kFrame.top + scaled(client.y)};
  }
  forms::Rect outerRect() const override {
    const forms::FrameExtents& frame = HeadlessBackend::kFrame;
    return {form_.left(), form_.top(),
            form_.left() + frame.left + scaled(form_.clientWidth()) + frame.right,
            form_.top() + frame.top + scaled(form_.clientHeight()) + frame.bottom};
  }

 private:
  int scaled(int layoutPixels) const { return forms::scaledBy(layoutPixels, percent_); }

  forms::Form& form_;
  forms::WindowHandle handle_;
  int percent_;
};

// Searches depth first: an item is tested before its sub-menu, and the first match wins when names
// repeat.
forms::MenuItem* findItem(const std::vector<forms::MenuItem*>& items,
                          const std::string& name) {
  for (forms::MenuItem* item : items) {
    if (item->name() == name) return item;
    if (forms::MenuItem* inner = findItem(item->items(), name)) return inner;
  }
  return nullptr;
}

}  // namespace

HeadlessBackend::HeadlessBackend(std::uint32_t startTick) : now_(startTick) {}

std::unique_ptr<forms::FormPeer> HeadlessBackend::createPeer(forms::Form& form) {
  return std::make_unique<HeadlessPeer>(form, nextHandle_++, sizePercent_);
}

void HeadlessBackend::at(std::uint32_t tick, std::function<void()> action) {
  scheduled_.push_back(Scheduled{tick, scheduledCount_++, std::move(action)});
}

std::optional<std::uint32_t> HeadlessBackend::nextDue() const {
  std::optional<std::uint32_t> due = timerDue_;
  for (const Scheduled& s : scheduled_)
    if (!due || before(s.tick, *due)) due = s.tick;
  return due;
}

bool HeadlessBackend::runDueScripted() {
  // The earliest due event first; equal ticks in the order they were added.
  auto due = scheduled_.end();
  for (auto it = scheduled_.begin(); it != scheduled_.end(); ++it) {
    if (before(now_, it->tick)) continue;
    if (due == scheduled_.end() || before(it->tick, due->tick) ||
        (it->tick == due->tick && it->order < due->order))
      due = it;
  }
  if (due == scheduled_.end()) return false;
  // The action is moved out and its entry erased before it runs, since it may schedule more
  // events, which can reallocate the vector, or run a nested loop that would find the same entry
  // again.
  auto action = std::move(due->action);
  scheduled_.erase(due);
  action();
  return true;
}

void HeadlessBackend::processPending() {
  // Cleared before the scripts run, so a wake() from one of them still cuts the next wait short.
  woken_ = false;
  while (runDueScripted()) {
  }
}

void HeadlessBackend::waitForEvents(std::uint32_t maxMs) {
  if (woken_) {
    processPending();
    return;
  }
  std::optional<std::uint32_t> target = nextDue();
  if (maxMs != forms::kWaitForever) {
    // At tick 1000 with maxMs 50, an event due at 1200 is out of reach and the clock stops at
    // 1050.
    std::uint32_t deadline = now_ + maxMs;
    if (!target || before(deadline, *target)) target = deadline;
  }
  if (!target) throw Stall("the program waits forever with nothing scheduled");
  // Something overdue leaves the clock where it is; a wait never turns it back.
  if (before(now_, *target)) now_ = *target;
  processPending();
}

void HeadlessBackend::advance(std::uint32_t ms) {
  const std::uint32_t end = now_ + ms;
  forms::Application& application = forms::app();
  while (true) {
    // timerDue_ changes only through scheduleTimerWake(), so this loop relies on the dispatch to
    // move a due timer on; otherwise nextDue() would keep finding the same tick.
    application.dispatchPending();
    std::optional<std::uint32_t> due = nextDue();
    if (!due || before(end, *due)) break;
    if (before(now_, *due)) now_ = *due;
    processPending();
  }
  now_ = end;
  processPending();
  application.dispatchPending();
}

void HeadlessBackend::modalShown(forms::Form& form) {
  if (onModal) onModal(form);
}

int HeadlessBackend::messageBox(forms::Form* owner, const std::string& text,
                                const std::string& caption, std::uint32_t type) {
  MessageBoxRecord record{owner ? owner->name() : "", text, caption, type, now_};
  messageBoxes.push_back(record);
  if (onMessageBox) onMessageBox(record);
  // Read after the callback, so onMessageBox can set the answer for the very box it is told about.
  return messageBoxAnswer;
}

bool HeadlessBackend::runOpenDialog(forms::OpenDialog& dialog, forms::Form*) {
  ++openDialogRuns;
  openDialogFolders.push_back(dialog.initialDir());
  if (openDialogAnswers.empty()) return false;
  std::optional<std::string> answer = openDialogAnswers.front();
  openDialogAnswers.pop_front();
  // A cancelled run is still counted above, and the dialog keeps its former file name.
  if (!answer) return false;
  dialog.setFileName(*answer);
  return true;
}

forms::MenuItem* HeadlessBackend::runPopupMenu(forms::PopupMenu& menu, forms::Point) {
  if (menuChoices.empty()) return nullptr;
  std::string choice = menuChoices.front();
  menuChoices.pop_front();
  if (choice.empty()) return nullptr;
  forms::MenuItem* item = findItem(menu.items(), choice);
  // A scripted name that matches nothing throws, so a misspelt script does not pass for a menu
  // closed without a choice.
  if (!item) throw std::logic_error("no menu item " + choice);
  return item;
}

}  // namespace headless
