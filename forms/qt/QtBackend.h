// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt 6 Widgets backend of the form layer. Qt's event loop carries every
// event; the form layer's timers and posted messages are dispatched from one
// precise timer (a timerfd set to the exact millisecond the earliest form
// timer is due) and from queued calls, so they also run while Qt's own
// modal loops (menus, message boxes, the file dialog) are open.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "forms/Backend.h"
#include "forms/qt/QtTranslations.h"

namespace forms::qt {

class QtBackend : public Backend {
 public:
  // Needs a QApplication.
  QtBackend();
  ~QtBackend() override;

  std::unique_ptr<FormPeer> createPeer(Form& form) override;
  Rect screenRect() override;
  std::uint32_t tickCount() override;
  void processPending() override;
  void waitForEvents(std::uint32_t maxMs) override;
  void scheduleTimerWake(std::optional<std::uint32_t> dueTick) override;
  void wake() override;
  int messageBox(Form* owner, const std::string& text, const std::string& caption,
                 std::uint32_t type) override;
  bool runOpenDialog(OpenDialog& dialog, Form* owner) override;
  MenuItem* runPopupMenu(PopupMenu& menu, Point screen) override;
  void languageChanged(const std::string& language) override;
  void sizePercentChanged(int percent) override;

  // Called after Qt's own texts have followed a language change.
  std::function<void(const std::string& language)> onLanguageChanged;

 private:
  void dispatch();

  QObject receiver_;  // context of the queued calls
  int timerFd_;       // due at the earliest form timer
  std::unique_ptr<QSocketNotifier> timerDue_;
  QTimer waitLimit_;  // ends a bounded wait
  bool dispatchQueued_ = false;
  QtTranslations translations_;
};

}  // namespace forms::qt
