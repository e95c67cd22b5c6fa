// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of the real quirvenc: --help and --version answer without
// a display; without a display anything else ends with a message; every
// other argument, Qt's option names and bytes that are no text in the locale
// included, reaches the game unchanged.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "harness/QuirvencSession.h"

#ifndef QUIRVENC_VERSION
#error "QUIRVENC_VERSION must give the project's version"
#endif

namespace e2e {
namespace {

struct Output {
  int status = -1;
  std::string text;
};

// Runs `command` through the shell and collects its standard output.
Output run(const std::string& command) {
  Output output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[4096];
  std::size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
    output.text.append(buffer, count);
  output.status = ::pclose(pipe);
  return output;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

struct InfoCase {
  const char* name;
  const char* option;
  const char* expectedStart;
};

class InfoOptionTest : public ::testing::TestWithParam<InfoCase> {};

// An empty environment: no DISPLAY, no locale. Standard error must stay
// quiet too, so nothing tried to reach an X server.
TEST_P(InfoOptionTest, AnswersOnStandardOutputWithoutADisplay) {
  const InfoCase& c = GetParam();
  std::string errors = testFolder(std::string("Info_") + c.name) + "/stderr";
  Output out =
      run("env -i '" + quirvencProgram() + "' " + c.option + " 2>'" + errors + "'");
  ASSERT_TRUE(WIFEXITED(out.status)) << "quirvenc " << c.option << " did not exit";
  EXPECT_EQ(WEXITSTATUS(out.status), 0);
  EXPECT_EQ(out.text.rfind(c.expectedStart, 0), 0u) << "printed: " << out.text;
  EXPECT_EQ(readFile(errors), "");
}

INSTANTIATE_TEST_SUITE_P(
    Options, InfoOptionTest,
    ::testing::Values(InfoCase{"Version", "--version", "quirvenc " QUIRVENC_VERSION "\n"},
                      InfoCase{"Help", "--help", "Usage: quirvenc [GAME"}),
    [](const auto& info) { return std::string(info.param.name); });

// A full write error (standard output on /dev/full) is a failure, not a
// silent success.
TEST(InfoOption, FailsWhenItCannotPrint) {
  Output out = run("env -i '" + quirvencProgram() + "' --version >/dev/full 2>/dev/null");
  ASSERT_TRUE(WIFEXITED(out.status));
  EXPECT_NE(WEXITSTATUS(out.status), 0);
}

struct NoDisplayCase {
  const char* name;
  const char* environment;  // for env -i
  const char* said;         // part of the message on standard error
};

class NoDisplayTest : public ::testing::TestWithParam<NoDisplayCase> {};

// Without a display Qt would abort with a core dump and advise a reinstall:
// quirvenc says what is missing and ends with a failure instead.
TEST_P(NoDisplayTest, SaysWhatIsMissingAndEnds) {
  const NoDisplayCase& c = GetParam();
  Output out = run(std::string("env -i ") + c.environment + " '" + quirvencProgram() +
                   "' 2>&1 >/dev/null");
  ASSERT_TRUE(WIFEXITED(out.status)) << "ended by a signal; said: " << out.text;
  EXPECT_EQ(WEXITSTATUS(out.status), 1);
  EXPECT_NE(out.text.find(c.said), std::string::npos) << "said: " << out.text;
}

INSTANTIATE_TEST_SUITE_P(
    Displays, NoDisplayTest,
    ::testing::Values(NoDisplayCase{"Unset", "", "no X display (DISPLAY is not set)"},
                      NoDisplayCase{"Unreachable", "DISPLAY=:4321",
                                    "cannot open the X display \":4321\""},
                      NoDisplayCase{"UnderWayland", "WAYLAND_DISPLAY=wayland-4321",
                                    "a Wayland session offers through XWayland"}),
    [](const auto& info) { return std::string(info.param.name); });

// A game that writes each argument it was given on a line of its own.
std::string argumentRecorder(const std::string& folder) {
  std::string path = folder + "/record-arguments";
  std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >"
                      << folder << "/arguments.tmp\nmv " << folder << "/arguments.tmp "
                      << folder << "/arguments\n";
  ::chmod(path.c_str(), 0755);
  return path;
}

// Options Qt would take for itself (-display would even send it to another
// server), an option alone after the game (it is not --version for us), and
// bytes that the C locale cannot decode: all of them are the game's.
TEST(GameArguments, ReachTheGameUnchangedUnderTheCLocale) {
  std::string folder = testFolder("GameArguments");
  VirtualDisplay display(true);
  const std::vector<std::string> gameArguments = {
      "-geometry", "10x10+5+5", "-display",  ":77",         "-style",
      "fusion",    "-reverse",  "--version", "Caf\xC3\xA9", "\xE9t\xE9"};
  std::vector<std::string> command = {quirvencProgram(), argumentRecorder(folder)};
  command.insert(command.end(), gameArguments.begin(), gameArguments.end());
  Process quirvenc(command,
                   {{"DISPLAY", display.name()},
                    {"XDG_CONFIG_HOME", folder + "/config"},
                    {"XDG_RUNTIME_DIR", folder},
                    {"LC_ALL", "C"},
                    {"LANG", "C"}},
                   folder + "/quirvenc.log");
  std::string recorded = folder + "/arguments";
  ASSERT_TRUE(waitUntil([&] { return ::access(recorded.c_str(), F_OK) == 0; }, 20s))
      << "the game was not started; quirvenc said: "
      << readFile(folder + "/quirvenc.log");
  std::string expected;
  for (const std::string& argument : gameArguments) expected += argument + "\n";
  EXPECT_EQ(readFile(recorded), expected);
  EXPECT_TRUE(quirvenc.running())
      << "quirvenc ended: " << readFile(folder + "/quirvenc.log");
  quirvenc.stop();
}

// A bare program name is looked up on PATH, as a shell would, and the file
// found there is the one started, with the arguments that follow it.
TEST(GameArguments, ABareNameIsFoundOnPath) {
  std::string folder = testFolder("BareName");
  const std::string bin = folder + "/bin";
  ASSERT_EQ(::mkdir(bin.c_str(), 0700), 0);
  ASSERT_EQ(::rename(argumentRecorder(folder).c_str(), (bin + "/joc-del-path").c_str()),
            0);
  VirtualDisplay display(true);
  const char* path = std::getenv("PATH");
  Process quirvenc({quirvencProgram(), "joc-del-path", "--nivell", "2"},
                   {{"DISPLAY", display.name()},
                    {"PATH", bin + ":" + (path ? path : "/usr/bin:/bin")},
                    {"XDG_CONFIG_HOME", folder + "/config"},
                    {"XDG_RUNTIME_DIR", folder}},
                   folder + "/quirvenc.log");
  std::string recorded = folder + "/arguments";
  ASSERT_TRUE(waitUntil([&] { return ::access(recorded.c_str(), F_OK) == 0; }, 20s))
      << "the game on PATH was not started; quirvenc said: "
      << readFile(folder + "/quirvenc.log");
  EXPECT_EQ(readFile(recorded), "--nivell\n2\n");
  quirvenc.stop();
}

}  // namespace
}  // namespace e2e
