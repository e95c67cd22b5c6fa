#include "forms/win32/FormWindow.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cctype>

#include "forms/Application.h"
#include "forms/Deliver.h"
#include "forms/win32/ButtonFace.h"
#include "forms/win32/Gdi.h"
#include "forms/win32/Win32Backend.h"
#include "platform/win32/StayOnTop.h"
#include "platform/win32/WideText.h"

namespace forms::win32 {

namespace {

using ::win32::narrow;
using ::win32::widen;

constexpr wchar_t kFormClass[] = L"QuirvencForm";
constexpr int kFirstControlId = 100;
// Window messages of the multimedia devices (MM_WIM_DATA and its kin).
constexpr UINT kFirstDeviceMessage = 0x3B5;
constexpr UINT kLastDeviceMessage = 0x3DF;
// How long the window manager is given, at most, to focus a window shown
// again (a busy machine can keep it from running for a while).
constexpr DWORD kFocusWaitMs = 1000;

std::vector<FormWindow*>& liveForms() {
  static std::vector<FormWindow*> forms;
  return forms;
}

void registerFormClass(WNDPROC proc) {
  static bool registered = false;
  if (registered) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
  if (!wc.hIcon) wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  // The caption's small icon from its own image, not the large one shrunk.
  wc.hIconSm = static_cast<HICON>(
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON,
                 GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kFormClass;
  registered = RegisterClassExW(&wc) != 0;
}

std::wstring windowText(HWND window) {
  std::wstring text(std::size_t(GetWindowTextLengthW(window)) + 1, L'\0');
  int length = GetWindowTextW(window, text.data(), int(text.size()));
  text.resize(std::size_t(std::max(length, 0)));
  return text;
}

// The letter after a caption's first single '&', upper-cased; 0 without one.
char mnemonicOf(const std::string& caption) {
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    unsigned char c = static_cast<unsigned char>(caption[i + 1]);
    return c < 128 ? char(std::toupper(c)) : 0;
  }
  return 0;
}

}  // namespace

FormWindow::FormWindow(Form& form, Win32Backend& backend)
    : form_(form), backend_(backend) {
  registerFormClass(windowProc);
  registerPaintedClass();
  const FormLayout& layout = form.layout();
  Form* main = app().mainForm();
  bool isMain = main == nullptr || main == &form;
  DWORD style = WS_CLIPCHILDREN;
  DWORD exStyle = 0;
  if (layout.border == Border::Dialog) {
    style |= WS_OVERLAPPED | WS_CAPTION | (layout.captionButtons ? WS_SYSMENU : 0);
    exStyle |= WS_EX_DLGMODALFRAME;
  } else {
    style |= WS_OVERLAPPEDWINDOW;
  }
  if (layout.stayOnTop) exStyle |= WS_EX_TOPMOST;
  // Not activated by a click until the pointer is over a part that takes
  // the focus on purpose (see allowActivation).
  keepsFocusAway_ = layout.stayOnTop;
  if (keepsFocusAway_) {
    exStyle |= WS_EX_NOACTIVATE;
    activationAllowed_ = false;
  }
  if (isMain) exStyle |= WS_EX_APPWINDOW;
  RECT outer{0, 0, form.clientWidth(), form.clientHeight()};
  AdjustWindowRectEx(&outer, style, FALSE, exStyle);
  // The other forms belong to the main window: they stay above it (it stays
  // on top of everything) and share its taskbar entry.
  HWND owner = isMain ? nullptr : reinterpret_cast<HWND>(main->handle());
  liveForms().push_back(this);
  hwnd_ = CreateWindowExW(exStyle, kFormClass, widen(form.caption()).c_str(), style,
                          form.left(), form.top(), outer.right - outer.left,
                          outer.bottom - outer.top, owner, nullptr,
                          GetModuleHandleW(nullptr), this);
  createControls();
  createTooltips();
}

FormWindow::~FormWindow() {
  liveForms().erase(std::remove(liveForms().begin(), liveForms().end(), this),
                    liveForms().end());
  if (hwnd_) {
    // No more events into a form that is going away.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    for (auto& cw : controls_) cw->control = nullptr;
    DestroyWindow(hwnd_);
  }
  for (auto& cw : controls_)
    if (cw->buffer) DeleteObject(cw->buffer);
}

FormWindow* FormWindow::fromHwnd(HWND window) {
  for (FormWindow* form : liveForms())
    if (form->hwnd_ == window) return form;
  return nullptr;
}

WindowHandle FormWindow::handle() const {
  return reinterpret_cast<WindowHandle>(hwnd_);
}

void FormWindow::createControls() {
  int id = kFirstControlId;
  for (Component* component : form_.components()) {
    auto* control = dynamic_cast<Control*>(component);
    if (!control) continue;
    auto cw = std::make_unique<ControlWindow>();
    cw->control = control;
    cw->form = this;
    createControlWindow(*cw, hwnd_, id++);
    if (!isPainted(control->kind())) {
      SetWindowSubclass(cw->hwnd, controlSubclass, 1, DWORD_PTR(cw.get()));
      if (cw->partner)
        SetWindowSubclass(cw->partner, controlSubclass, 1, DWORD_PTR(cw.get()));
    }
    controls_.push_back(std::move(cw));
  }
}

void FormWindow::createTooltips() {
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                             WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  for (auto& cw : controls_) updateTooltip(*cw);
}

void FormWindow::updateTooltip(ControlWindow& cw) {
  if (!tooltip_ || !cw.hwnd || !cw.control) return;
  std::wstring text = widen(cw.control->hint());
  for (HWND window :
       {cw.hwnd, cw.control->kind() == Kind::ComboBox ? cw.partner : nullptr}) {
    if (!window) continue;
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = hwnd_;
    tool.uId = reinterpret_cast<UINT_PTR>(window);
    SendMessageW(tooltip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    if (!cw.control->showHint() || text.empty()) continue;
    tool.lpszText = text.data();
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

ControlWindow* FormWindow::find(HWND window) const {
  if (!window) return nullptr;
  for (auto& cw : controls_)
    if (cw->hwnd == window || cw->partner == window) return cw.get();
  return nullptr;
}

ControlWindow* FormWindow::find(const Control* control) const {
  for (auto& cw : controls_)
    if (cw->control == control) return cw.get();
  return nullptr;
}

// --- the model changed --------------------------------------------------------

void FormWindow::formChanged(FormProperty property) {
  switch (property) {
    case FormProperty::Caption:
      SetWindowTextW(hwnd_, widen(form_.caption()).c_str());
      break;
    case FormProperty::Visible:
      if (form_.visible())
        show();
      else
        ShowWindow(hwnd_, SW_HIDE);
      break;
    case FormProperty::Bounds:
      applyBounds();
      break;
    case FormProperty::Enabled:
      EnableWindow(hwnd_, form_.enabled());
      break;
    case FormProperty::Cursor: {
      POINT p;
      GetCursorPos(&p);
      HWND under = WindowFromPoint(p);
      if (under && GetAncestor(under, GA_ROOT) == hwnd_) setCursor(under);
      break;
    }
  }
}

void FormWindow::show() {
  ShowWindow(hwnd_, SW_SHOW);
  SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(hwnd_);
}

void FormWindow::applyBounds() {
  FrameExtents frame = frameExtents();
  SetWindowPos(hwnd_, nullptr, form_.left(), form_.top(),
               form_.clientWidth() + frame.left + frame.right,
               form_.clientHeight() + frame.top + frame.bottom,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::controlChanged(Control& control, Property property) {
  ControlWindow* cw = find(&control);
  if (!cw) return;
  applyProperty(*cw, property);
  if (property == Property::Hint) updateTooltip(*cw);
  if (property == Property::Visible || property == Property::Bounds ||
      property == Property::Enabled)
    refreshInside(control, property);
}

void FormWindow::refreshInside(const Control& container, Property property) {
  for (auto& cw : controls_) {
    if (!cw->control) continue;
    for (const Control* p = cw->control->parent(); p; p = p->parent())
      if (p == &container) {
        applyProperty(*cw, property);
        break;
      }
  }
}

FrameExtents FormWindow::frameExtents() const {
  RECT outer, client;
  GetWindowRect(hwnd_, &outer);
  GetClientRect(hwnd_, &client);
  POINT origin{0, 0};
  ClientToScreen(hwnd_, &origin);
  return FrameExtents{origin.x - outer.left, origin.y - outer.top,
                      outer.right - (origin.x + client.right),
                      outer.bottom - (origin.y + client.bottom)};
}

Point FormWindow::clientOrigin() const {
  POINT origin{0, 0};
  ClientToScreen(hwnd_, &origin);
  return Point{origin.x, origin.y};
}

// --- keyboard focus -------------------------------------------------------------

std::vector<ControlWindow*> FormWindow::tabOrder() const {
  // Sorted by the tab position of each ancestor in its container, outermost
  // first; a row without its own position keeps its place among siblings.
  auto key = [this](const Control* control) {
    std::vector<int> path;
    for (const Control* c = control; c; c = c->parent()) {
      auto siblings = form_.children(c->parent());
      int index = int(std::find(siblings.begin(), siblings.end(), c) - siblings.begin());
      int order = c->row().options.tabOrder;
      path.insert(path.begin(), order >= 0 ? order : index);
    }
    return path;
  };
  std::vector<std::pair<std::vector<int>, ControlWindow*>> stops;
  for (auto& cw : controls_) {
    Control* c = cw->control;
    if (!c || !isFocusable(c->kind()) || !c->row().options.tabStop) continue;
    if (!c->showing() || !c->effectivelyEnabled()) continue;
    stops.emplace_back(key(c), cw.get());
  }
  std::stable_sort(stops.begin(), stops.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<ControlWindow*> out;
  for (auto& stop : stops) out.push_back(stop.second);
  return out;
}

void FormWindow::focusFirst() {
  auto stops = tabOrder();
  if (!stops.empty()) SetFocus(stops.front()->hwnd);
}

void FormWindow::focusEntered(ControlWindow& cw) {
  if (!cw.control || focused_ == &cw) return;
  ControlWindow* left = focused_;
  focused_ = &cw;
  // The focus moved from a field to another control of this form.
  if (left && left->control)
    if (auto* edit = dynamic_cast<Edit*>(left->control)) edit->userExit();
}

bool FormWindow::hasButton(bool isDefault) const {
  for (Component* c : form_.components())
    if (auto* button = dynamic_cast<BitButton*>(c))
      if (isDefault ? button->isDefault() : button->isCancel()) return true;
  return false;
}

// Alt+letter, as Windows' dialog manager does it: the next control after the
// focus (in creation order, wrapping) whose caption underlines the letter.
// A check box or button is clicked, as by the mouse; a group box hands the
// focus to the first control inside it.
bool FormWindow::handleMnemonic(WPARAM key) {
  bool letter = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
  if (!letter) return false;
  ControlWindow* current = find(GetFocus());
  std::size_t start = 0;
  for (std::size_t i = 0; i < controls_.size(); ++i)
    if (controls_[i].get() == current) start = i + 1;
  for (std::size_t n = 0; n < controls_.size(); ++n) {
    ControlWindow& cw = *controls_[(start + n) % controls_.size()];
    Control* c = cw.control;
    if (!c || !c->showing() || !c->effectivelyEnabled()) continue;
    Kind kind = c->kind();
    if (kind != Kind::CheckBox && kind != Kind::BitButton && kind != Kind::GroupBox)
      continue;
    if (mnemonicOf(c->caption()) != char(key)) continue;
    if (kind == Kind::GroupBox) {
      for (ControlWindow* stop : tabOrder())
        if (stop->control->parent() == c) {
          SetFocus(stop->hwnd);
          break;
        }
      return true;
    }
    SetFocus(cw.hwnd);
    SendMessageW(cw.hwnd, BM_CLICK, 0, 0);
    return true;
  }
  return false;
}

bool FormWindow::handleDialogKey(const MSG& msg) {
  if (msg.message == WM_SYSKEYDOWN) return handleMnemonic(msg.wParam);
  if (msg.message != WM_KEYDOWN) return false;
  ControlWindow* current = find(GetFocus());
  bool listOpen = current && current->control &&
                  current->control->kind() == Kind::ComboBox &&
                  SendMessageW(current->hwnd, CB_GETDROPPEDSTATE, 0, 0);
  switch (msg.wParam) {
    case VK_TAB: {
      auto stops = tabOrder();
      if (stops.empty()) return true;
      auto at = std::find(stops.begin(), stops.end(), current);
      bool back = GetKeyState(VK_SHIFT) < 0;
      std::size_t index = 0;
      if (at != stops.end()) {
        std::size_t i = std::size_t(at - stops.begin());
        index = back ? (i + stops.size() - 1) % stops.size() : (i + 1) % stops.size();
      }
      SetFocus(stops[index]->hwnd);
      return true;
    }
    case VK_RETURN:
      if (listOpen) return false;
      if (current && current->control && current->control->kind() == Kind::BitButton) {
        current->control->userClick();
        return true;
      }
      if (!hasButton(true)) return false;
      form_.userReturn();
      return true;
    case VK_ESCAPE:
      if (listOpen || !hasButton(false)) return false;
      form_.userEscape();
      return true;
    default:
      return false;
  }
}

// --- window procedures -----------------------------------------------------------

LRESULT CALLBACK FormWindow::windowProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
    auto* self = static_cast<FormWindow*>(create->lpCreateParams);
    self->hwnd_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, msg, wp, lp);
  return self->handleMessage(msg, wp, lp);
}

LRESULT CALLBACK FormWindow::controlSubclass(HWND window, UINT msg, WPARAM wp, LPARAM lp,
                                             UINT_PTR, DWORD_PTR data) {
  auto* cw = reinterpret_cast<ControlWindow*>(data);
  if (!cw->control) return DefSubclassProc(window, msg, wp, lp);
  switch (msg) {
    case WM_SETFOCUS:
      cw->form->focusEntered(*cw);
      break;
    case WM_CONTEXTMENU: {
      // The form's menu, not the edit field's own.
      POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      if (p.x == -1 && p.y == -1) GetCursorPos(&p);
      cw->form->form().userRightClick(Point{p.x, p.y});
      return 0;
    }
    case WM_LBUTTONDBLCLK:
      if (auto* combo = dynamic_cast<ComboBox*>(cw->control)) {
        LRESULT result = DefSubclassProc(window, msg, wp, lp);
        combo->userDblClick();
        return result;
      }
      break;
    case WM_MOUSELEAVE:
      cw->form->pointerLeft();
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(window, controlSubclass, 1);
      break;
    default:
      break;
  }
  return DefSubclassProc(window, msg, wp, lp);
}

LRESULT FormWindow::handleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg >= kFirstDeviceMessage && msg <= kLastDeviceMessage) {
    std::uintptr_t wParam = wp;
    std::intptr_t lParam = lp;
    if (backend_.filterDeviceMessage(msg, wParam, lParam))
      deliver([&] { form_.dispatchMessage(Message{msg, wParam, lParam}); });
    return 0;
  }
  if (msg == desktop::WM_PROGRAM_ENDED) {
    deliver([&] { form_.dispatchMessage(Message{msg, wp, std::intptr_t(lp)}); });
    return 0;
  }
  switch (msg) {
    case WM_COMMAND:
      return command(wp, lp);
    case WM_NOTIFY:
      return notify(lp);
    case WM_DRAWITEM:
      return drawItem(lp);
    case WM_HSCROLL:
      if (ControlWindow* cw = find(reinterpret_cast<HWND>(lp));
          cw && !changingFromModel())
        if (auto* track = dynamic_cast<TrackBar*>(cw->control))
          track->userSetPosition(int(SendMessageW(cw->hwnd, TBM_GETPOS, 0, 0)));
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
      if (HBRUSH brush =
              controlColour(reinterpret_cast<HDC>(wp), reinterpret_cast<HWND>(lp)))
        return reinterpret_cast<LRESULT>(brush);
      break;
    case WM_SETCURSOR:
      // The pointer always comes to a control before it clicks it: the
      // window can be activated by a click only while the pointer is over a
      // part that takes the focus on purpose. (Under wine the window
      // manager's focus request, which comes before the click itself, reads
      // the style.)
      if (keepsFocusAway_) hoverOver(reinterpret_cast<HWND>(wp));
      if (setCursor(reinterpret_cast<HWND>(wp))) return TRUE;
      break;
    case WM_MOUSELEAVE:
      pointerLeft();
      break;
    case WM_MOUSEACTIVATE:
      if (keepsFocusAway_) {
        POINT p;
        GetCursorPos(&p);
        HWND under = WindowFromPoint(p);
        if (!holdActivation_ && !clickActivates(under)) return MA_NOACTIVATE;
        // Wine asks so, as for a click on the menu bar (which this window
        // lacks), when the window manager offers the X focus; taking the
        // offer gives the window the X focus.
        if (LOWORD(lp) == HTMENU) xFocusTaken_ = true;
      }
      break;
    case WM_ACTIVATE:
      if (LOWORD(wp) == WA_INACTIVE) xFocusTaken_ = false;
      if (LOWORD(wp) != WA_INACTIVE && !HIWORD(wp)) {
        if (focused_ && focused_->control && IsWindowVisible(focused_->hwnd) &&
            IsWindowEnabled(focused_->hwnd))
          SetFocus(focused_->hwnd);
        else
          focusFirst();
        return 0;
      }
      break;
    case WM_CONTEXTMENU: {
      POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      if (p.x == -1 && p.y == -1) GetCursorPos(&p);
      form_.userRightClick(Point{p.x, p.y});
      return 0;
    }
    case WM_LBUTTONDOWN:
      backgroundPressed_ = true;
      return 0;
    case WM_LBUTTONUP:
      if (backgroundPressed_) {
        backgroundPressed_ = false;
        form_.userClick();
      }
      return 0;
    case WM_CHAR:
      if (wp < 128) {
        char key = char(wp);
        form_.userKeyPress(key);
      }
      return 0;
    case WM_CLOSE:
      form_.userRequestClose();
      return 0;
    case WM_ENDSESSION:
      if (wp) backend_.sessionEnding();
      return 0;
    case WM_WINDOWPOSCHANGED: {
      auto* pos = reinterpret_cast<WINDOWPOS*>(lp);
      if (!(pos->flags & SWP_NOMOVE)) {
        RECT r;
        GetWindowRect(hwnd_, &r);
        form_.peerMoved(r.left, r.top);
      }
      break;
    }
    case WM_GETMINMAXINFO: {
      // The small main window is shorter than the system's usual minimum.
      auto* info = reinterpret_cast<MINMAXINFO*>(lp);
      info->ptMinTrackSize.y = 0;
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcW(hwnd_, msg, wp, lp);
}

LRESULT FormWindow::command(WPARAM wp, LPARAM lp) {
  ControlWindow* cw = find(reinterpret_cast<HWND>(lp));
  if (!cw || !cw->control || changingFromModel()) return 0;
  Control& control = *cw->control;
  WORD code = HIWORD(wp);
  switch (control.kind()) {
    case Kind::BitButton:
    case Kind::CheckBox:
      if (code == BN_CLICKED) control.userClick();
      break;
    case Kind::Edit:
    case Kind::SpinEdit:
      if (code == EN_CHANGE)
        static_cast<Edit&>(control).userSetText(narrow(windowText(cw->hwnd)));
      break;
    case Kind::ComboBox: {
      auto& combo = static_cast<ComboBox&>(control);
      if (code == CBN_EDITCHANGE) combo.userSetText(narrow(windowText(cw->hwnd)));
      if (code == CBN_SELCHANGE)
        combo.userSelect(int(SendMessageW(cw->hwnd, CB_GETCURSEL, 0, 0)));
      break;
    }
    default:
      break;
  }
  return 0;
}

LRESULT FormWindow::notify(LPARAM lp) {
  auto* header = reinterpret_cast<NMHDR*>(lp);
  if (header->code != UDN_DELTAPOS) return 0;
  ControlWindow* cw = find(header->hwndFrom);
  if (cw && cw->control)
    if (auto* spin = dynamic_cast<SpinEdit*>(cw->control))
      spin->userStep(reinterpret_cast<NMUPDOWN*>(lp)->iDelta);
  return 1;  // the arrows keep no position of their own
}

LRESULT FormWindow::drawItem(LPARAM lp) {
  auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
  ControlWindow* cw = find(item->hwndItem);
  auto* button = cw ? dynamic_cast<BitButton*>(cw->control) : nullptr;
  if (!button) return FALSE;
  ButtonLook look;
  look.caption = widen(button->caption());
  look.font = fontFor(button->font());
  look.captionColor = toColorRef(button->font().color);
  look.picture = findPicture(button->row().options.picture);
  look.pictureBelowCaption = false;
  look.pressed = item->itemState & ODS_SELECTED;
  look.enabled = !(item->itemState & ODS_DISABLED);
  look.focused = item->itemState & ODS_FOCUS;
  look.isDefault = button->isDefault();
  drawButtonFace(item->hDC, item->rcItem, look);
  return TRUE;
}

HBRUSH FormWindow::controlColour(HDC dc, HWND window) {
  ControlWindow* cw = find(window);
  if (!cw || !cw->control) return nullptr;
  Control& control = *cw->control;
  if (auto* memo = dynamic_cast<Memo*>(&control); memo && memo->color() != clDefault) {
    COLORREF background = toColorRef(memo->color());
    SetBkColor(dc, background);
    SetTextColor(dc, toColorRef(memo->font().color));
    return brushFor(background);
  }
  if (control.kind() == Kind::CheckBox || control.kind() == Kind::GroupBox) {
    SetTextColor(dc, toColorRef(control.font().color));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return GetSysColorBrush(COLOR_BTNFACE);
  }
  return nullptr;
}

// A click on a scan button (a speed button) never activates the window;
// a click into a field, on the free area (the helper's menu) or on the frame
// does, as in any window.
bool FormWindow::clickActivates(HWND child) const {
  const ControlWindow* cw = find(child);
  return !(cw && cw->control && cw->control->kind() == Kind::SpeedButton);
}

void FormWindow::hoverOver(HWND child) {
  if (holdActivation_) return;
  bool allow = clickActivates(child);
  allowActivation(allow);
  if (!allow || !child) return;
  // Activation stays allowed until the pointer leaves that part: a focus
  // request the window manager makes for another reason (a dialog of ours
  // closing) must not take the focus from the game.
  TRACKMOUSEEVENT track{};
  track.cbSize = sizeof track;
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = child;
  TrackMouseEvent(&track);
}

void FormWindow::takeFocusOnPurpose() {
  if (!keepsFocusAway_) {
    SetForegroundWindow(hwnd_);
    return;
  }
  holdActivation_ = true;
  allowActivation(true);
  if (::win32::underWine() && !xFocusTaken_) {
    // Under wine only the window manager gives a window the X focus, and a
    // click on a scan button did not ask it to, nor did a click that came
    // before the window allowed activation (wine's foreground may be this
    // window all the same). A window shown again is one it focuses (the
    // click was the latest user action). Meanwhile only the system's own
    // messages are handled: no scan step moves the pointer.
    ShowWindow(hwnd_, SW_HIDE);
    ShowWindow(hwnd_, SW_SHOW);
    DWORD start = GetTickCount();
    MSG msg;
    while (!xFocusTaken_ && GetTickCount() - start < kFocusWaitMs) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
      PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
    }
  }
  SetForegroundWindow(hwnd_);
  holdActivation_ = false;
}

void FormWindow::pointerLeft() {
  if (!keepsFocusAway_ || holdActivation_) return;
  POINT p;
  GetCursorPos(&p);
  HWND under = WindowFromPoint(p);
  // Onto another part of this window that takes the focus: still allowed.
  if (under && GetAncestor(under, GA_ROOT) == hwnd_ && clickActivates(under)) return;
  allowActivation(false);
}

void FormWindow::allowActivation(bool allow) {
  if (allow == activationAllowed_) return;
  activationAllowed_ = allow;
  LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_EXSTYLE);
  style = allow ? style & ~LONG_PTR(WS_EX_NOACTIVATE) : style | WS_EX_NOACTIVATE;
  SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, style);
}

bool FormWindow::setCursor(HWND window) {
  if (form_.cursor() == Cursor::HourGlass) {
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    return true;
  }
  ControlWindow* cw = find(window);
  if (cw && cw->control && cw->control->cursor() == Cursor::HandPoint) {
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    return true;
  }
  return false;
}

}  // namespace forms::win32
