// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop services of the Linux build: X11 (Xlib, XTest, EWMH) for
// windows, keys and the pointer; posix_spawnp for programs; the settings
// file under $XDG_CONFIG_HOME; ALSA for waveform input and output. Our own windows are
// placed and measured through their owner (OwnWindows), which also takes the
// messages and message boxes.
#pragma once

#include <memory>
#include <string>

#include "platform/DesktopServices.h"
#include "platform/OwnWindows.h"
#include "platform/x11/AlsaWaveIn.h"
#include "platform/x11/AlsaWaveOut.h"
#include "platform/x11/FdWatcher.h"
#include "platform/x11/ProgramLauncher.h"
#include "platform/x11/ProgramWatch.h"

// Xlib's macros (None, Bool, Status...) clash with other headers; only the
// implementation files include it, after everything else.
struct _XDisplay;

namespace desktop::x11 {

struct Atoms;
class KeyGuardian;
class KeyInjector;
class KeySwitch;
class DeviceSwitch;
class GamepadButton;
class GamepadListener;
class OwnWindowsAbove;
class X11Windows;

class X11Desktop : public DesktopServices {
 public:
  // How long a raise waits for the window manager to make the window active.
  static constexpr int kActivationTimeoutMs = 100;

  // Opens its own connection to `displayName` (null: $DISPLAY); throws
  // std::runtime_error with a message a user can act on when it cannot.
  // `own` must outlive the desktop.
  X11Desktop(const char* displayName, FdWatcher& watcher, OwnWindows& own);
  ~X11Desktop() override;
  X11Desktop(const X11Desktop&) = delete;
  X11Desktop& operator=(const X11Desktop&) = delete;

  // Releases every key this desktop holds down (signals, exit, lost X
  // connection all come here).
  void releaseHeldKeys();
  bool holdsKeys() const;
  // Tells `guardian` of every key event and of the switch device floated
  // and given back from now on (null: stop).
  void shareKeysWith(KeyGuardian* guardian);
  // Collects ended child programs.
  void reapChildren() { launcher_.reapEnded(); }
  _XDisplay* display() const { return display_; }
  const X11Windows& windows() const { return *windows_; }

  WindowHandle FindWindowA(const char* className, const std::string& title) override;
  bool IsIconic(WindowHandle window) override;
  bool ShowWindow(WindowHandle window, int command) override;
  bool BringWindowToTop(WindowHandle window) override;
  bool SetForegroundWindow(WindowHandle window) override;
  bool EnumWindows(const std::function<bool(WindowHandle)>& callback) override;
  std::string GetWindowTextA(WindowHandle window) override;
  bool IsWindowVisible(WindowHandle window) override;
  bool IsWindow(WindowHandle window) override;
  // The X server delivers test events to every client alike.
  bool IsWindowElevatedAboveUs(WindowHandle) override { return false; }
  void keybd_event(std::uint8_t virtualKey, std::uint8_t scanCode, std::uint32_t flags,
                   std::uintptr_t extraInfo) override;
  bool ClientToScreen(WindowHandle window, Point& point) override;
  bool SetCursorPos(int x, int y) override;
  bool OwnWindowsCovered() override;
  int GetSystemMetrics(int index) override;
  bool GetWindowRect(WindowHandle window, Rect& rect) override;
  bool SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y,
                    int width, int height, std::uint32_t flags) override;
  std::uint32_t WinExec(const std::string& commandLine, int show) override;
  std::uint32_t LastLaunchError() override { return 0; }  // no reason has its own text
  std::uintptr_t LastProgramStarted() override { return lastProgram_; }
  void WatchProgram(std::uintptr_t program, WindowHandle window) override;
  int MessageBoxA(WindowHandle owner, const std::string& text, const std::string& caption,
                  std::uint32_t type) override;
  std::uint32_t GetTickCount() override;
  std::intptr_t ShellExecuteA(WindowHandle owner, const char* verb,
                              const std::string& file, const char* parameters,
                              const char* directory, int show) override;
  std::string GetPrivateProfileStringA(const std::string& section, const std::string& key,
                                       const std::string& defaultValue,
                                       std::uint32_t size,
                                       const std::string& fileName) override;
  bool WritePrivateProfileStringA(const std::string& section, const std::string& key,
                                  const std::string& value,
                                  const std::string& fileName) override;
  std::uint32_t WatchSwitches(const SwitchChoice& choice, WindowHandle window) override;
  void LearnSwitch(SwitchKind kind, WindowHandle window) override;
  std::string LearnedSwitch() override;
  MMRESULT waveInOpen(HWAVEIN* device, unsigned deviceId, const WAVEFORMATEX* format,
                      WindowHandle callbackWindow, std::uintptr_t instance,
                      std::uint32_t flags) override;
  MMRESULT waveInPrepareHeader(HWAVEIN device, WAVEHDR* header, unsigned size) override;
  MMRESULT waveInAddBuffer(HWAVEIN device, WAVEHDR* header, unsigned size) override;
  MMRESULT waveInStart(HWAVEIN device) override;
  MMRESULT waveInReset(HWAVEIN device) override;
  MMRESULT waveInClose(HWAVEIN device) override;
  // ALSA has no privacy switch of its own.
  bool MicrophoneAccessRefused() override { return false; }
  // Only images in memory: the program names no sound files.
  bool PlaySoundA(const void* sound, std::uint32_t flags) override {
    return (!sound || (flags & SND_MEMORY)) && waveOut_.play(sound);
  }
  bool SoundStillPlaying() override { return waveOut_.playing(); }

 private:
  static int ioErrorHandler(_XDisplay* display);
  bool raise(WindowHandle window);
  // Calls about the window a lookup has just returned may answer from that
  // lookup's round trip.
  bool justLookedUp(WindowHandle window) const;
  static void releaseAtExit();

  FdWatcher& watcher_;
  OwnWindows& own_;
  _XDisplay* display_;
  std::unique_ptr<Atoms> atoms_;
  std::unique_ptr<X11Windows> windows_;
  std::unique_ptr<KeyInjector> keys_;
  std::unique_ptr<OwnWindowsAbove> above_;
  std::unique_ptr<KeySwitch> keySwitch_;
  std::unique_ptr<DeviceSwitch> deviceSwitch_;
  std::unique_ptr<GamepadButton> gamepadButton_;
  std::unique_ptr<GamepadListener> gamepadListener_;
  std::string learned_;
  bool covered_ = false;  // at the last pointer move
  WindowHandle lookedUp_ = 0;
  long long lookedUpAt_ = 0;  // steady clock, microseconds
  ProgramLauncher launcher_;
  std::uintptr_t lastProgram_ = 0;
  WindowHandle programEndWindow_ = 0;
  AlsaWaveIn waveIn_;
  AlsaWaveOut waveOut_;
  ProgramWatch programWatch_;
  std::string displayName_;
};

}  // namespace desktop::x11
