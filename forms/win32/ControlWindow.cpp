// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/win32/ControlWindow.h"

#include <algorithm>

#include "forms/AccessibleText.h"
#include "forms/Form.h"
#include "forms/win32/AccessibleAnnotations.h"
#include "forms/win32/Gdi.h"
#include "platform/win32/WideText.h"

namespace forms::win32 {

namespace {

// Builds the native window for a control and carries later model changes into it, one property at
// a time. create() makes the window and its partner, then sets name, enabled state and visibility;
// applyProperty() afterwards sends each change to the virtual method that a kind may override.
// Both hold a FromModel guard, which raises this count, so changingFromModel() is true for
// notifications that the update itself sets off.
int modelChanges = 0;

// Counts instead of setting a flag, so that an update started inside another does not end the
// outer one's guard. A copy would count down twice, hence no copying.
struct FromModel {
  FromModel() { ++modelChanges; }
  ~FromModel() { --modelChanges; }
  FromModel(const FromModel&) = delete;
  FromModel& operator=(const FromModel&) = delete;
};

}  // namespace

bool changingFromModel() {
  return modelChanges > 0;
}

std::unique_ptr<ControlWindow> makeControlWindow(Control& control) {
  switch (control.kind()) {
    case Kind::SpeedButton:
      return makeSpeedButtonWindow(control);
    case Kind::BitButton:
      return makeBitButtonWindow(control);
    case Kind::CheckBox:
      return makeCheckBoxWindow(control);
    case Kind::GroupBox:
      return makeGroupBoxWindow(control);
    case Kind::Panel:
      return makePanelWindow(control);
    case Kind::Bevel:
      return makeBevelWindow(control);
    case Kind::Label:
      return makeLabelWindow(control);
    case Kind::Edit:
      return makeEditWindow(control);
    case Kind::SpinEdit:
      return makeSpinEditWindow(control);
    case Kind::ComboBox:
      return makeComboBoxWindow(control);
    case Kind::TrackBar:
      return makeTrackBarWindow(control);
    case Kind::ProgressBar:
      return makeProgressBarWindow(control);
    case Kind::Image:
      return makeImageWindow(control);
    case Kind::Memo:
      return makeMemoWindow(control);
    // These kinds have no window of their own here, so callers must be ready for nullptr.
    case Kind::Timer:
    case Kind::PopupMenu:
    case Kind::MenuItem:
    case Kind::OpenDialog:
      break;
  }
  return nullptr;
}

void ControlWindow::create(HWND formWindow, int id) {
  FromModel guard;
  Rect r = windowBounds(displayRect(control->boundsInForm()));
  // Controls we draw carry their caption as window text too, for screen
  // readers and for the tests that look at windows from outside.
  std::wstring text = windowText();
  // For a child window the menu argument is its id, which comes back in its notifications. The
  // object itself is passed as the creation parameter.
  hwnd = CreateWindowExW(
      exStyle(), windowClass(), text.c_str(), WS_CHILD | WS_CLIPSIBLINGS | style(),
      r.left, r.top, r.width(), r.height(), formWindow,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), this);
  // With no window hwnd stays null, and applyProperty() then does nothing.
  if (!hwnd) return;
  if (painted()) SetWindowLongPtrW(hwnd, GWLP_USERDATA, LONG_PTR(this));
  // Later rows lie above earlier ones, as a container's children lie above it.
  SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SendMessageW(hwnd, WM_SETFONT, WPARAM(fontFor(control->font())), FALSE);
  // Must come before the next three steps: it makes the partner window, which they name, enable
  // and show along with the main one.
  created(formWindow, id);
  annotate();
  showEnabled();
  // Shown last, when font, state and name are already set.
  if (control->showing()) showAtStart();
}

void ControlWindow::applyProperty(Property property) {
  if (!hwnd) return;
  FromModel guard;
  switch (property) {
    case Property::Caption:
    case Property::Lines:
      showCaption();
      if (namedByCaption(control->kind())) annotate();
      break;
    case Property::Enabled:
      showEnabled();
      break;
    case Property::Visible:
    case Property::Bounds:
      // SetWindowPos moves and shows or hides in one call, so both properties end here.
      place();
      break;
    case Property::Font:
      SendMessageW(hwnd, WM_SETFONT, WPARAM(fontFor(control->font())), FALSE);
      InvalidateRect(hwnd, nullptr, TRUE);
      break;
    case Property::Checked:
    case Property::Items:
    case Property::Position:
    case Property::Range:
      showOwn(property);
      break;
    case Property::Picture:
    case Property::Color:
    case Property::Cursor:
      InvalidateRect(hwnd, nullptr, TRUE);
      break;
    case Property::Hint:
      annotate();  // the form's tooltip reads the hint itself
      break;
    case Property::Lit:
      // model() casts without a check, so the kind has to be tested first.
      if (control->kind() == Kind::SpeedButton)
        announceLit(hwnd, model<SpeedButton>().lit());
      break;
  }
}

void ControlWindow::annotate() {
  annotateControl(hwnd, *control, painted());
  // A spin edit's arrows and a combo box's field are the same control.
  if (partner) annotateControl(partner, *control, false);
}

std::wstring ControlWindow::shownText() const {
  // One more than the length, for the closing zero that GetWindowTextW writes. For "abc" the
  // buffer holds 4 characters and is cut to the 3 copied; a failed call gives an empty string.
  std::wstring text(std::size_t(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  int length = GetWindowTextW(hwnd, text.data(), int(text.size()));
  text.resize(std::size_t(std::max(length, 0)));
  return text;
}

std::wstring ControlWindow::windowText() const {
  return desktop::win32::widen(control->caption());
}

void ControlWindow::showAtStart() {
  ShowWindow(hwnd, SW_SHOWNA);
}

// Sets place and visibility anew from the model, without activating the window or changing its
// order among the others.
void ControlWindow::place() {
  Rect r = windowBounds(displayRect(control->boundsInForm()));
  UINT show = control->showing() ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
  SetWindowPos(hwnd, nullptr, r.left, r.top, r.width(), r.height(),
               SWP_NOZORDER | SWP_NOACTIVATE | show);
}

void ControlWindow::showEnabled() {
  EnableWindow(hwnd, control->effectivelyEnabled());
}

void ControlWindow::showCaption() {
  // Already in the window's own form, so a memo's line breaks compare equal to what the window
  // returns.
  std::wstring text = windowText();
  // Left alone when equal, so the caret stays where the user typed.
  if (shownText() != text) SetWindowTextW(hwnd, text.c_str());
}

}  // namespace forms::win32
