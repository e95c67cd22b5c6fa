// SPDX-License-Identifier: GPL-3.0-or-later
// Where the Windows build's keys go under wine: into a standard program's
// child edit control, and to the game while a whole-device switch that is
// not plugged in is waited for.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <thread>

#include "harness/QuirvencSession.h"
#include "harness/WineSession.h"

namespace e2e {
namespace {

constexpr int kAccio = 1, kEsquerra = 2;

std::string firstLine(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "; ";
  return text;
}

// A standard Windows program whose keyboard focus is in a child edit
// control (wine's own notepad), Space as the action key: each click on
// Acció types a blank into notepad's page, notepad keeps the X focus and
// wine's foreground, and keys typed on the keyboard afterwards reach it.
TEST(WineInputPaths, TheActionKeyReachesAChildEditControl) {
  WineSession session(testFolder("wine-action-to-child-edit"));
  session.launch({"notepad.exe"});
  ASSERT_TRUE(session.waitForKeyDialog(kKeyDialogTitle, 120s));
  std::string notepad;
  std::istringstream items(session.probe({"combo-items", kKeyDialogTitle}).out);
  for (std::string item; notepad.empty() && std::getline(items, item);) {
    std::string lower = item;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (lower.find("notepad") != std::string::npos) notepad = item;
  }
  ASSERT_FALSE(notepad.empty()) << "the key dialog does not list notepad's window";
  // At least one movement key is needed.
  ASSERT_TRUE(session.chooseKeys({"CheckBoxEspai", "CheckBoxEsquerra"}, false));

  Driver& x = session.driver();
  auto page = [&] {
    return firstLine(session.probe({"text-at", notepad, "100", "100"}).out);
  };
  auto xFocus = [&] { return x.title(x.focusWindow()); };
  for (const std::string blanks : {" ", "  ", "   "}) {
    ASSERT_TRUE(session.waitForItem(kAccio, 8s))
        << "the pointer never rested on Acci\xC3\xB3: " << session.describePointer();
    x.click();
    EXPECT_TRUE(waitUntil([&] { return page() == blanks; }, 3s))
        << "after " << blanks.size() << " clicks on Acci\xC3\xB3 notepad holds '"
        << page() << "' (foreground '" << session.foreground() << "', X focus '"
        << xFocus() << "')";
    EXPECT_NE(xFocus(), kMainTitle) << "the click gave Quirvenc the X focus";
  }
  EXPECT_TRUE(waitUntil(
      [&] { return xFocus() == notepad && session.foreground() == notepad; }, 3s))
      << "X focus on '" << xFocus() << "' but wine's foreground is '"
      << session.foreground() << "'";
  x.tapKey("a");
  x.tapKey("b");
  EXPECT_TRUE(waitUntil([&] { return page() == "   ab"; }, 3s))
      << "typed keys did not reach notepad: '" << page() << "'";
}

// A whole device as the switch, chosen in the settings file but not
// plugged in: Quirvenc starts as usual, says which switch it cannot find,
// and while it waits for the device (Raw Input and the low-level hooks in
// place) the keyboard in use still reaches the game and a click still
// selects. (wine cannot show the device taken: its X keyboard comes to Raw
// Input as a device with no name that Raw Input does not list, and keys
// sent with SendInput give no raw input at all; the pairing of hook and raw
// input is tested on its own in the behaviour suite.)
TEST(WineInputPaths, WhileAMissingDeviceSwitchIsWaitedForTheKeyboardStillWorks) {
  WineSession session(testFolder("wine-device-switch"));
  ASSERT_TRUE(session.writeSettings("Opcions", {"CommutadorDispositiu=Interruptor USB"}))
      << "no AppData/Roaming folder in the prefix";
  ASSERT_TRUE(session.startOnGame());
  EXPECT_TRUE(waitUntil(
      [&] {
        return session
            .probe(
                {"shows-text", kMainTitle, "No es troba el commutador: Interruptor USB"})
            .succeeded();
      },
      5s))
      << "no word of the missing device";

  ASSERT_TRUE(session.chooseKeys({"CheckBoxEsquerra"}, false));
  ASSERT_TRUE(session.waitForItem(kEsquerra, 5s))
      << "the scan never rested on Esquerra: " << session.describePointer();
  // The keyboard in use is not the switch: its key reaches the game, once.
  ASSERT_TRUE(session.keysTo(kGameTitle, {"x"}));
  KeyLog& log = session.log();
  auto others = [&] {
    const std::vector<std::string> lines = log.lines();
    return std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
      return line.find("other") != std::string::npos;
    });
  };
  EXPECT_TRUE(waitUntil([&] { return others() == 2; }, 5s))
      << "the keyboard's key did not reach the game whole: " << joined(log.lines());

  session.driver().click();
  EXPECT_TRUE(log.waitFor("up Left", 5s))
      << "a click selected nothing: " << joined(log.lines());
  EXPECT_TRUE(session.close());
}

}  // namespace
}  // namespace e2e
