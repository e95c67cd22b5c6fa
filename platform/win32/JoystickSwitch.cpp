// SPDX-License-Identifier: GPL-3.0-or-later
// The portable names first: windows.h defines some of them as macros.
#include "platform/DesktopServices.h"
#include "platform/DeviceNames.h"
#include "platform/HidButtons.h"
// Then the Windows ones.
#include "platform/win32/JoystickSwitch.h"
#include "platform/win32/RawDevices.h"

// The HID parser's header declares C functions without saying so.
extern "C" {
#include <winternl.h>
#include <hidusage.h>
#include <hidpi.h>
}

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace desktop::win32 {

namespace {

constexpr USHORT kGenericDesktop = 0x01;
constexpr USHORT kJoystick = 0x04;
constexpr USHORT kGamepad = 0x05;
constexpr USAGE kButtonPage = 0x09;

struct Device {
  // Passed to both button conversions, so a HID usage and a kernel code are matched according to
  // the kind of device.
  bool gamepad = false;
  std::vector<BYTE> parser;  // the HID parser's data for the device
  std::set<USAGE> down;      // its buttons down at the last report
};

// The window procedure has no context of its own: one joystick switch per
// process.
struct State {
  HWND rawWindow = nullptr;
  HWND window = nullptr;  // where the button's presses go; null: none taken
  std::string name;
  unsigned code = 0;  // the button, as the kernel numbers it
  // The handles in `known` whose name and button match what was taken. Filled only while `window`
  // is set, and rebuilt with `known`, since a handle stands for a device only as long as it is
  // plugged in.
  std::set<HANDLE> devices;
  std::map<HANDLE, Device> known;
  // Null unless listen() is waiting; one press clears it again.
  HWND learningWindow = nullptr;
  std::string heard;
};
State state;

// A joystick or gamepad that is not an XInput pad (whose path holds
// "IG_"), with what its reports need; nothing for any other device.
std::optional<Device> joystick(HANDLE handle) {
  RID_DEVICE_INFO info{};
  info.cbSize = sizeof info;
  UINT size = sizeof info;
  if (GetRawInputDeviceInfoW(handle, RIDI_DEVICEINFO, &info, &size) == UINT(-1) ||
      info.dwType != RIM_TYPEHID || info.hid.usUsagePage != kGenericDesktop ||
      (info.hid.usUsage != kJoystick && info.hid.usUsage != kGamepad))
    return std::nullopt;
  wchar_t path[512] = {};
  UINT length = 512;
  if (GetRawInputDeviceInfoW(handle, RIDI_DEVICENAME, path, &length) == UINT(-1) ||
      wcsstr(path, L"IG_"))
    return std::nullopt;
  Device device;
  device.gamepad = info.hid.usUsage == kGamepad;
  // Asked twice: without a buffer the call only gives the size, then the data is fetched into a
  // vector of that size. A device without parser data is dropped, as its reports could not be
  // read.
  UINT parserSize = 0;
  GetRawInputDeviceInfoW(handle, RIDI_PREPARSEDDATA, nullptr, &parserSize);
  device.parser.resize(parserSize);
  if (parserSize == 0 ||
      GetRawInputDeviceInfoW(handle, RIDI_PREPARSEDDATA, device.parser.data(),
                             &parserSize) == UINT(-1))
    return std::nullopt;
  return device;
}

// Every joystick plugged in now, each found afresh (with no button down).
void listDevices() {
  state.known.clear();
  state.devices.clear();
  UINT count = 0;
  GetRawInputDeviceList(nullptr, &count, sizeof(RAWINPUTDEVICELIST));
  std::vector<RAWINPUTDEVICELIST> list(count);
  // The call returns the number of entries filled in, or UINT(-1) on failure, which the loop's
  // condition turns into an empty list.
  count = GetRawInputDeviceList(list.data(), &count, sizeof(RAWINPUTDEVICELIST));
  for (UINT i = 0; i < count && count != UINT(-1); ++i)
    if (std::optional<Device> device = joystick(list[i].hDevice)) {
      const HANDLE handle = list[i].hDevice;
      // A device enters `devices` only when the taken code has a HID button on it; handleReport()
      // relies on this. All the others still go into `known`, so listen() can hear them.
      if (state.window && deviceNameMatches(state.name, nameOfRawDevice(handle)) &&
          hidButtonOfLinuxCode(device->gamepad, state.code))
        state.devices.insert(handle);
      state.known[handle] = std::move(*device);
    }
}

std::set<USAGE> buttonsDown(Device& device, const RAWHID& report) {
  std::set<USAGE> down;
  auto* parser = reinterpret_cast<PHIDP_PREPARSED_DATA>(device.parser.data());
  const ULONG most = HidP_MaxUsageListLength(HidP_Input, kButtonPage, parser);
  std::vector<USAGE> usages(most);
  // One message may carry several reports back to back: with dwCount 2 and dwSizeHid 8 the second
  // begins at byte 8. The result joins the buttons of all of them, and a report the parser refuses
  // adds nothing.
  for (DWORD i = 0; i < report.dwCount; ++i) {
    // Goes in as the room in `usages` and comes back as the number found, so it is set anew for
    // each report.
    ULONG length = most;
    auto* bytes = const_cast<BYTE*>(report.bRawData) + i * report.dwSizeHid;
    if (HidP_GetUsages(HidP_Input, kButtonPage, 0, usages.data(), &length, parser,
                       reinterpret_cast<PCHAR>(bytes),
                       report.dwSizeHid) == HIDP_STATUS_SUCCESS)
      down.insert(usages.begin(), usages.begin() + length);
  }
  return down;
}

// Reports give the buttons that are down, not changes, so each is compared with the one before.
// From {1} to {1, 3} button 3 was pressed; back to {1} it was released, and button 1 makes no
// message in either step.
void handleReport(HANDLE handle, const RAWHID& report) {
  auto found = state.known.find(handle);
  if (found == state.known.end()) return;
  Device& device = found->second;
  const std::set<USAGE> before = device.down;
  device.down = buttonsDown(device, report);
  if (state.learningWindow) {
    for (USAGE usage : device.down)
      if (!before.count(usage)) {
        // Stored before the message is posted, so heard() has the answer when the window handles
        // it. If several buttons went down at once, the lowest usage is named, as the set is
        // ordered.
        state.heard = nameOfRawDevice(handle) + "," +
                      nameOfLinuxButton(linuxCodeOfHidButton(device.gamepad, usage));
        PostMessageW(state.learningWindow, WM_SWITCH_LEARNED, 1, 0);
        state.learningWindow = nullptr;
        break;
      }
  }
  if (!state.window || !state.devices.count(handle)) return;
  // The optional always holds a value here: listDevices() admitted this handle with the same code
  // and the same kind of device.
  const USAGE usage = USAGE(*hidButtonOfLinuxCode(device.gamepad, state.code));
  const bool was = before.count(usage) != 0;
  const bool is = device.down.count(usage) != 0;
  if (was != is)
    PostMessageW(state.window, WM_SWITCH,
                 WPARAM(SwitchKind::Button) | (is ? SWITCH_PRESSED : 0),
                 LPARAM(GetTickCount()));
}

LRESULT CALLBACK rawWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INPUT) {
    UINT size = 0;
    const auto input = reinterpret_cast<HRAWINPUT>(lParam);
    GetRawInputData(input, RID_INPUT, nullptr, &size, sizeof(RAWINPUTHEADER));
    std::vector<BYTE> buffer(size + 8);
    if (size && GetRawInputData(input, RID_INPUT, buffer.data(), &size,
                                sizeof(RAWINPUTHEADER)) != UINT(-1)) {
      const auto* raw = reinterpret_cast<const RAWINPUT*>(buffer.data());
      if (raw->header.dwType == RIM_TYPEHID)
        handleReport(raw->header.hDevice, raw->data.hid);
    }
  } else if (message == WM_INPUT_DEVICE_CHANGE) {
    // Name and code stay in `state`, so a device that comes back under a new handle is matched
    // again.
    listDevices();
    return 0;
  }
  // WM_INPUT goes on to the default procedure too, which lets the system clean up after the input.
  return DefWindowProcW(window, message, wParam, lParam);
}

