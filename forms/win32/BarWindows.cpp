// SPDX-License-Identifier: GPL-3.0-or-later
// The system's bars: the track bar (a slider the user moves) and the
// progress bar.
#include "forms/win32/ControlWindow.h"

#include <commctrl.h>

namespace forms::win32 {

namespace {

// Keeps two native bars in step with their models. On creation, and on a Position or Range change,
// the whole range and the position are sent to the window again. Only the track bar also reports
// back: scrolled() passes the place the user moved it to into the model.
class TrackBarWindow final : public ControlWindow {
 public:
  using ControlWindow::ControlWindow;

  bool focusable() const override { return true; }

  // The position is asked of the window itself, so drags, keys and clicks on the groove all end in
  // the same call.
  void scrolled() override {
    model<TrackBar>().userSetPosition(int(SendMessageW(hwnd, TBM_GETPOS, 0, 0)));
  }

 protected:
  const wchar_t* windowClass() const override { return TRACKBAR_CLASSW; }
  DWORD style() const override { return WS_TABSTOP | TBS_HORZ | TBS_TOP | TBS_AUTOTICKS; }
  void created(HWND, int) override { showRange(); }
  void showOwn(Property property) override {
    if (property == Property::Position || property == Property::Range) showRange();
  }

 private:
  void showRange() {
    auto& track = model<TrackBar>();
    // The range goes before the position, which the control clamps to the range it has: going from
    // 0..10 to 0..100 with position 50, the other order would stop at 10. FALSE puts off the
    // redraw until TBM_SETPOS.
    SendMessageW(hwnd, TBM_SETRANGEMIN, FALSE, track.minValue());
    SendMessageW(hwnd, TBM_SETRANGEMAX, FALSE, track.maxValue());
    if (track.frequency() > 0) SendMessageW(hwnd, TBM_SETTICFREQ, track.frequency(), 0);
    SendMessageW(hwnd, TBM_SETPOS, TRUE, track.position());
  }
};

class ProgressBarWindow final : public ControlWindow {
 public:
  using ControlWindow::ControlWindow;

 protected:
  const wchar_t* windowClass() const override { return PROGRESS_CLASSW; }
  void created(HWND, int) override { showRange(); }
  void showOwn(Property property) override {
    if (property == Property::Position || property == Property::Range) showRange();
  }

 private:
  void showRange() {
    auto& progress = model<ProgressBar>();
    SendMessageW(hwnd, PBM_SETRANGE32, progress.minValue(), progress.maxValue());
    SendMessageW(hwnd, PBM_SETPOS, progress.position(), 0);
  }
};

}  // namespace

std::unique_ptr<ControlWindow> makeTrackBarWindow(Control& control) {
  return std::make_unique<TrackBarWindow>(control);
}

std::unique_ptr<ControlWindow> makeProgressBarWindow(Control& control) {
  return std::make_unique<ProgressBarWindow>(control);
}

}  // namespace forms::win32
