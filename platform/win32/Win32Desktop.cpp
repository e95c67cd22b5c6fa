// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/Win32Desktop.h"

#include <shellapi.h>

#include <vector>

#include "platform/GamepadButtons.h"
#include "platform/win32/DisplayScale.h"
#include "platform/win32/Foreground.h"
#include "platform/win32/KeyGuardian.h"
#include "platform/win32/KeyInput.h"
#include "platform/win32/KeySwitchHook.h"
#include "platform/win32/ProcessRights.h"
#include "platform/win32/SettingsLocation.h"
#include "platform/win32/StayOnTop.h"
#include "platform/win32/WideText.h"

namespace desktop::win32 {

namespace {

HWND hwnd(desktop::WindowHandle window) {
  return reinterpret_cast<HWND>(window);
}
desktop::WindowHandle handle(HWND window) {
  return reinterpret_cast<desktop::WindowHandle>(window);
}

std::wstring wideOrEmpty(const char* text) {
  return text ? widen(text) : std::wstring();
}

}  // namespace

desktop::WindowHandle Win32Desktop::FindWindowA(const char* className,
                                                const std::string& title) {
  std::wstring wideClass = wideOrEmpty(className);
  return handle(
      FindWindowW(className ? wideClass.c_str() : nullptr, widen(title).c_str()));
}

bool Win32Desktop::IsIconic(desktop::WindowHandle window) {
  return ::IsIconic(hwnd(window));
}

bool Win32Desktop::ShowWindow(desktop::WindowHandle window, int command) {
  // Another program's window is asked, not waited for: a hung game must not
  // hold up the key that follows.
  if (GetWindowThreadProcessId(hwnd(window), nullptr) != GetCurrentThreadId())
    return ::ShowWindowAsync(hwnd(window), command);
  return ::ShowWindow(hwnd(window), command);
}

bool Win32Desktop::BringWindowToTop(desktop::WindowHandle window) {
  // A hung game answers no message: raising it could block the window
  // thread, and the key-up that follows with it.
  if (IsHungAppWindow(hwnd(window))) return false;
  return bringToForeground(hwnd(window));
}

bool Win32Desktop::SetForegroundWindow(desktop::WindowHandle window) {
  return bringToForeground(hwnd(window));
}

bool Win32Desktop::EnumWindows(
    const std::function<bool(desktop::WindowHandle)>& callback) {
  // Collected first: the callback may create or destroy windows.
  std::vector<HWND> windows;
  ::EnumWindows(
      [](HWND window, LPARAM list) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&windows));
  for (HWND window : windows)
    if (!callback(handle(window))) return true;
  return true;
}

std::string Win32Desktop::GetWindowTextA(desktop::WindowHandle window) {
  wchar_t buffer[256] = {};
  int length = GetWindowTextW(hwnd(window), buffer, 256);
  return narrow(std::wstring_view(buffer, length > 0 ? std::size_t(length) : 0));
}

bool Win32Desktop::IsWindow(desktop::WindowHandle window) {
  return window != 0 && ::IsWindow(hwnd(window));
}

bool Win32Desktop::IsWindowElevatedAboveUs(desktop::WindowHandle window) {
  return runsAboveUs(hwnd(window));
}

bool Win32Desktop::IsWindowVisible(desktop::WindowHandle window) {
  return window != 0 && ::IsWindowVisible(hwnd(window));
}

namespace {

// The one desktop whose refused key-ups the retry timer sends again.
Win32Desktop* retrying = nullptr;
constexpr UINT kRetryMs = 250;

}  // namespace