bool registerRawInput(HWND target, DWORD flags) {
  RAWINPUTDEVICE devices[2] = {{kGenericDesktop, kJoystick, flags, target},
                               {kGenericDesktop, kGamepad, flags, target}};
  return RegisterRawInputDevices(devices, 2, sizeof devices[0]);
}

bool startRawInput() {
  // take() and listen() share one window and one registration.
  if (state.rawWindow) return true;
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = rawWindowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"QuirvencSwitchJoysticks";
  RegisterClassW(&windowClass);  // fails harmlessly when registered before
  state.rawWindow =
      CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                      nullptr, windowClass.hInstance, nullptr);
  if (state.rawWindow &&
      registerRawInput(state.rawWindow, RIDEV_INPUTSINK | RIDEV_DEVNOTIFY))
    return true;
  // Without the registration the window would hear nothing; removing it lets the next call try
  // from the start.
  if (state.rawWindow) DestroyWindow(state.rawWindow);
  state.rawWindow = nullptr;
  return false;
}

void stopRawInputWhenIdle() {
  if (state.window || state.learningWindow || !state.rawWindow) return;
  // RIDEV_REMOVE demands a null target window, or the call fails.
  registerRawInput(nullptr, RIDEV_REMOVE);
  DestroyWindow(state.rawWindow);
  state.rawWindow = nullptr;
}

}  // namespace

JoystickSwitch::~JoystickSwitch() {
  // Cleared first, since giveBack() keeps Raw Input running while someone is still learning.
  state.learningWindow = nullptr;
  giveBack();
}

bool JoystickSwitch::take(const std::string& device, const std::string& button,
                          HWND window) {
  // Comes before the checks, so an earlier device is given back even when this call returns false.
  giveBack();
  const std::optional<unsigned> code = linuxButtonOfName(button);
  if (!code || !startRawInput()) return false;
  state.name = device;
  state.code = *code;
  // Must be set before listDevices(), which matches names only while a window is set. It stays set
  // when nothing matches, so a later arrival is taken.
  state.window = window;
  listDevices();
  return !state.devices.empty();
}

void JoystickSwitch::giveBack() {
  state.window = nullptr;
  state.devices.clear();
  stopRawInputWhenIdle();
}

bool JoystickSwitch::listen(HWND window) {
  state.heard.clear();
  if (!startRawInput()) return false;
  listDevices();
  // Set before the idle check, which would otherwise stop Raw Input at once. With no joystick
  // known, Raw Input stops again unless a switch is taken.
  if (!state.known.empty()) state.learningWindow = window;
  stopRawInputWhenIdle();
  return state.learningWindow != nullptr;
}

std::string JoystickSwitch::heard() const {
  return state.heard;
}

}  // namespace desktop::win32
