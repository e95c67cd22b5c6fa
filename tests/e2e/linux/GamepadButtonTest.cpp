// SPDX-License-Identifier: GPL-3.0-or-later
// The gamepad button switch against an emulated evdev gamepad (umockdev:
// gamepad/pad.*, "Commutador de prova" with BTN_SOUTH and BTN_EAST, whose
// recorded events hold BTN_SOUTH down with repeats, then press BTN_EAST,
// once per run: only the first test opening the pad hears them). Run under
// umockdev-run by the test command; this machine has no /dev/input.
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "platform/x11/GamepadButton.h"
#include "platform/x11/GamepadListener.h"

namespace {

using desktop::x11::FdWatcher;

// The watcher a toolkit would be: poll() over the watched descriptors.
class PollWatcher : public FdWatcher {
 public:
  void watch(int fd, Direction, std::function<void()> ready) override {
    ready_[fd] = std::move(ready);
  }
  void unwatch(int fd) override { ready_.erase(fd); }
  void runFor(std::chrono::milliseconds length) {
    const auto end = std::chrono::steady_clock::now() + length;
    while (std::chrono::steady_clock::now() < end) {
      std::vector<pollfd> fds;
      for (const auto& [fd, ready] : ready_) fds.push_back({fd, POLLIN, 0});
      if (poll(fds.data(), fds.size(), 20) <= 0) continue;
      for (const pollfd& fd : fds)
        if ((fd.revents & POLLIN) && ready_.count(fd.fd)) ready_[fd.fd]();
    }
  }

 private:
  std::map<int, std::function<void()>> ready_;
};

struct Heard {
  std::vector<bool> presses;
  desktop::x11::GamepadButton::Report report() {
    return [this](bool pressed, std::uint32_t) { presses.push_back(pressed); };
  }
};

// Held with the kernel's repeats, then another button: one press; giving
// the pad back ends the press it still holds.
TEST(GamepadButton, AHeldButtonIsOnePressOtherButtonsNothingAndGivingBackEndsIt) {
  PollWatcher watcher;
  desktop::x11::GamepadButton button(watcher, [] { return 0u; });
  Heard heard;
  ASSERT_TRUE(button.take("Commutador de prova", "BTN_SOUTH", heard.report()));
  watcher.runFor(std::chrono::milliseconds(1500));
  EXPECT_EQ(heard.presses, (std::vector<bool>{true}));
  button.giveBack();
  EXPECT_EQ(heard.presses, (std::vector<bool>{true, false}));
}

TEST(GamepadButton, AMissingDeviceOrAnUnknownButtonIsNotTaken) {
  PollWatcher watcher;
  desktop::x11::GamepadButton button(watcher, [] { return 0u; });
  Heard heard;
  EXPECT_FALSE(button.take("Comandament absent", "BTN_SOUTH", heard.report()));
  EXPECT_FALSE(button.take("Commutador de prova", "BTN_INEXISTENT", heard.report()));
  EXPECT_FALSE(button.take("Commutador de prova", "BTN_NORTH", heard.report()))
      << "a button the pad does not have";
  EXPECT_FALSE(button.take("Commutador de prova", "99999", heard.report()));
  EXPECT_TRUE(button.take("Commutador de prova", "305", heard.report()))
      << "BTN_EAST by its number";
}

// Run on its own (the recorded events are heard once per run): the first
// button pressed on any pad names the pad and the button.
TEST(GamepadListen, TheFirstButtonPressedIsNamedAsTheSettingsWriteIt) {
  PollWatcher watcher;
  desktop::x11::GamepadListener listener(watcher);
  std::vector<std::string> heard;
  ASSERT_TRUE(
      listener.listen([&](const std::string& button) { heard.push_back(button); }));
  watcher.runFor(std::chrono::milliseconds(1500));
  EXPECT_EQ(heard, (std::vector<std::string>{"Commutador de prova,BTN_SOUTH"}));
}

}  // namespace
