// SPDX-License-Identifier: GPL-3.0-or-later
// The Win32 backend of the form layer: raw Win32 and the common controls.
// Everything runs on the thread that created it.
#pragma once

#include "forms/Backend.h"

#include <windows.h>

#include <functional>

namespace forms::win32 {

class Win32Backend final : public Backend {
 public:
  Win32Backend();
  ~Win32Backend() override;
  Win32Backend(const Win32Backend&) = delete;
  Win32Backend& operator=(const Win32Backend&) = delete;

  std::unique_ptr<FormPeer> createPeer(Form& form) override;
  Rect screenRect() override;
  std::uint32_t tickCount() override;
  void processPending() override;
  void waitForEvents(std::uint32_t maxMs) override;
  void scheduleTimerWake(std::optional<std::uint32_t> dueTick) override;
  void wake() override;
  void modalShown(Form& form) override;
  void sizePercentChanged(int percent) override;
  int messageBox(Form* owner, const std::string& text, const std::string& caption,
                 std::uint32_t type) override;
  bool runOpenDialog(OpenDialog& dialog, Form* owner) override;
  MenuItem* runPopupMenu(PopupMenu& menu, Point screen) override;

  // Device notifications (MM_WIM_DATA...) reaching a form pass through this
  // filter before the form's handler sees them: the desktop services rewrite
  // native records into the program's. Answering false drops the message.
  using DeviceMessageFilter = std::function<bool(
      std::uint32_t msg, std::uintptr_t& wParam, std::intptr_t& lParam)>;
  void setDeviceMessageFilter(DeviceMessageFilter filter) { filter_ = std::move(filter); }
  bool filterDeviceMessage(std::uint32_t msg, std::uintptr_t& wParam,
                           std::intptr_t& lParam);

  // The user logs off or the system shuts down: the program ends without its
  // own exit path, so held keys must be let go here.
  void setSessionEndHandler(std::function<void()> handler) {
    sessionEnd_ = std::move(handler);
  }
  void sessionEnding() {
    if (sessionEnd_) sessionEnd_();
  }

 private:
  static LRESULT CALLBACK pumpProc(HWND window, UINT msg, WPARAM wp, LPARAM lp);
  void armTimer();
  void dispatchApplication();

  HWND pump_ = nullptr;  // hidden window for timer and wake messages
  std::optional<std::uint32_t> due_;
  bool wakePosted_ = false;
  DeviceMessageFilter filter_;
  std::function<void()> sessionEnd_;
};

}  // namespace forms::win32
