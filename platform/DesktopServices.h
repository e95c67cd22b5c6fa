// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop operations Quirvenc makes outside its own windows: finding and
// raising the game's window, injecting keys, placing the pointer, launching
// programs, the settings file and waveform input.
//
// The names and meanings are the Windows ones (FindWindowA, keybd_event...),
// so the units read like the program they describe; each build supplies an
// implementation: win32 (the real calls), x11 (Xlib + XTest + EWMH, ALSA) and
// fake (a recording double for the behaviour tests).
//
// Texts are UTF-8. "255 characters" limits count characters, not bytes.
// Everything is called on the window thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/ApplicationMessages.h"
#include "platform/WaveTypes.h"

namespace desktop {

// A top-level window: an HWND on Windows, an X window id on Linux, a fake id
// in tests. 0 is "no window".
using WindowHandle = std::uintptr_t;

struct Point {
  int x = 0;
  int y = 0;
};

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

// Windows constants the units pass through unchanged.
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWNA = 8;
inline constexpr std::uint32_t KEYEVENTF_EXTENDEDKEY = 0x0001;
inline constexpr std::uint32_t KEYEVENTF_KEYUP = 0x0002;
inline constexpr std::uint32_t MB_OK = 0x00;
inline constexpr std::uint32_t MB_YESNO = 0x04;
inline constexpr std::uint32_t MB_ICONWARNING = 0x30;
inline constexpr std::uint32_t MB_ICONINFORMATION = 0x40;
inline constexpr std::uint32_t MB_SETFOREGROUND = 0x10000;
inline constexpr std::uint32_t MB_TOPMOST = 0x40000;
inline constexpr int IDYES = 6;
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXMAXIMIZED = 61;
inline constexpr int SM_CYMAXIMIZED = 62;
inline constexpr std::uint32_t SWP_NOSIZE = 0x0001;
inline constexpr std::uint32_t SWP_NOZORDER = 0x0004;

// PlaySound's flags the units use.
inline constexpr std::uint32_t SND_ASYNC = 0x0001;
inline constexpr std::uint32_t SND_NODEFAULT = 0x0002;
inline constexpr std::uint32_t SND_MEMORY = 0x0004;

// Why a program did not start: it asks to run as administrator.
inline constexpr std::uint32_t ERROR_ELEVATION_REQUIRED = 740;

// The switches the desktop can watch besides the mouse and the sound.
enum class SwitchKind : std::uint8_t {
  Key = 2,     // one key, from any keyboard
  Device = 3,  // every key and button of one input device
  Button = 4,  // one button of a gamepad or joystick
};
struct SwitchChoice {
  std::string key;     // a key name ("F13", "space", "KP_Enter"); "" none
  std::string device;  // an input device's name as the system shows it; "" none
  std::string button;  // "device name,button"; "" none
  bool operator==(const SwitchChoice&) const = default;
};
// WM_SWITCH's wParam: the SwitchKind, with SWITCH_PRESSED set for a press
// (the numbers of WM_SWITCH and WM_SWITCH_LEARNED: ApplicationMessages.h).
inline constexpr std::uintptr_t SWITCH_PRESSED = 0x100;
// What WatchSwitches could not take, as bits.
inline constexpr std::uint32_t SWITCH_KEY_UNKNOWN = 1;
inline constexpr std::uint32_t SWITCH_DEVICE_MISSING = 2;
inline constexpr std::uint32_t SWITCH_BUTTON_MISSING = 4;

// Virtual-key codes the program sends.
inline constexpr std::uint16_t VK_RETURN = 13;
inline constexpr std::uint16_t VK_SHIFT = 16;
inline constexpr std::uint16_t VK_MENU = 18;  // Alt
inline constexpr std::uint16_t VK_ESCAPE = 27;
inline constexpr std::uint16_t VK_SPACE = 32;
inline constexpr std::uint16_t VK_LEFT = 37;
inline constexpr std::uint16_t VK_UP = 38;
inline constexpr std::uint16_t VK_RIGHT = 39;
inline constexpr std::uint16_t VK_DOWN = 40;
inline constexpr std::uint16_t VK_F4 = 115;

class DesktopServices {
 public:
  virtual ~DesktopServices() = default;

  // --- Windows of other programs -------------------------------------------
  // First top-level window (in Z order, top first) whose title equals `title`
  // without regard to case; 0 when none. `className` is always null here.
  virtual WindowHandle FindWindowA(const char* className, const std::string& title) = 0;
  virtual bool IsIconic(WindowHandle window) = 0;
  virtual bool ShowWindow(WindowHandle window, int command) = 0;
  // Brings the window to the top and activates it, so that key events sent
  // next reach it. Returns once that has taken effect (or a short deadline
  // has passed).
  virtual bool BringWindowToTop(WindowHandle window) = 0;
  virtual bool SetForegroundWindow(WindowHandle window) = 0;
  // Calls `callback` for each top-level window, top first, while it answers
  // true.
  virtual bool EnumWindows(const std::function<bool(WindowHandle)>& callback) = 0;
  // The title, at most 255 characters; empty when there is none.
  virtual std::string GetWindowTextA(WindowHandle window) = 0;
  virtual bool IsWindowVisible(WindowHandle window) = 0;
  // Whether the window still exists (shown, hidden or minimised).
  virtual bool IsWindow(WindowHandle window) = 0;
  // The window's program runs with more rights than ours (started "as
  // administrator"), or will not say: the system then drops every key event
  // meant for it without a word. False for 0 and for windows that are gone.
  virtual bool IsWindowElevatedAboveUs(WindowHandle window) = 0;

