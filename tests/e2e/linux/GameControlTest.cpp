// SPDX-License-Identifier: GPL-3.0-or-later
// quirvenc on the demo game, end to end: launching, the key dialog driven by
// real clicks, the scan read back from the X server, a switch press on the
// highlighted button reaching the game as a real key, hold mode until Para,
// the action tap, and closing the game on exit with no key left down.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "harness/QuirvencSession.h"
#include "resources/layouts/Layouts.h"

namespace e2e {
namespace {

bool contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class GameControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session = std::make_unique<QuirvencSession>(
        testFolder(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  }
  std::unique_ptr<QuirvencSession> session;
};

TEST_F(GameControlTest, LaunchesTheGameAndSendsTheChosenKeys) {
  Driver& x = session->driver();
  // The game started by quirvenc itself, and the key dialog lists it.
  ASSERT_TRUE(x.waitForWindow(kGameTitle, 10s)) << "the demo game did not start";
  unsigned long dialog = x.waitForWindow(kKeyDialogTitle, 20s);
  ASSERT_TRUE(dialog) << "the key dialog did not open";
  std::this_thread::sleep_for(500ms);
  x.screenshot(dialog, screenshotPath("key-dialog"));

  // Space as the action, left and right as movement, hold mode as designed.
  session->chooseKeys({"CheckBoxEspai", "CheckBoxEsquerra", "CheckBoxDreta"}, true);
  ASSERT_TRUE(waitUntil([&] { return !x.visible(dialog); }, 5s))
      << "OK did not close the dialog";

  // The scan: Acció, Esquerra, Dreta, then Acció again; the pointer rests on
  // the highlighted button, 57 * k + 28 across and 15 down.
  ASSERT_TRUE(session->waitForItem(1, 5s))
      << "the scan did not reach Acció: " << session->describePointer();
  ASSERT_TRUE(session->waitForItem(2, 3s));
  ASSERT_TRUE(session->waitForItem(3, 3s));
  ASSERT_TRUE(session->waitForItem(1, 3s));
  // The highlighted button's caption is yellow, and only that one.
  std::this_thread::sleep_for(100ms);  // painted; the next step is 1.1 s away
  ASSERT_EQ(session->itemUnderPointer(), 1);
  EXPECT_GT(session->yellowInCaption(1), 10) << "Acció's caption is not yellow";
  for (int other : {0, 2, 3, 4, 5})
    EXPECT_EQ(session->yellowInCaption(other), 0) << other;
  x.screenshot(session->mainWindow(), screenshotPath("main-window"));

  // A switch press on Esquerra: the game is raised and gets the left arrow,
  // held down (hold mode) until Para is pressed.
  ASSERT_TRUE(session->waitForItem(2, 3s));
  std::size_t before = session->log().lines().size();
  x.click();
  ASSERT_TRUE(session->log().waitFor("down Left", 3s, before));
  EXPECT_FALSE(contains(session->log().linesFrom(before), "up Left"));
  EXPECT_TRUE(contains(x.keysDown(), "Left"));
  // While the key is held, every step highlights Para.
  ASSERT_TRUE(session->waitForItem(0, 3s)) << "the scan did not move to Para";
  std::this_thread::sleep_for(1500ms);
  EXPECT_EQ(session->itemUnderPointer(), 0);
  EXPECT_TRUE(contains(x.keysDown(), "Left"));
  x.click();
  ASSERT_TRUE(session->log().waitFor("up Left", 3s, before));
  EXPECT_FALSE(contains(x.keysDown(), "Left"));

  // The action key is tapped: down and up.
  ASSERT_TRUE(session->waitForItem(1, 5s));
  before = session->log().lines().size();
  x.click();
  ASSERT_TRUE(session->log().waitFor("up Space", 3s, before));
  auto tap = session->log().linesFrom(before);
  ASSERT_GE(tap.size(), 2u);
  EXPECT_EQ(tap[0], "down Space");
  EXPECT_EQ(tap[1], "up Space");
}

TEST_F(GameControlTest, ExitReleasesTheHeldKeyThenClosesTheGameAndLeavesNoKeyDown) {
  Driver& x = session->driver();
  ASSERT_TRUE(session->chooseKeys({"CheckBoxEsquerra"}, true));
  ASSERT_TRUE(session->waitForItem(2, 5s));
  // The game's pause window is open when the exit comes.
  unsigned long game = x.findWindow(kGameTitle);
  ASSERT_TRUE(game);
  std::size_t before = session->log().lines().size();
  x.click();  // Esquerra, held
  ASSERT_TRUE(session->log().waitFor("down Left", 3s, before));
  ASSERT_TRUE(session->waitForItem(0, 3s));
  x.clickAt(session->scanPoint(0));  // Para
  ASSERT_TRUE(session->log().waitFor("up Left", 3s, before));
  // Hold Left again, so that the exit has a key to release.
  ASSERT_TRUE(session->waitForItem(2, 5s));
  x.click();
  ASSERT_TRUE(session->log().waitFor("down Left", 3s, before + 2));

  // The close box of the main window.
  x.requestClose(session->mainWindow());
  auto status = session->quirvenc().wait(15s);
  ASSERT_TRUE(status) << "quirvenc did not end";
  auto lines = session->log().lines();
  auto at = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
  };
  // The held key first, then Alt+F4 and Return.
  EXPECT_TRUE(contains(lines, "exit-asked"));
  EXPECT_TRUE(contains(lines, "exit"));
  EXPECT_LT(at("exit-asked"), at("exit"));
  // Every Left pressed was released before the game was asked to exit.
  std::vector<std::string> beforeExit(lines.begin(), lines.begin() + at("exit-asked"));
  auto count = [&](const std::string& line) {
    return std::count(beforeExit.begin(), beforeExit.end(), line);
  };
  EXPECT_EQ(count("down Left"), 2);
  EXPECT_EQ(count("up Left"), 2);
  EXPECT_TRUE(waitUntil([&] { return !x.findWindow(kGameTitle); }, 5s))
      << "the game is still there";
  EXPECT_TRUE(x.keysDown().empty()) << "a key is still down";
}

TEST_F(GameControlTest, ExitSendsEscapeToThePauseWindowFirst) {
  Driver& x = session->driver();
  // Confirmed with Return: the dialog's default button.
  ASSERT_TRUE(session->chooseKeys({"CheckBoxEsquerra"}, false,
                                  QuirvencSession::Confirm::ReturnKey));
  ASSERT_TRUE(session->waitForItem(2, 5s));
  // Open the game's pause window as a player would.
  unsigned long game = x.findWindow(kGameTitle);
  ASSERT_TRUE(game);
  x.clickAt({x.clientOrigin(game).x + 50, x.clientOrigin(game).y + 50});
  x.tapKey("Escape");
  ASSERT_TRUE(session->log().waitFor("pause-open", 3s));
  ASSERT_TRUE(x.waitForWindow("Pause", 3s));

  std::size_t before = session->log().lines().size();
  x.requestClose(session->mainWindow());
  ASSERT_TRUE(session->quirvenc().wait(15s)) << "quirvenc did not end";
  auto tail = session->log().linesFrom(before);
  auto where = [&](const std::string& line) {
    return std::find(tail.begin(), tail.end(), line) - tail.begin();
  };
  ASSERT_TRUE(contains(tail, "pause-close"));
  ASSERT_TRUE(contains(tail, "exit"));
  EXPECT_LT(where("pause-close"), where("exit-asked"));
  EXPECT_LT(where("exit-asked"), where("exit"));
  EXPECT_TRUE(x.keysDown().empty());
}

}  // namespace
}  // namespace e2e
