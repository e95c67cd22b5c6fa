// SPDX-License-Identifier: GPL-3.0-or-later
// The portable names first: windows.h defines some of them as macros.
#include "platform/DesktopServices.h"
#include "platform/DeviceNames.h"
#include "platform/SwitchDeviceEvents.h"
// Then the Windows ones.
#include "platform/win32/DeviceSwitch.h"
#include "platform/win32/RawDevices.h"

#include <set>
#include <vector>

namespace desktop::win32 {

namespace {

using Event = SwitchDeviceEvents::Event;

// Hook procedures and the window procedure have no context of their own:
// one device switch per process.
struct State {
  HWND rawWindow = nullptr;  // receives WM_INPUT and device changes
  HWND window = nullptr;     // where the switch's presses go; null: none taken
  std::string name;
  std::set<HANDLE> devices;  // the chosen device's collections plugged in now
  SwitchDeviceEvents events;
  std::set<std::uint16_t> held;  // the device's keys and buttons down
  HHOOK keyboardHook = nullptr;
  HHOOK mouseHook = nullptr;
  HWND learningWindow = nullptr;
  std::string heard;
  std::uint16_t heardCode = 0;
};
State state;

void report(std::uint16_t code, bool down, DWORD tick) {
  const bool wasDown = !state.held.empty();
  if (down)
    state.held.insert(code);
  else
    state.held.erase(code);
  if (wasDown != !state.held.empty() && state.window)
    PostMessageW(state.window, WM_SWITCH,
                 WPARAM(SwitchKind::Device) | (down ? SWITCH_PRESSED : 0), LPARAM(tick));
}

// The left and right Shift, Ctrl and Alt as Raw Input names them.
std::uint16_t rawKeyOf(DWORD virtualKey) {
  switch (virtualKey) {
    case VK_LSHIFT:
    case VK_RSHIFT:
      return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
      return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
      return VK_MENU;
    default:
      return std::uint16_t(virtualKey);
  }
}

// The key or button events of one raw input.
std::vector<Event> eventsOf(const RAWINPUT& input) {
  std::vector<Event> events;
  if (input.header.dwType == RIM_TYPEKEYBOARD) {
    const RAWKEYBOARD& key = input.data.keyboard;
    // 0xFF: the fake keys of an escape sequence, with no key of their own.
    if (key.VKey != 0 && key.VKey != 0xFF)
      events.push_back(Event{rawKeyOf(key.VKey), (key.Flags & RI_KEY_BREAK) == 0});
  } else if (input.header.dwType == RIM_TYPEMOUSE) {
    const USHORT flags = input.data.mouse.usButtonFlags;
    for (std::uint16_t button = 0; button < 5; ++button) {
      const std::uint16_t code = SwitchDeviceEvents::kMouseButton + button + 1;
      if (flags & (1u << (2 * button))) events.push_back(Event{code, true});
      if (flags & (2u << (2 * button))) events.push_back(Event{code, false});
    }
  }
  return events;
}

void giveBackToGame(Event event) {
  INPUT input{};
  if (event.code < SwitchDeviceEvents::kMouseButton) {
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = event.code;
    input.ki.wScan = WORD(MapVirtualKeyW(event.code, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = event.down ? 0 : KEYEVENTF_KEYUP;
    input.ki.dwExtraInfo = kGivenBackEvent;
  } else {
    static constexpr DWORD kDown[] = {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_RIGHTDOWN,
                                      MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_XDOWN,
                                      MOUSEEVENTF_XDOWN};
    const int button = event.code - SwitchDeviceEvents::kMouseButton - 1;
    input.type = INPUT_MOUSE;
    // Each ...UP flag is its ...DOWN flag doubled.
    input.mi.dwFlags = event.down ? kDown[button] : kDown[button] * 2;
    if (button >= 3) input.mi.mouseData = button == 3 ? XBUTTON1 : XBUTTON2;
    input.mi.dwExtraInfo = kGivenBackEvent;
  }
  SendInput(1, &input, sizeof input);
}

void handleRaw(const RAWINPUT& input) {
  const HANDLE device = input.header.hDevice;
  // Injected input (SendInput, ours or another program's) names no device.
  if (!device) return;
  const std::vector<Event> events = eventsOf(input);
  if (state.learningWindow) {
    for (const Event& event : events)
      if (event.down) {
        state.heard = nameOfRawDevice(device);
        state.heardCode = event.code;
        PostMessageW(state.learningWindow, WM_SWITCH_LEARNED, 1, 0);
        state.learningWindow = nullptr;
        break;
      }
  }
  if (!state.window) return;
  const bool fromSwitch = state.devices.count(device) != 0;
  for (const Event& event : events) {
    const SwitchDeviceEvents::RawVerdict verdict = state.events.raw(event, fromSwitch);
    if (verdict.report) report(event.code, event.down, GetTickCount());
    if (verdict.giveBack) giveBackToGame(event);
  }
}

// Raw input the system has queued for this thread and not yet delivered:
// read before a hook decides, so that when the raw input came first the
// decision is certain.
void readQueuedRawInput() {
  alignas(8) BYTE buffer[4096];
  for (;;) {
    UINT size = sizeof buffer;
    const UINT count = GetRawInputBuffer(reinterpret_cast<RAWINPUT*>(buffer), &size,
                                         sizeof(RAWINPUTHEADER));
    if (count == 0 || count == UINT(-1)) return;
    auto* input = reinterpret_cast<RAWINPUT*>(buffer);
    for (UINT i = 0; i < count; ++i) {
      handleRaw(*input);
      // The next block starts on the next multiple of 8 (NEXTRAWINPUTBLOCK,
      // whose QWORD the lean windows.h leaves out).
      const auto next =
          (reinterpret_cast<ULONG_PTR>(input) + input->header.dwSize + 7) & ~ULONG_PTR(7);
      input = reinterpret_cast<RAWINPUT*>(next);
    }
  }
}

bool hookDecides(Event event, DWORD time) {
  readQueuedRawInput();
  const SwitchDeviceEvents::HookVerdict verdict = state.events.hooked(event);
  if (verdict.report) report(event.code, event.down, time);
  return verdict.swallow;
}

LRESULT CALLBACK keyboardHook(int code, WPARAM message, LPARAM data) {
  if (code == HC_ACTION && state.window) {
    const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
    const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    if (!(key->flags & LLKHF_INJECTED) &&
        hookDecides(Event{rawKeyOf(key->vkCode), down}, key->time))
      return 1;
  }
  return CallNextHookEx(nullptr, code, message, data);
}

// The button of a low-level mouse message, as eventsOf numbers it; 0 for a
// move or a wheel.
std::uint16_t buttonOf(WPARAM message, const MSLLHOOKSTRUCT& mouse, bool& down) {
  down = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN ||
         message == WM_MBUTTONDOWN || message == WM_XBUTTONDOWN;
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      return SwitchDeviceEvents::kMouseButton + 1;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      return SwitchDeviceEvents::kMouseButton + 2;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      return SwitchDeviceEvents::kMouseButton + 3;
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
      return SwitchDeviceEvents::kMouseButton +
             (HIWORD(mouse.mouseData) == XBUTTON1 ? 4 : 5);
    default:
      return 0;
  }
}

LRESULT CALLBACK mouseHook(int code, WPARAM message, LPARAM data) {
  if (code == HC_ACTION && state.window) {
    const auto* mouse = reinterpret_cast<const MSLLHOOKSTRUCT*>(data);
    bool down = false;
    const std::uint16_t button = buttonOf(message, *mouse, down);
    if (button != 0 && !(mouse->flags & LLMHF_INJECTED) &&
        hookDecides(Event{button, down}, mouse->time))
      return 1;
  }
  return CallNextHookEx(nullptr, code, message, data);
}

void findDevices() {
  state.devices = rawDevicesNamed(state.name);
}

LRESULT CALLBACK rawWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INPUT) {
    alignas(8) BYTE buffer[sizeof(RAWINPUT) + 64];
    UINT size = sizeof buffer;
    if (GetRawInputData(reinterpret_cast<HRAWINPUT>(lParam), RID_INPUT, buffer, &size,
                        sizeof(RAWINPUTHEADER)) != UINT(-1))
      handleRaw(*reinterpret_cast<RAWINPUT*>(buffer));
  } else if (message == WM_INPUT_DEVICE_CHANGE) {
    if (state.window) findDevices();
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

bool registerRawInput(HWND target, DWORD flags) {
  RAWINPUTDEVICE devices[2] = {{0x01, 0x06, flags, target}, {0x01, 0x02, flags, target}};
  return RegisterRawInputDevices(devices, 2, sizeof devices[0]);
}

bool startRawInput() {
  if (state.rawWindow) return true;
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = rawWindowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"QuirvencSwitchDevices";
  RegisterClassW(&windowClass);  // fails harmlessly when registered before
  state.rawWindow =
      CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                      nullptr, windowClass.hInstance, nullptr);
  if (state.rawWindow &&
      registerRawInput(state.rawWindow, RIDEV_INPUTSINK | RIDEV_DEVNOTIFY))
    return true;
  if (state.rawWindow) DestroyWindow(state.rawWindow);
  state.rawWindow = nullptr;
  return false;
}

void stopRawInputWhenIdle() {
  if (state.window || state.learningWindow || !state.rawWindow) return;
  registerRawInput(nullptr, RIDEV_REMOVE);
  DestroyWindow(state.rawWindow);
  state.rawWindow = nullptr;
}

}  // namespace

DeviceSwitch::~DeviceSwitch() {
  state.learningWindow = nullptr;
  giveBack();
}

bool DeviceSwitch::take(const std::string& name, HWND window) {
  giveBack();
  if (name.empty() || !startRawInput()) return false;
  state.name = name;
  state.events.clear();
  if (deviceNameMatches(name, state.heard)) state.events.knowCode(state.heardCode);
  const HMODULE module = GetModuleHandleW(nullptr);
  state.keyboardHook = SetWindowsHookExW(WH_KEYBOARD_LL, keyboardHook, module, 0);
  state.mouseHook = SetWindowsHookExW(WH_MOUSE_LL, mouseHook, module, 0);
  state.window = window;
  findDevices();
  return !state.devices.empty();
}

void DeviceSwitch::giveBack() {
  if (state.window && !state.held.empty())
    PostMessageW(state.window, WM_SWITCH, WPARAM(SwitchKind::Device),
                 LPARAM(GetTickCount()));
  state.window = nullptr;
  state.held.clear();
  state.devices.clear();
  if (state.keyboardHook) UnhookWindowsHookEx(state.keyboardHook);
  if (state.mouseHook) UnhookWindowsHookEx(state.mouseHook);
  state.keyboardHook = state.mouseHook = nullptr;
  stopRawInputWhenIdle();
}

bool DeviceSwitch::listen(HWND window) {
  if (!startRawInput()) return false;
  state.learningWindow = window;
  return true;
}

std::string DeviceSwitch::heard() const {
  return state.heard;
}

}  // namespace desktop::win32
