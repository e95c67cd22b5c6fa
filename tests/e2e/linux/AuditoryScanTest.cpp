// SPDX-License-Identifier: GPL-3.0-or-later
// Auditory scanning through a real sound device: quirvenc plays into the
// test's own PulseAudio null sink, the test records its monitor and finds
// each clip's onset, which must follow the scan's steps (seen as the
// pointer's moves) at a steady delay, each as long as the name of the item
// highlighted. With the sound switch capturing from that same monitor, our
// own clips select nothing, while the player's sound still does.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "harness/QuirvencSession.h"
#include "harness/SoundServer.h"
#include "resources/Sounds.h"

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

void writeOptions(const std::string& folder, const std::string& options) {
  ::mkdir((folder + "/config").c_str(), 0755);
  std::ofstream(folder + "/config/Quirvenc.ini") << "[Opcions]\n" << options;
}

// Keys the demo game has seen go down.
long keysPressed(QuirvencSession& session) {
  const std::vector<std::string> lines = session.log().lines();
  return std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.rfind("down ", 0) == 0;
  });
}

double msBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

TEST(AuditoryScanTest, TheNamesComeOutOfTheSoundDeviceInTheScansRhythm) {
  const std::string folder = testFolder("AuditoryScan");
  SoundServer sound(folder + "/pulse");
  writeOptions(folder, "VeuPerPas=1\n");
  QuirvencSession session(folder, sound.clientEnvironment());
  // Esquerra and Dreta, tapped: the steps alternate 2, 3, 2...
  ASSERT_TRUE(session.chooseKeys({"CheckBoxEsquerra", "CheckBoxDreta"}, false));
  ASSERT_TRUE(session.waitForItem(2, 10s)) << session.describePointer();

  const std::string recording = folder + "/recording.raw";
  const Clock::time_point recordingFrom = Clock::now();
  Process recorder({"parec", "--device=quirvenc_test.monitor", "--raw", "--format=s16le",
                    "--rate=22050", "--channels=1", "--latency-msec=10", recording},
                   sound.clientEnvironment());
  // The steps as the pointer shows them, for six seconds from when the
  // recorder has surely settled: what it takes while it connects is not
  // to be trusted.
  struct Step {
    double atMs;
    int item;
  };
  std::vector<Step> steps;
  int lastItem = session.itemUnderPointer();
  const Clock::time_point until = Clock::now() + 7500ms;
  while (Clock::now() < until) {
    const int item = session.itemUnderPointer();
    const double atMs = msBetween(recordingFrom, Clock::now());
    if (item >= 0 && item != lastItem && atMs >= 1500) steps.push_back({atMs, item});
    if (item >= 0) lastItem = item;
    std::this_thread::sleep_for(2ms);
  }
  std::this_thread::sleep_for(800ms);  // the last name ends
  const double stoppedAtMs = msBetween(recordingFrom, Clock::now());
  recorder.stop();

  const std::vector<RecordedSound> sounds = soundsIn(recording);
  const double recordedMs =
      double(std::filesystem::file_size(recording)) / 2 * 1000 / 22050;
  // Where the recording sits in the test's time is known only roughly:
  // from its end, as the recorder stops, give or take what it still had
  // buffered. The sounds are put where they best meet the steps near
  // there: each sound in turn is put at each step, and the placing that
  // gives the most steps a sound of that item's name's length near their
  // moves wins. Half a step either way at most, so that names one step
  // late cannot pass for the right ones.
  const double roughOffset = stoppedAtMs - recordedMs;
  auto clipMs = [](int item) {
    const sounds::Clip* clip = sounds::find("veu-ca-" + std::to_string(item));
    return clip ? double(clip->ms) : -1000.0;
  };
  auto soundFor = [&](const Step& step, double offset) {
    return std::find_if(sounds.begin(), sounds.end(), [&](const RecordedSound& s) {
      return std::abs(s.onsetMs + offset - step.atMs) <= 100 &&
             std::abs(s.lengthMs - clipMs(step.item)) <= 40;
    });
  };
  double offset = roughOffset, leastMiss = 0;
  std::size_t mostMatched = 0;
  for (const RecordedSound& sound : sounds)
    for (const Step& step : steps) {
      const double candidate = step.atMs - sound.onsetMs;
      if (std::abs(candidate - roughOffset) > 500) continue;
      std::size_t matched = 0;
      double miss = 0;
      for (const Step& s : steps)
        if (const auto found = soundFor(s, candidate); found != sounds.end())
          ++matched, miss += std::abs(found->onsetMs + candidate - s.atMs);
      if (matched > mostMatched || (matched == mostMatched && miss < leastMiss))
        mostMatched = matched, leastMiss = miss, offset = candidate;
    }
  std::string heard;
  for (const RecordedSound& sound : sounds)
    heard += " " + std::to_string(int(sound.onsetMs + offset)) + "+" +
             std::to_string(int(sound.lengthMs));
  // Steps the recording does not cover whole are not heard.
  std::erase_if(steps, [&](const Step& step) {
    return step.atMs < offset + 100 ||
           step.atMs + clipMs(step.item) + 100 > offset + recordedMs;
  });
  ASSERT_GE(steps.size(), 4u) << "the scan did not step; sounds (onset+length):" << heard;
  // Each step has its clip, at a steady delay.
  std::vector<double> delays, onsets;
  for (const Step& step : steps) {
    const auto sound = soundFor(step, offset);
    ASSERT_NE(sound, sounds.end())
        << "no sound of item " << step.item << "'s length after the step at " << step.atMs
        << " ms; sounds (onset+length):" << heard;
    delays.push_back(sound->onsetMs + offset - step.atMs);
    onsets.push_back(sound->onsetMs + offset);
  }
  const auto [least, most] = std::minmax_element(delays.begin(), delays.end());
  std::printf(
      "steps %zu, sounds %zu, recorded %.0f ms placed %.1f ms off its end, onsets "
      "%.1f..%.1f ms off the steps\n",
      steps.size(), sounds.size(), recordedMs, offset - roughOffset, *least, *most);
  EXPECT_LE(*most - *least, 100.0)
      << "the clips do not keep a steady delay after the steps";
  // The clips keep the scan's rhythm: one step (1200 ms) apart.
  for (std::size_t i = 1; i < onsets.size(); ++i) {
    std::printf("onset %zu: %.1f ms after the last\n", i, onsets[i] - onsets[i - 1]);
    EXPECT_NEAR(onsets[i] - onsets[i - 1], 1200.0, 50.0)
        << "between steps " << i - 1 << " and " << i;
  }
  // One sound per step, nothing between.
  const auto between =
      std::count_if(sounds.begin(), sounds.end(), [&](const RecordedSound& s) {
        const double onset = s.onsetMs + offset;
        return onset >= steps.front().atMs - 100 && onset < steps.back().atMs + 1100;
      });
  EXPECT_EQ(std::size_t(between), steps.size()) << "sounds (onset+length):" << heard;
  EXPECT_EQ(keysPressed(session), 0) << "a step sent a key";
}

