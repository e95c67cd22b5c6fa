// SPDX-License-Identifier: GPL-3.0-or-later
// Plain X windows a test creates as stand-ins for other programs' windows.
#pragma once

#include <string>

struct _XDisplay;

namespace e2e {

class TestWindows {
 public:
  explicit TestWindows(const std::string& display);
  ~TestWindows();
  TestWindows(const TestWindows&) = delete;
  TestWindows& operator=(const TestWindows&) = delete;

  // A mapped top-level window with `title` (as _NET_WM_NAME, or as WM_NAME
  // only), listening to its keys.
  unsigned long create(const std::string& title, bool legacyNameOnly = false,
                       bool map = true);
  void iconify(unsigned long window);
  // Asks the window manager to make it full screen (_NET_WM_STATE).
  void makeFullScreen(unsigned long window);
  // The window its WM_TRANSIENT_FOR names (0: none).
  unsigned long transientFor(unsigned long window);
  void unmap(unsigned long window);
  // A new title, as _NET_WM_NAME or as WM_NAME only; the window destroyed.
  // Both done at the server when they return.
  void retitle(unsigned long window, const std::string& title,
               bool legacyNameOnly = false);
  void destroy(unsigned long window);
  // Keysym names of the key presses the window received, in order.
  std::string keysReceived(unsigned long window);
  unsigned long focus();
  // The input focus set straight at the server, as a program taking it
  // would (also PointerRoot, 1, or None, 0); done when it returns.
  void giveFocus(unsigned long window);
  void sync();

 private:
  _XDisplay* display_;
};

}  // namespace e2e
