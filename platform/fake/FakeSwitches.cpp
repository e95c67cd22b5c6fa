// SPDX-License-Identifier: GPL-3.0-or-later
// The fake desktop's switches: which ones are watched, scripted presses and
// releases, and the switch heard while the options dialog listens.
#include "platform/DesktopServices.h"
#include "platform/fake/FakeDesktop.h"

namespace desktop::fake {

// Each call replaces the earlier choice and window completely. The result is a bit mask, so an
// unknown key and an unplugged device are both reported by one call, and 0 means nothing was
// missing.
std::uint32_t FakeDesktop::WatchSwitches(const SwitchChoice& choice,
                                         WindowHandle window) {
  record("WatchSwitches key=" + choice.key + " device=" + choice.device +
         " button=" + choice.button);
  watched_ = choice;
  switchWindow_ = window;
  std::uint32_t missing = 0;
  if (!choice.key.empty() && !knownKeys.count(choice.key)) {
    missing |= SWITCH_KEY_UNKNOWN;
    watched_.key.clear();  // an unknown name is no key
  }
  // Unlike an unknown key, an unplugged device or button keeps its name in watched_, so
  // pressSwitch still posts for it.
  if (!choice.device.empty() && !pluggedDevices.count(choice.device))
    missing |= SWITCH_DEVICE_MISSING;
  // The device is the part before the last comma: "Pad,3" looks up "Pad". Without a comma the
  // whole name is looked up.
  if (!choice.button.empty() &&
      !pluggedDevices.count(choice.button.substr(0, choice.button.rfind(','))))
    missing |= SWITCH_BUTTON_MISSING;
  return missing;
}

void FakeDesktop::LearnSwitch(SwitchKind kind, WindowHandle window) {
  record("LearnSwitch " + std::to_string(int(kind)));
  learning_ = kind;
  learningWindow_ = window;
}

bool FakeDesktop::hearSwitch(const std::string& name) {
  if (!learning_) return false;
  // One listen hears one switch: a second call returns false until LearnSwitch runs again.
  learning_.reset();
  // Stored before the post, so whoever handles the message finds the new name in LearnedSwitch.
  learned_ = name;
  own_.post(learningWindow_, WM_SWITCH_LEARNED, 1, 0);
  return true;
}

bool FakeDesktop::pressSwitch(SwitchKind kind) {
  return postSwitch(kind, true);
}

bool FakeDesktop::releaseSwitch(SwitchKind kind) {
  return postSwitch(kind, false);
}

bool FakeDesktop::postSwitch(SwitchKind kind, bool pressed) {
  const std::string& name = kind == SwitchKind::Key      ? watched_.key
                            : kind == SwitchKind::Device ? watched_.device
                                                         : watched_.button;
  if (name.empty()) return false;
  own_.post(switchWindow_, WM_SWITCH,
            std::uintptr_t(kind) | (pressed ? SWITCH_PRESSED : 0),
            std::intptr_t(clock_()));
  return true;
}

}  // namespace desktop::fake