void Win32Desktop::keybd_event(std::uint8_t virtualKey, std::uint8_t scanCode,
                               std::uint32_t flags, std::uintptr_t extraInfo) {
  // Key-ups refused before go first, so the game sees the events in order.
  sendRefusedKeyUps();
  // Marked as ours: the key switch's hook lets our own keys through.
  INPUT input =
      keyInput(virtualKey, scanCode, flags, extraInfo != 0 ? extraInfo : kOwnKeyEvent);
  const bool up = (flags & KEYEVENTF_KEYUP) != 0;
  // The guardian hears of a press before it happens and of a release once
  // the system has taken it.
  if (guardian_ && !up) guardian_->pressed(virtualKey);
  const bool sent = SendInput(1, &input, sizeof input) == 1;
  if (!up) {
    if (sent) held_.insert(virtualKey);
    return;
  }
  held_.erase(virtualKey);
  if (sent) {
    if (guardian_) guardian_->released(virtualKey);
    return;
  }
  // Refused (the secure desktop or the lock screen is in front, or a program
  // of higher integrity): the key is still down for the system; it goes up
  // as soon as input is taken again.
  refusedUps_[virtualKey] = input;
  if (!retryTimer_) {
    retrying = this;
    retryTimer_ = SetTimer(nullptr, 0, kRetryMs, [](HWND, UINT, UINT_PTR, DWORD) {
      if (retrying) retrying->sendRefusedKeyUps();
    });
  }
}

void Win32Desktop::sendRefusedKeyUps() {
  for (auto it = refusedUps_.begin(); it != refusedUps_.end();) {
    if (SendInput(1, &it->second, sizeof it->second) != 1) return;
    if (guardian_) guardian_->released(it->first);
    it = refusedUps_.erase(it);
  }
  if (retryTimer_) KillTimer(nullptr, retryTimer_);
  retryTimer_ = 0;
  if (retrying == this) retrying = nullptr;
}

void Win32Desktop::releaseHeldKeys() {
  std::set<std::uint8_t> keys;
  keys.swap(held_);
  for (std::uint8_t key : keys) keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
  sendRefusedKeyUps();
}

Win32Desktop::~Win32Desktop() {
  releaseHeldKeys();
}

// The client point is in layout pixels, as our forms' layouts are.
bool Win32Desktop::ClientToScreen(desktop::WindowHandle window, desktop::Point& point) {
  POINT p{toDisplay(point.x), toDisplay(point.y)};
  if (!::ClientToScreen(hwnd(window), &p)) return false;
  point = desktop::Point{p.x, p.y};
  return true;
}

bool Win32Desktop::SetCursorPos(int x, int y) {
  if (!::SetCursorPos(x, y)) return false;
  checkOnTopAt(x, y);
  return true;
}

// The pointer is put on one of our buttons, where the switch will click. If
// another program's window lies there (a full-screen game the desktop keeps
// above every other window), our windows are put back on top; if that does
// not help, Quirvenc is covered (what follows is the units' to decide).
void Win32Desktop::checkOnTopAt(int x, int y) {
  if (messageBoxesOpen_ > 0) return;
  covered_ = false;
  // Off every screen (a minimised window's place): nothing to cover it.
  if (!MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTONULL) || ownWindowOnTopAt(x, y))
    return;
  reassertTopmost();
  covered_ = !ownWindowOnTopAt(x, y);
}

int Win32Desktop::GetSystemMetrics(int index) {
  return ::GetSystemMetrics(index);
}

bool Win32Desktop::GetWindowRect(desktop::WindowHandle window, desktop::Rect& rect) {
  RECT r;
  if (!::GetWindowRect(hwnd(window), &r)) return false;
  rect = desktop::Rect{r.left, r.top, r.right, r.bottom};
  return true;
}

bool Win32Desktop::SetWindowPos(desktop::WindowHandle window,
                                desktop::WindowHandle insertAfter, int x, int y,
                                int width, int height, std::uint32_t flags) {
  return ::SetWindowPos(hwnd(window), hwnd(insertAfter), x, y, width, height, flags);
}

