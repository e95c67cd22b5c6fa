// SPDX-License-Identifier: GPL-3.0-or-later
// No key left down whatever ends or stops quirvenc: SIGKILL (nothing of
// quirvenc runs; its guardian process releases the key), a kill by name
// (the guardian's name does not match), the guardian killed before quirvenc
// (another one takes over), and Ctrl+Z (SIGTSTP: released before the
// process stops, nothing held after SIGCONT).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "harness/QuirvencSession.h"

namespace e2e {
namespace {

bool contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The state letter and parent of a process from /proc (state 0 when gone).
struct ProcessState {
  char state = 0;
  pid_t parent = 0;
  std::string name;
};
ProcessState stateOf(pid_t pid) {
  // getline: a read of a process that has just ended fails quietly.
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string content;
  std::getline(in, content);
  auto open = content.find('('), close = content.rfind(')');
  if (open == std::string::npos || close == std::string::npos) return {};
  ProcessState result;
  result.name = content.substr(open + 1, close - open - 1);
  std::istringstream rest(content.substr(close + 2));
  rest >> result.state >> result.parent;
  return result;
}

bool gone(pid_t pid) {
  char state = stateOf(pid).state;
  return state == 0 || state == 'Z' || state == 'X';
}

// Every living process, with its state.
std::map<pid_t, ProcessState> processes() {
  std::map<pid_t, ProcessState> all;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    pid_t pid = std::stoi(name);
    ProcessState state = stateOf(pid);
    if (state.state != 0 && state.state != 'Z' && state.state != 'X') all[pid] = state;
  }
  return all;
}

// `root` and every process below it: what this test started through it.
std::map<pid_t, ProcessState> treeOf(pid_t root) {
  auto all = processes();
  std::map<pid_t, ProcessState> tree;
  if (all.count(root)) tree[root] = all[root];
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& [pid, state] : all)
      if (!tree.count(pid) && tree.count(state.parent)) {
        tree[pid] = state;
        grew = true;
      }
  }
  return tree;
}

constexpr const char* kGameProcessName = "quirvenc-demo-g";  // cut to 15 bytes

// quirvenc's guardian: its child that is not the game.
pid_t guardianOf(pid_t quirvenc) {
  for (const auto& [pid, state] : processes()) {
    if (state.parent == quirvenc && state.name != kGameProcessName) return pid;
  }
  return 0;
}

TEST(KeyGuardianTest, SigkillWithAnArrowHeldLeavesNoKeyDown) {
  auto session = holdingLeft("GuardianSigkill");
  ASSERT_TRUE(session) << "could not get to a held key";
  pid_t guardian = guardianOf(session->quirvencPid());
  ASSERT_NE(guardian, 0) << "quirvenc runs without its key guardian";
  ASSERT_TRUE(contains(session->driver().keysDown(), "Left"));

  session->quirvenc().signal(SIGKILL);
  auto status = session->quirvenc().wait(5s);
  ASSERT_TRUE(status && WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL);
  EXPECT_TRUE(session->log().waitFor("up Left", 3s))
      << "the game never saw the key go up";
  EXPECT_TRUE(
      waitUntil([&] { return !contains(session->driver().keysDown(), "Left"); }, 3s))
      << "the X server still has the left arrow down";
  // Its work done, the guardian leaves: nothing of quirvenc stays behind.
  EXPECT_TRUE(waitUntil([&] { return gone(guardian); }, 3s));
}

// The processes a helper's kill by name would hit, as each tool matches a
// name; the test itself ends only those of its own session's tree, by pid.
struct KillByName {
  const char* tool;
  bool (*matches)(const std::string& processName);
};
const KillByName kKillsByName[] = {
    // A partial match: the word anywhere in the name (the game's too).
    {"a kill of every name holding the word",
     [](const std::string& name) { return name.find("quirvenc") != std::string::npos; }},
    // An exact match: the whole name.
    {"a kill of the exact name",
     [](const std::string& name) { return name == "quirvenc"; }},
};

TEST(KeyGuardianTest, AKillByNameWithAnArrowHeldLeavesNoKeyDown) {
  for (const KillByName& kill : kKillsByName) {
    SCOPED_TRACE(kill.tool);
    auto session = holdingLeft("GuardianKillByName");
    ASSERT_TRUE(session) << "could not get to a held key";
    ASSERT_TRUE(contains(session->driver().keysDown(), "Left"));
    // Every process the test started whose name matches, at once.
    std::vector<pid_t> hit;
    for (const auto& [pid, state] : treeOf(session->quirvencPid()))
      if (kill.matches(state.name)) hit.push_back(pid);
    ASSERT_FALSE(hit.empty());
    for (pid_t pid : hit) ::kill(pid, SIGKILL);
    EXPECT_TRUE(
        waitUntil([&] { return !contains(session->driver().keysDown(), "Left"); }, 3s))
        << "the X server still has the left arrow down after " << kill.tool;
  }
}

