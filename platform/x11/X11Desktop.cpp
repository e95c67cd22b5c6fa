// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/X11Desktop.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

#include "platform/posix/SettingsFile.h"
#include "text/Text.h"
// Xlib last: its macros would rewrite names in the headers above.
#include "platform/x11/DeviceSwitch.h"
#include "platform/x11/GamepadButton.h"
#include "platform/x11/GamepadListener.h"
#include "platform/x11/KeyInjector.h"
#include "platform/x11/KeySwitch.h"
#include "platform/x11/OwnWindowsAbove.h"
#include "platform/x11/X11Windows.h"

namespace desktop::x11 {
namespace {

// Answers Windows-style desktop calls with X11 requests, process launches, settings files and wave
// input. Most calls forward to a helper object, and the window, key and stacking helpers share the
// one connection in display_. A title lookup is remembered briefly so that the state query and
// raise that follow can reuse what it learnt, while moving the pointer records in covered_ whether
// our window could be reached. This pointer lets the process-wide exit and error handlers find the
// live object and release keys still held down.
X11Desktop* current = nullptr;

// Windows that vanish between a listing and a query are expected; every
// other failure shows as a failed call.
int ignoreXError(Display*, XErrorEvent*) {
  // Returning is enough: Xlib goes on after the handler, whereas its default one would end the
  // process.
  return 0;
}

// A null name makes Xlib use DISPLAY, so the error message shows that variable instead.
Display* openDisplay(const char* name) {
  // Exit handlers may release keys from another thread (Qt's X reader ends
  // the process when its own connection breaks).
  XInitThreads();
  Display* display = XOpenDisplay(name);
  if (!display) {
    const char* shown = name ? name : std::getenv("DISPLAY");
    throw std::runtime_error(
        std::string("cannot connect to the X display '") + (shown ? shown : "") +
        "': start Quirvenc inside an X11 session (or under XWayland with "
        "QT_QPA_PLATFORM=xcb)");
  }
  return display;
}

}  // namespace

X11Desktop::X11Desktop(const char* displayName, FdWatcher& watcher, OwnWindows& own)
    : watcher_(watcher),
      own_(own),
      display_(openDisplay(displayName)),
      atoms_(std::make_unique<Atoms>(display_)),
      windows_(std::make_unique<X11Windows>(display_, *atoms_, true)),
      keys_(std::make_unique<KeyInjector>(display_)),
      above_(std::make_unique<OwnWindowsAbove>(display_, *atoms_, *windows_, own)),
      waveIn_(
          watcher,
          [&own](std::uintptr_t window, std::uint32_t message, std::uintptr_t wParam,
                 std::intptr_t lParam) { own.post(window, message, wParam, lParam); }),
      programWatch_(watcher,
                    [this](pid_t pid) {
                      // The pidfd turns readable before anyone has waited for the child, so it is
                      // collected here.
                      launcher_.reapEnded();
                      // The window is read when the program ends, not when this handler is made,
                      // so the latest WatchProgram decides who is told.
                      own_.post(programEndWindow_, WM_PROGRAM_ENDED, std::uintptr_t(pid),
                                0);
                    }),
      displayName_(DisplayString(display_)) {
  keySwitch_ = std::make_unique<KeySwitch>(displayName_.c_str(), display_, watcher_,
                                           [this] { return GetTickCount(); });
  deviceSwitch_ = std::make_unique<DeviceSwitch>(displayName_.c_str(), watcher_,
                                                 [this] { return GetTickCount(); });
  gamepadButton_ =
      std::make_unique<GamepadButton>(watcher_, [this] { return GetTickCount(); });
  gamepadListener_ = std::make_unique<GamepadListener>(watcher_);
  if (!keys_->available()) {
    XCloseDisplay(display_);
    throw std::runtime_error(
        "the X server lacks the XTEST extension, which Quirvenc needs to "
        "send keys to the game");
  }
  // Needed where no pidfd could be opened: the watch then learns of the end from these collections
  // alone.
  launcher_.onCollected = [this](const std::vector<pid_t>& collected) {
    programWatch_.childrenCollected(collected);
  };
  // Xlib keeps one handler of each kind per process, not per connection, so these two also apply
  // to other Xlib connections in the process.
  XSetErrorHandler(ignoreXError);
  XSetIOErrorHandler(ioErrorHandler);
  // Lets transient hints that name a destroyed game be taken back.
  windows_->setDestroyedHandler([this](Window window) { above_->windowGone(window); });
  windows_->setOwnWindowTest(
      [this](Window window) { return own_.owns(WindowHandle(window)); });
  // What the server reports is taken in as it comes, so the queue stays
  // short and the next key event finds everything known.
  watcher_.watch(ConnectionNumber(display_), FdWatcher::Direction::Read,
                 [this] { windows_->catchUp(); });
  // Set only after the XTEST check has passed, so the exit handlers do not find an object whose
  // construction failed there.
  current = this;
  // An atexit registration cannot be withdrawn, so a second desktop in the same process must not
  // add another.
  static bool registered = false;
  if (!registered) std::atexit(releaseAtExit);
  registered = true;
}

X11Desktop::~X11Desktop() {
  keySwitch_.reset();     // the switch key goes back to the desktop
  deviceSwitch_.reset();  // and the switch device is attached again
  gamepadButton_.reset();
  gamepadListener_.reset();
  // The descriptor number comes from the display and has to be unwatched before the connection
  // closes.
  watcher_.unwatch(ConnectionNumber(display_));
  // Needs the connection still open; a key left down would otherwise stay pressed for the whole
  // desktop.
  releaseHeldKeys();
  // Cleared so that an exit handler running later does not touch a destroyed object.
  current = nullptr;
  XCloseDisplay(display_);
}

void X11Desktop::releaseHeldKeys() {
  keys_->releaseAll();
}

void X11Desktop::shareKeysWith(KeyGuardian* guardian) {
  keys_->setGuardian(guardian);
  deviceSwitch_->setGuardian(guardian);
}

bool X11Desktop::holdsKeys() const {
  return keys_->holdsKeys();
}

// Static because atexit takes a plain function without an object; it does nothing once the
// destructor has cleared `current`.
void X11Desktop::releaseAtExit() {
  if (current && current->keys_->holdsKeys()) current->keys_->releaseAll();
}

int X11Desktop::ioErrorHandler(Display*) {
  // Our connection is gone. If the server still runs (only this connection
  // broke), a fresh one releases the keys we hold; Xlib ends the process
  // after this handler.
  if (current && current->keys_->holdsKeys()) {
    // Uses the name saved at construction, as the broken display can no longer be relied on.
    if (Display* fresh = XOpenDisplay(current->displayName_.c_str())) {
      current->keys_->releaseAll(fresh);
      XCloseDisplay(fresh);
    }
  }
  current = nullptr;
  // Ends the process without running atexit handlers, so releaseAtExit does not try the dead
  // connection.
  _exit(1);
}

namespace {

// The longest a lookup's round trip serves the calls that follow it: the
// raise before a key event asks its three questions within microseconds.
constexpr long long kLookupServesUs = 1000;

// A steady clock, so setting the system time neither prolongs nor cuts short a lookup's use.
long long steadyMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// The class name is ignored; the title alone decides. A failed search stores 0, which justLookedUp
// rejects.
WindowHandle X11Desktop::FindWindowA(const char*, const std::string& title) {
  lookedUp_ = windows_->find(title);
  lookedUpAt_ = steadyMicros();
  return lookedUp_;
}

// True for the very window the last lookup found, and for less than 1000 microseconds: a lookup at
// 5000 serves a call at 5999 but not one at 6000.
bool X11Desktop::justLookedUp(WindowHandle window) const {
  return window && window == lookedUp_ && steadyMicros() - lookedUpAt_ < kLookupServesUs;
}

// Right after a lookup the state it brought along is good enough; otherwise the state is asked for
// at the time of the call.
bool X11Desktop::IsIconic(WindowHandle window) {
  return windows_->iconic(Window(window), justLookedUp(window)
                                              ? X11Windows::Freshness::AsOfLastCall
                                              : X11Windows::Freshness::AtCall);
}

// The show command is ignored: any call restores the window. The answer is the visibility from
// before, so it has to be read ahead of the restore.
bool X11Desktop::ShowWindow(WindowHandle window, int) {
  lookedUp_ = 0;  // its state changes now
  if (!window) return false;
  bool wasVisible = windows_->viewable(Window(window));
  windows_->restore(Window(window));
  return wasVisible;
}

bool X11Desktop::BringWindowToTop(WindowHandle window) {
  return raise(window);
}

bool X11Desktop::SetForegroundWindow(WindowHandle window) {
  return raise(window);
}

// Shared by both Windows calls that bring a window forward, which therefore behave alike here.
bool X11Desktop::raise(WindowHandle window) {
  auto done = windows_->raise(Window(window), kActivationTimeoutMs,
                              justLookedUp(window) ? X11Windows::Freshness::AsOfLastCall
                                                   : X11Windows::Freshness::AtCall);
  // Dropped only now, because the raise above still had to ask justLookedUp. The raise may have
  // changed the window's state, so later calls must look afresh.
  lookedUp_ = 0;
  // A raised game may cover our stay-on-top windows (a full-screen one, or
  // any without a window manager).
  if (done == X11Windows::Raise::Raised) above_->afterRaise(Window(window));
  // Any result but Failed counts as success, though only Raised puts our windows back above.
  return done != X11Windows::Raise::Failed;
}

// Answers true even when the callback ends the listing early.
bool X11Desktop::EnumWindows(const std::function<bool(WindowHandle)>& callback) {
  for (Window window : windows_->topLevelWindows())
    if (!callback(WindowHandle(window))) break;
  return true;
}

std::string X11Desktop::GetWindowTextA(WindowHandle window) {
  return window ? windows_->title(Window(window)) : std::string();
}

bool X11Desktop::IsWindow(WindowHandle window) {
  // Fails with BadWindow (ignored by our handler) once it is destroyed.
  XWindowAttributes attributes;
  return window != 0 && XGetWindowAttributes(display_, Window(window), &attributes) != 0;
}

bool X11Desktop::IsWindowVisible(WindowHandle window) {
  return windows_->viewable(Window(window));
}

// The scan code and extra information are ignored. Flags without KEYEVENTF_KEYUP mean a press,
// with it a release.
void X11Desktop::keybd_event(std::uint8_t virtualKey, std::uint8_t, std::uint32_t flags,
                             std::uintptr_t) {
  keys_->send(virtualKey, (flags & KEYEVENTF_KEYUP) == 0);
}

// Our own windows are asked first, then the X server. A client area at (100, 50) turns the point
// (10, 5) into (110, 55); on failure the point stays as it was.
bool X11Desktop::ClientToScreen(WindowHandle window, Point& point) {
  if (own_.clientToScreen(window, point)) return true;
  int x, y, width, height;
  if (!windows_->clientGeometry(Window(window), x, y, width, height)) return false;
  point.x += x;
  point.y += y;
  return true;
}

// May block for roughly 200 ms while a covered window of ours is brought back on top.
bool X11Desktop::SetCursorPos(int x, int y) {
  XWarpPointer(display_, None, DefaultRootWindow(display_), 0, 0, 0, 0, x, y);
  // Done when it returns, as on Windows: a click that follows lands there.
  XSync(display_, False);
  // The scan puts the pointer on our buttons: a click there must reach them.
  covered_ = !above_->pointerReachesOwnWindow(x, y);
  // True even when our window stayed covered; the caller learns that from OwnWindowsCovered, whose
  // answer stands until the next move.
  return true;
}

bool X11Desktop::OwnWindowsCovered() {
  return covered_;
}

int X11Desktop::GetSystemMetrics(int index) {
  int screen = DefaultScreen(display_);
  int x = 0, y = 0, width = DisplayWidth(display_, screen),
      height = DisplayHeight(display_, screen);
  switch (index) {
    case SM_CXSCREEN:
      return width;
    case SM_CYSCREEN:
      return height;
    case SM_CXMAXIMIZED:
    // These two are edges, not sizes: a work area starting at x = 60 with a width of 1860 gives
    // 1920.
    case SM_CYMAXIMIZED:
      // The right and bottom edges of the area a maximised window covers.
      windows_->workArea(x, y, width, height);
      return index == SM_CXMAXIMIZED ? x + width : y + height;
    default:
      return 0;
  }
}

// For other programs' windows the rect includes the manager's frame, as on Windows, while the
// geometry read here covers the client area alone.
bool X11Desktop::GetWindowRect(WindowHandle window, Rect& rect) {
  if (own_.windowRect(window, rect)) return true;
  int x, y, width, height;
  if (!windows_->clientGeometry(Window(window), x, y, width, height)) return false;
  long frame[4] = {0, 0, 0, 0};  // left, right, top, bottom
  windows_->frameExtents(Window(window), frame);
  // A 640 by 480 client at (100, 80) with frame widths of 4 left, 4 right, 24 top and 4 bottom
  // gives left 96, top 56, right 744 and bottom 564.
  rect = Rect{x - int(frame[0]), y - int(frame[2]), x + width + int(frame[1]),
              y + height + int(frame[3])};
  return true;
}

// The window to insert after is ignored, and of the flags SWP_NOSIZE alone has an effect. For a
// foreign window, true means the request was sent, not that the manager obeyed.
bool X11Desktop::SetWindowPos(WindowHandle window, WindowHandle, int x, int y, int width,
                              int height, std::uint32_t flags) {
  if (own_.moveTo(window, x, y)) return true;  // ours keep their designed size
  if (!window) return false;
  if (flags & SWP_NOSIZE)
    XMoveWindow(display_, Window(window), x, y);
  else
    XMoveResizeWindow(display_, Window(window), x, y, unsigned(width), unsigned(height));
  XFlush(display_);
  return true;
}

std::uint32_t X11Desktop::WinExec(const std::string& commandLine, int) {
  const std::uint32_t result = launcher_.start(commandLine);
  // A failed start keeps the earlier program. After a success, lastStarted gives the pid that
  // spawn has just appended.
  if (result >= 32) lastProgram_ = std::uintptr_t(launcher_.lastStarted());
  return result;
}

void X11Desktop::WatchProgram(std::uintptr_t program, WindowHandle window) {
  // Set before watching, because a program that has already ended is announced from inside watch,
  // and that handler posts to this window.
  programEndWindow_ = window;
  programWatch_.watch(pid_t(program));
}

int X11Desktop::MessageBoxA(WindowHandle owner, const std::string& text,
                            const std::string& caption, std::uint32_t type) {
  return own_.messageBox(owner, text, caption, type);
}

// Milliseconds cut to 32 bits, so the count wraps after about 49.7 days. Unsigned 32-bit
// differences between two readings stay right across one wrap. For example, 5 s and 250000000 ns
// give 5250.
std::uint32_t X11Desktop::GetTickCount() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::uint32_t(std::uint64_t(now.tv_sec) * 1000u +
                       std::uint64_t(now.tv_nsec) / 1000000u);
}

// The file travels as one argument with no shell between, so blanks in it need no quoting. The
// answer tells whether xdg-open started, not whether it could open the file.
std::intptr_t X11Desktop::ShellExecuteA(WindowHandle, const char*,
                                        const std::string& file, const char*, const char*,
                                        int) {
  return std::intptr_t(launcher_.spawn({"xdg-open", file}));
}

std::string X11Desktop::GetPrivateProfileStringA(const std::string& section,
                                                 const std::string& key,
                                                 const std::string& defaultValue,
                                                 std::uint32_t size,
                                                 const std::string& fileName) {
  std::string value = posix::readSetting(posix::settingsPath(fileName), section, key)
                          .value_or(defaultValue);
  // The size counts the terminating zero, as on Windows: 256 leaves room for 255 characters. Zero
  // is handled apart because size - 1 would wrap to the largest unsigned value.
  return size == 0 ? std::string() : text::firstCharacters(value, size - 1);
}

bool X11Desktop::WritePrivateProfileStringA(const std::string& section,
                                            const std::string& key,
                                            const std::string& value,
                                            const std::string& fileName) {
  return posix::writeSetting(posix::settingsPath(fileName), section, key, value);
}

// The last two arguments are ignored. The callback window is passed on to waveIn_, whose messages
// reach our windows through the post function given to it in the constructor.
MMRESULT X11Desktop::waveInOpen(HWAVEIN* device, unsigned deviceId,
                                const WAVEFORMATEX* format, WindowHandle callbackWindow,
                                std::uintptr_t, std::uint32_t) {
  return waveIn_.open(device, deviceId, format, callbackWindow);
}

// The header size Windows callers pass is not looked at, here or in waveInAddBuffer.
MMRESULT X11Desktop::waveInPrepareHeader(HWAVEIN device, WAVEHDR* header, unsigned) {
  return waveIn_.prepareHeader(device, header);
}

MMRESULT X11Desktop::waveInAddBuffer(HWAVEIN device, WAVEHDR* header, unsigned) {
  return waveIn_.addBuffer(device, header);
}

MMRESULT X11Desktop::waveInStart(HWAVEIN device) {
  return waveIn_.start(device);
}

MMRESULT X11Desktop::waveInReset(HWAVEIN device) {
  return waveIn_.reset(device);
}

MMRESULT X11Desktop::waveInClose(HWAVEIN device) {
  return waveIn_.close(device);
}

}  // namespace desktop::x11