std::uint32_t winExecError(DWORD lastError) {
  switch (lastError) {
    case ERROR_FILE_NOT_FOUND:
      return 2;
    case ERROR_PATH_NOT_FOUND:
      return 3;
    case ERROR_ACCESS_DENIED:
      return 5;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return 8;
    case ERROR_BAD_EXE_FORMAT:
    case ERROR_EXE_MARKED_INVALID:
      return 11;
    default:
      return lastError < 32 && lastError != 0 ? std::uint32_t(lastError) : 0;
  }
}

std::uint32_t Win32Desktop::WinExec(const std::string& commandLine, int show) {
  // WinExec itself is ANSI only; CreateProcessW takes the command line as
  // given (unquoted paths with blanks are resolved as WinExec does).
  std::wstring line = widen(commandLine);
  line.push_back(L'\0');
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(show);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    // ERROR_ELEVATION_REQUIRED has no WinExec code of its own; the reason
    // is kept whole.
    lastLaunchError_ = GetLastError();
    return winExecError(lastLaunchError_);
  }
  // WinExec returns once the program has started taking input (or after a
  // while), which the program's wait after a launch builds on.
  WaitForInputIdle(process.hProcess, 1000);
  CloseHandle(process.hThread);
  programs_.started(process.hProcess);
  return 33;
}

void Win32Desktop::WatchProgram(std::uintptr_t program, desktop::WindowHandle window) {
  programs_.watch(program, hwnd(window));
}

int Win32Desktop::MessageBoxA(desktop::WindowHandle owner, const std::string& text,
                              const std::string& caption, std::uint32_t type) {
  // While a message is up it lies above the game, and our windows are not
  // to be pushed over it: what lies under the pointer is not looked at.
  ++messageBoxesOpen_;
  const int answer =
      MessageBoxW(hwnd(owner), widen(text).c_str(), widen(caption).c_str(), type);
  --messageBoxesOpen_;
  return answer;
}

std::uint32_t Win32Desktop::GetTickCount() {
  return ::GetTickCount();
}

std::intptr_t Win32Desktop::ShellExecuteA(desktop::WindowHandle owner, const char* verb,
                                          const std::string& file, const char* parameters,
                                          const char* directory, int show) {
  std::wstring wideVerb = wideOrEmpty(verb);
  std::wstring wideParameters = wideOrEmpty(parameters);
  std::wstring wideDirectory = wideOrEmpty(directory);
  HINSTANCE result =
      ShellExecuteW(hwnd(owner), verb ? wideVerb.c_str() : nullptr, widen(file).c_str(),
                    parameters ? wideParameters.c_str() : nullptr,
                    directory ? wideDirectory.c_str() : nullptr, show);
  return reinterpret_cast<std::intptr_t>(result);
}

std::string Win32Desktop::GetPrivateProfileStringA(const std::string& section,
                                                   const std::string& key,
                                                   const std::string& defaultValue,
                                                   std::uint32_t size,
                                                   const std::string& fileName) {
  if (size == 0) return {};
  // A bare file name: the user's own file, else the Windows folder's.
  std::vector<wchar_t> buffer(size, L'\0');
  DWORD length = GetPrivateProfileStringW(
      widen(section).c_str(), widen(key).c_str(), widen(defaultValue).c_str(),
      buffer.data(), size, settingsFileToRead(widen(fileName)).c_str());
  return narrow(std::wstring_view(buffer.data(), length));
}

bool Win32Desktop::WritePrivateProfileStringA(const std::string& section,
                                              const std::string& key,
                                              const std::string& value,
                                              const std::string& fileName) {
  // A bare file name goes to the user's own folder, which a standard user
  // may write.
  return WritePrivateProfileStringW(widen(section).c_str(), widen(key).c_str(),
                                    widen(value).c_str(),
                                    settingsFileToWrite(widen(fileName)).c_str());
}

