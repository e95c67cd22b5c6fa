// SPDX-License-Identifier: GPL-3.0-or-later
// A keyboard of the test's own, as a switch interface that presents as a
// keyboard is one: a master device pair added for the test, whose XTEST
// keyboard the key events sent here come from (real XTest events, from a
// device other than the one Quirvenc injects its own keys through). The
// pair is removed again when the keyboard goes.
#pragma once

#include <map>
#include <string>

struct _XDisplay;

namespace e2e {

class SwitchKeyboard {
 public:
  explicit SwitchKeyboard(const std::string& display);
  ~SwitchKeyboard();
  SwitchKeyboard(const SwitchKeyboard&) = delete;
  SwitchKeyboard& operator=(const SwitchKeyboard&) = delete;

  bool ready() const { return master_ > 0; }
  // Gives the keysym a key of the keyboard map when it has none (Xvfb's
  // map lacks F13), on a keycode no key uses, as a switch's own map would.
  void prepare(const std::string& keysymName);
  // The key by its keysym name, down or up, sent at once.
  void press(const std::string& keysymName);
  void release(const std::string& keysymName);

 private:
  void send(const std::string& keysymName, bool down);
  std::string displayName_;
  std::map<std::string, int> codes_;  // keys given a keycode by prepare()
  _XDisplay* display_ = nullptr;
  int master_ = -1;  // the new master pointer
};

}  // namespace e2e
