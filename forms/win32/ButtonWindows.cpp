// SPDX-License-Identifier: GPL-3.0-or-later
// The system's buttons: the bitmap button (drawn by us inside a BUTTON, for
// its picture) and the check box.
#include "forms/win32/ControlWindow.h"

#include "forms/win32/ButtonFace.h"
#include "forms/win32/Gdi.h"
#include "platform/win32/WideText.h"

namespace forms::win32 {

namespace {

// Ties two kinds of BUTTON window to their models. A click on either goes to the model's
// userClick(), and what the window shows comes from the model in turn. The bitmap button is
// owner-drawn: drawItem() gathers a ButtonLook for each paint and hands it to drawButtonFace().
// The check box is drawn by the system, which is only told the tick and the colours.
class BitButtonWindow final : public ControlWindow {
 public:
  using ControlWindow::ControlWindow;

  bool focusable() const override { return true; }
  Mnemonic mnemonic() const override { return Mnemonic::Press; }
  bool pressedByReturn() const override { return true; }

  void command(WORD code) override {
    if (code == BN_CLICKED) control->userClick();
  }

  // Pressed, disabled and focused come from the system's item state, the rest from the model at
  // the time of painting, so no look is kept between paints.
  bool drawItem(const DRAWITEMSTRUCT& item) override {
    auto& button = model<BitButton>();
    ButtonLook look;
    look.caption = desktop::win32::widen(button.caption());
    look.font = fontFor(button.font());
    look.captionColor = toColorRef(button.font().color);
    look.picture = findPicture(button.row().options.picture);
    look.pictureBelowCaption = false;
    look.pressed = item.itemState & ODS_SELECTED;
    look.enabled = !(item.itemState & ODS_DISABLED);
    look.focused = item.itemState & ODS_FOCUS;
    look.isDefault = button.isDefault();
    drawButtonFace(item.hDC, item.rcItem, look);
    return true;
  }

 protected:
  const wchar_t* windowClass() const override { return L"BUTTON"; }
  DWORD style() const override { return WS_TABSTOP | BS_OWNERDRAW; }
  void showCaption() override {
    ControlWindow::showCaption();
    // The face is painted by drawItem() from the model's caption, so a new caption needs a repaint
    // of the whole button.
    InvalidateRect(hwnd, nullptr, TRUE);
  }
};

class CheckBoxWindow final : public ControlWindow {
 public:
  using ControlWindow::ControlWindow;

  bool focusable() const override { return true; }
  Mnemonic mnemonic() const override { return Mnemonic::Press; }

  void command(WORD code) override {
    if (code == BN_CLICKED) control->userClick();
  }

  // The text background and the returned brush are the same colour, so no box shows behind the
  // caption.
  HBRUSH colours(HDC dc) override {
    SetTextColor(dc, toColorRef(control->font().color));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return GetSysColorBrush(COLOR_BTNFACE);
  }

 protected:
  const wchar_t* windowClass() const override { return L"BUTTON"; }
  // BS_CHECKBOX, unlike BS_AUTOCHECKBOX, does not tick itself on a click: the tick changes only
  // when showChecked() sends the model's state.
  DWORD style() const override { return WS_TABSTOP | BS_CHECKBOX | BS_NOTIFY; }
  void created(HWND, int) override { showChecked(); }
  void showOwn(Property property) override {
    if (property == Property::Checked) showChecked();
  }

 private:
  void showChecked() {
    SendMessageW(hwnd, BM_SETCHECK,
                 model<CheckBox>().checked() ? BST_CHECKED : BST_UNCHECKED, 0);
  }
};

}  // namespace

std::unique_ptr<ControlWindow> makeBitButtonWindow(Control& control) {
  return std::make_unique<BitButtonWindow>(control);
}

std::unique_ptr<ControlWindow> makeCheckBoxWindow(Control& control) {
  return std::make_unique<CheckBoxWindow>(control);
}

}  // namespace forms::win32
