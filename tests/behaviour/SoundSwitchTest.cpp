// SPDX-License-Identifier: GPL-3.0-or-later
// The sound switch on the main window: a full buffer louder than the
// threshold selects the highlighted item as a click would, once per sound.
// The game uses only the left arrow, in tap mode, so the scan always
// highlights Esquerra and every selection taps the left arrow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/behaviour/SoundBuffers.h"
#include "tests/behaviour/World.h"

namespace {

using sound_buffers::withPeak;

constexpr std::uint32_t kBufferMs = 93;  // 1024 samples at 11025 a second

struct SoundSwitch : ::testing::Test {
  testing_world::World w;

  SoundSwitch() {
    w.createWindows();
    w.desktop.addWindow("Joc");
    FormPrincipal->TitolJoc = "Joc";
    TeclesJoc = {0, 37, 0, 0, 0};
    FormQuinesTeclesControlanElJoc->CheckBoxBotoPara->setChecked(false);  // tap mode
  }

  void SetUp() override {
    turnSwitch();
    ASSERT_TRUE(FormPrincipal->PopupMenuFuncionaAmbVeu->checked());
    w.backend.advance(FormPrincipal->TimerEscaneig->interval());  // one scan step
    ASSERT_EQ(FormPrincipal->ItemActual, 2);
    w.desktop.clearLog();
  }