TEST(KeyGuardianTest, AGuardianKilledFirstIsReplacedAndReleasesAfterQuirvenc) {
  auto session = holdingLeft("GuardianKilledFirst");
  ASSERT_TRUE(session) << "could not get to a held key";
  const pid_t quirvenc = session->quirvencPid();
  const pid_t first = guardianOf(quirvenc);
  ASSERT_NE(first, 0) << "quirvenc runs without its key guardian";

  ::kill(first, SIGKILL);
  pid_t second = 0;
  EXPECT_TRUE(waitUntil(
      [&] {
        second = guardianOf(quirvenc);
        return second != 0 && second != first;
      },
      3s))
      << "no new guardian took over";
  // The new guardian is told what is held as it starts; a moment for that.
  std::this_thread::sleep_for(200ms);
  EXPECT_TRUE(contains(session->driver().keysDown(), "Left"))
      << "the held arrow went up when the guardian was replaced";

  session->quirvenc().signal(SIGKILL);
  ASSERT_TRUE(session->quirvenc().wait(5s));
  EXPECT_TRUE(session->log().waitFor("up Left", 3s))
      << "the game never saw the key go up";
  EXPECT_TRUE(
      waitUntil([&] { return !contains(session->driver().keysDown(), "Left"); }, 3s))
      << "the X server still has the left arrow down";
}

// A copy of quirvenc with no keyguard beside it (nor a libexec folder).
TEST(KeyGuardianTest, WithNoGuardianToBeHadQuirvencSaysSoOnceAndGoesOn) {
  const std::string folder = testFolder("GuardianMissing");
  const std::string alone = folder + "/alone/quirvenc";
  std::filesystem::create_directories(folder + "/alone");
  std::filesystem::copy_file(quirvencProgram(), alone);
  QuirvencSession session(folder, {}, {}, VirtualDisplay::Desktop::Openbox, alone);
  Driver& x = session.driver();
  const std::string notice = "Quirvenc - keyguard";
  unsigned long box = x.waitForWindow(notice, 15s);
  ASSERT_NE(box, 0u) << "no word of the missing guardian";
  // The helper reads it and closes it; the game goes on.
  x.requestClose(box);
  ASSERT_TRUE(waitUntil([&] { return x.findWindow(notice) == 0; }, 5s));
  ASSERT_TRUE(session.chooseKeys({"CheckBoxEsquerra"}, true));
  ASSERT_TRUE(session.waitForItem(2, 5s));
  x.click();
  ASSERT_TRUE(session.log().waitFor("down Left", 3s)) << "the keys stopped";
  // The press tried for a guardian again, without a second word.
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(x.findWindow(notice), 0u) << "the missing guardian was told of again";
}

TEST(KeyGuardianTest, GuardianLeavesWithANormalExit) {
  auto session = std::make_unique<QuirvencSession>(testFolder("GuardianNormalExit"));
  ASSERT_TRUE(session->chooseKeys({"CheckBoxEsquerra"}, true));
  ASSERT_TRUE(session->waitForItem(2, 5s));
  pid_t guardian = guardianOf(session->quirvencPid());
  ASSERT_NE(guardian, 0) << "quirvenc runs without its key guardian";
  session->menu({"s"});  // "Sortir"
  // Closing asks the demo game to confirm with Return; it then exits.
  auto status = session->quirvenc().wait(20s);
  ASSERT_TRUE(status) << "quirvenc did not end";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  EXPECT_TRUE(gone(guardian)) << "the guardian outlived a normal exit";
}

// SIGTSTP stops the process only in a process group a shell could continue
// (not orphaned): the test makes quirvenc's group such a group.
class OwnProcessGroup {
 public:
  OwnProcessGroup() : before_(::getpgrp()) { ok_ = ::setpgid(0, 0) == 0; }
  ~OwnProcessGroup() { ::setpgid(0, before_); }
  bool ok() const { return ok_; }

 private:
  pid_t before_;
  bool ok_;
};

TEST(KeyGuardianTest, CtrlZReleasesTheKeyThenStopsAndGoesOnWithNothingHeld) {
  OwnProcessGroup group;
  ASSERT_TRUE(group.ok()) << "cannot give the test a process group of its own";
  auto session = holdingLeft("GuardianSigtstp");
  ASSERT_TRUE(session) << "could not get to a held key";
  Driver& x = session->driver();
  pid_t pid = session->quirvencPid();

  session->quirvenc().signal(SIGTSTP);
  EXPECT_TRUE(session->log().waitFor("up Left", 3s));
  EXPECT_FALSE(contains(x.keysDown(), "Left"));
  ASSERT_TRUE(waitUntil([&] { return stateOf(pid).state == 'T'; }, 3s))
      << "quirvenc did not stop";
  // Stopped, it keeps nothing down.
  std::this_thread::sleep_for(500ms);
  EXPECT_FALSE(contains(x.keysDown(), "Left"));

  ::kill(pid, SIGCONT);
  ASSERT_TRUE(waitUntil([&] { return stateOf(pid).state != 'T'; }, 3s));
  // The scan goes on over every item again (a held key keeps it on Para),
  // and a press on Esquerra holds the arrow as before.
  ASSERT_TRUE(session->waitForItem(2, 10s)) << session->describePointer();
  std::size_t before = session->log().lines().size();
  x.click();
  EXPECT_TRUE(session->log().waitFor("down Left", 3s, before));
  ASSERT_TRUE(session->waitForItem(0, 3s));
  x.click();
  EXPECT_TRUE(session->log().waitFor("up Left", 3s, before));
  EXPECT_FALSE(contains(x.keysDown(), "Left"));
}

}  // namespace
}  // namespace e2e
