// SPDX-License-Identifier: GPL-3.0-or-later
// The X11 desktop's switches: a key or a whole device through X Input 2, a
// gamepad button through libevdev; their presses are posted to the main
// window as WM_SWITCH.
#include "platform/x11/DeviceSwitch.h"
#include "platform/x11/GamepadButton.h"
#include "platform/x11/GamepadListener.h"
#include "platform/x11/KeySwitch.h"
#include "platform/x11/X11Desktop.h"

namespace desktop::x11 {

namespace {

// What a switch of `kind` reports, posted to `window` as WM_SWITCH.
std::function<void(bool, std::uint32_t)> postTo(OwnWindows& own, WindowHandle window,
                                                SwitchKind kind) {
  return [&own, window, kind](bool pressed, std::uint32_t tick) {
    own.post(window, WM_SWITCH, std::uintptr_t(kind) | (pressed ? SWITCH_PRESSED : 0),
             std::intptr_t(tick));
  };
}

}  // namespace

std::uint32_t X11Desktop::WatchSwitches(const SwitchChoice& choice, WindowHandle window) {
  std::uint32_t missing = 0;
  keySwitch_->giveBack();
  deviceSwitch_->giveBack();
  gamepadButton_->giveBack();
  if (!choice.key.empty() &&
      !keySwitch_->take(choice.key, postTo(own_, window, SwitchKind::Key)))
    missing |= SWITCH_KEY_UNKNOWN;
  if (!choice.device.empty() &&
      !deviceSwitch_->take(choice.device, postTo(own_, window, SwitchKind::Device)))
    missing |= SWITCH_DEVICE_MISSING;
  if (!choice.button.empty()) {
    // "device name,button": the last comma separates.
    const std::size_t comma = choice.button.rfind(',');
    if (comma == std::string::npos ||
        !gamepadButton_->take(choice.button.substr(0, comma),
                              choice.button.substr(comma + 1),
                              postTo(own_, window, SwitchKind::Button)))
      missing |= SWITCH_BUTTON_MISSING;
  }
  return missing;
}

void X11Desktop::LearnSwitch(SwitchKind kind, WindowHandle window) {
  auto heard = [this, window](const std::string& name) {
    learned_ = name;
    own_.post(window, WM_SWITCH_LEARNED, 1, 0);
  };
  bool listening = false;
  if (kind == SwitchKind::Button) {
    // The pad in use as the switch is let go of, so that its buttons are
    // heard too; the options applied after the dialog take it again.
    gamepadButton_->giveBack();
    listening = gamepadListener_->listen(heard);
  } else {
    // A device is heard by a key of it; one that presents as a mouse is
    // typed into the field.
    listening = keySwitch_->listen(heard, kind == SwitchKind::Device);
  }
  if (!listening) own_.post(window, WM_SWITCH_LEARNED, 0, 0);
}

std::string X11Desktop::LearnedSwitch() {
  return learned_;
}

}  // namespace desktop::x11
