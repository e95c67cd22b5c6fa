// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fake/FakeDesktop.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/IniText.h"
#include "text/Text.h"

namespace desktop::fake {

// Lower case without padding: 255 gives "0xff" and 0 gives "0x0". The buffer holds the longest
// 64-bit value with room to spare.
std::string hex(std::uintptr_t value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "0x%llx", static_cast<unsigned long long>(value));
  return buffer;
}

// `BringWindowToTop` logs through this same function, so a caller can look for its exact entry in
// the log without repeating the format.
std::string raiseOf(WindowHandle window) {
  return "BringWindowToTop " + hex(window);
}
std::string keyDown(std::uint8_t vk) {
  return "keybd_event down " + std::to_string(vk);
}
std::string keyUp(std::uint8_t vk) {
  return "keybd_event up " + std::to_string(vk);
}

FakeDesktop::FakeDesktop(OwnWindows& own, std::function<std::uint32_t()> clock)
    : own_(own), clock_(std::move(clock)) {}

// Asks the clock at each call, so the clock must be callable; an empty function would throw here.
void FakeDesktop::record(const std::string& text) {
  calls_.push_back(Call{clock_(), text});
}

// Returns the entries in the order they were made. No prefixes means every entry; otherwise an
// entry is taken once if it starts with at least one of them, so "keybd_event" finds both presses
// and releases.
std::vector<std::string> FakeDesktop::log(
    const std::vector<std::string>& prefixes) const {
  std::vector<std::string> out;
  for (const Call& call : calls_) {
    bool wanted = prefixes.empty();
    for (const std::string& prefix : prefixes)
      if (call.text.rfind(prefix, 0) == 0) wanted = true;
    if (wanted) out.push_back(call.text);
  }
  return out;
}

// The window is added at the end, which puts it last in `zOrder`.
WindowHandle FakeDesktop::addWindow(const std::string& title, bool visible, bool iconic) {
  FakeWindow w;
  w.handle = nextHandle_++;
  w.title = title;
  w.visible = visible;
  w.iconic = iconic;
  windows_.push_back(w);
  return w.handle;
}

// Null when no entry has the handle. The pointer is to the stored entry, so changes through it
// last, but it must not be kept across `removeWindow`, which shifts entries.
FakeWindow* FakeDesktop::window(WindowHandle handle) {
  for (FakeWindow& w : windows_)
    if (w.handle == handle) return &w;
  return nullptr;
}

void FakeDesktop::removeWindow(WindowHandle handle) {
  windows_.erase(std::remove_if(windows_.begin(), windows_.end(),
                                [&](const FakeWindow& w) { return w.handle == handle; }),
                 windows_.end());
}

// Our own windows come first, then the others as they were added. `BringWindowToTop` and
// `SetWindowPos` do not change this order.
std::vector<WindowHandle> FakeDesktop::zOrder() const {
  std::vector<WindowHandle> order = own_.windows();
  for (const FakeWindow& w : windows_) order.push_back(w.handle);
  return order;
}

// The class name is ignored and whole titles are compared without regard to case. The first match
// in `zOrder` wins, so one of ours comes before another program's window with the same title. The
// handle found is logged too, as 0x0 when there is none.
WindowHandle FakeDesktop::FindWindowA(const char*, const std::string& title) {
  WindowHandle found = 0;
  for (WindowHandle h : zOrder())
    if (text::equalIgnoringCase(fullTitle(h), title)) {
      found = h;
      break;
    }
  record("FindWindowA \"" + title + "\" -> " + hex(found));
  return found;
}

bool FakeDesktop::IsIconic(WindowHandle window) {
  record("IsIconic " + hex(window));
  FakeWindow* w = this->window(window);
  return w && w->iconic;
}

bool FakeDesktop::ShowWindow(WindowHandle window, int command) {
  record("ShowWindow " + hex(window) + " " + std::to_string(command));
  FakeWindow* w = this->window(window);
  if (!w) return false;
  // Other commands are logged and succeed for a known window but change nothing.
  if (command == SW_SHOWNORMAL) {
    w->iconic = false;
    w->visible = true;
  }
  return true;
}

// For a window in `windows_` the result is its `raisable` flag, which lets a refused raise be
// played out.
bool FakeDesktop::BringWindowToTop(WindowHandle window) {
  record(raiseOf(window));
  if (FakeWindow* other = this->window(window)) return other->raisable;
  return own_.owns(window);
}

