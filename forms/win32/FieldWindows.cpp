// SPDX-License-Identifier: GPL-3.0-or-later
// The system's text fields: the edit field, the spin edit (an edit field
// with up-down arrows beside it), the memo and the combo box.
#include "forms/win32/ControlWindow.h"

#include <commctrl.h>

#include "forms/win32/Gdi.h"
#include "platform/win32/DisplayScale.h"
#include "platform/win32/WideText.h"

namespace forms::win32 {

namespace {

using desktop::win32::narrow;
using desktop::win32::toDisplay;
using desktop::win32::widen;

// In layout pixels, as the control's bounds.
constexpr int kSpinArrowsWidth = 16;
// The height the open list adds to the combo box's window.
constexpr int kComboListHeight = 200;

// A one-line field that passes its text to the model after each change and tells it when the focus
// leaves. The spin edit builds on it and adds only the arrows.
class EditWindow : public ControlWindow {
 public:
  using ControlWindow::ControlWindow;

  bool focusable() const override { return true; }

  void command(WORD code) override {
    // EN_CHANGE comes after the edit, so the window already holds the new text. It also comes when
    // the text is set by program, which changingFromModel() tells apart.
    if (code == EN_CHANGE) model<Edit>().userSetText(narrow(shownText()));
  }

  void focusLeft() override { model<Edit>().userExit(); }

 protected:
  const wchar_t* windowClass() const override { return L"EDIT"; }
  DWORD style() const override {
    return (control->row().options.tabStop ? WS_TABSTOP : 0) | ES_AUTOHSCROLL;
  }
  DWORD exStyle() const override { return WS_EX_CLIENTEDGE; }
};

// Two windows for one control: the field keeps the left part of the bounds, the arrows take the
// right. The arrows have no buddy style that would tie them to the field, so each method that
// places, shows or enables the field does the same for them.
class SpinEditWindow final : public EditWindow {
 public:
  using EditWindow::EditWindow;

  LRESULT notify(const NMHDR& header) override {
    if (header.code != UDN_DELTAPOS) return 0;
    // The cast holds only after the code was checked: NMUPDOWN begins with the header. The delta
    // is signed, so one call serves both arrows.
    model<SpinEdit>().userStep(reinterpret_cast<const NMUPDOWN&>(header).iDelta);
    return 1;  // the arrows keep no position of their own
  }

 protected:
  Rect windowBounds(Rect bounds) const override {
    // At 100 %, a control 100 wide gets a field of 84 and arrows of 16.
    bounds.right -= toDisplay(kSpinArrowsWidth);
    return bounds;
  }

  void created(HWND formWindow, int id) override {
    auto& spin = model<SpinEdit>();
    Rect r = displayRect(spin.boundsInForm());
    const int arrowsWidth = toDisplay(kSpinArrowsWidth);
    // Made without WS_VISIBLE, so it stays hidden until showAtStart() or place(). It shares the
    // field's id.
    partner = CreateWindowExW(
        0, UPDOWN_CLASSW, L"", WS_CHILD | WS_CLIPSIBLINGS | UDS_ARROWKEYS,
        r.right - arrowsWidth, r.top, arrowsWidth, r.height(), formWindow,
        reinterpret_cast<HMENU>(INT_PTR(id)), GetModuleHandleW(nullptr), nullptr);
    // Up is +1: the arrows only report steps, the model keeps the value.
    SendMessageW(partner, UDM_SETRANGE32, spin.minValue(), spin.maxValue());
    SetWindowPos(partner, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }

  void showAtStart() override {
    EditWindow::showAtStart();
    if (partner) ShowWindow(partner, SW_SHOWNA);
  }

  void place() override {
    EditWindow::place();
    if (!partner) return;
    // Taken from the control's full bounds, not from windowBounds(), which has the arrows' width
    // cut off already.
    Rect r = displayRect(control->boundsInForm());
    const int arrowsWidth = toDisplay(kSpinArrowsWidth);
    UINT show = control->showing() ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
    SetWindowPos(partner, nullptr, r.right - arrowsWidth, r.top, arrowsWidth, r.height(),
                 SWP_NOZORDER | SWP_NOACTIVATE | show);
  }

  void showEnabled() override {
    EditWindow::showEnabled();
    if (partner) EnableWindow(partner, control->effectivelyEnabled());
  }
};

class MemoWindow final : public ControlWindow {
 public:
  using ControlWindow::ControlWindow;

