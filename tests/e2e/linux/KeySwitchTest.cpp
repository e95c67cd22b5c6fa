// SPDX-License-Identifier: GPL-3.0-or-later
// A key as the switch: each press from a keyboard of the test's own selects
// the highlighted item, and the switch key never reaches the game, not even
// when it is the game's own action key, which Quirvenc still sends it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "harness/Driver.h"
#include "harness/KeyLog.h"
#include "harness/Process.h"
#include "harness/QuirvencSession.h"
#include "harness/SwitchKeyboard.h"
#include "resources/layouts/Layouts.h"

namespace e2e {
namespace {

long countOf(const std::vector<std::string>& lines, const std::string& line) {
  return std::count(lines.begin(), lines.end(), line);
}

bool anyLineHas(const std::vector<std::string>& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
    return line.find(text) != line.npos;
  });
}

// A test folder whose settings file already holds `options` in [Opcions].
std::string folderWithOptions(const std::string& name, const std::string& options) {
  const std::string folder = testFolder(name);
  ::mkdir((folder + "/config").c_str(), 0755);
  std::ofstream(folder + "/config/Quirvenc.ini") << "[Opcions]\n" << options;
  return folder;
}

struct Tap {
  std::chrono::milliseconds held;
  std::chrono::milliseconds after;  // before the next press
};

// Only Esquerra is usable, in tap mode: every step highlights it, and each
// selection sends the game one left arrow.
void tapSwitch(SwitchKeyboard& keyboard, const std::string& key,
               const std::vector<Tap>& taps) {
  for (const Tap& tap : taps) {
    keyboard.press(key);
    std::this_thread::sleep_for(tap.held);
    keyboard.release(key);
    std::this_thread::sleep_for(tap.after);
  }
}

struct KeyCase {
  const char* what;
  const char* options;
  const char* key;
  std::vector<Tap> taps;
  long selections;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.what;
}

class KeySwitch : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeySwitch, SelectsAsTheFilterSaysAndTheGameNeverSeesTheKey) {
  using namespace std::chrono_literals;
  const KeyCase& c = GetParam();
  QuirvencSession session(
      folderWithOptions(std::string("KeySwitch") + c.what, c.options));
  SwitchKeyboard keyboard(session.displayName());
  ASSERT_TRUE(keyboard.ready()) << "no keyboard of the test's own (X Input 2)";
  keyboard.prepare(c.key);
  ASSERT_TRUE(session.chooseKeys({"CheckBoxEsquerra"}, false));
  ASSERT_TRUE(session.waitForItem(2, 5s));
  const std::size_t before = session.log().lines().size();

  tapSwitch(keyboard, c.key, c.taps);
  std::this_thread::sleep_for(500ms);

  const std::vector<std::string> after = session.log().linesFrom(before);
  EXPECT_EQ(countOf(after, "down Left"), c.selections);
  EXPECT_EQ(countOf(after, "up Left"), c.selections);
  EXPECT_FALSE(anyLineHas(after, "F13")) << "the switch key reached the game";
  EXPECT_FALSE(anyLineHas(after, "Space")) << "the switch key reached the game";
  EXPECT_TRUE(session.driver().keysDown().empty());
}

