#include "forms/win32/ControlWindow.h"

#include <commctrl.h>

#include "forms/Form.h"
#include "forms/win32/Gdi.h"
#include "platform/win32/WideText.h"

namespace forms::win32 {

namespace {

using desktop::win32::widen;

int modelChanges = 0;

struct FromModel {
  FromModel() { ++modelChanges; }
  ~FromModel() { --modelChanges; }
  FromModel(const FromModel&) = delete;
  FromModel& operator=(const FromModel&) = delete;
};

constexpr int kSpinArrowsWidth = 16;
constexpr int kComboListHeight = 200;

// Memo lines are "\n"-separated in the model, "\r\n" in an EDIT.
std::wstring editText(const Control& control) {
  std::wstring text = widen(control.caption());
  if (control.kind() != Kind::Memo) return text;
  std::wstring out;
  for (wchar_t c : text) {
    if (c == L'\n') out += L'\r';
    out += c;
  }
  return out;
}

DWORD styleFor(const Control& control) {
  DWORD common = WS_CHILD | WS_CLIPSIBLINGS;
  const Options& o = control.row().options;
  switch (control.kind()) {
    case Kind::BitButton:
      return common | WS_TABSTOP | BS_OWNERDRAW;
    case Kind::CheckBox:
      return common | WS_TABSTOP | BS_CHECKBOX | BS_NOTIFY;
    case Kind::Edit:
    case Kind::SpinEdit:
      return common | (o.tabStop ? WS_TABSTOP : 0) | ES_AUTOHSCROLL;
    case Kind::ComboBox:
      return common | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
    case Kind::TrackBar:
      return common | WS_TABSTOP | TBS_HORZ | TBS_TOP | TBS_AUTOTICKS;
    case Kind::ProgressBar:
      return common;
    case Kind::Memo:
      return common | ES_MULTILINE | (o.readOnly ? ES_READONLY : 0);
    default:
      return common;  // drawn by us
  }
}

const wchar_t* nativeClass(Kind kind) {
  switch (kind) {
    case Kind::BitButton:
    case Kind::CheckBox:
      return L"BUTTON";
    case Kind::Edit:
    case Kind::SpinEdit:
    case Kind::Memo:
      return L"EDIT";
    case Kind::ComboBox:
      return L"COMBOBOX";
    case Kind::TrackBar:
      return TRACKBAR_CLASSW;
    case Kind::ProgressBar:
      return PROGRESS_CLASSW;
    default:
      return paintedClassName();
  }
}

void applyRange(ControlWindow& cw) {
  if (auto* track = dynamic_cast<TrackBar*>(cw.control)) {
    SendMessageW(cw.hwnd, TBM_SETRANGEMIN, FALSE, track->minValue());
    SendMessageW(cw.hwnd, TBM_SETRANGEMAX, FALSE, track->maxValue());
    if (track->frequency() > 0)
      SendMessageW(cw.hwnd, TBM_SETTICFREQ, track->frequency(), 0);
    SendMessageW(cw.hwnd, TBM_SETPOS, TRUE, track->position());
  } else if (auto* progress = dynamic_cast<ProgressBar*>(cw.control)) {
    SendMessageW(cw.hwnd, PBM_SETRANGE32, progress->minValue(), progress->maxValue());
    SendMessageW(cw.hwnd, PBM_SETPOS, progress->position(), 0);
  }
}

void applyItems(ControlWindow& cw) {
  auto* combo = dynamic_cast<ComboBox*>(cw.control);
  if (!combo) return;
  SendMessageW(cw.hwnd, CB_RESETCONTENT, 0, 0);
  for (const std::string& item : combo->items())
    SendMessageW(cw.hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(widen(item).c_str()));
  // Emptying the list also empties the edit field: put the model's back.
  SetWindowTextW(cw.hwnd, widen(combo->text()).c_str());
}

}  // namespace

bool changingFromModel() {
  return modelChanges > 0;
}

bool isPainted(Kind kind) {
  return kind == Kind::SpeedButton || kind == Kind::Label || kind == Kind::Panel ||
         kind == Kind::Bevel || kind == Kind::Image || kind == Kind::GroupBox;
}

bool isFocusable(Kind kind) {
  switch (kind) {
    case Kind::BitButton:
    case Kind::CheckBox:
    case Kind::Edit:
    case Kind::SpinEdit:
    case Kind::ComboBox:
    case Kind::TrackBar:
    case Kind::Memo:
      return true;
    default:
      return false;
  }
}

void createControlWindow(ControlWindow& cw, HWND formWindow, int id) {
  FromModel guard;
  Control& control = *cw.control;
  Rect r = control.boundsInForm();
  int width = r.width(), height = r.height();
  if (control.kind() == Kind::SpinEdit) width -= kSpinArrowsWidth;
  if (control.kind() == Kind::ComboBox) height += kComboListHeight;
  DWORD exStyle = 0;
  if (control.kind() == Kind::Edit || control.kind() == Kind::SpinEdit ||
      control.kind() == Kind::Memo)
    exStyle = WS_EX_CLIENTEDGE;
  // Controls we draw carry their caption as window text too, for screen
  // readers and for the tests that look at windows from outside.
  std::wstring text = editText(control);
  cw.hwnd = CreateWindowExW(exStyle, nativeClass(control.kind()), text.c_str(),
                            styleFor(control), r.left, r.top, width, height, formWindow,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                            GetModuleHandleW(nullptr), &cw);
  if (!cw.hwnd) return;
  if (isPainted(control.kind())) SetWindowLongPtrW(cw.hwnd, GWLP_USERDATA, LONG_PTR(&cw));
  // Later rows lie above earlier ones, as a container's children lie above it.
  SetWindowPos(cw.hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SendMessageW(cw.hwnd, WM_SETFONT, WPARAM(fontFor(control.font())), FALSE);

  switch (control.kind()) {
    case Kind::SpinEdit: {
      auto& spin = static_cast<SpinEdit&>(control);
      cw.partner = CreateWindowExW(
          0, UPDOWN_CLASSW, L"", WS_CHILD | WS_CLIPSIBLINGS | UDS_ARROWKEYS,
          r.right - kSpinArrowsWidth, r.top, kSpinArrowsWidth, r.height(), formWindow,
          reinterpret_cast<HMENU>(INT_PTR(id)), GetModuleHandleW(nullptr), nullptr);
      // Up is +1: the arrows only report steps, the model keeps the value.
      SendMessageW(cw.partner, UDM_SETRANGE32, spin.minValue(), spin.maxValue());
      SetWindowPos(cw.partner, HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      break;
    }
    case Kind::ComboBox: {
      COMBOBOXINFO info{};
      info.cbSize = sizeof info;
      if (GetComboBoxInfo(cw.hwnd, &info)) cw.partner = info.hwndItem;
      applyItems(cw);
      break;
    }
    case Kind::CheckBox:
      SendMessageW(
          cw.hwnd, BM_SETCHECK,
          static_cast<CheckBox&>(control).checked() ? BST_CHECKED : BST_UNCHECKED, 0);
      break;
    case Kind::TrackBar:
    case Kind::ProgressBar:
      applyRange(cw);
      break;
    default:
      break;
  }
  applyEnabled(cw);
  if (control.showing()) {
    ShowWindow(cw.hwnd, SW_SHOWNA);
    if (cw.partner && control.kind() == Kind::SpinEdit) ShowWindow(cw.partner, SW_SHOWNA);
  }
}

void applyPlacement(ControlWindow& cw) {
  Control& control = *cw.control;
  Rect r = control.boundsInForm();
  int width = r.width(), height = r.height();
  if (control.kind() == Kind::SpinEdit) width -= kSpinArrowsWidth;
  if (control.kind() == Kind::ComboBox) height += kComboListHeight;
  UINT show = control.showing() ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
  SetWindowPos(cw.hwnd, nullptr, r.left, r.top, width, height,
               SWP_NOZORDER | SWP_NOACTIVATE | show);
  if (control.kind() == Kind::SpinEdit && cw.partner)
    SetWindowPos(cw.partner, nullptr, r.right - kSpinArrowsWidth, r.top, kSpinArrowsWidth,
                 r.height(), SWP_NOZORDER | SWP_NOACTIVATE | show);
  if (isPainted(control.kind())) InvalidateRect(cw.hwnd, nullptr, TRUE);
}

void applyEnabled(ControlWindow& cw) {
  // Controls we draw stay enabled for the system: they paint themselves
  // greyed and ignore input, and a right-click on them still reaches the
  // form's menu.
  if (isPainted(cw.control->kind())) {
    InvalidateRect(cw.hwnd, nullptr, TRUE);
    return;
  }
  BOOL enabled = cw.control->effectivelyEnabled();
  EnableWindow(cw.hwnd, enabled);
  if (cw.partner && cw.control->kind() == Kind::SpinEdit)
    EnableWindow(cw.partner, enabled);
}

void applyProperty(ControlWindow& cw, Property property) {
  if (!cw.hwnd) return;
  FromModel guard;
  Control& control = *cw.control;
  switch (property) {
    case Property::Caption:
    case Property::Lines:
      if (isPainted(control.kind())) {
        SetWindowTextW(cw.hwnd, editText(control).c_str());
        InvalidateRect(cw.hwnd, nullptr, TRUE);
      } else {
        std::wstring text = editText(control);
        std::wstring shown(std::size_t(GetWindowTextLengthW(cw.hwnd)) + 1, L'\0');
        GetWindowTextW(cw.hwnd, shown.data(), int(shown.size()));
        shown.resize(shown.size() - 1);
        // Left alone when equal, so the caret stays where the user typed.
        if (shown != text) SetWindowTextW(cw.hwnd, text.c_str());
        if (control.kind() == Kind::BitButton) InvalidateRect(cw.hwnd, nullptr, TRUE);
      }
      break;
    case Property::Enabled:
      applyEnabled(cw);
      break;
    case Property::Visible:
    case Property::Bounds:
      applyPlacement(cw);
      break;
    case Property::Font:
      SendMessageW(cw.hwnd, WM_SETFONT, WPARAM(fontFor(control.font())), FALSE);
      InvalidateRect(cw.hwnd, nullptr, TRUE);
      break;
    case Property::Checked:
      if (auto* box = dynamic_cast<CheckBox*>(&control))
        SendMessageW(cw.hwnd, BM_SETCHECK, box->checked() ? BST_CHECKED : BST_UNCHECKED,
                     0);
      break;
    case Property::Items:
      applyItems(cw);
      break;
    case Property::Position:
    case Property::Range:
      applyRange(cw);
      break;
    case Property::Picture:
    case Property::Color:
    case Property::Cursor:
      InvalidateRect(cw.hwnd, nullptr, TRUE);
      break;
    case Property::Hint:
      break;  // the form's tooltip reads it
  }
}

}  // namespace forms::win32