// A question, not an action on the desktop: not logged.
bool FakeDesktop::IsWindowElevatedAboveUs(WindowHandle window) {
  FakeWindow* w = this->window(window);
  return w && w->elevated;
}

bool FakeDesktop::SetForegroundWindow(WindowHandle window) {
  record("SetForegroundWindow " + hex(window));
  return window != 0;
}

// Walks the copy `zOrder` returns, so the callback may add or remove windows meanwhile. Returns
// true even when the callback stops the walk early.
bool FakeDesktop::EnumWindows(const std::function<bool(WindowHandle)>& callback) {
  record("EnumWindows");
  for (WindowHandle h : zOrder())
    if (!callback(h)) break;
  return true;
}

std::string FakeDesktop::fullTitle(WindowHandle window) {
  if (own_.owns(window)) return own_.title(window);
  if (FakeWindow* w = this->window(window)) return w->title;
  return {};
}

std::string FakeDesktop::GetWindowTextA(WindowHandle window) {
  // The title as the 256-byte buffer holds it; lookups compare whole titles.
  return text::firstCharacters(fullTitle(window), 255);
}

bool FakeDesktop::IsWindow(WindowHandle window) {
  record("IsWindow " + hex(window));
  return window != 0 && (this->window(window) || own_.owns(window));
}

bool FakeDesktop::IsWindowVisible(WindowHandle window) {
  if (own_.owns(window)) return own_.visible(window);
  FakeWindow* w = this->window(window);
  return w && w->visible;
}

// The scan code and extra information are ignored. A release is logged even when the key was not
// held.
void FakeDesktop::keybd_event(std::uint8_t virtualKey, std::uint8_t, std::uint32_t flags,
                              std::uintptr_t) {
  bool up = (flags & KEYEVENTF_KEYUP) != 0;
  record(up ? keyUp(virtualKey) : keyDown(virtualKey));
  if (up) {
    // Erasing by iterator takes out a single entry, and the check keeps `end()` from being erased
    // when the key was not down.
    if (auto it = held_.find(virtualKey); it != held_.end()) held_.erase(it);
  } else {
    held_.insert(virtualKey);
  }
}

// Other windows have no frame here: the client area starts at the rectangle's corner, so 5,5 in a
// window at 100,50 becomes 105,55.
bool FakeDesktop::ClientToScreen(WindowHandle window, Point& point) {
  if (own_.clientToScreen(window, point)) return true;
  if (FakeWindow* w = this->window(window)) {
    point.x += w->rect.left;
    point.y += w->rect.top;
    return true;
  }
  return false;
}

bool FakeDesktop::SetCursorPos(int x, int y) {
  record("SetCursorPos " + std::to_string(x) + "," + std::to_string(y));
  return true;
}

int FakeDesktop::GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
      return screenWidth;
    case SM_CYSCREEN:
      return screenHeight;
    case SM_CXMAXIMIZED:
      return maximizedWidth;
    case SM_CYMAXIMIZED:
      return maximizedHeight;
    default:
      return 0;
  }
}

// Our own windows are asked first; `rect` is left alone here when the handle is in neither place.
bool FakeDesktop::GetWindowRect(WindowHandle window, Rect& rect) {
  if (own_.windowRect(window, rect)) return true;
  if (FakeWindow* w = this->window(window)) {
    rect = w->rect;
    return true;
  }
  return false;
}

// The window to insert after is ignored, and the size is not logged. For one of ours only the
// position is passed on.
bool FakeDesktop::SetWindowPos(WindowHandle window, WindowHandle, int x, int y, int width,
                               int height, std::uint32_t flags) {
  record("SetWindowPos " + hex(window) + " " + std::to_string(x) + "," +
         std::to_string(y));
  if (own_.moveTo(window, x, y)) return true;
  if (FakeWindow* w = this->window(window)) {
    int oldWidth = w->rect.width(), oldHeight = w->rect.height();
    // With this flag the passed size is replaced by the old one: a 100 by 50 window moved to 50,20
    // ends at 150,70.
    if (flags & SWP_NOSIZE) width = oldWidth, height = oldHeight;
    w->rect = Rect{x, y, x + width, y + height};
    return true;
  }
  return false;
}

