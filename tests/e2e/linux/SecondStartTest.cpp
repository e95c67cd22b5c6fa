// SPDX-License-Identifier: GPL-3.0-or-later
// One Quirvenc per user and display: a second start hands its command line
// to the first and ends. Without a game it leaves one main window and one
// game; with a game the first launches that one as "Carregar joc..." would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <thread>

#include "harness/QuirvencSession.h"

namespace e2e {
namespace {

int countTitled(Driver& driver, const std::string& title) {
  auto titles = driver.visibleTitles();
  return int(std::count(titles.begin(), titles.end(), title));
}

// A second quirvenc for the session's user (runtime folder) and display.
Process secondStart(QuirvencSession& session, const std::vector<std::string>& arguments) {
  std::vector<std::string> command = {quirvencProgram()};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return Process(command,
                 {{"DISPLAY", session.displayName()},
                  {"XDG_CONFIG_HOME", session.folder() + "/config"},
                  {"XDG_RUNTIME_DIR", session.folder()},
                  {"QT_QPA_PLATFORM", "xcb"}},
                 session.folder() + "/second.log");
}

bool endedWithZero(Process& process) {
  auto status = process.wait(10s);
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

class SecondStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session = std::make_unique<QuirvencSession>(
        testFolder(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    ASSERT_TRUE(session->chooseKeys({"CheckBoxEsquerra"}, true));
    ASSERT_TRUE(session->waitForItem(2, 5s));
  }
  std::unique_ptr<QuirvencSession> session;
};

TEST_F(SecondStartTest, WithoutAGameLeavesOneMainWindowAndOneGame) {
  Driver& x = session->driver();
  Process second = secondStart(*session, {});
  EXPECT_TRUE(endedWithZero(second)) << "the second start did not hand over and end";
  std::this_thread::sleep_for(1500ms);  // time for a second window, were there one
  EXPECT_EQ(countTitled(x, kMainTitle), 1);
  EXPECT_EQ(countTitled(x, kGameTitle), 1);
  EXPECT_EQ(countTitled(x, kKeyDialogTitle), 0);
  EXPECT_TRUE(session->quirvenc().running());
  // The first comes to the front and scans on, without taking the keyboard
  // focus from the game: the pointer the scan puts on Esquerra is over
  // Quirvenc's window, and the game is still the active one.
  EXPECT_TRUE(session->waitForItem(2, 5s));
  EXPECT_EQ(x.windowUnderPointer(), session->mainWindow());
  EXPECT_EQ(x.activeWindow(), x.findWindow(kGameTitle));
}

TEST_F(SecondStartTest, WithAGameHandsItToTheFirst) {
  Driver& x = session->driver();
  const std::string secondLog = session->folder() + "/second-game.log";
  Process second = secondStart(
      *session, {demoGameProgram(), "--title", "Segon-joc", "--log", secondLog});
  EXPECT_TRUE(endedWithZero(second)) << "the second start did not hand over and end";
  // The first closes its game and launches the new one, then asks for its
  // keys, as "Carregar joc..." does.
  EXPECT_TRUE(session->log().waitFor("exit", 10s)) << "the first game was not closed";
  EXPECT_TRUE(x.waitForWindow("Segon-joc", 10s)) << "the handed game did not start";
  EXPECT_TRUE(x.waitForWindow(kKeyDialogTitle, 10s));
  EXPECT_EQ(countTitled(x, kMainTitle), 1);
  EXPECT_EQ(countTitled(x, kGameTitle), 0);
  EXPECT_EQ(countTitled(x, "Segon-joc"), 1);
}

TEST_F(SecondStartTest, AfterTheFirstIsKilledANewStartRunsOnItsOwn) {
  session->quirvenc().signal(SIGKILL);
  ASSERT_TRUE(session->quirvenc().wait(5s));
  ASSERT_TRUE(
      waitUntil([&] { return countTitled(session->driver(), kMainTitle) == 0; }, 5s));
  // The lock went with the dead process; the socket it left is stale.
  Process next = secondStart(*session, {});
  EXPECT_TRUE(session->driver().waitForWindow(kMainTitle, 10s))
      << "the new start did not come up";
  EXPECT_TRUE(next.running());
}

}  // namespace
}  // namespace e2e
