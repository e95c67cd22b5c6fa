// SPDX-License-Identifier: GPL-3.0-or-later
// The probe's look at Raw Input, for the tests of a device as the switch.
#include "tests/e2e/wine/ProbeRawInput.h"

#include <cstdio>
#include <string>
#include <vector>

#include "tests/e2e/wine/WindowText.h"

namespace {

// Prints Raw Input devices, or the key and left-button presses they send. rawWatch registers a
// message-only window for keyboard and mouse input, then pumps messages until its time is up; each
// WM_INPUT reaches rawWatchProc through DispatchMessageW, which prints one line per press.
// printRawDevices stands apart and needs no window.
LRESULT CALLBACK rawWatchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_INPUT) return DefWindowProcW(window, message, wParam, lParam);
  RAWINPUT input{};
  UINT size = sizeof input;
  if (GetRawInputData(reinterpret_cast<HRAWINPUT>(lParam), RID_INPUT, &input, &size,
                      sizeof(RAWINPUTHEADER)) != UINT(-1)) {
    // Releases carry RI_KEY_BREAK, so a key held down and repeating prints a line for each repeat.
    const bool key = input.header.dwType == RIM_TYPEKEYBOARD &&
                     !(input.data.keyboard.Flags & RI_KEY_BREAK);
    const bool button = input.header.dwType == RIM_TYPEMOUSE &&
                        (input.data.mouse.usButtonFlags & RI_MOUSE_LEFT_BUTTON_DOWN);
    wchar_t path[512] = {};
    UINT length = 512;
    GetRawInputDeviceInfoW(input.header.hDevice, RIDI_DEVICENAME, path, &length);
    if (key || button)
      std::printf("%s %p %s\n", key ? "key" : "button", input.header.hDevice,
                  path[0] ? checks::narrow(path).c_str() : "-");
    std::fflush(stdout);
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int rawWatch(int milliseconds) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = rawWatchProc;
  windowClass.lpszClassName = L"QuirvencProbeRaw";
  RegisterClassW(&windowClass);
  HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0,
                                HWND_MESSAGE, nullptr, nullptr, nullptr);
  // RIDEV_INPUTSINK delivers input even while another window is in the foreground, and it requires
  // a target window.
  RAWINPUTDEVICE devices[2] = {{0x01, 0x06, RIDEV_INPUTSINK, window},
                               {0x01, 0x02, RIDEV_INPUTSINK, window}};
  if (!window || !RegisterRawInputDevices(devices, 2, sizeof devices[0])) return 1;
  std::printf("watching\n");
  // Flushed at once so that a reader on a pipe learns that registration is done before it sends
  // input.
  std::fflush(stdout);
  const DWORD end = GetTickCount() + DWORD(milliseconds);
  while (GetTickCount() < end) {
    // The 50 ms timeout lets the loop check the deadline even when no input comes.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
  return 0;
}

int printRawDevices() {
  UINT count = 0;
  GetRawInputDeviceList(nullptr, &count, sizeof(RAWINPUTDEVICELIST));
  std::vector<RAWINPUTDEVICELIST> list(count);
  // A failure returns UINT(-1), which the loop condition rules out before any element is read.
  count = GetRawInputDeviceList(list.data(), &count, sizeof(RAWINPUTDEVICELIST));
  for (UINT i = 0; i < count && count != UINT(-1); ++i) {
    wchar_t path[512] = {};
    UINT size = 512;
    GetRawInputDeviceInfoW(list[i].hDevice, RIDI_DEVICENAME, path, &size);
    std::printf("%s %s\n",
                list[i].dwType == RIM_TYPEKEYBOARD ? "keyboard"
                : list[i].dwType == RIM_TYPEMOUSE  ? "mouse"
                                                   : "hid",
                checks::narrow(path).c_str());
  }
  return 0;
}
