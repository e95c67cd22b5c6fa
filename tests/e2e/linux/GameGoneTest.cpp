// SPDX-License-Identifier: GPL-3.0-or-later
// The game ends under quirvenc's feet, and quirvenc is clicked while it
// closes: no key stays down in the X server, and quirvenc ends normally.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

#include "harness/QuirvencSession.h"
#include "resources/layouts/Layouts.h"

namespace e2e {
namespace {

bool contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The children of `parent` whose program name starts with `name`.
std::vector<pid_t> childrenNamed(pid_t parent, const std::string& name) {
  std::vector<pid_t> found;
  DIR* proc = ::opendir("/proc");
  if (!proc) return found;
  while (dirent* entry = ::readdir(proc)) {
    const pid_t pid = std::atoi(entry->d_name);
    if (pid <= 0) continue;
    std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
    std::string line;
    std::getline(stat, line);
    // pid (comm) state ppid ...
    const auto open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    char state;
    pid_t ppid = 0;
    rest >> state >> ppid;
    if (ppid == parent && line.compare(open + 1, name.size(), name) == 0)
      found.push_back(pid);
  }
  ::closedir(proc);
  return found;
}

TEST(GameGoneTest, GameKilledWithAnArrowHeldLeavesNoKeyDown) {
  QuirvencSession session(testFolder("GameKilled"));
  ASSERT_TRUE(session.chooseKeys({"CheckBoxEsquerra"}, true));
  ASSERT_TRUE(session.waitForItem(2, 5s)) << session.describePointer();
  session.driver().click();
  ASSERT_TRUE(session.log().waitFor("down Left", 3s));
  ASSERT_TRUE(contains(session.driver().keysDown(), "Left"));
  // The command name is cut to 15 characters by the kernel.
  const std::vector<pid_t> games =
      childrenNamed(session.quirvencPid(), "quirvenc-demo-g");
  ASSERT_EQ(games.size(), 1u) << "the demo game is not quirvenc's child";

  ::kill(games[0], SIGKILL);
  // Well before the next scan step (1.2 s): the program's end, not the
  // step's look for its window, lets go of the key.
  EXPECT_TRUE(
      waitUntil([&] { return !contains(session.driver().keysDown(), "Left"); }, 700ms))
      << "Left still down after the game was killed";
  EXPECT_TRUE(session.quirvenc().running());
  std::this_thread::sleep_for(1500ms);  // a scan step or two later
  EXPECT_FALSE(contains(session.driver().keysDown(), "Left"));
  EXPECT_TRUE(session.quirvenc().running());
}

TEST(ClosingTest, ClicksAndMenusWhileQuirvencClosesEndWithStatusZero) {
  QuirvencSession session(testFolder("ClicksWhileClosing"));
  ASSERT_TRUE(
      session.chooseKeys({"CheckBoxEsquerra", "CheckBoxDreta", "CheckBoxShift"}, true));
  ASSERT_TRUE(session.waitForItem(1, 5s)) << session.describePointer();
  const unsigned long main = session.mainWindow();
  ASSERT_NE(main, 0u);

  session.driver().requestClose(main);
  // Closing the game takes about a second, destroying the windows another:
  // click every button and open the menu all through it.
  const auto end = std::chrono::steady_clock::now() + 2500ms;
  int round = 0;
  while (std::chrono::steady_clock::now() < end && session.quirvenc().running()) {
    for (int item = 0; item < 6; ++item)
      session.driver().clickAt(session.scanPoint(item));
    // "Parlant de...", "Reassignar les tecles..." (fourth from the end)
    // and "Català" under "Llengua".
    const std::vector<std::vector<std::string>> menus = {
        {"p"}, {"Up", "Up", "Up", "Up", "Return"}, {"Down", "Down", "Right", "Return"}};
    if (session.mainWindow() == 0) break;
    // Not waiting for the menu: the closing program may never show it.
    session.menu(menus[std::size_t(round++) % menus.size()], {100, 70}, 0ms);
  }
  const auto status = session.quirvenc().wait(10s);
  ASSERT_TRUE(status) << "quirvenc did not end";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
      << "status " << *status << (WIFSIGNALED(*status) ? " (signal)" : "");
  EXPECT_GE(round, 2);  // clicks and menus all through the closing
  EXPECT_TRUE(session.driver().keysDown().empty());
}

}  // namespace
}  // namespace e2e
