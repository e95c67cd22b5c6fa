// SPDX-License-Identifier: GPL-3.0-or-later
// The scan buttons as a screen reader finds them: quirvenc on a session bus
// of the test's own with Qt's accessibility on, read through AT-SPI by a
// small pyatspi script; the six buttons are push buttons named in the
// interface language.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "harness/QuirvencSession.h"
#include "harness/RequiredPrograms.h"

namespace e2e {
namespace {

// The output of `command`, whole.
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

// A session bus of the test's own, ended with the test.
class SessionBus {
 public:
  SessionBus() {
    const std::string out = outputOf(
        "dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1");
    const std::size_t newline = out.find('\n');
    if (newline == std::string::npos) return;
    address_ = out.substr(0, newline);
    pid_ = std::atoi(out.c_str() + newline + 1);
  }
  ~SessionBus() {
    if (pid_ > 0) ::kill(pid_, SIGTERM);
  }
  const std::string& address() const { return address_; }

 private:
  std::string address_;
  pid_t pid_ = 0;
};

struct LanguageCase {
  const char* name;
  const char* llengua;  // [Quirvenc] Llengua=
  std::vector<std::string> buttons;
};

void PrintTo(const LanguageCase& c, std::ostream* os) {
  *os << c.name;
}

class AccessibleNames : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(AccessibleNames, TheSixScanButtonsArePushButtonsNamedInTheInterfaceLanguage) {
  requirePrograms({{"dbus-daemon", "dbus"}, {"python3", "python3"}});
  const LanguageCase& c = GetParam();
  SessionBus bus;
  ASSERT_FALSE(bus.address().empty()) << "no session bus";
  const std::string folder = testFolder(std::string("AccessibleNames") + c.name);
  ::mkdir((folder + "/config").c_str(), 0755);
  std::ofstream(folder + "/config/Quirvenc.ini")
      << "[Quirvenc]\nLlengua=" << c.llengua << "\n";
  QuirvencSession session(folder, {{"DBUS_SESSION_BUS_ADDRESS", bus.address()},
                                   {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"}});
  ASSERT_TRUE(session.driver().waitForWindow(kMainTitle, 20s));

  const std::string script =
      QUIRVENC_SOURCE_DIR "/tests/e2e/linux/tools/accessible-names.py";
  const std::string tree = outputOf("DBUS_SESSION_BUS_ADDRESS='" + bus.address() +
                                    "' /usr/bin/python3 '" + script + "' quirvenc 2>&1");
  std::vector<std::string> buttons;
  std::size_t at = 0;
  while (at < tree.size()) {
    std::size_t end = tree.find('\n', at);
    if (end == std::string::npos) end = tree.size();
    const std::string line = tree.substr(at, end - at);
    if (line.rfind("push button|", 0) == 0) buttons.push_back(line.substr(12));
    at = end + 1;
  }
  // The main window's six come first in the tree, the other windows' after.
  ASSERT_GE(buttons.size(), 6u) << tree;
  buttons.resize(6);
  EXPECT_EQ(buttons, c.buttons) << tree;
}

INSTANTIATE_TEST_SUITE_P(Languages, AccessibleNames,
                         ::testing::Values(LanguageCase{"Catalan",
                                                        "CATALA",
                                                        {"Para", "Acci\u00f3", "Esquerra",
                                                         "Dreta", "Puja", "Baixa"}},
                                           LanguageCase{
                                               "Spanish",
                                               "CASTELLANO",
                                               {"Parar", "Acci\u00f3n", "Izquierda",
                                                "Derecha", "Subir", "Bajar"}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
