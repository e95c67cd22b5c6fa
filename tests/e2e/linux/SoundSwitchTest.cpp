// SPDX-License-Identifier: GPL-3.0-or-later
// The sound switch through the real capture path: quirvenc captures from
// ALSA's "default", which a PulseAudio server of the test's own feeds from
// a null sink at real-time pace. (Each beep selecting the highlighted item
// once is a scenario both builds share: tests/e2e/shared.)
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

#include "harness/QuirvencSession.h"
#include "harness/SoundServer.h"

namespace e2e {
namespace {

// Seconds of processor time `pid` has used.
double cpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  unsigned long user = 0, system = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) user = std::stoul(field);
    if (i == 15) system = std::stoul(field);
  }
  return double(user + system) / double(::sysconf(_SC_CLK_TCK));
}

// The capture device goes away while capturing (here the sound server
// dies): quirvenc stops capturing and says so, instead of spinning.
TEST(SoundSwitchTest, ADeviceThatGoesAwayEndsCaptureWithTheWarning) {
  std::string folder = testFolder("SoundDeviceGone");
  SoundServer sound(folder + "/pulse");
  QuirvencSession session(folder, sound.clientEnvironment());
  ASSERT_TRUE(session.chooseKeys({"CheckBoxEsquerra"}, false));
  ASSERT_TRUE(session.waitForItem(2, 5s));
  session.menu({"v", "Return"});
  ASSERT_TRUE(session.waitForItem(2, 5s)) << "the scan did not resume";
  std::this_thread::sleep_for(500ms);

  sound.kill();
  const unsigned long warning = session.driver().waitForWindow(
      "Control del valor m\u00e0xim detectat en el micr\u00f2fon", 5s);
  EXPECT_NE(warning, 0u) << "no warning after the device went away";
  const double before = cpuSeconds(session.quirvencPid());
  std::this_thread::sleep_for(2s);
  EXPECT_LT(cpuSeconds(session.quirvencPid()) - before, 0.5) << "the window thread spins";
  EXPECT_TRUE(session.quirvenc().running());
  EXPECT_TRUE(session.driver().keysDown().empty());
}

}  // namespace
}  // namespace e2e