// A key switch through a low-level keyboard hook, a device through Raw
// Input and low-level hooks, a gamepad button through XInput, a joystick's
// through Raw Input.
std::uint32_t Win32Desktop::WatchSwitches(const desktop::SwitchChoice& choice,
                                          desktop::WindowHandle window) {
  std::uint32_t missing = 0;
  keySwitch_.giveBack();
  deviceSwitch_.giveBack();
  if (!choice.key.empty() && !keySwitch_.take(choice.key, hwnd(window)))
    missing |= desktop::SWITCH_KEY_UNKNOWN;
  if (!choice.device.empty() && !deviceSwitch_.take(choice.device, hwnd(window)))
    missing |= desktop::SWITCH_DEVICE_MISSING;
  gamepadSwitch_.giveBack();
  joystickSwitch_.giveBack();
  if (!choice.button.empty()) {
    // "device name,button": the last comma separates.
    const std::size_t comma = choice.button.rfind(',');
    const std::string device = choice.button.substr(0, comma);
    const std::string button = choice.button.substr(comma + 1);
    const bool taken =
        comma != std::string::npos &&
        (xinputPadOfName(device) ? gamepadSwitch_.take(device, button, hwnd(window))
                                 : joystickSwitch_.take(device, button, hwnd(window)));
    if (!taken) missing |= desktop::SWITCH_BUTTON_MISSING;
  }
  return missing;
}

void Win32Desktop::LearnSwitch(desktop::SwitchKind kind, desktop::WindowHandle window) {
  learning_ = kind;
  bool listening = false;
  if (kind == desktop::SwitchKind::Key) listening = keySwitch_.listen(hwnd(window));
  if (kind == desktop::SwitchKind::Device) listening = deviceSwitch_.listen(hwnd(window));
  if (kind == desktop::SwitchKind::Button)
    listening = gamepadSwitch_.listen(hwnd(window));
  if (!listening) PostMessageW(hwnd(window), desktop::WM_SWITCH_LEARNED, 0, 0);
}

std::string Win32Desktop::LearnedSwitch() {
  switch (learning_) {
    case desktop::SwitchKind::Device:
      return deviceSwitch_.heard();
    case desktop::SwitchKind::Button:
      return gamepadSwitch_.heard().empty() ? joystickSwitch_.heard()
                                            : gamepadSwitch_.heard();
    default:
      return keySwitch_.heard();
  }
}

desktop::MMRESULT Win32Desktop::waveInOpen(desktop::HWAVEIN* device, unsigned deviceId,
                                           const desktop::WAVEFORMATEX* format,
                                           desktop::WindowHandle callbackWindow,
                                           std::uintptr_t instance, std::uint32_t flags) {
  return waveIn_.open(device, deviceId, format, hwnd(callbackWindow), instance, flags);
}

desktop::MMRESULT Win32Desktop::waveInPrepareHeader(desktop::HWAVEIN device,
                                                    desktop::WAVEHDR* header, unsigned) {
  return waveIn_.prepare(device, header);
}

desktop::MMRESULT Win32Desktop::waveInAddBuffer(desktop::HWAVEIN device,
                                                desktop::WAVEHDR* header, unsigned) {
  return waveIn_.add(device, header);
}

desktop::MMRESULT Win32Desktop::waveInStart(desktop::HWAVEIN device) {
  return waveIn_.start(device);
}

desktop::MMRESULT Win32Desktop::waveInReset(desktop::HWAVEIN device) {
  return waveIn_.reset(device);
}

desktop::MMRESULT Win32Desktop::waveInClose(desktop::HWAVEIN device) {
  return waveIn_.close(device);
}

bool Win32Desktop::MicrophoneAccessRefused() {
  return microphoneAccessDenied();
}

bool Win32Desktop::translateWaveMessage(std::uint32_t msg, std::uintptr_t&,
                                        std::intptr_t& lParam) {
  if (msg != MM_WIM_DATA) return true;
  return waveIn_.translateData(lParam);
}

}  // namespace desktop::win32
