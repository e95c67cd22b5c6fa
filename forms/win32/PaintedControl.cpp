// The controls we draw ourselves: speed buttons, labels, panels, bevels and
// images. They take no keyboard focus; a click is a button pressed and
// released over the same control.
#include "forms/win32/ControlWindow.h"
#include "forms/win32/Win32FormPeer.h"

#include <algorithm>

#include "forms/Form.h"
#include "forms/win32/ButtonFace.h"
#include "forms/win32/Gdi.h"
#include "forms/win32/PictureBitmap.h"
#include "platform/win32/WideText.h"

namespace forms::win32 {

namespace {

using desktop::win32::widen;

// Gives the controls drawn by the program their window class, painting and mouse handling. A
// window keeps a pointer to its ControlWindow in its user data, and the window procedure looks it
// up for every message. Painting picks a routine by the control's kind, draws into a kept bitmap
// and copies that to the screen. The mouse messages maintain the pressed and pointerInside flags,
// which the speed button's painting reads, and ask for a repaint when the look may change. The
// class must be registered before a window of it can be created.
ControlWindow* controlOf(HWND window) {
  return reinterpret_cast<ControlWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Outer and inner cuts add their flags independently: a raised outer with a lowered inner gives
// BDR_RAISEDOUTER | BDR_SUNKENINNER. A cut that is neither raised nor lowered adds nothing, so
// zero means there is no edge to draw.
UINT bevelEdge(BevelCut outer, BevelCut inner) {
  UINT edge = 0;
  if (outer == BevelCut::Raised) edge |= BDR_RAISEDOUTER;
  if (outer == BevelCut::Lowered) edge |= BDR_SUNKENOUTER;
  if (inner == BevelCut::Raised) edge |= BDR_RAISEDINNER;
  if (inner == BevelCut::Lowered) edge |= BDR_SUNKENINNER;
  return edge;
}

void paintSpeedButton(HDC dc, const RECT& r, const ControlWindow& cw) {
  auto& button = static_cast<SpeedButton&>(*cw.control);
  ButtonLook look;
  look.caption = widen(button.caption());
  look.font = fontFor(button.font());
  look.captionColor = toColorRef(button.font().color);
  look.picture = button.picture();
  look.pictureBelowCaption = true;
  look.enabled = button.effectivelyEnabled();
  // Dragging off the button while holding it shows it released, and dragging back shows it pressed
  // again, because cw.pressed stays set all the while.
  look.pressed = cw.pressed && cw.pointerInside && look.enabled;
  drawButtonFace(dc, r, look);
}

void paintLabel(HDC dc, const RECT& r, const Label& label) {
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
    // DT_CALCRECT only measures. It needs the same format as the drawing below, or wrapped text
    // would be measured with the wrong number of lines.
    DrawTextW(dc, text.c_str(), -1, &measure, format | DT_CALCRECT);
    // Text 16 high in a control 40 high moves down by 12. Text taller than the control would give
    // a negative offset; the zero keeps its first line visible.
    int offset = std::max(0L, ((r.bottom - r.top) - (measure.bottom - measure.top)) / 2);
    where.top += offset;
  }
  DrawTextW(dc, text.c_str(), -1, &where, format);
  SelectObject(dc, old);
}

void paintPanel(HDC dc, RECT r, const Panel& panel) {
  UINT edge = bevelEdge(panel.bevelOuter(), panel.bevelInner());
  // BF_ADJUST shrinks r to the area within the edge, so the caption is centred inside the bevel.
  if (edge) DrawEdge(dc, &r, edge, BF_RECT | BF_ADJUST);
  if (panel.caption().empty()) return;
  HGDIOBJ old = SelectObject(dc, fontFor(panel.font()));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, toColorRef(panel.font().color));
  std::wstring text = widen(panel.caption());
  DrawTextW(dc, text.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SelectObject(dc, old);
}

// The system's group box draws no background of its own, which a form that
// clips its children leaves black: drawn here, frame and caption.
void paintGroupBox(HDC dc, RECT r, const GroupBox& box) {
  std::wstring text = widen(box.caption());
  HGDIOBJ old = SelectObject(dc, fontFor(box.font()));
  RECT measure{0, 0, 0, 0};
  // A space stands in for an empty caption, because the line height is needed to place the frame
  // in either case.
  DrawTextW(dc, text.empty() ? L" " : text.c_str(), -1, &measure,
            DT_CALCRECT | DT_SINGLELINE);
  RECT frame = r;
  frame.top += (measure.bottom - measure.top) / 2;
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  if (!text.empty()) {
    // With r.left at 0 and text 50 wide, this spans 8 to 62 and the text starts at 10, leaving 2
    // on either side.
    RECT caption{r.left + 8, r.top, r.left + 8 + (measure.right - measure.left) + 4,
                 r.top + (measure.bottom - measure.top)};
    // Filled after the frame is drawn, to cut a gap in its top line for the caption.
    FillRect(dc, &caption, GetSysColorBrush(COLOR_BTNFACE));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, box.effectivelyEnabled() ? toColorRef(box.font().color)
                                              : GetSysColor(COLOR_GRAYTEXT));
    caption.left += 2;
    DrawTextW(dc, text.c_str(), -1, &caption, DT_SINGLELINE | DT_LEFT);
  }
  SelectObject(dc, old);
}

void paintBevel(HDC dc, RECT r, const Bevel& bevel) {
  DrawEdge(dc, &r, bevel.style() == BevelCut::Lowered ? EDGE_ETCHED : EDGE_BUMP, BF_RECT);
}

void paintImage(HDC dc, const RECT& r, const Image& image) {
  const Picture* picture = image.picture();
  if (!picture) return;
  int x = 0, y = 0;
  if (image.center()) {
    // A picture larger than the control gets a negative origin and is cropped evenly: 120 wide in
    // 100 starts at -10.
    x = ((r.right - r.left) - picture->width) / 2;
    y = ((r.bottom - r.top) - picture->height) / 2;
  }
  drawPicture(dc, *picture, x, y);
}

void paint(HWND window, ControlWindow& cw) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT r;
  GetClientRect(window, &r);
  // Drawn off screen first: the scan repaints a button at every step. The
  // off-screen bitmap is kept: making one per paint costs ten times the
  // drawing itself under wine.
  int width = std::max(1L, r.right), height = std::max(1L, r.bottom);
  // The bitmap is made anew only when the size changes. Width and height are at least 1, so a
  // control of no size still gets a usable bitmap.
  if (!cw.buffer || cw.bufferWidth != width || cw.bufferHeight != height) {
    if (cw.buffer) DeleteObject(cw.buffer);
    // Made to match the window's DC, not the memory DC: a new memory DC holds a monochrome bitmap,
    // and one made to match it would lose the colours.
    cw.buffer = CreateCompatibleBitmap(dc, width, height);
    cw.bufferWidth = width;
    cw.bufferHeight = height;
  }
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ oldBitmap = SelectObject(memory, cw.buffer);
  FillRect(memory, &r, GetSysColorBrush(COLOR_BTNFACE));
  switch (cw.control->kind()) {
    case Kind::SpeedButton:
      paintSpeedButton(memory, r, cw);
      break;
    case Kind::Label:
      paintLabel(memory, r, static_cast<Label&>(*cw.control));
      break;
    case Kind::Panel:
      paintPanel(memory, r, static_cast<Panel&>(*cw.control));
      break;
    case Kind::Bevel:
      paintBevel(memory, r, static_cast<Bevel&>(*cw.control));
      break;
    case Kind::GroupBox:
      paintGroupBox(memory, r, static_cast<GroupBox&>(*cw.control));
      break;
    case Kind::Image:
      paintImage(memory, r, static_cast<Image&>(*cw.control));
      break;
    default:
      break;
  }
  BitBlt(dc, 0, 0, r.right, r.bottom, memory, 0, 0, SRCCOPY);
  // The kept bitmap has to be out of the DC before the DC goes, so that the next paint can select
  // it again or delete it.
  SelectObject(memory, oldBitmap);
  DeleteDC(memory);
  EndPaint(window, &ps);
}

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
  // The halves are signed: while the mouse is captured, a point left of or above the window is
  // negative. 0xFFFB must read as -5, not 65531.
  POINT p{short(LOWORD(lp)), short(HIWORD(lp))};
  return PtInRect(&r, p);
}

