// The sound switch through the real capture path: quirvenc captures from
// ALSA's "default", which a PulseAudio server of the test's own feeds from
// a null sink at real-time pace; each beep played into the sink selects the
// highlighted item once.
#include <gtest/gtest.h>

#include <algorithm>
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

}  // namespace
}  // namespace e2e
