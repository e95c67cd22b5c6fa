// SPDX-License-Identifier: GPL-3.0-or-later
// The sound switch through the real capture path: quirvenc captures from
// ALSA's "default", which a PulseAudio server of the test's own feeds from
// a null sink at real-time pace; each beep played into the sink selects the
// highlighted item once.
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

long countOf(const std::vector<std::string>& lines, const std::string& line) {
  return std::count(lines.begin(), lines.end(), line);
}

TEST(SoundSwitchTest, EachBeepSelectsTheHighlightedItemOnce) {
  std::string folder = testFolder("SoundSwitch");
  SoundServer sound(folder + "/pulse");
  // A beep of 0.3 s, loud enough to pass the threshold, then 1.2 s quiet.
  std::string beep = folder + "/beep.wav";
  ASSERT_EQ(std::system(("sox -q -n -r 11025 -c 1 -b 16 '" + beep +
                         "' synth 0.3 sine 880 vol 0.7 pad 0 1.2")
                            .c_str()),
            0);
  QuirvencSession session(folder, sound.clientEnvironment());
  Driver& x = session.driver();
  // Only Esquerra is usable, in tap mode: every step highlights it.
  ASSERT_TRUE(session.chooseKeys({"CheckBoxEsquerra"}, false));
  ASSERT_TRUE(session.waitForItem(2, 5s));
  // "Funciona amb veu": the first of the two items with accelerator v.
  session.menu({"v", "Return"});
  ASSERT_TRUE(session.waitForItem(2, 5s)) << "the scan did not resume";
  std::this_thread::sleep_for(1s);  // silence selects nothing
  std::size_t before = session.log().lines().size();
  EXPECT_EQ(countOf(session.log().lines(), "down Left"), 0);

  for (int i = 0; i < 3; ++i) ASSERT_TRUE(sound.play(beep)) << "paplay failed";
  std::this_thread::sleep_for(500ms);
  auto after = session.log().linesFrom(before);
  EXPECT_EQ(countOf(after, "down Left"), 3) << "one selection per beep";
  EXPECT_EQ(countOf(after, "up Left"), 3);
  EXPECT_TRUE(x.keysDown().empty());
}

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