LRESULT mouseDown(HWND window, ControlWindow& cw, UINT msg) {
  Control& control = *cw.control;
  if (!control.effectivelyEnabled()) return 0;
  // Only the left button starts a press. The capture brings its release here even when the pointer
  // has left the window.
  if (msg == WM_LBUTTONDOWN) {
    cw.pressed = true;
    cw.pointerInside = true;
    SetCapture(window);
    InvalidateRect(window, nullptr, FALSE);
  }
  // Runs the handler last: it may wait and process messages in between.
  if (auto* button = dynamic_cast<SpeedButton*>(&control))
    button->userMouseDown(buttonOf(msg));
  return 0;
}

LRESULT mouseUp(HWND window, ControlWindow& cw, UINT msg, LPARAM lp) {
  Control& control = *cw.control;
  bool click = false;
  if (msg == WM_LBUTTONUP && cw.pressed) {
    // Cleared before the capture is released, since ReleaseCapture sends WM_CAPTURECHANGED at once
    // and the handler there acts on a press still under way.
    cw.pressed = false;
    click = inside(window, lp);
    if (GetCapture() == window) ReleaseCapture();
    InvalidateRect(window, nullptr, FALSE);
  }
  if (auto* button = dynamic_cast<SpeedButton*>(&control))
    button->userMouseUp(buttonOf(msg));
  // Comes after the button's own mouse-up handler, and only when the left button was pressed and
  // released over this control.
  if (click) control.userClick();
  return 0;
}

