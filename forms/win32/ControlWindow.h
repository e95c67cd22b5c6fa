// SPDX-License-Identifier: GPL-3.0-or-later
// The native realization of one control: its window(s), created from the
// model and updated property by property. What one control kind does
// differently lives in one class for that kind, made by makeControlWindow:
// the system's controls in ButtonWindows.cpp, FieldWindows.cpp and
// BarWindows.cpp, the ones we draw ourselves in PaintedControl.cpp.
#pragma once

#include "forms/Component.h"
#include "forms/Controls.h"

#include <windows.h>

#include <memory>
#include <string>

namespace forms::win32 {

class Win32FormPeer;

// What Alt and the letter underlined in a control's caption do to it.
enum class Mnemonic { None, Press, FocusInside };

class ControlWindow {
 public:
  explicit ControlWindow(Control& shown) : control(&shown) {}
  virtual ~ControlWindow() = default;
  ControlWindow(const ControlWindow&) = delete;
  ControlWindow& operator=(const ControlWindow&) = delete;

  // Creates the control's window(s) as children of the form's window, hidden
  // or shown as the model says, at its place in the form.
  void create(HWND formWindow, int id);
  // Reads `property` back from the model into the native window(s).
  void applyProperty(Property property);

  // Drawn by us in a window class of our own; the others are the system's
  // controls, which the form subclasses.
  virtual bool painted() const { return false; }
  virtual bool focusable() const { return false; }
  // A click on it may activate a window that keeps the focus away.
  virtual bool activatesOnClick() const { return true; }
  virtual Mnemonic mnemonic() const { return Mnemonic::None; }
  // Return presses it while it has the focus.
  virtual bool pressedByReturn() const { return false; }
  // Return and Escape are the control's own for now (an open list).
  virtual bool keepsDialogKeys() const { return false; }
  // A second window that shows the control's hint too.
  virtual HWND hintedPartner() const { return nullptr; }

  // What the user did, as the form's window receives it.
  virtual void command(WORD /*code*/) {}
  virtual LRESULT notify(const NMHDR& /*header*/) { return 0; }
  virtual void scrolled() {}
  virtual void doubleClicked() {}
  // The keyboard focus went from it to another control of the form.
  virtual void focusLeft() {}
  virtual bool drawItem(const DRAWITEMSTRUCT& /*item*/) { return false; }
  // Sets the text and background colours; nullptr leaves the system's.
  virtual HBRUSH colours(HDC /*dc*/) { return nullptr; }

  Control* control;  // nullptr once the form is going away
  Win32FormPeer* form = nullptr;
  HWND hwnd = nullptr;
  HWND partner = nullptr;  // a spin edit's arrows, a combo box's edit field

 protected:
  template <class Model>
  Model& model() const {
    return static_cast<Model&>(*control);
  }
  // The text the window shows now.
  std::wstring shownText() const;
  // Tells assistive technology the control's name and description.
  void annotate();

  virtual const wchar_t* windowClass() const = 0;
  // Beyond WS_CHILD | WS_CLIPSIBLINGS.
  virtual DWORD style() const { return 0; }
  virtual DWORD exStyle() const { return 0; }
  // The window's rectangle for the control's bounds in the form.
  virtual Rect windowBounds(Rect bounds) const { return bounds; }
  // The caption as the window shows it.
  virtual std::wstring windowText() const;
  // The window was made: partners and the kind's own state.
  virtual void created(HWND /*formWindow*/, int /*id*/) {}
  virtual void showAtStart();
  // Position and visibility follow the parents too: re-applied for a
  // control and everything inside it.
  virtual void place();
  virtual void showEnabled();
  virtual void showCaption();
  // Checked, Items, Position and Range, for the kinds that have them.
  virtual void showOwn(Property /*property*/) {}
};

// The window for one control, by its kind; nullptr for a kind without one.
std::unique_ptr<ControlWindow> makeControlWindow(Control& control);

// One maker per kind, each in the file of its family.
std::unique_ptr<ControlWindow> makeBitButtonWindow(Control& control);
std::unique_ptr<ControlWindow> makeCheckBoxWindow(Control& control);
std::unique_ptr<ControlWindow> makeEditWindow(Control& control);
std::unique_ptr<ControlWindow> makeSpinEditWindow(Control& control);
std::unique_ptr<ControlWindow> makeMemoWindow(Control& control);
std::unique_ptr<ControlWindow> makeComboBoxWindow(Control& control);
std::unique_ptr<ControlWindow> makeTrackBarWindow(Control& control);
std::unique_ptr<ControlWindow> makeProgressBarWindow(Control& control);
std::unique_ptr<ControlWindow> makeSpeedButtonWindow(Control& control);
std::unique_ptr<ControlWindow> makeLabelWindow(Control& control);
std::unique_ptr<ControlWindow> makePanelWindow(Control& control);
std::unique_ptr<ControlWindow> makeBevelWindow(Control& control);
std::unique_ptr<ControlWindow> makeGroupBoxWindow(Control& control);
std::unique_ptr<ControlWindow> makeImageWindow(Control& control);

// The window class of the controls we draw ourselves.
const wchar_t* paintedClassName();
void registerPaintedClass();

// True while a native control is being updated from the model, so that the
// notifications the update itself causes (EN_CHANGE...) are not taken for
// the user's doing.
bool changingFromModel();

}  // namespace forms::win32
