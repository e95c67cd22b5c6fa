// SPDX-License-Identifier: GPL-3.0-or-later
// No key left down: a key held in hold mode is released when quirvenc is
// ended by a signal (SIGQUIT included) or loses its X connection.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>

#include "harness/QuirvencSession.h"

namespace e2e {
namespace {

bool contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class SignalTest : public ::testing::TestWithParam<int> {};

TEST_P(SignalTest, ReleasesTheHeldKey) {
  int sig = GetParam();
  auto session = holdingLeft(std::string("Signal_") + strsignal(sig));
  ASSERT_TRUE(session) << "could not get to a held key";
  ASSERT_TRUE(contains(session->driver().keysDown(), "Left"));

  session->quirvenc().signal(sig);
  auto status = session->quirvenc().wait(5s);
  ASSERT_TRUE(status) << "quirvenc did not end";
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == sig)
      << "it should end as the signal ends it";
  EXPECT_TRUE(session->log().waitFor("up Left", 3s));
  EXPECT_FALSE(contains(session->driver().keysDown(), "Left"));
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest,
                         ::testing::Values(SIGTERM, SIGINT, SIGHUP, SIGQUIT),
                         [](const auto& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

TEST(XConnectionTest, LostConnectionReleasesTheHeldKey) {
  auto session = holdingLeft("XConnectionLost");
  ASSERT_TRUE(session) << "could not get to a held key";
  // The server drops the connection that owns quirvenc's windows, as xkill
  // does; the key must not stay down behind it.
  session->driver().killClient(session->mainWindow());
  ASSERT_TRUE(session->quirvenc().wait(5s)) << "quirvenc did not end";
  EXPECT_TRUE(session->log().waitFor("up Left", 3s));
  EXPECT_FALSE(contains(session->driver().keysDown(), "Left"));
}

}  // namespace
}  // namespace e2e
