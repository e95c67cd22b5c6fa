// SPDX-License-Identifier: GPL-3.0-or-later
// A recording desktop for the behaviour tests: every call is logged in order
// with the virtual time it was made at, and a test sets up the other
// programs' windows, the settings file and a scripted sound device.
//
// Our own windows are windows of this desktop too (as OwnWindows tells
// them), listed above the other programs' windows.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/DesktopServices.h"
#include "platform/OwnWindows.h"

namespace desktop::fake {

struct Call {
  std::uint32_t tick = 0;
  std::string text;
};

struct FakeWindow {
  WindowHandle handle = 0;
  std::string title;
  bool visible = true;
  bool iconic = false;
  bool raisable = true;   // false: the system refuses to bring it to the front
  bool elevated = false;  // its program runs as administrator: keys never reach it
  Rect rect{100, 100, 500, 400};
};

class FakeDesktop : public DesktopServices {
 public:
  // `own` must outlive the desktop.
  FakeDesktop(OwnWindows& own, std::function<std::uint32_t()> clock);

  // --- other programs' windows, in Z order (first added is on top) ---
  WindowHandle addWindow(const std::string& title, bool visible = true,
                         bool iconic = false);
  FakeWindow* window(WindowHandle handle);
  void removeWindow(WindowHandle handle);

  // --- the call log ---
  const std::vector<Call>& calls() const { return calls_; }
  // Texts of the logged calls whose text starts with one of `prefixes`
  // (all calls when empty).
  std::vector<std::string> log(const std::vector<std::string>& prefixes = {}) const;
  void clearLog() { calls_.clear(); }
  // Keys pressed and not released, by virtual-key code.
  const std::multiset<std::uint8_t>& heldKeys() const { return held_; }

  // --- programs ---
  std::uint32_t winExecResult = 33;
  // The reason a failing WinExec gives (LastLaunchError).
  std::uint32_t winExecError = 0;
  // Runs inside a successful WinExec, after the program got its number.
  std::function<void(const std::string& commandLine)> onWinExec;
  // A started program ends: announced when it is watched.
  void endProgram(std::uintptr_t program);

  // --- settings files, by file name; a missing entry is a missing file ---
  std::map<std::string, std::string> files;
  bool failWrites = false;

  // --- screen ---
  bool covered = false;  // another program's window lies over ours
  int screenWidth = 1024;
  int screenHeight = 768;
  int maximizedWidth = 1032;  // a maximised window reaches past the edges
  int maximizedHeight = 746;  // and ends above the task bar

  // --- the scripted sound device ---
  MMRESULT waveOpenResult = MMSYSERR_NOERROR;
  // The device opens but refuses to queue a buffer, or to start.
  MMRESULT waveAddResult = MMSYSERR_NOERROR;
  MMRESULT waveStartResult = MMSYSERR_NOERROR;
  // The privacy setting keeps programs from the microphone.
  bool microphoneRefused = false;
  bool waveOpen() const { return waveDevice_ != 0; }
  std::size_t queuedBuffers() const { return waveQueue_.size(); }
  // Fills the buffer queued first with `samples` (cut to its length) and
  // announces it to the window named at open, as the device does when a
  // buffer is full. False when no buffer is queued or capture is not running.
  bool deliverBuffer(const std::vector<std::uint8_t>& samples);
  // The device fails while capturing (a microphone unplugged): every queued
  // buffer is handed back and the device takes no buffer until closed.
  // `forGood`: it cannot be opened again either.
  void failWaveDevice(bool forGood);

  // --- sounds played (FakeSounds.cpp) ---
  struct PlayedSound {
    std::uint32_t tick = 0;
    const void* sound = nullptr;  // null: a stop
    std::uint32_t flags = 0;
  };
  // Every PlaySoundA, in order, with its virtual time.
  const std::vector<PlayedSound>& playedSounds() const { return played_; }
  // What the device says of the last clip, as the test sets it.
  bool soundStillPlaying = false;

  // --- scripted switches ---
  // The key names this desktop knows and the devices plugged in (by name,
  // for a device and for a gamepad button's device alike).
  std::set<std::string> knownKeys{"F13", "space", "Return", "KP_Enter"};
  std::set<std::string> pluggedDevices;
  const SwitchChoice& watchedSwitches() const { return watched_; }
  // A press or release of the watched switch of `kind`, now, posted as the
  // real desktops post it. False when no switch of that kind is watched.
  bool pressSwitch(SwitchKind kind);
  bool releaseSwitch(SwitchKind kind);
  // The switch being listened for is heard, named `name`. False when
  // nothing listens.
  bool hearSwitch(const std::string& name);
  // What LearnSwitch is listening for, if anything.
  std::optional<SwitchKind> learning() const { return learning_; }

