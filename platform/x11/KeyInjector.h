// SPDX-License-Identifier: GPL-3.0-or-later
// Key events through XTest, which games take as real input. Remembers every
// key it holds down so that any way out of the program can release them.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <mutex>
#include <set>

namespace desktop::x11 {

class KeyGuardian;

class KeyInjector {
 public:
  explicit KeyInjector(Display* display);
  // False when the server lacks the XTest extension.
  bool available() const { return available_; }
  // Sends one key event for a Windows virtual-key code; codes without a
  // keysym, or without a key on this keyboard, send nothing.
  void send(std::uint8_t virtualKey, bool down);
  // Sends the release of every key still held, on `display` (the injector's
  // own when null). Safe to call from an exit handler on another thread.
  void releaseAll(Display* display = nullptr);
  bool holdsKeys() const;
  // Every later key event is also told to `guardian` (null: none).
  void setGuardian(KeyGuardian* guardian) { guardian_ = guardian; }

 private:
  Display* display_;
  KeyGuardian* guardian_ = nullptr;
  bool available_;
  mutable std::mutex mutex_;
  std::set<KeyCode> held_;
};

}  // namespace desktop::x11
