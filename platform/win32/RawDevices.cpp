// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/RawDevices.h"

// hidsdi.h declares C functions without saying so.
extern "C" {
#include <hidsdi.h>
}

#include <vector>

#include "platform/DeviceNames.h"
#include "platform/win32/WideText.h"

namespace desktop::win32 {

namespace {

std::wstring pathOf(HANDLE device) {
  UINT size = 0;
  if (GetRawInputDeviceInfoW(device, RIDI_DEVICENAME, nullptr, &size) != 0 || size == 0)
    return {};
  std::wstring path(size, L'\0');
  if (GetRawInputDeviceInfoW(device, RIDI_DEVICENAME, path.data(), &size) == UINT(-1))
    return {};
  path.resize(wcsnlen(path.c_str(), path.size()));
  return path;
}

// The product string of a HID device; asked without read or write access,
// which a keyboard or mouse the system holds still grants.
std::wstring productOf(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  wchar_t product[127] = {};  // the longest a USB string descriptor holds
  const bool known = HidD_GetProductString(file, product, sizeof product);
  CloseHandle(file);
  return known ? std::wstring(product) : std::wstring();
}

}  // namespace

std::string nameOfRawDevice(HANDLE device) {
  const std::wstring path = pathOf(device);
  if (path.empty()) return {};
  return shownDeviceName(narrow(productOf(path)), narrow(path));
}

std::set<HANDLE> rawDevicesNamed(const std::string& name) {
  std::set<HANDLE> found;
  UINT count = 0;
  if (GetRawInputDeviceList(nullptr, &count, sizeof(RAWINPUTDEVICELIST)) != 0)
    return found;
  std::vector<RAWINPUTDEVICELIST> list(count);
  const UINT listed =
      GetRawInputDeviceList(list.data(), &count, sizeof(RAWINPUTDEVICELIST));
  if (listed == UINT(-1)) return found;
  list.resize(listed);
  for (const RAWINPUTDEVICELIST& device : list)
    if ((device.dwType == RIM_TYPEKEYBOARD || device.dwType == RIM_TYPEMOUSE) &&
        deviceNameMatches(name, nameOfRawDevice(device.hDevice)))
      found.insert(device.hDevice);
  return found;
}

}  // namespace desktop::win32
