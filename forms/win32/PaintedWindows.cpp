// SPDX-License-Identifier: GPL-3.0-or-later
// The controls we draw ourselves: speed buttons, labels, panels, bevels,
// group boxes and images. They take no keyboard focus; a click is a button
// pressed and released over the same control.
#include "forms/win32/ControlWindow.h"

#include <algorithm>

#include "forms/Form.h"
#include "forms/win32/ButtonFace.h"
#include "forms/win32/Gdi.h"
#include "forms/win32/PictureBitmap.h"
#include "platform/win32/DisplayScale.h"
#include "platform/win32/WideText.h"

namespace forms::win32 {

namespace {

using desktop::win32::widen;

// Draws the controls that the program paints itself and turns mouse messages on them into model
// events. The window procedure finds the object through the window's user data and passes the
// message to PaintedWindow, which does the shared work: buffered painting, tracking a press and
// reporting a click. Derived classes supply the drawing, and where needed the mouse hooks and
// hit-test answer. They read the model afresh at each paint, so a change in it shows once the
// window is invalidated. The functions at the end make the window object for a control, and the
// class must be registered before a native window of it can be created.
MouseButton buttonOf(UINT msg) {
  switch (msg) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      return MouseButton::Right;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      return MouseButton::Middle;
    default:
      return MouseButton::Left;
  }
}

bool inside(HWND window, LPARAM lp) {
  RECT r;
  GetClientRect(window, &r);
  // Read as signed, because a captured mouse reports negative positions left of or above the
  // window: 0xFFFB is -5, where an unsigned reading would give 65531.
  POINT p{short(LOWORD(lp)), short(HIWORD(lp))};
  // The right and bottom edges count as outside: in a control 100 wide, x = 99 is inside and x =
  // 100 is not.
  return PtInRect(&r, p);
}

// The two cuts contribute separate flags, so a lowered outer with a raised inner gives
// BDR_SUNKENOUTER | BDR_RAISEDINNER. Zero comes back when neither cut is raised or lowered, and
// the caller then draws no edge.
UINT bevelEdge(BevelCut outer, BevelCut inner) {
  UINT edge = 0;
  if (outer == BevelCut::Raised) edge |= BDR_RAISEDOUTER;
  if (outer == BevelCut::Lowered) edge |= BDR_SUNKENOUTER;
  if (inner == BevelCut::Raised) edge |= BDR_RAISEDINNER;
  if (inner == BevelCut::Lowered) edge |= BDR_SUNKENINNER;
  return edge;
}

// The shared base of the painted controls. It owns the off-screen bitmap and the state of a press;
// a derived class must supply paint and may override the mouse hooks, which do nothing by default.
class PaintedWindow : public ControlWindow {
 public:
  using ControlWindow::ControlWindow;
  ~PaintedWindow() override {
    // Between paints the bitmap is selected into no DC, which is what allows it to be deleted
    // here.
    if (buffer_) DeleteObject(buffer_);
  }

  bool painted() const override { return true; }

  // The window procedure of our class.
  LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);

 protected:
  const wchar_t* windowClass() const override { return paintedClassName(); }

