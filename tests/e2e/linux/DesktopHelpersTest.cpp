// SPDX-License-Identifier: GPL-3.0-or-later
// The Linux desktop's text rules, without a server: splitting a command
// line into words, the virtual-key table, where the settings file lives.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "app/CommandLine.h"
#include "platform/posix/SettingsFile.h"
#include "platform/x11/ArgumentSplit.h"
#include "platform/x11/VirtualKeys.h"

namespace {

using desktop::x11::splitCommandLine;
using Words = std::vector<std::string>;

TEST(ArgumentSplitTest, SplitsIntoWordsKeepingQuotedStretches) {
  struct Case {
    const char* line;
    Words words;
  };
  const Case cases[] = {
      {"", {}},
      {"   ", {}},
      {"joc", {"joc"}},
      {"  joc   --log  f ", {"joc", "--log", "f"}},
      {"\"/home/u/my game/joc\" -x", {"/home/u/my game/joc", "-x"}},
      {"a\"b c\"d", {"ab cd"}},
      {"\"\"", {""}},
      {"joc ; rm -rf /", {"joc", ";", "rm", "-rf", "/"}},
      {"tab\tseparated", {"tab", "separated"}},
      {"\"unclosed quote", {"unclosed quote"}},
  };
  for (const Case& c : cases) EXPECT_EQ(splitCommandLine(c.line), c.words) << c.line;
}

// The game named on quirvenc's own command line reaches the launcher as a
// line that splits back into exactly the arguments given.
TEST(ArgumentSplitTest, ProgramArgumentsSurviveTheLauncherSplit) {
  quirvenc::CommandLineRule rule;
  rule.keepCase = true;
  rule.isExecutableFile = [](const std::string&) { return true; };
  const Words cases[] = {
      {"/opt/El Joc/joc", "--nivell", "2"},
      {"/opt/joc", "", "a  b", "\tc"},
      {"/usr/games/joc.exe", "; rm -rf /"},
  };
  for (const Words& arguments : cases)
    EXPECT_EQ(splitCommandLine(quirvenc::programFromArguments(arguments, rule)),
              arguments);
}

TEST(VirtualKeysTest, EveryKeyTheProgramSendsHasAKeysymBothWays) {
  const std::pair<std::uint8_t, const char*> keys[] = {
      {13, "Return"}, {16, "Shift_L"}, {18, "Alt_L"}, {27, "Escape"}, {32, "space"},
      {37, "Left"},   {38, "Up"},      {39, "Right"}, {40, "Down"},   {115, "F4"},
  };
  for (auto [vk, name] : keys) {
    auto keysym = desktop::x11::keysymForVirtualKey(vk);
    ASSERT_TRUE(keysym) << int(vk);
    EXPECT_EQ(desktop::x11::virtualKeyForKeysym(*keysym), vk) << name;
  }
  EXPECT_FALSE(desktop::x11::keysymForVirtualKey(0));
  EXPECT_FALSE(desktop::x11::keysymForVirtualKey(65));
}

TEST(SettingsFileTest, LivesInTheConfigFolder) {
  ::setenv("HOME", "/home/someone", 1);
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(desktop::posix::settingsPath("Quirvenc.ini"),
            "/home/someone/.config/Quirvenc.ini");
  ::setenv("XDG_CONFIG_HOME", "/tmp/conf", 1);
  EXPECT_EQ(desktop::posix::settingsPath("Quirvenc.ini"), "/tmp/conf/Quirvenc.ini");
  // A relative XDG_CONFIG_HOME is invalid and ignored.
  ::setenv("XDG_CONFIG_HOME", "relative", 1);
  EXPECT_EQ(desktop::posix::settingsPath("Quirvenc.ini"),
            "/home/someone/.config/Quirvenc.ini");
  EXPECT_EQ(desktop::posix::settingsPath("/etc/other.ini"), "/etc/other.ini");
  ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
