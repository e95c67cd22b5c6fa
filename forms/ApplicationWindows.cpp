// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/ApplicationWindows.h"

namespace forms {

// Answers questions about the program's windows by looking up the form behind a handle on each
// call; no form pointer is kept between calls. A handle that matches no form is no error: queries
// answer false, zero or an empty string, and moveTo() does nothing.
std::vector<WindowHandle> ApplicationWindows::windows() const {
  std::vector<WindowHandle> out;
  for (const auto& form : application_.forms()) out.push_back(form->handle());
  return out;
}

bool ApplicationWindows::owns(WindowHandle window) const {
  return application_.findForm(window) != nullptr;
}

WindowHandle ApplicationWindows::mainWindow() const {
  const Form* main = application_.mainForm();
  return main ? main->handle() : 0;
}

std::string ApplicationWindows::title(WindowHandle window) const {
  const Form* form = application_.findForm(window);
  return form ? form->caption() : std::string();
}

bool ApplicationWindows::visible(WindowHandle window) const {
  const Form* form = application_.findForm(window);
  return form && form->visible();
}

bool ApplicationWindows::staysOnTop(WindowHandle window) const {
  const Form* form = application_.findForm(window);
  return form && form->stayOnTop();
}

bool ApplicationWindows::windowRect(WindowHandle window, Rect& rect) const {
  const Form* form = application_.findForm(window);
  // On false the caller's rectangle keeps its old contents, so the result must be checked before
  // using it.
  if (!form) return false;
  rect = form->windowRect();
  return true;
}

bool ApplicationWindows::clientToScreen(WindowHandle window, Point& point) const {
  const Form* form = application_.findForm(window);
  if (!form) return false;
  // The point is both input and output: read as a client position, then overwritten with the
  // screen one.
  point = form->clientToScreen(point);
  return true;
}

bool ApplicationWindows::moveTo(WindowHandle window, int x, int y) {
  Form* form = application_.findForm(window);
  if (!form) return false;
  form->moveTo(x, y);
  return true;
}

void ApplicationWindows::post(WindowHandle window, std::uint32_t message,
                              std::uintptr_t wParam, std::intptr_t lParam) {
  // The handle is not checked here; a message for an unknown window is queued and dropped at
  // dispatch.
  application_.postMessage(window, Message{message, wParam, lParam});
}

int ApplicationWindows::messageBox(WindowHandle owner, const std::string& text,
                                   const std::string& caption, std::uint32_t type) {
  // An unknown or zero owner becomes null, and the box is shown without an owner form.
  return application_.messageBox(application_.findForm(owner), text, caption, type);
}

}  // namespace forms
