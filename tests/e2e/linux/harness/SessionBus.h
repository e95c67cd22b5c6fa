// SPDX-License-Identifier: GPL-3.0-or-later
// A D-Bus session bus of the caller's own, ended with it: quirvenc's
// accessibility (AT-SPI) and a listener meet there, away from the user's.
#pragma once

#include <sys/types.h>

#include <string>

namespace e2e {

class SessionBus {
 public:
  SessionBus();
  ~SessionBus();
  SessionBus(const SessionBus&) = delete;
  SessionBus& operator=(const SessionBus&) = delete;
  // Empty when the bus did not start.
  const std::string& address() const { return address_; }

 private:
  std::string address_;
  pid_t pid_ = 0;
};

// The output of a shell command, whole.
std::string outputOf(const std::string& command);

// The AT-SPI tool (tests/e2e/linux/tools/accessible-names.py) run with
// `arguments` on the bus; its output, errors included.
std::string accessibilityTool(const SessionBus& bus, const std::string& arguments);

}  // namespace e2e
