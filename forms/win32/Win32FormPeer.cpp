// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/win32/Win32FormPeer.h"

#include <commctrl.h>

#include <algorithm>

#include "forms/Application.h"
#include "forms/win32/Win32Backend.h"
#include "platform/win32/DisplayScale.h"
#include "platform/win32/WideText.h"

namespace forms::win32 {

namespace {

using desktop::win32::frameToLayout;
using desktop::win32::toDisplay;
using desktop::win32::widen;

// Builds a form's native window, control windows and tooltips from the model, then carries later
// model changes over to them. The order of construction matters: the controls are children of the
// form's window, and the tooltips attach to the finished controls. After that, formChanged and
// controlChanged are the ways in for changes, the latter finding the control's window by a search
// through controls_. Sizes are layout pixels and pass through toDisplay; the form's position is in
// screen pixels and is used as it is.
constexpr wchar_t kFormClass[] = L"QuirvencForm";
constexpr int kFirstControlId = 100;

// The forms fromHwnd searches. A form is listed from just before its window is created until its
// destructor starts.
std::vector<Win32FormPeer*>& liveForms() {
  static std::vector<Win32FormPeer*> forms;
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
  // A class background given as a system colour is its index plus one, so that index 0 differs
  // from "no brush".
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kFormClass;
  // If registration fails this stays false, and the next form tries again.
  registered = RegisterClassExW(&wc) != 0;
}

}  // namespace

Win32FormPeer::Win32FormPeer(Form& form, Win32Backend& backend)
    : form_(form), backend_(backend) {
  registerFormClass(windowProc);
  registerPaintedClass();
  const FormLayout& layout = form.layout();
  Form* main = app().mainForm();
  // Without a main form yet, this one counts as the main one. That also guards main->handle()
  // below, which is reached only when main is not null.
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
  // activationAllowed_ mirrors the absence of WS_EX_NOACTIVATE, so the style and the flag have to
  // change together.
  if (keepsFocusAway_) {
    exStyle |= WS_EX_NOACTIVATE;
    activationAllowed_ = false;
  }
  if (isMain) exStyle |= WS_EX_APPWINDOW;
  // The client area starts at (0, 0) and grows outwards, so left and top turn negative. With
  // 8-pixel borders, a width of 300 becomes -8 to 308, and the difference gives the outer width of
  // 316.
  RECT outer{0, 0, toDisplay(form.clientWidth()), toDisplay(form.clientHeight())};
  AdjustWindowRectEx(&outer, style, FALSE, exStyle);
  // The other forms belong to the main window: they stay above it (it stays
  // on top of everything) and share its taskbar entry.
  HWND owner = isMain ? nullptr : reinterpret_cast<HWND>(main->handle());
  liveForms().push_back(this);
  // `this` travels as the creation parameter because messages reach the window procedure before
  // the call returns and hwnd_ is assigned here. Without WS_VISIBLE the window stays hidden until
  // show().
  hwnd_ = CreateWindowExW(exStyle, kFormClass, widen(form.caption()).c_str(), style,
                          form.left(), form.top(), outer.right - outer.left,
                          outer.bottom - outer.top, owner, nullptr,
                          GetModuleHandleW(nullptr), this);
  createControls();
  createTooltips();
}

Win32FormPeer::~Win32FormPeer() {
  liveForms().erase(std::remove(liveForms().begin(), liveForms().end(), this),
                    liveForms().end());
  if (hwnd_) {
    // No more events into a form that is going away.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    // Destroying the form's window also destroys its children, whose subclass procedures still
    // hold these ControlWindow pointers. The objects outlive the call, as controls_ is freed only
    // after this body; the null tells code that the model's control is no longer to be used.
    for (auto& cw : controls_) cw->control = nullptr;
    DestroyWindow(hwnd_);
  }
}

Win32FormPeer* Win32FormPeer::fromHwnd(HWND window) {
  for (Win32FormPeer* form : liveForms())
    if (form->hwnd_ == window) return form;
  return nullptr;
}

WindowHandle Win32FormPeer::handle() const {
  return reinterpret_cast<WindowHandle>(hwnd_);
}

// Only components that get a window use up an id, so the ids run on from 100 without gaps in
// component order.
void Win32FormPeer::createControls() {
  int id = kFirstControlId;
  for (Component* component : form_.components()) {
    auto* control = dynamic_cast<Control*>(component);
    if (!control) continue;
    std::unique_ptr<ControlWindow> cw = makeControlWindow(*control);
    if (!cw) continue;
    cw->form = this;
    cw->create(hwnd_, id++);
    // The subclass data is the ControlWindow's address, which stays the same when the unique_ptr
    // moves into controls_ and when the vector grows. A partner window gets the same data, so
    // messages of both lead to one control.
    if (!cw->painted()) {
      SetWindowSubclass(cw->hwnd, controlSubclass, 1, DWORD_PTR(cw.get()));
      if (cw->partner)
        SetWindowSubclass(cw->partner, controlSubclass, 1, DWORD_PTR(cw.get()));
    }
    controls_.push_back(std::move(cw));
  }
}

void Win32FormPeer::createTooltips() {
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                             WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  for (auto& cw : controls_) updateTooltip(*cw);
}

// Serves both the first set-up and a changed hint: the old tool is removed first, then added again
// only if there is a hint to show.
void Win32FormPeer::updateTooltip(ControlWindow& cw) {
  if (!tooltip_ || !cw.hwnd || !cw.control) return;
  std::wstring text = widen(cw.control->hint());
  for (HWND window : {cw.hwnd, cw.hintedPartner()}) {
    if (!window) continue;
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // uId is a window handle here, and the tooltip watches that window's mouse messages by itself.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = hwnd_;
    tool.uId = reinterpret_cast<UINT_PTR>(window);
    SendMessageW(tooltip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    if (!cw.control->showHint() || text.empty()) continue;
    tool.lpszText = text.data();
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

ControlWindow* Win32FormPeer::find(HWND window) const {
  // A control without a partner holds a null there, so a null window would otherwise match the
  // first such control.
  if (!window) return nullptr;
  for (auto& cw : controls_)
    if (cw->hwnd == window || cw->partner == window) return cw.get();
  return nullptr;
}

ControlWindow* Win32FormPeer::find(const Control* control) const {
  for (auto& cw : controls_)
    if (cw->control == control) return cw.get();
  return nullptr;
}

// --- the model changed --------------------------------------------------------

void Win32FormPeer::formChanged(FormProperty property) {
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
      // Windows asks for the cursor when the mouse moves; with a resting pointer the new shape has
      // to be set at once.
      POINT p;
      GetCursorPos(&p);
      HWND under = WindowFromPoint(p);
      if (under && GetAncestor(under, GA_ROOT) == hwnd_) setCursor(under);
      break;
    }
  }
}

void Win32FormPeer::show() {
  ShowWindow(hwnd_, SW_SHOW);
  SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(hwnd_);
}

// The position is the screen's; the size is the layout's, scaled.
void Win32FormPeer::applyBounds() {
  // The frame is measured on the live window and added to the scaled client size. The flags leave
  // stacking order and activation alone.
  FrameExtents frame = displayFrame();
  SetWindowPos(hwnd_, nullptr, form_.left(), form_.top(),
               toDisplay(form_.clientWidth()) + frame.left + frame.right,
               toDisplay(form_.clientHeight()) + frame.top + frame.bottom,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32FormPeer::controlChanged(Control& control, Property property) {
  ControlWindow* cw = find(&control);
  if (!cw) return;
  cw->applyProperty(property);
  if (property == Property::Hint) updateTooltip(*cw);
  // These three also affect what lies inside a container, so its contents are brought up to date
  // as well.
  if (property == Property::Visible || property == Property::Bounds ||
      property == Property::Enabled)
    refreshInside(control, property);
}

// Walks up from each control, so contents at any depth are reached: for a check box in a group box
// on a panel, a change to the panel reapplies the property to both.
void Win32FormPeer::refreshInside(const Control& container, Property property) {
  for (auto& cw : controls_) {
    if (!cw->control) continue;
    for (const Control* p = cw->control->parent(); p; p = p->parent())
      if (p == &container) {
        cw->applyProperty(property);
        break;
      }
  }
}

// In layout pixels, as the form's client size: the form adds them to it.
// The frame follows the display's DPI only, so an outer height set by the
// units leaves the client area the layout's height at every window size.
FrameExtents Win32FormPeer::frameExtents() const {
  FrameExtents frame = displayFrame();
  return FrameExtents{frameToLayout(frame.left), frameToLayout(frame.top),
                      frameToLayout(frame.right), frameToLayout(frame.bottom)};
}

// The distances between the window's edges and the client area's, in display pixels: an outer left
// of 100 and a client origin at 108 give 8. The client rectangle starts at 0, so its right and
// bottom are its width and height.
FrameExtents Win32FormPeer::displayFrame() const {
  RECT outer, client;
  GetWindowRect(hwnd_, &outer);
  GetClientRect(hwnd_, &client);
  POINT origin{0, 0};
  ClientToScreen(hwnd_, &origin);
  return FrameExtents{origin.x - outer.left, origin.y - outer.top,
                      outer.right - (origin.x + client.right),
                      outer.bottom - (origin.y + client.bottom)};
}

// Scaling comes first, because the native call adds the window's offset in display pixels; the
// result is not scaled back.
Point Win32FormPeer::clientToScreen(Point client) const {
  POINT screen{toDisplay(client.x), toDisplay(client.y)};
  ClientToScreen(hwnd_, &screen);
  return Point{screen.x, screen.y};
}

Rect Win32FormPeer::outerRect() const {
  RECT outer{};
  GetWindowRect(hwnd_, &outer);
  return Rect{outer.left, outer.top, outer.right, outer.bottom};
}

// The form's hourglass wins over a control's hand. False means no cursor was set.
bool Win32FormPeer::setCursor(HWND window) {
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
