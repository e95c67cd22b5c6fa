// SPDX-License-Identifier: GPL-3.0-or-later
// Without Xvfb, openbox or PulseAudio a test fails at once, with one line
// naming the program and the set-up script that installs it, rather than
// after a time-out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "harness/QuirvencSession.h"
#include "harness/RequiredPrograms.h"
#include "harness/SoundServer.h"
#include "harness/VirtualDisplay.h"

namespace e2e {
namespace {

// PATH is a folder holding links to the given programs only, while it lives.
class OnlyThesePrograms {
 public:
  OnlyThesePrograms(const std::string& folder, const std::vector<std::string>& programs)
      : savedPath_(std::getenv("PATH")) {
    std::filesystem::create_directories(folder);
    for (const std::string& program : programs) {
      std::string target = findInPath(program);
      if (target.empty()) throw std::runtime_error(program + " is not installed here");
      std::filesystem::create_symlink(target, folder + "/" + program);
    }
    ::setenv("PATH", folder.c_str(), 1);
  }
  ~OnlyThesePrograms() { ::setenv("PATH", savedPath_.c_str(), 1); }

 private:
  std::string savedPath_;
};

struct MissingCase {
  const char* name;
  std::vector<std::string> present;
  std::function<void(const std::string& folder)> start;
  const char* expected;
};

class MissingPrograms : public ::testing::TestWithParam<MissingCase> {};

TEST_P(MissingPrograms, FailAtOnceNamingTheProgramAndItsSetUp) {
  const MissingCase& c = GetParam();
  std::string folder = testFolder(std::string("missing-") + c.name);
  std::string message;
  {
    OnlyThesePrograms path(folder + "/bin", c.present);
    try {
      c.start(folder);
    } catch (const std::runtime_error& error) {
      message = error.what();
    }
  }
  EXPECT_EQ(message, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Harness, MissingPrograms,
    ::testing::Values(
        MissingCase{"xvfb",
                    {},
                    [](const std::string&) { VirtualDisplay display(false); },
                    "missing program: Xvfb (Debian package xvfb); run bash "
                    "scripts/setup-linux.sh as root to install it"},
        MissingCase{"openbox",
                    {"Xvfb"},
                    [](const std::string&) { VirtualDisplay display(true); },
                    "missing program: openbox (Debian package openbox); run bash "
                    "scripts/setup-linux.sh as root to install it"},
        // The Wayland session: mutter alone starts no X server.
        MissingCase{"xwayland",
                    {"mutter"},
                    [](const std::string&) {
                      VirtualDisplay display(VirtualDisplay::Desktop::HeadlessMutter);
                    },
                    "missing program: Xwayland (Debian package xwayland); run bash "
                    "scripts/setup-linux.sh as root to install it"},
        // The sound server is a shell script: bash is there, PulseAudio not.
        MissingCase{
            "pulseaudio",
            {"bash"},
            [](const std::string& folder) { SoundServer sound(folder + "/pulse"); },
            "missing program: pulseaudio (Debian package pulseaudio); run bash "
            "scripts/setup-linux.sh as root to install it"}),
    [](const ::testing::TestParamInfo<MissingCase>& info) {
      return std::string(info.param.name);
    });

}  // namespace
}  // namespace e2e
