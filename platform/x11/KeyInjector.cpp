// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/KeyInjector.h"

#include <X11/extensions/XTest.h>

#include "platform/x11/KeyGuardian.h"
#include "platform/x11/VirtualKeys.h"

namespace desktop::x11 {

// Turns virtual-key codes into XTest events and keeps in held_ the keycodes sent down and not yet
// up. send() updates that set before the event goes out, and a guardian, when set, is told in an
// order that errs towards counting a key as held.
KeyInjector::KeyInjector(Display* display) : display_(display) {
  int eventBase, errorBase, major, minor;
  available_ = XTestQueryExtension(display_, &eventBase, &errorBase, &major, &minor);
}

void KeyInjector::send(std::uint8_t virtualKey, bool down) {
  auto keysym = keysymForVirtualKey(virtualKey);
  if (!available_ || !keysym) return;
  KeyCode code = XKeysymToKeycode(display_, *keysym);
  if (code == 0) return;
  {
    std::lock_guard lock(mutex_);
    if (down)
      held_.insert(code);
    else
      held_.erase(code);
  }
  // The guardian hears of a press before it happens and of a release after.
  if (guardian_ && down) guardian_->pressed(code);
  XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
  XFlush(display_);
  if (guardian_ && !down) guardian_->released(code);
}

void KeyInjector::releaseAll(Display* display) {
  if (!display) display = display_;
  std::set<KeyCode> held;
  {
    std::lock_guard lock(mutex_);
    // The swap empties held_ in one step under the lock, so a second call finds nothing to
    // release.
    held.swap(held_);
  }
  if (held.empty() || !available_) return;
  for (KeyCode code : held) XTestFakeKeyEvent(display, code, False, CurrentTime);
  // Waits until the server has handled the releases; only then does the guardian strike the keys
  // off.
  XSync(display, False);
  if (guardian_)
    for (KeyCode code : held) guardian_->released(code);
}

bool KeyInjector::holdsKeys() const {
  std::lock_guard lock(mutex_);
  return !held_.empty();
}

}  // namespace desktop::x11