// The outcome is scripted by `winExecResult`: 32 or more counts as started, anything less as
// failed. A failure stores `winExecError`, while a success leaves the last error as it was.
std::uint32_t FakeDesktop::WinExec(const std::string& commandLine, int show) {
  record("WinExec \"" + commandLine + "\" " + std::to_string(show));
  lastLaunchError_ = winExecResult >= 32 ? lastLaunchError_ : winExecError;
  if (winExecResult >= 32) {
    // The program is numbered and marked running before `onWinExec` is called, so the callback can
    // already end it.
    lastProgram_ = nextProgram_++;
    running_.insert(lastProgram_);
    if (onWinExec) onWinExec(commandLine);
  }
  return winExecResult;
}

// One program is watched at a time, and a new call replaces the last; 0 watches none. A program
// that is no longer running is announced at once, so an end between launch and watch is not
// missed.
void FakeDesktop::WatchProgram(std::uintptr_t program, WindowHandle window) {
  record("WatchProgram " + std::to_string(program));
  watchedProgram_ = program;
  watchingWindow_ = window;
  if (program != 0 && !running_.count(program)) announceEnd();
}

void FakeDesktop::endProgram(std::uintptr_t program) {
  running_.erase(program);
  // 0 in `watchedProgram_` means nothing is watched, so without the first test ending program 0
  // would post a message.
  if (program != 0 && program == watchedProgram_) announceEnd();
}

void FakeDesktop::announceEnd() {
  // Posted before the number is cleared, because the message carries it. Clearing it then keeps
  // the same end from being announced twice.
  own_.post(watchingWindow_, WM_PROGRAM_ENDED, watchedProgram_, 0);
  watchedProgram_ = 0;
}

int FakeDesktop::MessageBoxA(WindowHandle owner, const std::string& text,
                             const std::string& caption, std::uint32_t type) {
  record("MessageBoxA " + hex(owner) + " \"" + caption + "\" \"" + text + "\" " +
         std::to_string(type));
  return own_.messageBox(owner, text, caption, type);
}

std::intptr_t FakeDesktop::ShellExecuteA(WindowHandle, const char*,
                                         const std::string& file, const char*,
                                         const char*, int show) {
  record("ShellExecuteA \"" + file + "\" " + std::to_string(show));
  // Windows reports success by a value above 32, so this call succeeds whatever the file.
  return 42;
}

// A missing file, section or key gives the default, which is cut to `size` as well.
std::string FakeDesktop::GetPrivateProfileStringA(const std::string& section,
                                                  const std::string& key,
                                                  const std::string& defaultValue,
                                                  std::uint32_t size,
                                                  const std::string& fileName) {
  record("GetPrivateProfileStringA [" + section + "] " + key + " " + fileName);
  std::string value = defaultValue;
  if (auto file = files.find(fileName); file != files.end())
    if (auto found = iniLookup(file->second, section, key)) value = *found;
  // `size` counts the terminating null, so 256 leaves room for 255 characters. Zero is handled
  // apart because `size - 1` would wrap to the largest unsigned value.
  return size == 0 ? std::string() : text::firstCharacters(value, size - 1);
}

bool FakeDesktop::WritePrivateProfileStringA(const std::string& section,
                                             const std::string& key,
                                             const std::string& value,
                                             const std::string& fileName) {
  record("WritePrivateProfileStringA [" + section + "] " + key + "=" + value + " " +
         fileName);
  // A scripted failure comes after the log entry and leaves `files` untouched.
  if (failWrites) return false;
  // A file not there yet starts as empty text, so its first write creates the section and the key.
  files[fileName] =
      iniUpdate(files.count(fileName) ? files[fileName] : "", section, key, value);
  return true;
}

// --- the scripted sound device ------------------------------------------------

MMRESULT FakeDesktop::waveInOpen(HWAVEIN* device, unsigned deviceId,
                                 const WAVEFORMATEX* format, WindowHandle callbackWindow,
                                 std::uintptr_t, std::uint32_t flags) {
  record("waveInOpen " + std::to_string(deviceId) + " " + hex(callbackWindow) + " " +
         hex(flags));
  // Kept before the checks, so the format of a refused open can be seen too.
  if (format) lastFormat = *format;
  // The scripted result comes before the test for a device already open. `*device` is written only
  // on success.
  if (waveOpenResult != MMSYSERR_NOERROR) return waveOpenResult;
  if (waveDevice_ != 0) return MMSYSERR_ALLOCATED;
  waveDevice_ = 0x5001;
  waveWindow_ = callbackWindow;
  waveStarted_ = false;
  *device = waveDevice_;
  return MMSYSERR_NOERROR;
}

