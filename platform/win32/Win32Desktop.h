// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop services over the real Windows calls. Texts cross the
// interface as UTF-8 and go to the wide (W) calls, so accented titles and
// titles outside Windows-1252 survive listing, choice and lookup.
#pragma once

// Our declarations first: windows.h defines the same constant names as macros.
#include "platform/DesktopServices.h"
#include "platform/win32/DeviceSwitch.h"
#include "platform/win32/GamepadSwitch.h"
#include "platform/win32/JoystickSwitch.h"
#include "platform/win32/KeySwitchHook.h"
#include "platform/win32/ProgramWatch.h"
#include "platform/win32/WaveInBridge.h"

#include <map>
#include <set>

#include <windows.h>

namespace desktop::win32 {

class KeyGuardian;

class Win32Desktop final : public desktop::DesktopServices {
 public:
  Win32Desktop() = default;

  desktop::WindowHandle FindWindowA(const char* className,
                                    const std::string& title) override;
  bool IsIconic(desktop::WindowHandle window) override;
  bool ShowWindow(desktop::WindowHandle window, int command) override;
  bool BringWindowToTop(desktop::WindowHandle window) override;
  bool SetForegroundWindow(desktop::WindowHandle window) override;
  bool EnumWindows(const std::function<bool(desktop::WindowHandle)>& callback) override;
  std::string GetWindowTextA(desktop::WindowHandle window) override;
  bool IsWindowVisible(desktop::WindowHandle window) override;
  bool IsWindow(desktop::WindowHandle window) override;
  bool IsWindowElevatedAboveUs(desktop::WindowHandle window) override;

  void keybd_event(std::uint8_t virtualKey, std::uint8_t scanCode, std::uint32_t flags,
                   std::uintptr_t extraInfo) override;
  bool ClientToScreen(desktop::WindowHandle window, desktop::Point& point) override;
  bool SetCursorPos(int x, int y) override;
  bool OwnWindowsCovered() override { return covered_; }

  int GetSystemMetrics(int index) override;
  bool GetWindowRect(desktop::WindowHandle window, desktop::Rect& rect) override;
  bool SetWindowPos(desktop::WindowHandle window, desktop::WindowHandle insertAfter,
                    int x, int y, int width, int height, std::uint32_t flags) override;

  std::uint32_t WinExec(const std::string& commandLine, int show) override;
  std::uint32_t LastLaunchError() override { return lastLaunchError_; }
  std::uintptr_t LastProgramStarted() override { return programs_.last(); }
  void WatchProgram(std::uintptr_t program, desktop::WindowHandle window) override;
  int MessageBoxA(desktop::WindowHandle owner, const std::string& text,
                  const std::string& caption, std::uint32_t type) override;
  std::uint32_t GetTickCount() override;
  std::intptr_t ShellExecuteA(desktop::WindowHandle owner, const char* verb,
                              const std::string& file, const char* parameters,
                              const char* directory, int show) override;

  std::string GetPrivateProfileStringA(const std::string& section, const std::string& key,
                                       const std::string& defaultValue,
                                       std::uint32_t size,
                                       const std::string& fileName) override;
  bool WritePrivateProfileStringA(const std::string& section, const std::string& key,
                                  const std::string& value,
                                  const std::string& fileName) override;

  std::uint32_t WatchSwitches(const desktop::SwitchChoice& choice,
                              desktop::WindowHandle window) override;
  void LearnSwitch(desktop::SwitchKind kind, desktop::WindowHandle window) override;
  std::string LearnedSwitch() override;
  desktop::MMRESULT waveInOpen(desktop::HWAVEIN* device, unsigned deviceId,
                               const desktop::WAVEFORMATEX* format,
                               desktop::WindowHandle callbackWindow,
                               std::uintptr_t instance, std::uint32_t flags) override;
  desktop::MMRESULT waveInPrepareHeader(desktop::HWAVEIN device, desktop::WAVEHDR* header,
                                        unsigned size) override;
  desktop::MMRESULT waveInAddBuffer(desktop::HWAVEIN device, desktop::WAVEHDR* header,
                                    unsigned size) override;
  desktop::MMRESULT waveInStart(desktop::HWAVEIN device) override;
  desktop::MMRESULT waveInReset(desktop::HWAVEIN device) override;
  desktop::MMRESULT waveInClose(desktop::HWAVEIN device) override;
  bool MicrophoneAccessRefused() override;
  bool PlaySoundA(const void* sound, std::uint32_t flags) override;  // WaveOut.cpp
  // PlaySound does not say when a clip has ended.
  bool SoundStillPlaying() override { return false; }

  // A waveform-input message reached a window (the form backend asks before
  // it forwards one): rewrites an MM_WIM_DATA message's lParam to the
  // program's header. False when the message must be dropped.
  bool translateWaveMessage(std::uint32_t msg, std::uintptr_t& wParam,
                            std::intptr_t& lParam);

  // Sends the key-up of every key this program pressed and has not released:
  // at exit, and when the session ends while a key is held.
  void releaseHeldKeys();
  // Tells `guardian` of every key event from now on (null: stop).
  void shareKeysWith(KeyGuardian* guardian) { guardian_ = guardian; }
  ~Win32Desktop() override;

 private:
  KeySwitchHook keySwitch_;
  DeviceSwitch deviceSwitch_;
  GamepadSwitch gamepadSwitch_;
  JoystickSwitch joystickSwitch_;
  desktop::SwitchKind learning_ = desktop::SwitchKind::Key;
  void checkOnTopAt(int x, int y);
  // Sends the key-ups the system refused, in key order, while it takes them.
  void sendRefusedKeyUps();

  bool covered_ = false;  // at the last pointer move
  int messageBoxesOpen_ = 0;
  KeyGuardian* guardian_ = nullptr;
  WaveInBridge waveIn_;
  ProgramWatch programs_;
  std::set<std::uint8_t> held_;
  std::map<std::uint8_t, INPUT> refusedUps_;
  UINT_PTR retryTimer_ = 0;
  DWORD lastLaunchError_ = 0;
};

// WinExec's result for a CreateProcess failure: the old error codes below 32.
std::uint32_t winExecError(DWORD lastError);

}  // namespace desktop::win32
