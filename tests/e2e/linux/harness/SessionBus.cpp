// SPDX-License-Identifier: GPL-3.0-or-later
#include "SessionBus.h"

#include <signal.h>
#include <cstdio>
#include <cstdlib>

namespace e2e {

// Starts a D-Bus daemon through the shell and runs the accessibility tool against it, both by way
// of outputOf(). The constructor reads the daemon's address and pid from what it prints, the
// destructor signals that pid, and accessibilityTool() passes the address on in the environment.
std::string outputOf(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
      out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

SessionBus::SessionBus() {
  const std::string out = outputOf(
      "dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1");
  // The address is on the first line and the pid on the second. Without a newline address_ stays
  // empty and pid_ 0, so the destructor signals nothing.
  const std::size_t newline = out.find('\n');
  if (newline == std::string::npos) return;
  address_ = out.substr(0, newline);
  pid_ = std::atoi(out.c_str() + newline + 1);
}

SessionBus::~SessionBus() {
  if (pid_ > 0) ::kill(pid_, SIGTERM);
}

std::string accessibilityTool(const SessionBus& bus, const std::string& arguments) {
  const std::string script =
      QUIRVENC_SOURCE_DIR "/tests/e2e/linux/tools/accessible-names.py";
  return outputOf("DBUS_SESSION_BUS_ADDRESS='" + bus.address() + "' /usr/bin/python3 '" +
                  script + "' " + arguments + " 2>&1");
}

}  // namespace e2e
