// SPDX-License-Identifier: GPL-3.0-or-later
// Tells the user, once, that no key guardian could be had, in the interface
// language, as soon as that language is known: the loss may come before Qt
// or the settings are read (the guardian program missing at start-up).
#pragma once

#include <functional>

namespace forms::qt {
class QtBackend;
}

namespace quirvenc::linux_entry {

class KeyGuardNotice {
 public:
  // From the first language the backend is told on (it keeps any handler
  // set before).
  void arm(forms::qt::QtBackend& backend);
  // The loss, from the window thread (or before Qt starts).
  std::function<void()> reporter();

 private:
  void showWhenReady();

  bool lost_ = false;
  bool languageKnown_ = false;
  bool shown_ = false;
};

}  // namespace quirvenc::linux_entry