MMRESULT FakeDesktop::waveInPrepareHeader(HWAVEIN device, WAVEHDR* header,
                                          unsigned size) {
  record("waveInPrepareHeader " + hex(reinterpret_cast<std::uintptr_t>(header)) + " " +
         std::to_string(size));
  // `waveDevice_` is 0 while closed, so the zero test keeps a null handle from matching a closed
  // device.
  if (device == 0 || device != waveDevice_) return MMSYSERR_INVALHANDLE;
  header->dwFlags |= WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

// Queues the header itself, not a copy: it and its buffer must stay alive until `announce` hands
// them back. After `failWaveDevice` it is refused until the device is closed.
MMRESULT FakeDesktop::waveInAddBuffer(HWAVEIN device, WAVEHDR* header, unsigned size) {
  record("waveInAddBuffer " + hex(reinterpret_cast<std::uintptr_t>(header)) + " " +
         std::to_string(size));
  if (device == 0 || device != waveDevice_) return MMSYSERR_INVALHANDLE;
  if (waveFailed_) return MMSYSERR_NODRIVER;
  if (waveAddResult != MMSYSERR_NOERROR) return waveAddResult;
  header->dwFlags = (header->dwFlags | WHDR_INQUEUE) & ~WHDR_DONE;
  waveQueue_.push_back(header);
  return MMSYSERR_NOERROR;
}

MMRESULT FakeDesktop::waveInStart(HWAVEIN device) {
  record("waveInStart");
  if (device == 0 || device != waveDevice_) return MMSYSERR_INVALHANDLE;
  if (waveStartResult != MMSYSERR_NOERROR) return waveStartResult;
  waveStarted_ = true;
  return MMSYSERR_NOERROR;
}

// Marks the header done and posts its address to the window given to `waveInOpen`. The byte count
// must be set before this call where it matters, since the receiver reads it from the header.
void FakeDesktop::announce(WAVEHDR* header) {
  header->dwFlags = (header->dwFlags | WHDR_DONE) & ~WHDR_INQUEUE;
  own_.post(waveWindow_, MM_WIM_DATA, waveDevice_,
            reinterpret_cast<std::intptr_t>(header));
}

// Hands back the queued buffers, oldest first, but leaves the handle open, so the program must
// still close it. With `forGood` later opens fail too; otherwise `waveInClose` clears the failure
// and the device can be opened again.
void FakeDesktop::failWaveDevice(bool forGood) {
  waveFailed_ = true;
  waveStarted_ = false;
  while (!waveQueue_.empty()) {
    announce(waveQueue_.front());
    waveQueue_.pop_front();
  }
  if (forGood) waveOpenResult = MMSYSERR_NODRIVER;
}

// Fills the oldest queued buffer, one per call. Samples beyond its length are dropped: 1000 bytes
// into a buffer of 800 record 800. Returns false, with nothing delivered, when recording has not
// started or no buffer waits.
bool FakeDesktop::deliverBuffer(const std::vector<std::uint8_t>& samples) {
  if (!waveStarted_ || waveQueue_.empty()) return false;
  WAVEHDR* header = waveQueue_.front();
  waveQueue_.pop_front();
  std::size_t n = std::min<std::size_t>(samples.size(), header->dwBufferLength);
  std::memcpy(header->lpData, samples.data(), n);
  header->dwBytesRecorded = std::uint32_t(n);
  announce(header);
  return true;
}

// Stops recording and returns the waiting buffers in order with 0 bytes recorded, which tells them
// from filled ones. The device stays open and can be started again.
MMRESULT FakeDesktop::waveInReset(HWAVEIN device) {
  record("waveInReset");
  if (device == 0 || device != waveDevice_) return MMSYSERR_INVALHANDLE;
  waveStarted_ = false;
  while (!waveQueue_.empty()) {
    WAVEHDR* header = waveQueue_.front();
    waveQueue_.pop_front();
    header->dwBytesRecorded = 0;
    announce(header);
  }
  return MMSYSERR_NOERROR;
}

MMRESULT FakeDesktop::waveInClose(HWAVEIN device) {
  record("waveInClose");
  if (device == 0 || device != waveDevice_) return MMSYSERR_INVALHANDLE;
  // From here the old handle is refused by the other calls. `waveOpenResult` is not reset, so a
  // failure for good outlasts the close.
  waveDevice_ = 0;
  waveStarted_ = false;
  waveFailed_ = false;
  return MMSYSERR_NOERROR;
}

}  // namespace desktop::fake