  // --- DesktopServices ---
  WindowHandle FindWindowA(const char* className, const std::string& title) override;
  bool IsIconic(WindowHandle window) override;
  bool ShowWindow(WindowHandle window, int command) override;
  bool BringWindowToTop(WindowHandle window) override;
  bool SetForegroundWindow(WindowHandle window) override;
  bool EnumWindows(const std::function<bool(WindowHandle)>& callback) override;
  std::string GetWindowTextA(WindowHandle window) override;
  bool IsWindowVisible(WindowHandle window) override;
  bool IsWindow(WindowHandle window) override;
  bool IsWindowElevatedAboveUs(WindowHandle window) override;
  void keybd_event(std::uint8_t virtualKey, std::uint8_t scanCode, std::uint32_t flags,
                   std::uintptr_t extraInfo) override;
  bool ClientToScreen(WindowHandle window, Point& point) override;
  bool SetCursorPos(int x, int y) override;
  bool OwnWindowsCovered() override { return covered; }
  int GetSystemMetrics(int index) override;
  bool GetWindowRect(WindowHandle window, Rect& rect) override;
  bool SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y,
                    int width, int height, std::uint32_t flags) override;
  std::uint32_t WinExec(const std::string& commandLine, int show) override;
  std::uint32_t LastLaunchError() override { return lastLaunchError_; }
  std::uintptr_t LastProgramStarted() override { return lastProgram_; }
  void WatchProgram(std::uintptr_t program, WindowHandle window) override;
  int MessageBoxA(WindowHandle owner, const std::string& text, const std::string& caption,
                  std::uint32_t type) override;
  std::uint32_t GetTickCount() override { return clock_(); }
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
  std::string LearnedSwitch() override { return learned_; }
  MMRESULT waveInOpen(HWAVEIN* device, unsigned deviceId, const WAVEFORMATEX* format,
                      WindowHandle callbackWindow, std::uintptr_t instance,
                      std::uint32_t flags) override;
  MMRESULT waveInPrepareHeader(HWAVEIN device, WAVEHDR* header, unsigned size) override;
  MMRESULT waveInAddBuffer(HWAVEIN device, WAVEHDR* header, unsigned size) override;
  MMRESULT waveInStart(HWAVEIN device) override;
  MMRESULT waveInReset(HWAVEIN device) override;
  MMRESULT waveInClose(HWAVEIN device) override;
  bool MicrophoneAccessRefused() override { return microphoneRefused; }
  bool PlaySoundA(const void* sound, std::uint32_t flags) override;
  bool SoundStillPlaying() override { return soundStillPlaying; }

  // The format passed at the last open.
  WAVEFORMATEX lastFormat{};

 private:
  void record(const std::string& text);
  std::vector<WindowHandle> zOrder() const;
  std::string fullTitle(WindowHandle window);
  void announce(WAVEHDR* header);
  void announceEnd();

  OwnWindows& own_;
  std::function<std::uint32_t()> clock_;
  std::vector<FakeWindow> windows_;
  WindowHandle nextHandle_ = 0x2001;
  std::vector<Call> calls_;
  std::multiset<std::uint8_t> held_;

  std::uintptr_t nextProgram_ = 1;
  std::uintptr_t lastProgram_ = 0;
  std::uint32_t lastLaunchError_ = 0;
  std::set<std::uintptr_t> running_;
  std::uintptr_t watchedProgram_ = 0;
  WindowHandle watchingWindow_ = 0;

  HWAVEIN waveDevice_ = 0;
  WindowHandle waveWindow_ = 0;
  bool waveStarted_ = false;
  bool waveFailed_ = false;
  std::deque<WAVEHDR*> waveQueue_;

  std::vector<PlayedSound> played_;

  bool postSwitch(SwitchKind kind, bool pressed);
  SwitchChoice watched_;
  WindowHandle switchWindow_ = 0;
  std::optional<SwitchKind> learning_;
  WindowHandle learningWindow_ = 0;
  std::string learned_;
};

// Log texts, for building expected sequences in tests.
std::string hex(std::uintptr_t value);
std::string raiseOf(WindowHandle window);  // "BringWindowToTop 0x2001"
std::string keyDown(std::uint8_t vk);      // "keybd_event down 37"
std::string keyUp(std::uint8_t vk);        // "keybd_event up 37"

}  // namespace desktop::fake