  void turnSwitch() { w.chooseMenu("PopupMenuFuncionaAmbVeu"); }
  void setThreshold(int value) {
    FormNivellEntradaDAudio->TrackBar1->userSetPosition(value);
    ASSERT_EQ(Llindar, value);
  }
  // One full buffer whose loudest sample lies `level` above silence, handled
  // at once.
  void hear(int level) {
    ASSERT_TRUE(w.desktop.deliverBuffer(withPeak(level)));
    w.application.processMessages();
  }
  // Buffers at the device's pace: 'L' loud (100), 'q' quiet (0).
  void hearPaced(const std::string& pattern) {
    std::uint32_t at = 0;
    for (char c : pattern) {
      at += kBufferMs;
      int level = c == 'L' ? 100 : 0;
      w.backend.after(at, [this, level] { w.desktop.deliverBuffer(withPeak(level)); });
    }
    w.backend.advance(at);
  }
  long taps() const {
    auto log = w.desktop.log({"keybd_event"});
    return std::count(log.begin(), log.end(), desktop::fake::keyDown(37));
  }
};

struct ThresholdCase {
  int threshold;
  int level;
  bool selects;
};

void PrintTo(const ThresholdCase& c, std::ostream* os) {
  *os << "threshold " << c.threshold << ", level " << c.level;
}

class ThresholdEdge : public SoundSwitch,
                      public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(ThresholdEdge, OnlyALevelAboveTheThresholdSelects) {
  const ThresholdCase& c = GetParam();
  setThreshold(c.threshold);
  hear(c.level);
  if (c.selects) {
    EXPECT_EQ(
        w.desktop.log({"keybd_event"}),
        (std::vector<std::string>{desktop::fake::keyDown(37), desktop::fake::keyUp(37)}));
    EXPECT_EQ(ComptadorRepos, 2);
  } else {
    EXPECT_EQ(w.desktop.log({"keybd_event"}), std::vector<std::string>{});
    EXPECT_EQ(ComptadorRepos, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ThresholdEdge,
    ::testing::Values(ThresholdCase{30, 30, false}, ThresholdCase{30, 31, true},
                      ThresholdCase{128, 127, false}, ThresholdCase{0, 1, true},
                      ThresholdCase{0, 0, false}, ThresholdCase{127, 127, false},
                      ThresholdCase{126, 127, true}));

struct SoundCase {
  const char* pattern;
  long selections;
};

void PrintTo(const SoundCase& c, std::ostream* os) {
  *os << c.pattern;
}

class SoundSequence : public SoundSwitch,
                      public ::testing::WithParamInterface<SoundCase> {};

// A sound that goes on counts once; the next needs two quiet buffers first.
TEST_P(SoundSequence, SelectsOncePerSoundAfterTwoQuietBuffers) {
  hearPaced(GetParam().pattern);
  EXPECT_EQ(taps(), GetParam().selections);
  EXPECT_TRUE(w.desktop.heldKeys().empty());
}

INSTANTIATE_TEST_SUITE_P(Patterns, SoundSequence,
                         ::testing::Values(SoundCase{"LLLLLLLLLLLL", 1},
                                           SoundCase{"LqL", 1}, SoundCase{"LqqL", 2},
                                           SoundCase{"LqLqL", 2},
                                           SoundCase{"LLLqqLLLqqL", 3},
                                           SoundCase{"qqqq", 0}));

// The action's tap waits while processing messages: a buffer that comes back
// meanwhile is already held off and selects nothing more.
TEST_F(SoundSwitch, BufferHandledInsideTheActionsTapSelectsNothingMore) {
  TeclesJoc = {32, 0, 0, 0, 0};
  w.backend.advance(FormPrincipal->TimerEscaneig->interval());
  ASSERT_EQ(FormPrincipal->ItemActual, 1);
  w.backend.after(5, [this] { w.desktop.deliverBuffer(withPeak(100)); });
  hear(100);
  EXPECT_EQ(
      w.desktop.log({"keybd_event"}),
      (std::vector<std::string>{desktop::fake::keyDown(32), desktop::fake::keyUp(32)}));
  EXPECT_EQ(w.desktop.queuedBuffers(), 2u);  // the second buffer was handled
  EXPECT_EQ(ComptadorRepos, 2);
}

// In hold mode a sound holds the arrow down, the scan moves to Para, and the
// next sound (after two quiet buffers) releases it.
TEST_F(SoundSwitch, HoldModeSoundThenSoundOnParaReleasesTheKey) {
  FormQuinesTeclesControlanElJoc->CheckBoxBotoPara->setChecked(true);
  hear(100);
  EXPECT_EQ(w.desktop.heldKeys().count(37), 1u);
  w.backend.advance(FormPrincipal->TimerEscaneig->interval());
  ASSERT_EQ(FormPrincipal->ItemActual, 0);
  hear(0);
  hear(0);
  hear(100);
  EXPECT_EQ(
      w.desktop.log({"keybd_event"}),
      (std::vector<std::string>{desktop::fake::keyDown(37), desktop::fake::keyUp(37)}));
  EXPECT_TRUE(w.desktop.heldKeys().empty());
  EXPECT_EQ(FormPrincipal->EstatAccio, 0);
}

TEST_F(SoundSwitch, SoundWhileTheScanIsSuspendedStartsTheHoldOffOnly) {
  w.chooseMenu("");  // the menu opened and closed: Actiu unchecked
  ASSERT_FALSE(FormPrincipal->PopupMenuActiu->checked());
  hear(100);
  EXPECT_EQ(taps(), 0);
  EXPECT_EQ(ComptadorRepos, 2);

  // Resumed at once, the scan is ready, but the sound is still held off.
  FormPrincipal->PopupMenuActiuClick(nullptr);
  w.backend.advance(FormPrincipal->TimerEscaneig->interval());
  hear(100);
  EXPECT_EQ(taps(), 0);
  hear(0);
  hear(0);
  hear(100);
  EXPECT_EQ(taps(), 1);
}

TEST_F(SoundSwitch, SoundDuringThePauseAfterASelectionStillSelects) {
  FormQuinesTeclesControlanElJoc->CheckBoxParaEscaneig->setChecked(true);
  ASSERT_EQ(FormPrincipal->TextTimerParo->text(), "15");
  hear(100);
  ASSERT_EQ(taps(), 1);
  ASSERT_TRUE(FormPrincipal->TimerParo->enabled());
  ASSERT_FALSE(FormPrincipal->TimerEscaneig->enabled());

  hear(0);
  hear(0);
  hear(100);
  EXPECT_EQ(taps(), 2);
  EXPECT_TRUE(FormPrincipal->TimerParo->enabled());  // still the first pause
  EXPECT_TRUE(FormPrincipal->PopupMenuActiu->checked());
}

TEST_F(SoundSwitch, FailedOpenWarnsOnceLeavesTheItemUncheckedAndResumesTheScan) {
  turnSwitch();  // off again
  ASSERT_FALSE(FormPrincipal->PopupMenuFuncionaAmbVeu->checked());
  w.desktop.waveOpenResult = desktop::MMSYSERR_ALLOCATED;

  turnSwitch();
  EXPECT_FALSE(FormPrincipal->PopupMenuFuncionaAmbVeu->checked());
  ASSERT_EQ(w.backend.messageBoxes.size(), 1u);
  EXPECT_EQ(w.backend.messageBoxes[0].owner, "FormPrincipal");
  EXPECT_EQ(w.backend.messageBoxes[0].caption,
            "Control del valor m\u00e0xim detectat en el micr\u00f2fon");
  EXPECT_EQ(w.backend.messageBoxes[0].type, desktop::MB_ICONWARNING);
  EXPECT_TRUE(FormPrincipal->PopupMenuActiu->checked());
  EXPECT_TRUE(FormPrincipal->TimerEscaneig->enabled());
  EXPECT_FALSE(w.desktop.deliverBuffer(withPeak(100)));

  // The other program let the device go: choosing the item again opens it.
  w.desktop.waveOpenResult = desktop::MMSYSERR_NOERROR;
  turnSwitch();
  EXPECT_TRUE(FormPrincipal->PopupMenuFuncionaAmbVeu->checked());
  EXPECT_EQ(w.backend.messageBoxes.size(), 1u);
  EXPECT_EQ(w.desktop.log({"waveInOpen"}).size(), 2u);
  w.backend.advance(FormPrincipal->TimerEscaneig->interval());
  hear(100);
  EXPECT_EQ(taps(), 1);
}

TEST_F(SoundSwitch, OffAndOnAgainWorksAndKeepsTheThreshold) {
  setThreshold(50);
  turnSwitch();
  EXPECT_FALSE(FormPrincipal->PopupMenuFuncionaAmbVeu->checked());
  EXPECT_FALSE(w.desktop.waveOpen());
  EXPECT_EQ(w.desktop.log({"waveInReset", "waveInClose"}),
            (std::vector<std::string>{"waveInReset", "waveInClose"}));
  EXPECT_TRUE(FormPrincipal->PopupMenuActiu->checked());

  turnSwitch();
  EXPECT_TRUE(FormPrincipal->PopupMenuFuncionaAmbVeu->checked());
  EXPECT_EQ(Llindar, 50);
  w.backend.advance(FormPrincipal->TimerEscaneig->interval());
  hear(50);
  EXPECT_EQ(taps(), 0);
  hear(51);
  EXPECT_EQ(taps(), 1);
}

TEST_F(SoundSwitch, SoundsSelectWithTheDialogHiddenAndLeaveItsBarAlone) {
  ASSERT_FALSE(FormNivellEntradaDAudio->visible());
  hear(90);
  EXPECT_EQ(taps(), 1);
  EXPECT_EQ(FormNivellEntradaDAudio->ProgressBarVolum->position(), 0);
}

// The capture device failing: at open, while capturing (an unplugged
// microphone that comes back later) and for good. Each time capture ends, the
// item is unticked, the warning of a failed open is shown once, nothing is
// selected by the buffers handed back, and the scan goes on.
TEST(SoundDeviceFault, CaptureEndsWithTheOpenWarningAndTheScanGoesOn) {
  struct Case {
    const char* fault;
    std::function<void(testing_world::World&)> inject;  // with the switch on
    bool opensAgain;  // choosing the item again opens the device
  };
  const Case cases[] = {
      {"at open",
       [](testing_world::World& w) {
         FormPrincipal->PopupMenuFuncionaAmbVeuClick(nullptr);  // off
         w.desktop.waveOpenResult = desktop::MMSYSERR_BADDEVICEID;
         FormPrincipal->PopupMenuFuncionaAmbVeuClick(nullptr);  // on: refused
         w.desktop.waveOpenResult = desktop::MMSYSERR_NOERROR;
       },
       true},
      {"during capture", [](testing_world::World& w) { w.desktop.failWaveDevice(false); },
       true},
      {"for good", [](testing_world::World& w) { w.desktop.failWaveDevice(true); },
       false},
  };
  for (const Case& c : cases) {
    testing_world::World w;
    w.createWindows();
    w.desktop.addWindow("Joc");
    FormPrincipal->TitolJoc = "Joc";
    TeclesJoc = {0, 37, 0, 0, 0};
    FormQuinesTeclesControlanElJoc->CheckBoxBotoPara->setChecked(false);
    w.chooseMenu("PopupMenuFuncionaAmbVeu");
    ASSERT_TRUE(FormPrincipal->PopupMenuFuncionaAmbVeu->checked()) << c.fault;
    w.backend.advance(FormPrincipal->TimerEscaneig->interval());
    // Loud sound in both buffers before the fault: the handed-back buffers
    // must not select with it.
    std::memset(Buffer1, 255, MidaBuffer);
    std::memset(Buffer2, 255, MidaBuffer);
    w.desktop.clearLog();

    c.inject(w);
    w.backend.advance(3 * FormPrincipal->TimerEscaneig->interval());

    EXPECT_FALSE(FormPrincipal->PopupMenuFuncionaAmbVeu->checked()) << c.fault;
    EXPECT_FALSE(w.desktop.waveOpen()) << c.fault;
    ASSERT_EQ(w.backend.messageBoxes.size(), 1u) << c.fault;
    EXPECT_EQ(w.backend.messageBoxes[0].caption,
              "Control del valor m\u00e0xim detectat en el micr\u00f2fon")
        << c.fault;
    EXPECT_EQ(w.backend.messageBoxes[0].owner, "FormPrincipal") << c.fault;
    EXPECT_TRUE(w.desktop.log({"keybd_event"}).empty()) << c.fault;
    EXPECT_EQ(w.desktop.log({"SetCursorPos"}).size(), 3u) << c.fault;  // the scan goes on

    // Chosen again: capture resumes when the device is there, or the same
    // warning once more.
    w.chooseMenu("PopupMenuFuncionaAmbVeu");
    EXPECT_EQ(FormPrincipal->PopupMenuFuncionaAmbVeu->checked(), c.opensAgain) << c.fault;
    EXPECT_EQ(w.backend.messageBoxes.size(), c.opensAgain ? 1u : 2u) << c.fault;
    if (c.opensAgain) {
      w.backend.advance(FormPrincipal->TimerEscaneig->interval());
      ASSERT_TRUE(w.desktop.deliverBuffer(withPeak(100))) << c.fault;
      w.application.processMessages();
      EXPECT_EQ(w.desktop.log({"keybd_event"}).size(), 2u) << c.fault;
    }
  }
}

}  // namespace