  // Controls we draw stay enabled for the system: they paint themselves
  // greyed and ignore input, and a right-click on them still reaches the
  // form's menu.
  void showEnabled() override { InvalidateRect(hwnd, nullptr, TRUE); }
  // Asks for a repaint of the whole control after placing it, since frames and centred content
  // depend on the full size and not just on a newly uncovered strip.
  void place() override {
    ControlWindow::place();
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  // The drawing takes its caption from the model, not from the window text, so it is the repaint
  // that makes a new caption visible.
  void showCaption() override {
    SetWindowTextW(hwnd, windowText().c_str());
    InvalidateRect(hwnd, nullptr, TRUE);
  }

  // Draws into the off-screen DC, already filled with the button-face colour; r is the client
  // area, starting at 0,0. An override that selects a font must put the old one back before it
  // returns.
  virtual void paint(HDC dc, const RECT& r) = 0;
  // Only a frame: clicks belong to what lies below.
  virtual bool transparent() const { return false; }
  // Called for the left, right and middle buttons, though only the left one can lead to a click.
  // The down hook is skipped while the control is disabled.
  virtual void mouseDown(MouseButton) {}
  virtual void mouseUp(MouseButton) {}

  bool pressed_ = false;  // a mouse button went down on the control
  // Kept up to date only while pressed_ is set and stale after that, so it must be read together
  // with pressed_.
  bool pointerInside_ = false;

 private:
  void paintBuffered();
  LRESULT buttonDown(UINT msg);
  LRESULT buttonUp(UINT msg, LPARAM lp);

  HBITMAP buffer_ = nullptr;  // off-screen picture of the control
  // The size buffer_ was made for, compared with the client area at each paint.
  int bufferWidth_ = 0;
  int bufferHeight_ = 0;
};

void PaintedWindow::paintBuffered() {
  PAINTSTRUCT ps;
  // BeginPaint and EndPaint also mark the window as painted; without them Windows would go on
  // sending WM_PAINT.
  HDC dc = BeginPaint(hwnd, &ps);
  RECT r;
  GetClientRect(hwnd, &r);
  // Drawn off screen first: the scan repaints a button at every step. The
  // off-screen bitmap is kept: making one per paint costs ten times the
  // drawing itself under wine.
  int width = std::max(1L, r.right), height = std::max(1L, r.bottom);
  // A control that keeps its size reuses its bitmap. The lower limit of 1 gives even an empty
  // client area a valid one.
  if (!buffer_ || bufferWidth_ != width || bufferHeight_ != height) {
    if (buffer_) DeleteObject(buffer_);
    // Takes its colour format from the window's DC, as a fresh memory DC is monochrome.
    buffer_ = CreateCompatibleBitmap(dc, width, height);
    bufferWidth_ = width;
    bufferHeight_ = height;
  }
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ oldBitmap = SelectObject(memory, buffer_);
  // The bitmap still holds the previous picture, and paint may leave parts untouched, so the
  // background is laid down first each time.
  FillRect(memory, &r, GetSysColorBrush(COLOR_BTNFACE));
  paint(memory, r);
  BitBlt(dc, 0, 0, r.right, r.bottom, memory, 0, 0, SRCCOPY);
  // Takes buffer_ out before the DC is deleted: a bitmap can be in only one DC at a time, and it
  // is needed again at the next paint.
  SelectObject(memory, oldBitmap);
  DeleteDC(memory);
  EndPaint(hwnd, &ps);
}

LRESULT PaintedWindow::buttonDown(UINT msg) {
  if (!control->effectivelyEnabled()) return 0;
  if (msg == WM_LBUTTONDOWN) {
    pressed_ = true;
    pointerInside_ = true;
    // With the capture, moves and the release arrive here even from outside the window, so a press
    // always gets to see how it ends or is cancelled.
    SetCapture(hwnd);
    InvalidateRect(hwnd, nullptr, FALSE);
  }
  // Runs the handler last: it may wait and process messages in between.
  mouseDown(buttonOf(msg));
  return 0;
}

LRESULT PaintedWindow::buttonUp(UINT msg, LPARAM lp) {
  // Taken before the hook runs, so that the click afterwards does not go through this window
  // object's control member.
  Control& clicked = *control;
  bool click = false;
  if (msg == WM_LBUTTONUP && pressed_) {
    // Has to precede ReleaseCapture, which sends WM_CAPTURECHANGED straight away; with the flag
    // already down, that message changes nothing.
    pressed_ = false;
    click = inside(hwnd, lp);
    if (GetCapture() == hwnd) ReleaseCapture();
    InvalidateRect(hwnd, nullptr, FALSE);
  }
  mouseUp(buttonOf(msg));
  // The mouse-up hook has run by now. A release outside the control still reached that hook, but
  // makes no click.
  if (click) clicked.userClick();
  return 0;
}

LRESULT PaintedWindow::handle(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT:
      paintBuffered();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // painted whole in WM_PAINT
    case WM_NCHITTEST:
      if (transparent()) return HTTRANSPARENT;
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      return buttonDown(msg);
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
      return buttonUp(msg, lp);
    case WM_RBUTTONUP:
      buttonUp(msg, lp);
      break;  // the default turns it into WM_CONTEXTMENU for the form
    case WM_MOUSEMOVE:
      // Follows the pointer only during a press, and repaints only as it enters or leaves, not at
      // every move.
      if (pressed_) {
        bool now = inside(hwnd, lp);
        if (now != pointerInside_) {
          pointerInside_ = now;
          InvalidateRect(hwnd, nullptr, FALSE);
        }
      }
      return 0;
    case WM_CAPTURECHANGED:
      // lp names the window that gains the capture. Losing it in the middle of a press cancels the
      // press, so the release that follows is not taken for a click.
      if (pressed_ && HWND(lp) != hwnd) {
        pressed_ = false;
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

class SpeedButtonWindow final : public PaintedWindow {
 public:
  using PaintedWindow::PaintedWindow;

  // A click on a scan button leaves the keyboard focus with the game.
  bool activatesOnClick() const override { return false; }

 protected:
  void paint(HDC dc, const RECT& r) override {
    auto& button = model<SpeedButton>();
    ButtonLook look;
    look.caption = widen(button.caption());
    look.font = fontFor(button.font());
    look.captionColor = toColorRef(button.font().color);
    look.picture = button.picture();
    look.pictureBelowCaption = true;
    look.enabled = button.effectivelyEnabled();
    // Shown down only while the press is held, the pointer is over the button and the button is
    // enabled; the last matters when it is disabled during the press.
    look.pressed = pressed_ && pointerInside_ && look.enabled;
    // A frame width of zero or less leaves the look's frame fields at their defaults and the
    // caption in the font's colour.
    if (const ButtonFrame& frame = button.frame(); frame.width > 0) {
      look.frameWidth = displaySize(frame.width);
      look.frameFore = toColorRef(frame.fore);
      look.frameBack = toColorRef(frame.back);
      look.frameEdge = toColorRef(frame.edge);
      look.frameLight = toColorRef(lighterOf(frame));
      // Replaces the font's colour set above, so this has to come after it.
      look.captionColor = look.frameFore;
    }
    drawButtonFace(dc, r, look);
  }
  void mouseDown(MouseButton button) override {
    model<SpeedButton>().userMouseDown(button);
  }
  void mouseUp(MouseButton button) override { model<SpeedButton>().userMouseUp(button); }
};

class LabelWindow final : public PaintedWindow {
 public:
  using PaintedWindow::PaintedWindow;

 protected:
  void paint(HDC dc, const RECT& r) override {
    auto& label = model<Label>();
    std::wstring text = widen(label.caption());
    HGDIOBJ old = SelectObject(dc, fontFor(label.font()));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, label.effectivelyEnabled() ? toColorRef(label.font().color)
                                                : GetSysColor(COLOR_GRAYTEXT));
    UINT format = label.wordWrap() ? DT_WORDBREAK : DT_SINGLELINE;
    if (label.alignment() == Alignment::Center) format |= DT_CENTER;
    if (label.alignment() == Alignment::Right) format |= DT_RIGHT;
    RECT where = r;
    if (label.centerVertically()) {
      RECT measure = r;
      // Measures with the same wrapping and alignment flags as the real drawing, without drawing
      // anything; DT_CALCRECT resizes the rectangle to the text.
      DrawTextW(dc, text.c_str(), -1, &measure, format | DT_CALCRECT);
      int offset =
          std::max(0L, ((r.bottom - r.top) - (measure.bottom - measure.top)) / 2);
      where.top += offset;
    }
    DrawTextW(dc, text.c_str(), -1, &where, format);
    SelectObject(dc, old);
  }
};

class PanelWindow final : public PaintedWindow {
 public:
  using PaintedWindow::PaintedWindow;

 protected:
  void paint(HDC dc, const RECT& bounds) override {
    auto& panel = model<Panel>();
    // A copy, because DrawEdge with BF_ADJUST shrinks the rectangle it is given; the caption is
    // then centred within what the edge leaves free.
    RECT r = bounds;
    UINT edge = bevelEdge(panel.bevelOuter(), panel.bevelInner());
    if (edge) DrawEdge(dc, &r, edge, BF_RECT | BF_ADJUST);
    if (panel.caption().empty()) return;
    HGDIOBJ old = SelectObject(dc, fontFor(panel.font()));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, toColorRef(panel.font().color));
    std::wstring text = widen(panel.caption());
    // DT_VCENTER takes effect only together with DT_SINGLELINE, so a panel's caption does not
    // wrap.
    DrawTextW(dc, text.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
  }
};

class BevelWindow final : public PaintedWindow {
 public:
  using PaintedWindow::PaintedWindow;

 protected:
  bool transparent() const override { return true; }
  void paint(HDC dc, const RECT& bounds) override {
    RECT r = bounds;
    // A lowered style gives a groove, and any other style a ridge.
    DrawEdge(dc, &r,
             model<Bevel>().style() == BevelCut::Lowered ? EDGE_ETCHED : EDGE_BUMP,
             BF_RECT);
  }
};

// The system's group box draws no background of its own, which a form that
// clips its children leaves black: drawn here, frame and caption.
class GroupBoxWindow final : public PaintedWindow {
 public:
  using PaintedWindow::PaintedWindow;

  Mnemonic mnemonic() const override { return Mnemonic::FocusInside; }

 protected:
  bool transparent() const override { return true; }
  void paint(HDC dc, const RECT& r) override {
    auto& box = model<GroupBox>();
    std::wstring text = widen(box.caption());
    HGDIOBJ old = SelectObject(dc, fontFor(box.font()));
    RECT measure{0, 0, 0, 0};
    // Measures a space when there is no caption, so that the frame's top line sits at the same
    // height with or without one.
    DrawTextW(dc, text.empty() ? L" " : text.c_str(), -1, &measure,
              DT_CALCRECT | DT_SINGLELINE);
    RECT frame = r;
    // Half a text line down, which lets the caption sit across the line: for text 16 high the
    // frame starts at 8.
    frame.top += (measure.bottom - measure.top) / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (!text.empty()) {
      // Indented 8 layout pixels, with 2 of room on either side of the text.
      const int indent = desktop::win32::toDisplay(8),
                room = desktop::win32::toDisplay(2);
      // At a scale of 1, with r.left at 0, text 50 wide gets a box from 8 to 62 and is drawn from
      // 10.
      RECT caption{r.left + indent, r.top,
                   r.left + indent + (measure.right - measure.left) + 2 * room,
                   r.top + (measure.bottom - measure.top)};
      // Wipes out the piece of the frame behind the caption, so it must follow DrawEdge and
      // precede the text.
      FillRect(dc, &caption, GetSysColorBrush(COLOR_BTNFACE));
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, box.effectivelyEnabled() ? toColorRef(box.font().color)
                                                : GetSysColor(COLOR_GRAYTEXT));
      caption.left += room;
      DrawTextW(dc, text.c_str(), -1, &caption, DT_SINGLELINE | DT_LEFT);
    }
    SelectObject(dc, old);
  }
};

class ImageWindow final : public PaintedWindow {
 public:
  using PaintedWindow::PaintedWindow;