LRESULT CALLBACK paintedProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  ControlWindow* cw = controlOf(window);
  // Messages sent during creation can arrive before the pointer is stored, so they get the default
  // handling.
  if (!cw || !cw->control) return DefWindowProcW(window, msg, wp, lp);
  switch (msg) {
    case WM_PAINT:
      paint(window, *cw);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // painted whole in WM_PAINT
    case WM_NCHITTEST:
      // A bevel or group box only frames: clicks belong to what lies below.
      if (cw->control->kind() == Kind::Bevel || cw->control->kind() == Kind::GroupBox)
        return HTTRANSPARENT;
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      return mouseDown(window, *cw, msg);
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
      return mouseUp(window, *cw, msg, lp);
    case WM_RBUTTONUP:
      mouseUp(window, *cw, msg, lp);
      break;  // the default turns it into WM_CONTEXTMENU for the form
    case WM_MOUSEMOVE:
      // Without a press the pointer's position changes nothing in the drawing. During one, a
      // repaint is asked for only when the pointer crosses the edge.
      if (cw->pressed) {
        bool now = inside(window, lp);
        if (now != cw->pointerInside) {
          cw->pointerInside = now;
          InvalidateRect(window, nullptr, FALSE);
        }
      }
      return 0;
    case WM_CAPTURECHANGED:
      // Another window took the capture, so the press is dropped and a later button release makes
      // no click.
      if (cw->pressed && HWND(lp) != window) {
        cw->pressed = false;
        InvalidateRect(window, nullptr, FALSE);
      }
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, msg, wp, lp);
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
  // Set only on success, so a failed registration is tried again at the next call.
  registered = RegisterClassExW(&wc) != 0;
}

}  // namespace forms::win32
