// SPDX-License-Identifier: GPL-3.0-or-later
// The scan buttons as a screen reader finds them: quirvenc on a session bus
// of the test's own with Qt's accessibility on, read through AT-SPI by a
// small pyatspi script; the six buttons are push buttons named in the
// interface language, and each step of the scan moves the screen reader's
// focus to the lit one while the keyboard focus stays with the game.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <fstream>
#include <string>
#include <vector>

#include "harness/Driver.h"
#include "harness/QuirvencSession.h"
#include "harness/RequiredPrograms.h"
#include "harness/SessionBus.h"

namespace e2e {
namespace {

// The lines of `text` that start with `prefix`, the prefix taken off.
std::vector<std::string> linesAfter(const std::string& text, const std::string& prefix) {
  std::vector<std::string> found;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    if (line.rfind(prefix, 0) == 0) found.push_back(line.substr(prefix.size()));
    at = end + 1;
  }
  return found;
}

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

  const std::string tree = accessibilityTool(bus, "quirvenc");
  std::vector<std::string> buttons = linesAfter(tree, "push button|");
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

TEST(AccessibleScan, EachStepMovesTheScreenReadersFocusToTheLitButtonOnly) {
  requirePrograms({{"dbus-daemon", "dbus"}, {"python3", "python3"}});
  SessionBus bus;
  ASSERT_FALSE(bus.address().empty()) << "no session bus";
  const std::string folder = testFolder("AccessibleScan");
  QuirvencSession session(folder, {{"DBUS_SESSION_BUS_ADDRESS", bus.address()},
                                   {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"}});
  // Esquerra and Puja: the scan lights them in turn, every 1.2 s.
  ASSERT_TRUE(session.chooseKeys({"CheckBoxEsquerra", "CheckBoxPuja"}, false));
  ASSERT_TRUE(session.waitForItem(2, 10s)) << session.describePointer();
  Driver& driver = session.driver();
  const unsigned long game = driver.findWindow(kGameTitle);
  ASSERT_NE(game, 0u);
  ASSERT_EQ(driver.focusWindow(), game) << "the game lacked the focus before";

  const std::string heard = accessibilityTool(bus, "--focus quirvenc 5");
  const std::vector<std::string> focus = linesAfter(heard, "focus|");
  // Five seconds hold at least three steps; the first may come before
  // quirvenc hears of the listener.
  ASSERT_GE(focus.size(), 3u) << heard;
  for (std::size_t i = 0; i < focus.size(); ++i) {
    EXPECT_TRUE(focus[i] == "Esquerra|focused" || focus[i] == "Puja|focused") << heard;
    if (i > 0) {
      EXPECT_NE(focus[i], focus[i - 1]) << "not in the scan's order:\n" << heard;
    }
  }
  EXPECT_EQ(driver.focusWindow(), game) << "the announcement took the keyboard focus";
}

}  // namespace
}  // namespace e2e
