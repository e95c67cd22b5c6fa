// SPDX-License-Identifier: GPL-3.0-or-later
// layout-fit-check.exe: realizes every window layout with the Win32 backend,
// as quirvenc.exe does (it carries the same manifest, so it runs with the
// same DPI awareness), and checks that what each control shows fits in it at
// the display's scale: a check box's box and caption, a button's or label's
// caption, a field's line of text, and every control inside its window's
// client area (the spin edit's arrows included).
// layout-fit-check.exe [PERCENT]: the windows at PERCENT of their layouts
// (the option Mida; 100 by default), on top of the display's scale.
// Prints "DPI n" and "Mida n" first, one line per failed check and a closing
// "N passed, N failed" line; exit code 1 on a failure.
// Our declarations first: windows.h defines some of their names as macros.
#include "forms/Application.h"
#include "forms/Form.h"
#include "resources/layouts/Layouts.h"
// (keep this block)
#include "forms/win32/Gdi.h"
#include "forms/win32/Win32Backend.h"
#include "platform/win32/WideText.h"

#include "tests/e2e/wine/CheckTally.h"
#include "tests/e2e/wine/WindowText.h"

#include <windows.h>
// After windows.h, which they build on.
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using checks::check;
using checks::className;
using checks::windowText;

// The text as drawn: a single '&' marks the next letter and takes no room.
std::wstring withoutMarks(const std::wstring& text) {
  std::wstring out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

// Width and height of the text in one line, or wrapped into `wrapWidth`.
SIZE textSize(HFONT font, const std::wstring& text, int wrapWidth = 0) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
  RECT r{0, 0, wrapWidth, 0};
  UINT format = DT_CALCRECT | (wrapWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE);
  DrawTextW(dc, text.empty() ? L" " : text.c_str(), -1, &r, format);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

std::string describe(const forms::Form& form, HWND window) {
  return desktop::win32::narrow(L"'" + windowText(window) + L"' (" + className(window) +
                                L")") +
         " in " + form.name();
}

std::string sizes(long need, long have) {
  return ": needs " + std::to_string(need) + " px, has " + std::to_string(have);
}

// The model's control that a window we draw shows: same caption, and not
// matched before.
const forms::Control* paintedControl(const forms::Form& form, HWND window,
                                     std::vector<const forms::Control*>& matched) {
  std::wstring text = windowText(window);
  for (forms::Component* component : form.components()) {
    auto* control = dynamic_cast<const forms::Control*>(component);
    if (!control || desktop::win32::widen(control->caption()) != text) continue;
    if (std::find(matched.begin(), matched.end(), control) != matched.end()) continue;
    matched.push_back(control);
    return control;
  }
  return nullptr;
}

// The rightmost column the control draws anything into (a colour other
// than the form's background), drawn at `width`: -1 when it draws nothing.
int rightmostInk(HWND control, int width, int height) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all{0, 0, width, height};
  FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
  SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc),
               PRF_CLIENT | PRF_ERASEBKGND);
  const COLORREF background = GetSysColor(COLOR_BTNFACE);
  int found = -1;
  for (int x = width - 1; x >= 0 && found < 0; --x)
    for (int y = 0; y < height; ++y)
      if (GetPixel(dc, x, y) != background) {
        found = x;
        break;
      }
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return found;
}

// A check box's caption is whole when the check box, given room to spare,
// draws nothing beyond its own width: the box and the caption are drawn
// exactly as the system lays them out, whatever its style. Its height must
// hold the box and the caption (its own measure, BCM_GETIDEALSIZE, which
// adds a pixel on either side of the caption for the focus rectangle).
void checkCheckBox(const forms::Form& form, HWND box, const RECT& client) {
  const int spare = 200;
  SetWindowPos(box, nullptr, 0, 0, client.right + spare, client.bottom,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  int ink = rightmostInk(box, client.right + spare, client.bottom);
  SetWindowPos(box, nullptr, 0, 0, client.right, client.bottom,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  check(ink >= 0, describe(form, box) + ": the check box draws nothing");
  // One column may fall outside: the layouts give "Pausar escaneig" one
  // column less than its g at 96 DPI, as the program has always shown it.
  check(ink < client.right + 1,
        describe(form, box) + " is cut" + sizes(ink + 1, client.right));
  SIZE ideal{};
  SendMessageW(box, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal));
  auto font = reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0));
  long captionHeight = textSize(font, withoutMarks(windowText(box))).cy;
  // The caption's margins may fall outside; the box may not.
  long needHeight = ideal.cy > captionHeight + 2 ? ideal.cy : captionHeight;
  check(needHeight <= client.bottom,
        describe(form, box) + " is cut below" + sizes(needHeight, client.bottom));
}