  bool focusable() const override { return true; }

  HBRUSH colours(HDC dc) override {
    auto& memo = model<Memo>();
    // With the default colour the system keeps its own text and background colours, so the font's
    // colour is not used either.
    if (memo.color() == clDefault) return nullptr;
    COLORREF background = toColorRef(memo.color());
    SetBkColor(dc, background);
    SetTextColor(dc, toColorRef(memo.font().color));
    // The brush fills what the text does not cover, and so must match the colour set for the text
    // background.
    return brushFor(background);
  }

 protected:
  const wchar_t* windowClass() const override { return L"EDIT"; }
  DWORD style() const override {
    // Without ES_AUTOHSCROLL a multi-line field wraps long lines at its width.
    return ES_MULTILINE | (control->row().options.readOnly ? ES_READONLY : 0);
  }
  DWORD exStyle() const override { return WS_EX_CLIENTEDGE; }

  // Lines are "\n"-separated in the model, "\r\n" in an EDIT.
  std::wstring windowText() const override {
    std::wstring text = ControlWindow::windowText();
    std::wstring out;
    // "a\nb" becomes "a\r\nb". A "\r\n" in the model would get a second "\r", so its lines must be
    // separated by "\n" alone.
    for (wchar_t c : text) {
      if (c == L'\n') out += L'\r';
      out += c;
    }
    return out;
  }
};

// An editable field with a list. Typing and choosing reach the model by different calls, and the
// field inside is kept as partner so that it gets the control's name and hint too.
class ComboBoxWindow final : public ControlWindow {
 public:
  using ControlWindow::ControlWindow;

  bool focusable() const override { return true; }
  bool keepsDialogKeys() const override {
    return SendMessageW(hwnd, CB_GETDROPPEDSTATE, 0, 0);
  }
  HWND hintedPartner() const override { return partner; }

  void command(WORD code) override {
    auto& combo = model<ComboBox>();
    if (code == CBN_EDITCHANGE) combo.userSetText(narrow(shownText()));
    // At CBN_SELCHANGE the field does not show the chosen item yet, so the index is passed on and
    // not the text.
    if (code == CBN_SELCHANGE)
      combo.userSelect(int(SendMessageW(hwnd, CB_GETCURSEL, 0, 0)));
  }

  void doubleClicked() override { model<ComboBox>().userDblClick(); }

 protected:
  const wchar_t* windowClass() const override { return L"COMBOBOX"; }
  DWORD style() const override {
    return WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
  }
  Rect windowBounds(Rect bounds) const override {
    // A drop-down combo box's window height includes its open list: at 100 %, bounds 24 high make
    // a window of 224, though the closed control looks no taller.
    bounds.bottom += toDisplay(kComboListHeight);
    return bounds;
  }

  void created(HWND, int) override {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    // If the call fails, partner stays null and only the outer window is named.
    if (GetComboBoxInfo(hwnd, &info)) partner = info.hwndItem;
    showItems();
  }

  void showOwn(Property property) override {
    if (property == Property::Items) showItems();
  }

 private:
  // Replaces the whole list, so no item is left from before and the model's order is kept.
  void showItems() {
    auto& combo = model<ComboBox>();
    SendMessageW(hwnd, CB_RESETCONTENT, 0, 0);
    for (const std::string& item : combo.items())
      SendMessageW(hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(widen(item).c_str()));
    // Emptying the list also empties the edit field: put the model's back.
    SetWindowTextW(hwnd, widen(combo.text()).c_str());
  }
};

}  // namespace

std::unique_ptr<ControlWindow> makeEditWindow(Control& control) {
  return std::make_unique<EditWindow>(control);
}

std::unique_ptr<ControlWindow> makeSpinEditWindow(Control& control) {
  return std::make_unique<SpinEditWindow>(control);
}

std::unique_ptr<ControlWindow> makeMemoWindow(Control& control) {
  return std::make_unique<MemoWindow>(control);
}

std::unique_ptr<ControlWindow> makeComboBoxWindow(Control& control) {
  return std::make_unique<ComboBoxWindow>(control);
}

}  // namespace forms::win32
