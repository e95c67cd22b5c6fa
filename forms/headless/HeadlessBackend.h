// SPDX-License-Identifier: GPL-3.0-or-later
// The headless backend: windows that exist only as models, a virtual clock
// that moves only when the program waits, and scripted answers for the user's
// part (modal forms, message boxes, the open dialog, the pop-up menu).
// Nothing sleeps: a wait jumps the clock to the next thing due.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/Application.h"
#include "forms/Backend.h"
#include "forms/Deliver.h"

namespace headless {

// Thrown when the program would wait forever: nothing is scheduled and no
// deadline was given (for instance a modal form that no script closes).
struct Stall : std::runtime_error, forms::PassesEventLoop {
  using std::runtime_error::runtime_error;
};

struct MessageBoxRecord {
  std::string owner;  // the owning form's name, "" for none
  std::string text;
  std::string caption;
  std::uint32_t type = 0;
  std::uint32_t tick = 0;
};

class HeadlessBackend : public forms::Backend {
 public:
  // Title bar and frame of every headless window: 27 pixels of height.
  static constexpr forms::FrameExtents kFrame{3, 24, 3, 3};

  explicit HeadlessBackend(std::uint32_t startTick = 100000);

  // --- the virtual clock ---
  std::uint32_t tickCount() override { return now_; }
  // Lets `ms` pass as the program's own loop would: every timer tick and
  // scripted event due meanwhile runs at its time.
  void advance(std::uint32_t ms);
  // Runs `action` when the clock reaches `tick` (inside whatever loop runs).
  void at(std::uint32_t tick, std::function<void()> action);
  void after(std::uint32_t ms, std::function<void()> action) {
    at(now_ + ms, std::move(action));
  }

  // --- the screen forms are centred on (the recording desktop's size) ---
  forms::Rect screen{0, 0, 1024, 768};

  // --- scripted user ---
  // Runs when a form is shown modally (after OnShow); typically clicks a
  // button. A modal form that nothing closes makes the wait throw Stall.
  std::function<void(forms::Form&)> onModal;
  // Answers of the open dialog, in order: a file name, or nullopt to cancel.
  // With no answer queued the dialog is cancelled.
  std::deque<std::optional<std::string>> openDialogAnswers;
  int openDialogRuns = 0;
  std::vector<std::string> openDialogFolders;  // each run's initial folder
  // Names of the menu items chosen at the next pop-ups, in order; "" closes
  // the menu without a choice (also when nothing is queued).
  std::deque<std::string> menuChoices;
  std::vector<MessageBoxRecord> messageBoxes;
  // What every message box answers (1: OK; 6: Yes, 7: No).
  int messageBoxAnswer = 1;
  std::function<void(const MessageBoxRecord&)> onMessageBox;
  // Every interface language the form layer was told, in order.
  std::vector<std::string> languages;

  // --- forms::Backend ---
  std::unique_ptr<forms::FormPeer> createPeer(forms::Form& form) override;
  forms::Rect screenRect() override { return screen; }
  void processPending() override;
  void waitForEvents(std::uint32_t maxMs) override;
  void scheduleTimerWake(std::optional<std::uint32_t> dueTick) override {
    timerDue_ = dueTick;
  }
  void wake() override { woken_ = true; }
  void modalShown(forms::Form& form) override;
  int messageBox(forms::Form* owner, const std::string& text, const std::string& caption,
                 std::uint32_t type) override;
  bool runOpenDialog(forms::OpenDialog& dialog, forms::Form* owner) override;
  forms::MenuItem* runPopupMenu(forms::PopupMenu& menu, forms::Point screen) override;
  void languageChanged(const std::string& language) override {
    languages.push_back(language);
  }
  // Windows created from now on map their layout pixels at this scale.
  void sizePercentChanged(int percent) override { sizePercent_ = percent; }

 private:
  struct Scheduled {
    std::uint32_t tick;
    std::uint64_t order;
    std::function<void()> action;
  };
  std::optional<std::uint32_t> nextDue() const;
  bool runDueScripted();

  std::uint32_t now_;
  std::optional<std::uint32_t> timerDue_;
  bool woken_ = false;
  std::vector<Scheduled> scheduled_;
  std::uint64_t scheduledCount_ = 0;
  forms::WindowHandle nextHandle_ = 0x1001;
  int sizePercent_ = 100;
};

}  // namespace headless