using std::chrono::milliseconds;
INSTANTIATE_TEST_SUITE_P(
    Presses, KeySwitch,
    ::testing::Values(KeyCase{"F13",
                              "CommutadorTecla=F13\n",
                              "F13",
                              {{milliseconds(80), milliseconds(300)},
                               {milliseconds(80), milliseconds(300)},
                               {milliseconds(80), milliseconds(300)}},
                              3},
                      KeyCase{"Space",
                              "CommutadorTecla=space\n",
                              "space",
                              {{milliseconds(80), milliseconds(300)},
                               {milliseconds(80), milliseconds(300)}},
                              2},
                      KeyCase{"ShortPressUnderAcceptance",
                              "CommutadorTecla=F13\nTempsAcceptacio=300\n",
                              "F13",
                              {{milliseconds(100), milliseconds(300)}},
                              0},
                      KeyCase{"LongPressOverAcceptance",
                              "CommutadorTecla=F13\nTempsAcceptacio=300\n",
                              "F13",
                              {{milliseconds(400), milliseconds(300)}},
                              1},
                      KeyCase{"DoubleHitInsideReleaseTime",
                              "CommutadorTecla=F13\nTempsAlliberament=500\n",
                              "F13",
                              {{milliseconds(50), milliseconds(150)},
                               {milliseconds(50), milliseconds(300)}},
                              1}),
    [](const auto& info) { return std::string(info.param.what); });

// Space is the switch and the game's action key: Quirvenc's own Space
// reaches the game when the action is selected, and the switch's never does.
TEST(KeySwitchAction, QuirvencsOwnSpaceReachesTheGameWhenSpaceIsTheSwitch) {
  using namespace std::chrono_literals;
  QuirvencSession session(
      folderWithOptions("KeySwitchAction", "CommutadorTecla=space\n"));
  SwitchKeyboard keyboard(session.displayName());
  ASSERT_TRUE(keyboard.ready());
  ASSERT_TRUE(session.chooseKeys({"CheckBoxEspai", "CheckBoxEsquerra"}, false));
  ASSERT_TRUE(session.waitForItem(1, 10s)) << session.describePointer();
  const std::size_t before = session.log().lines().size();
  tapSwitch(keyboard, "space", {{50ms, 0ms}});
  std::this_thread::sleep_for(500ms);
  const std::vector<std::string> after = session.log().linesFrom(before);
  EXPECT_EQ(countOf(after, "down Space"), 1) << "the action, once";
  EXPECT_EQ(countOf(after, "up Space"), 1);
  EXPECT_EQ(countOf(after, "down Left"), 0);
}

}  // namespace
}  // namespace e2e

namespace e2e {
namespace {

// The key is chosen by pressing it while the options dialog listens; OK
// writes it to the settings file and it is the switch at once.
TEST(KeySwitchChoice, PressedInTheDialogItIsWrittenAndSelects) {
  using namespace std::chrono_literals;
  QuirvencSession session(testFolder("KeySwitchChoice"));
  SwitchKeyboard keyboard(session.displayName());
  ASSERT_TRUE(keyboard.ready());
  keyboard.prepare("F13");
  ASSERT_TRUE(session.chooseKeys({"CheckBoxEsquerra"}, false));
  ASSERT_TRUE(session.waitForItem(2, 5s));

  session.menu({"o"});  // "Opcions..."
  const unsigned long dialog = session.driver().waitForWindow("Opcions", 5s);
  ASSERT_NE(dialog, 0u) << "no options dialog";
  session.clickControl(dialog, layouts::FormOpcions, "ButtonTriaTecla");
  std::this_thread::sleep_for(300ms);
  tapSwitch(keyboard, "F13", {{50ms, 100ms}});
  session.clickControl(dialog, layouts::FormOpcions, "BitBtnOK");
  ASSERT_TRUE(waitUntil([&] { return !session.driver().visible(dialog); }, 5s));

  std::ifstream file(session.folder() + "/config/Quirvenc.ini");
  std::string settings((std::istreambuf_iterator<char>(file)), {});
  EXPECT_NE(settings.find("CommutadorTecla=F13"), std::string::npos) << settings;

  ASSERT_TRUE(session.waitForItem(2, 5s));
  const std::size_t before = session.log().lines().size();
  tapSwitch(keyboard, "F13", {{50ms, 500ms}});
  const std::vector<std::string> after = session.log().linesFrom(before);
  EXPECT_EQ(countOf(after, "down Left"), 1);
  EXPECT_FALSE(anyLineHas(after, "F13"));
}

}  // namespace
}  // namespace e2e