  // --- Input -----------------------------------------------------------------
  // One key event into the system's input stream (the active window).
  virtual void keybd_event(std::uint8_t virtualKey, std::uint8_t scanCode,
                           std::uint32_t flags, std::uintptr_t extraInfo) = 0;
  // Converts in place from the window's client coordinates to the screen.
  virtual bool ClientToScreen(WindowHandle window, Point& point) = 0;
  virtual bool SetCursorPos(int x, int y) = 0;
  // Whether, when SetCursorPos last put the pointer on one of Quirvenc's
  // own windows, another program's window covered it there and could not
  // be put back below it (a full-screen game the desktop keeps on top).
  virtual bool OwnWindowsCovered() = 0;

  // --- Screen and window placement -------------------------------------------
  virtual int GetSystemMetrics(int index) = 0;
  virtual bool GetWindowRect(WindowHandle window, Rect& rect) = 0;
  virtual bool SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y,
                            int width, int height, std::uint32_t flags) = 0;

  // --- Programs, messages, time ----------------------------------------------
  // Starts a program; 32 or more means it started, below 32 is an error code.
  virtual std::uint32_t WinExec(const std::string& commandLine, int show) = 0;
  // The system's reason for the last WinExec that failed, as its error
  // number (ERROR_ELEVATION_REQUIRED...); 0 when none is known.
  virtual std::uint32_t LastLaunchError() = 0;
  // The program the last successful WinExec started, as a number of its
  // own (0: none yet).
  virtual std::uintptr_t LastProgramStarted() = 0;
  // When `program` ends, WM_PROGRAM_ENDED is posted to `window`, on the
  // window thread; at once when it has ended already. One program is
  // watched at a time: a new call (or 0) stops watching the previous one.
  virtual void WatchProgram(std::uintptr_t program, WindowHandle window) = 0;
  // Modal, owned by `owner` (0 for none); returns when dismissed.
  virtual int MessageBoxA(WindowHandle owner, const std::string& text,
                          const std::string& caption, std::uint32_t type) = 0;
  // Milliseconds since some fixed start; wraps at 2^32.
  virtual std::uint32_t GetTickCount() = 0;
  // Opens a document or web address with the system's default handler.
  virtual std::intptr_t ShellExecuteA(WindowHandle owner, const char* verb,
                                      const std::string& file, const char* parameters,
                                      const char* directory, int show) = 0;

  // --- Settings file (private profile, INI format) -------------------------
  // Returns the value, or `defaultValue` when the file, section or key is
  // missing; the result is cut to size - 1 characters.
  virtual std::string GetPrivateProfileStringA(const std::string& section,
                                               const std::string& key,
                                               const std::string& defaultValue,
                                               std::uint32_t size,
                                               const std::string& fileName) = 0;
  virtual bool WritePrivateProfileStringA(const std::string& section,
                                          const std::string& key,
                                          const std::string& value,
                                          const std::string& fileName) = 0;

  // --- Switches ---------------------------------------------------------------
  // Takes the chosen switches from the desktop, so that no other program
  // sees them (the key grabbed, the device taken, the button's device
  // grabbed), and posts their presses and releases to `window` as
  // WM_SWITCH. A new call replaces the previous choice; an empty choice
  // gives everything back. Keys Quirvenc itself injects are never reported.
  // Returns the SWITCH_* bits of what could not be taken (an unknown key
  // name, a device not plugged in); a missing device is taken when it comes.
  virtual std::uint32_t WatchSwitches(const SwitchChoice& choice,
                                      WindowHandle window) = 0;
  // Listens for the next press of a switch of `kind` and then posts
  // WM_SWITCH_LEARNED to `window`. The press itself goes nowhere else.
  virtual void LearnSwitch(SwitchKind kind, WindowHandle window) = 0;
  // The switch last heard by LearnSwitch, as the settings file names it.
  virtual std::string LearnedSwitch() = 0;

  // --- Waveform input ---------------------------------------------------------
  // Each buffer the device fills is announced to `callbackWindow` as one
  // MM_WIM_DATA message (wParam: the device, lParam: the WAVEHDR*), posted on
  // the window thread, in the order the buffers were queued.
  virtual MMRESULT waveInOpen(HWAVEIN* device, unsigned deviceId,
                              const WAVEFORMATEX* format, WindowHandle callbackWindow,
                              std::uintptr_t instance, std::uint32_t flags) = 0;
  virtual MMRESULT waveInPrepareHeader(HWAVEIN device, WAVEHDR* header,
                                       unsigned size) = 0;
  virtual MMRESULT waveInAddBuffer(HWAVEIN device, WAVEHDR* header, unsigned size) = 0;
  virtual MMRESULT waveInStart(HWAVEIN device) = 0;
  // Stops capture and hands every queued buffer back, each still announced.
  virtual MMRESULT waveInReset(HWAVEIN device) = 0;
  virtual MMRESULT waveInClose(HWAVEIN device) = 0;
  // --- Waveform output ---------------------------------------------------------
  // Plays a WAV image in memory (RIFF, PCM; SND_MEMORY | SND_ASYNC, the
  // image living as long as the program) and returns at once: the window
  // thread never waits for the device. A clip still playing is cut off by
  // the next; null only stops. False when the clip cannot be played.
  virtual bool PlaySoundA(const void* sound, std::uint32_t flags) = 0;
  // Whether the last clip handed over may still be on its way out: the
  // device has not yet taken it all or not yet played it. A desktop that
  // cannot tell answers false.
  virtual bool SoundStillPlaying() = 0;

  // The user has turned off the programs' access to the microphone (a privacy
  // setting of the system): the device is there but refuses to open.
  virtual bool MicrophoneAccessRefused() = 0;
};

// The desktop of this run, installed once by the program's entry (or by a
// test) before any window is created.
DesktopServices& Desktop();
void InstallDesktop(DesktopServices* services);

}  // namespace desktop