 protected:
  void paint(HDC dc, const RECT& r) override {
    auto& image = model<Image>();
    const Picture* picture = image.picture();
    if (!picture) return;
    int x = 0, y = 0;
    if (image.center()) {
      // Centres by the picture's size on the display, not its own pixel size. One that takes 120
      // in a control 100 wide starts at -10, losing 10 on each side.
      x = ((r.right - r.left) - displaySize(picture->width)) / 2;
      y = ((r.bottom - r.top) - displaySize(picture->height)) / 2;
    }
    drawPicture(dc, *picture, x, y);
  }
};

LRESULT CALLBACK paintedProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  auto* cw = reinterpret_cast<ControlWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Covers the messages that arrive while the window is being created, before its user data is
  // set.
  if (!cw || !cw->control) return DefWindowProcW(window, msg, wp, lp);
  // The cast is unchecked: a window of this class may carry only a PaintedWindow in its user data.
  return static_cast<PaintedWindow*>(cw)->handle(msg, wp, lp);
}

}  // namespace

const wchar_t* paintedClassName() {
  return L"QuirvencPaintedControl";
}

void registerPaintedClass() {
  static bool registered = false;
  if (registered) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = paintedProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = paintedClassName();
  // Stays false when registration fails, so the next call tries again; after a success further
  // calls return at once.
  registered = RegisterClassExW(&wc) != 0;
}

// This and the functions below do not check the control's kind. The caller must pass the kind
// named, because the window reads its model as that type when it paints.
std::unique_ptr<ControlWindow> makeSpeedButtonWindow(Control& control) {
  return std::make_unique<SpeedButtonWindow>(control);
}

std::unique_ptr<ControlWindow> makeLabelWindow(Control& control) {
  return std::make_unique<LabelWindow>(control);
}

std::unique_ptr<ControlWindow> makePanelWindow(Control& control) {
  return std::make_unique<PanelWindow>(control);
}

std::unique_ptr<ControlWindow> makeBevelWindow(Control& control) {
  return std::make_unique<BevelWindow>(control);
}

std::unique_ptr<ControlWindow> makeGroupBoxWindow(Control& control) {
  return std::make_unique<GroupBoxWindow>(control);
}

std::unique_ptr<ControlWindow> makeImageWindow(Control& control) {
  return std::make_unique<ImageWindow>(control);
}

}  // namespace forms::win32
