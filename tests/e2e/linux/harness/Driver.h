// SPDX-License-Identifier: GPL-3.0-or-later
// What a test does on the X server as a user would: find windows by title,
// click with real (XTest) button events, type keys, and read back what the
// server knows: the pointer, the keys down, the active window, pixels.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

struct _XDisplay;

namespace e2e {

struct ScreenPoint {
  int x = 0;
  int y = 0;
};

class Driver {
 public:
  explicit Driver(const std::string& display);
  ~Driver();
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  // The first visible top-level window with this title (case-insensitive),
  // waiting up to `timeout`; 0 when none shows up.
  unsigned long waitForWindow(const std::string& title,
                              std::chrono::milliseconds timeout);
  unsigned long findWindow(const std::string& title);
  bool visible(unsigned long window);
  std::string title(unsigned long window);
  std::vector<std::string> visibleTitles();
  unsigned long activeWindow();
  // Makes the window the active one, as a click on it would; false when it
  // does not get the focus within a few seconds.
  bool activate(unsigned long window);
  // The window holding the keyboard focus (0 for none or pointer-root).
  unsigned long focusWindow();
  // Screen position of the client area's top-left corner, and its size.
  ScreenPoint clientOrigin(unsigned long window);
  ScreenPoint clientSize(unsigned long window);

  // Override-redirect windows shown (pop-up menus, tooltips).
  int popupsShown();
  ScreenPoint pointer();
  // The top-level client window under the pointer, as the server finds it
  // (the frame's client under a window manager); 0 for none.
  unsigned long windowUnderPointer();
  // True when the window's _NET_WM_STATE holds the named state.
  bool hasState(unsigned long window, const std::string& state);
  void movePointer(ScreenPoint at);
  // Press and release of mouse button `button` where the pointer is.
  void click(int button = 1);
  void clickAt(ScreenPoint at, int button = 1);
  // Presses and releases a key by its keysym name ("Left", "space", "v"),
  // with modifiers held around it ("alt+m", "ctrl+a").
  void tapKey(const std::string& keysymName);
  // Names of the keysyms whose keys the server has down now.
  std::vector<std::string> keysDown();
  // Asks for the window to be moved (the window manager places its frame).
  void moveWindow(unsigned long window, ScreenPoint to);
  // A close request (WM_DELETE_WINDOW), as the close box sends it.
  void requestClose(unsigned long window);
  // How many pixels of the window's client area in the rectangle (client
  // coordinates) are yellow, anti-aliased edges included: red and green
  // high, blue well below both.
  int countYellowPixels(unsigned long window, int left, int top, int width, int height);
  // The colour of one pixel of the window's client area, 0xRRGGBB; -1 when
  // it cannot be read.
  long pixel(unsigned long window, int x, int y);
  // The screen's root window: its client points are screen points.
  unsigned long rootWindow();
  // The server drops the connection of the client owning `window`, as xkill
  // does.
  void killClient(unsigned long window);
  // Saves the window, frame included, as a PNG.
  bool screenshot(unsigned long window, const std::string& path);
  // The whole screen, for a failing test's record.
  bool screenshotScreen(const std::string& path);
  // A rectangle of the screen, clipped to it.
  bool screenshotRegion(ScreenPoint topLeft, ScreenPoint size, const std::string& path);
  void sync();

  _XDisplay* display() const { return display_; }

 private:
  struct Windows;
  _XDisplay* display_;
  std::string name_;
  std::unique_ptr<Windows> windows_;
};

}  // namespace e2e
