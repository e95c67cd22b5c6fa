// SPDX-License-Identifier: GPL-3.0-or-later
// The Win32 realization of one form: its native window and the windows of
// its controls, kept in step with the form's model. Its window procedure
// turns what the user does into the form layer's user*() calls. The class's
// parts: Win32FormPeer.cpp (life and model changes), FormPeerMessages.cpp
// (the window procedures), FormPeerKeyboard.cpp (focus and dialog keys),
// FormPeerActivation.cpp (a window that keeps the focus away).
#pragma once

#include "forms/Backend.h"
#include "forms/Form.h"
#include "forms/win32/ControlWindow.h"

#include <windows.h>

#include <memory>
#include <vector>

namespace forms::win32 {

class Win32Backend;

class Win32FormPeer final : public FormPeer {
 public:
  Win32FormPeer(Form& form, Win32Backend& backend);
  ~Win32FormPeer() override;

  WindowHandle handle() const override;
  void formChanged(FormProperty property) override;
  void controlChanged(Control& control, Property property) override;
  FrameExtents frameExtents() const override;
  Point clientToScreen(Point client) const override;
  Rect outerRect() const override;

  Form& form() const { return form_; }
  HWND hwnd() const { return hwnd_; }
  static Win32FormPeer* fromHwnd(HWND window);

  // Tab, Return, Escape and Alt+letter typed anywhere in the form, before
  // the focused control sees them. True when the key was used.
  bool handleDialogKey(const MSG& msg);
  // A native control of this form received the keyboard focus.
  void focusEntered(ControlWindow& cw);
  // The pointer left a control of this form (WM_MOUSELEAVE).
  void pointerLeft();
  // Makes the window the foreground window with the keyboard focus, for the
  // helper (the pop-up menu), also when the click that asked for it did not
  // activate it.
  void takeFocusOnPurpose();

 private:
  static LRESULT CALLBACK windowProc(HWND window, UINT msg, WPARAM wp, LPARAM lp);
  static LRESULT CALLBACK controlSubclass(HWND window, UINT msg, WPARAM wp, LPARAM lp,
                                          UINT_PTR id, DWORD_PTR data);
  LRESULT handleMessage(UINT msg, WPARAM wp, LPARAM lp);
  LRESULT command(WPARAM wp, LPARAM lp);
  LRESULT notify(LPARAM lp);
  LRESULT drawItem(LPARAM lp);
  HBRUSH controlColour(HDC dc, HWND window);
  void openMenu(LPARAM lp);
  bool setCursor(HWND window);
  bool clickActivates(HWND child) const;
  void hoverOver(HWND child);
  void allowActivation(bool allow);
  void createControls();
  void createTooltips();
  void updateTooltip(ControlWindow& cw);
  void show();
  void applyBounds();
  FrameExtents displayFrame() const;
  void focusFirst();
  std::vector<ControlWindow*> tabOrder() const;
  bool hasButton(bool isDefault) const;
  bool handleMnemonic(WPARAM key);
  ControlWindow* find(HWND window) const;
  ControlWindow* find(const Control* control) const;
  void refreshInside(const Control& container, Property property);

  Form& form_;
  Win32Backend& backend_;
  HWND hwnd_ = nullptr;
  HWND tooltip_ = nullptr;
  std::vector<std::unique_ptr<ControlWindow>> controls_;
  ControlWindow* focused_ = nullptr;
  bool backgroundPressed_ = false;
  // An always-on-top window is used like an on-screen keyboard: a click on
  // its scan buttons leaves the keyboard focus with the game.
  bool keepsFocusAway_ = false;
  bool activationAllowed_ = true;  // WS_EX_NOACTIVATE is off
  bool holdActivation_ = false;    // taking the focus on purpose
  // Under wine: the window manager's latest offer of the X input focus was
  // taken and nothing has deactivated the window since. (Wine's foreground
  // alone does not say it: a click activates the window there without it.)
  bool xFocusTaken_ = false;
};

}  // namespace forms::win32
