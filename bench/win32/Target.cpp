// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>
#include <vector>

#include "bench/win32/Shared.h"

namespace bench {

namespace {

// Receives the keys being timed and reports each arrival to the benchmark, which runs in another
// process. runTarget opens the shared memory and events by name before it creates a window,
// because targetProc, which serves the target and the extra windows alike, reads them through
// these globals. Its message loop then runs until a window is destroyed.
KeyTimes* times = nullptr;
HANDLE downEvent = nullptr;
HANDLE upEvent = nullptr;

LRESULT CALLBACK targetProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (times) {
        // The time is stored before the event is set: the benchmark reads lastDown as soon as its
        // wait ends and would otherwise find the previous key's.
        times->lastDown = now();
        times->lastDownKey = LONG(wp);
        InterlockedIncrement(&times->downs);
        SetEvent(downEvent);
      }
      // System keys stop here instead of reaching DefWindowProcW, so Alt+F4 has to be handled by
      // hand. A negative key state means Alt is down.
      if (wp == VK_F4 && GetKeyState(VK_MENU) < 0) DestroyWindow(window);
      return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if (times) {
        times->lastUp = now();
        InterlockedIncrement(&times->ups);
        SetEvent(upEvent);
      }
      return 0;
    case WM_ACTIVATEAPP:
      // wp is 0 when another program takes over; a switch between this program's own windows does
      // not count.
      if (!wp && times) InterlockedIncrement(&times->focusLosses);
      return 0;
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      // Closing one of the extra windows ends the program too.
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, msg, wp, lp);
  }
}

}  // namespace

int runTarget(int extraWindows) {
  HANDLE mapping = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, kSharedName);
  // Without the mapping `times` stays null, and the windows work but record nothing.
  if (mapping)
    times = static_cast<KeyTimes*>(
        MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(KeyTimes)));
  downEvent = OpenEventW(EVENT_MODIFY_STATE, FALSE, kDownEvent);
  upEvent = OpenEventW(EVENT_MODIFY_STATE, FALSE, kUpEvent);

  WNDCLASSW wc{};
  wc.lpfnWndProc = targetProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = L"QuirvencBenchTarget";
  RegisterClassW(&wc);
  // The others first: the target lies under them all in Z order, so a search
  // by title walks past every one of them.
  for (int i = 0; i < extraWindows; ++i) {
    std::wstring title = L"Finestra " + std::to_wstring(i + 1);
    HWND other = CreateWindowExW(0, L"QuirvencBenchTarget", title.c_str(),
                                 WS_OVERLAPPEDWINDOW, 10 + i, 10 + i, 200, 100, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
    // Shown without activation, so the window in front keeps the focus.
    ShowWindow(other, SW_SHOWNA);
  }
  HWND target = CreateWindowExW(0, L"QuirvencBenchTarget", kTargetTitle,
                                WS_OVERLAPPEDWINDOW, 200, 300, 400, 300, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  ShowWindow(target, SW_SHOWNA);
  // A new window starts at the top of the Z order, so the target, created last, is moved to the
  // bottom explicitly.
  SetWindowPos(target, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  MSG msg;
  // Stops on WM_QUIT (0) and on an error (-1).
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}

}  // namespace bench
