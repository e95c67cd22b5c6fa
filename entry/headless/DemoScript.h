// SPDX-License-Identifier: GPL-3.0-or-later
// The scripted part of the headless demonstration: the game that opens its
// window when started, the helper who picks its keys, the switch user, and
// a report of what the game and the screen see, printed as it happens.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "forms/headless/HeadlessBackend.h"
#include "platform/fake/FakeDesktop.h"

namespace headless {

struct Script {
  std::string gameTitle = "Joc de prova";
  bool holdMode = true;
  std::uint32_t runMs = 20000;  // virtual time before the main window is closed
  // Times (from the start) at which the switch is pressed.
  std::vector<std::uint32_t> switchPresses{9100, 11500, 13900, 16300, 17500};
};

class Demonstration {
 public:
  Demonstration(headless::HeadlessBackend& backend, desktop::fake::FakeDesktop& desktop,
                Script script);
  // Sets up the game, the key dialog's answers and the switch presses; call
  // before start-up runs.
  void prepare();
  // Prints whatever the desktop recorded since the last report.
  void report();

 private:
  void line(std::uint32_t tick, const std::string& text);
  void watchTheScan();
  void pressSwitch();
  std::string describe(const std::string& call) const;

  headless::HeadlessBackend& backend_;
  desktop::fake::FakeDesktop& desktop_;
  Script script_;
  std::uint32_t start_;
  std::size_t reported_ = 0;
  desktop::WindowHandle game_ = 0;
};

}  // namespace headless
