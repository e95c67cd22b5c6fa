// SPDX-License-Identifier: GPL-3.0-or-later
// A key as the switch, through X Input 2 on a connection of its own: the
// chosen key is grabbed passively on the root window of every slave
// keyboard, so that no program sees it and its presses come here, read as
// soon as the connection is ready (not after the toolkit's queue). The one
// slave left alone is the XTEST keyboard Quirvenc's own injected keys come
// from, so a key Quirvenc sends the game (Space as the action key) reaches
// the game even when it is also the switch. Keyboards plugged in later are
// grabbed as they come; auto-repeat is dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "platform/x11/FdWatcher.h"

struct _XDisplay;

namespace desktop::x11 {

class KeySwitch {
 public:
  using Report = std::function<void(bool pressed, std::uint32_t tick)>;
  using Heard = std::function<void(const std::string& keyName)>;

  // `injecting`: the connection Quirvenc's own keys are sent on. Without
  // X Input 2.2 on the server, available() is false and nothing is taken.
  KeySwitch(const char* displayName, _XDisplay* injecting, FdWatcher& watcher,
            std::function<std::uint32_t()> clock);
  ~KeySwitch();
  KeySwitch(const KeySwitch&) = delete;
  KeySwitch& operator=(const KeySwitch&) = delete;

  bool available() const { return display_ != nullptr; }
  // Takes the key named `keyName` (a keysym name: "F13", "space"), giving
  // back any key taken before; false when the name is no key of the
  // keyboard map now (it is taken when a new map has it).
  bool take(const std::string& keyName, Report report);
  // Gives the key back to the desktop.
  void giveBack();
  // Reports the name of the next key pressed on any keyboard but Quirvenc's
  // own injection (with `deviceName`, the name of the keyboard it came
  // from); that press goes nowhere else.
  bool listen(Heard heard, bool deviceName = false);

 private:
  void readEvents();
  bool grabKeyByName();
  void ungrabKey();
  void grabOnEveryKeyboard();
  void grabOn(int device);
  int ownInjectionKeyboard(_XDisplay* injecting) const;
  void stopListening();
  std::string deviceNameOf(int device) const;

  _XDisplay* display_ = nullptr;
  FdWatcher& watcher_;
  std::function<std::uint32_t()> clock_;
  int opcode_ = 0;
  int xkbEvent_ = -1;
  int ownKeyboard_ = -1;
  std::string keyName_;
  unsigned keycode_ = 0;
  std::set<int> grabbed_;
  bool down_ = false;
  Report report_;
  Heard heard_;
  bool hearDevice_ = false;
  std::set<int> listeningOn_;
};

}  // namespace desktop::x11
