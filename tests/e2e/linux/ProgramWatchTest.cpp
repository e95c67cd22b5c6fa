// SPDX-License-Identifier: GPL-3.0-or-later
// Where pidfds cannot be had (an old kernel, a sandbox), the game's end is
// still seen: through the children collected after SIGCHLD.
#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/x11/ProgramLauncher.h"
#include "platform/x11/ProgramWatch.h"

namespace {

using namespace std::chrono_literals;
using desktop::x11::FdWatcher;
using desktop::x11::ProgramLauncher;
using desktop::x11::ProgramWatch;

// Without a pidfd nothing may be handed to the event loop.
class NoWatcher : public FdWatcher {
 public:
  void watch(int, Direction, std::function<void()>) override { ++watched; }
  void unwatch(int) override {}
  int watched = 0;
};

int noPidfds(pid_t) {
  errno = ENOSYS;
  return -1;
}

class WithoutPidfds : public ::testing::Test {
 protected:
  WithoutPidfds()
      : watch(
            watcher, [this](pid_t pid) { ended.push_back(pid); }, noPidfds) {
    launcher.onCollected = [this](const std::vector<pid_t>& collected) {
      watch.childrenCollected(collected);
    };
  }
  // What the SIGCHLD handling does, until `done` or two seconds.
  template <typename Done>
  void collectUntil(Done done) {
    for (int i = 0; i < 100 && !done(); ++i) {
      launcher.reapEnded();
      std::this_thread::sleep_for(20ms);
    }
  }

  NoWatcher watcher;
  ProgramLauncher launcher;
  std::vector<pid_t> ended;
  ProgramWatch watch;
};

TEST_F(WithoutPidfds, TheWatchedProgramsEndIsAnnouncedOnceWhenCollected) {
  ASSERT_EQ(launcher.spawn({"sleep", "0.3"}), 33u);
  const pid_t game = launcher.lastStarted();
  ASSERT_EQ(launcher.spawn({"true"}), 33u);
  const pid_t other = launcher.lastStarted();
  watch.watch(game);
  collectUntil([&] { return ::kill(other, 0) != 0; });  // the other one is collected
  EXPECT_TRUE(ended.empty()) << "announced before the game ended";
  collectUntil([&] { return !ended.empty(); });
  EXPECT_EQ(ended, std::vector<pid_t>{game});
  launcher.reapEnded();
  EXPECT_EQ(ended.size(), 1u);
  EXPECT_EQ(watcher.watched, 0);
}

TEST_F(WithoutPidfds, AProgramCollectedBeforeTheWatchIsAnnouncedAtOnce) {
  ASSERT_EQ(launcher.spawn({"true"}), 33u);
  const pid_t game = launcher.lastStarted();
  collectUntil([&] { return ::kill(game, 0) != 0; });
  watch.watch(game);
  EXPECT_EQ(ended, std::vector<pid_t>{game});
}

TEST_F(WithoutPidfds, AWatchGivenUpAnnouncesNothing) {
  ASSERT_EQ(launcher.spawn({"sleep", "0.1"}), 33u);
  const pid_t game = launcher.lastStarted();
  watch.watch(game);
  watch.watch(0);
  collectUntil([&] { return ::kill(game, 0) != 0; });
  EXPECT_TRUE(ended.empty());
}

}  // namespace