TEST(AuditoryScanTest, WithTheSoundSwitchOnOurOwnClipsSelectNothing) {
  const std::string folder = testFolder("AuditoryScanSoundSwitch");
  SoundServer sound(folder + "/pulse");
  // The player's sound: 1.5 s, longer than what one clip and its echo
  // keep from the switch.
  const std::string beep = folder + "/beep.wav";
  ASSERT_TRUE(writeBeep(beep, 1.5, 0.5)) << "sox could not write " << beep;
  writeOptions(folder, "SoPerPas=1\nVeuPerPas=1\n");
  QuirvencSession session(folder, sound.clientEnvironment());
  ASSERT_TRUE(session.chooseKeys({"CheckBoxEsquerra"}, false));
  ASSERT_TRUE(session.waitForItem(2, 10s)) << session.describePointer();
  session.menu({"v", "Return"});  // "Funciona amb veu"
  ASSERT_TRUE(session.waitForItem(2, 5s)) << "the scan did not resume";

  // Five steps, each ticking and saying "Esquerra" into the microphone.
  std::this_thread::sleep_for(6s);
  std::string seen;
  for (const std::string& line : session.log().lines()) seen += line + "\n";
  EXPECT_EQ(keysPressed(session), 0) << "our own clip selected; the game saw:\n" << seen;

  // The switch still hears the player.
  ASSERT_TRUE(sound.play(beep)) << "paplay failed";
  std::this_thread::sleep_for(500ms);
  const std::vector<std::string> lines = session.log().lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "down Left"), 1);
  EXPECT_TRUE(session.driver().keysDown().empty());
}

}  // namespace
}  // namespace e2e
