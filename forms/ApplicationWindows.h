// SPDX-License-Identifier: GPL-3.0-or-later
// The application's forms as the desktop sees them: our own windows, found
// by handle, placed and measured through the forms themselves, with
// messages and message boxes through the application.
#pragma once

#include "forms/Application.h"
#include "platform/OwnWindows.h"

namespace forms {

class ApplicationWindows : public desktop::OwnWindows {
 public:
  explicit ApplicationWindows(Application& application) : application_(application) {}

  std::vector<WindowHandle> windows() const override;
  bool owns(WindowHandle window) const override;
  WindowHandle mainWindow() const override;
  std::string title(WindowHandle window) const override;
  bool visible(WindowHandle window) const override;
  bool staysOnTop(WindowHandle window) const override;
  bool windowRect(WindowHandle window, Rect& rect) const override;
  bool clientToScreen(WindowHandle window, Point& point) const override;
  bool moveTo(WindowHandle window, int x, int y) override;
  void post(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
            std::intptr_t lParam) override;
  int messageBox(WindowHandle owner, const std::string& text, const std::string& caption,
                 std::uint32_t type) override;

 private:
  Application& application_;
};

}  // namespace forms