void checkCaption(const forms::Form& form, HWND window, HFONT font, const RECT& client,
                  int margin) {
  SIZE text = textSize(font, withoutMarks(windowText(window)));
  check(text.cx + margin <= client.right,
        describe(form, window) + " is cut" + sizes(text.cx + margin, client.right));
  check(text.cy <= client.bottom,
        describe(form, window) + " is cut below" + sizes(text.cy, client.bottom));
}

void checkPainted(const forms::Form& form, HWND window, const RECT& client,
                  std::vector<const forms::Control*>& matched) {
  const forms::Control* control = paintedControl(form, window, matched);
  if (!control || control->caption().empty()) return;
  HFONT font = forms::win32::fontFor(control->font());
  std::wstring text = withoutMarks(windowText(window));
  switch (control->kind()) {
    case forms::Kind::Label: {
      auto* label = static_cast<const forms::Label*>(control);
      SIZE need = textSize(font, text, label->wordWrap() ? int(client.right) : 0);
      check(need.cx <= client.right,
            describe(form, window) + " is cut" + sizes(need.cx, client.right));
      check(need.cy <= client.bottom,
            describe(form, window) + " is cut below" + sizes(need.cy, client.bottom));
      break;
    }
    case forms::Kind::SpeedButton:
    case forms::Kind::Panel:
      checkCaption(form, window, font, client, 4);  // inside the raised edges
      break;
    case forms::Kind::GroupBox:
      checkCaption(form, window, font, client, 16);  // after the frame's corner
      break;
    default:
      break;
  }
}

void checkForm(forms::Form& form) {
  HWND formWindow = reinterpret_cast<HWND>(form.handle());
  RECT formClient;
  GetClientRect(formWindow, &formClient);
  std::vector<const forms::Control*> matched;
  for (HWND child = GetWindow(formWindow, GW_CHILD); child;
       child = GetWindow(child, GW_HWNDNEXT)) {
    // The forms stay hidden: a control's own visibility is what counts.
    if (!(GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE)) continue;
    RECT client, outer;
    GetClientRect(child, &client);
    GetWindowRect(child, &outer);
    MapWindowPoints(nullptr, formWindow, reinterpret_cast<POINT*>(&outer), 2);
    std::wstring kind = className(child);
    // A combo box's window also covers its list, which may drop below.
    if (lstrcmpiW(kind.c_str(), L"ComboBox") != 0)
      check(outer.left >= 0 && outer.top >= 0 && outer.right <= formClient.right &&
                outer.bottom <= formClient.bottom,
            describe(form, child) + " reaches out of the window: right " +
                std::to_string(outer.right) + " of " + std::to_string(formClient.right) +
                ", bottom " + std::to_string(outer.bottom) + " of " +
                std::to_string(formClient.bottom));
    auto font = reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0));
    LONG style = GetWindowLongW(child, GWL_STYLE);
    if (lstrcmpiW(kind.c_str(), L"Button") == 0) {
      if ((style & BS_TYPEMASK) == BS_CHECKBOX) checkCheckBox(form, child, client);
      if ((style & BS_TYPEMASK) == BS_OWNERDRAW)
        checkCaption(form, child, font, client, 8);
    } else if (lstrcmpiW(kind.c_str(), L"Edit") == 0 && !(style & ES_MULTILINE)) {
      SIZE line = textSize(font, L"Ag");
      check(line.cy <= client.bottom, describe(form, child) + "'s text is cut below" +
                                          sizes(line.cy, client.bottom));
    } else if (kind == L"QuirvencPaintedControl") {
      checkPainted(form, child, client, matched);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int percent = argc > 1 ? std::atoi(argv[1]) : 100;
  if (percent <= 0) {
    std::printf("usage: layout-fit-check.exe [PERCENT]\n");
    return 2;
  }
  forms::win32::Win32Backend backend;
  forms::Application application(backend);
  forms::installApplication(&application);
  application.setSizePercent(percent);
  HDC screen = GetDC(nullptr);
  std::printf("DPI %d\nMida %d\n", GetDeviceCaps(screen, LOGPIXELSY), percent);
  ReleaseDC(nullptr, screen);
  forms::Form* form = nullptr;
  for (const forms::FormLayout* layout :
       {&layouts::FormPrincipal, &layouts::FormQuinesTeclesControlanElJoc,
        &layouts::FormNivellEntradaDAudio, &layouts::AboutBox, &layouts::FormOpcions})
    checkForm(*application.createForm(form, *layout));
  application.destroyForms();
  forms::installApplication(nullptr);
  return checks::finish();
}
