// SPDX-License-Identifier: GPL-3.0-or-later
// The pause after a selection: its length read from the pause field as
// typed, the scan stopped meanwhile, and the action's tap that turns the
// scan back on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/behaviour/ScanWorld.h"

namespace {

using namespace scan_world;

class Pause : public ScanWorld {
 protected:
  Pause() {
    useKeys(kAllKeys);
    pauseOption(true);
    for (int item = 0; item < 6; ++item) button(item)->setEnabled(true);
    resume();
    w.backend.advance(1200);  // first step
    w.desktop.clearLog();
  }
};

struct LengthCase {
  const char* typed;
  std::uint32_t pauseMs;
};

class PauseLength : public Pause, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(PauseLength, StopsTheScanForTheTypedLengthThenStepsOneIntervalLater) {
  FormPrincipal->TextTimerParo->userSetText(GetParam().typed);
  const std::uint32_t selected = w.now();
  FormPrincipal->SpeedButtonBaixa->userClick();
  EXPECT_EQ(FormPrincipal->TimerParo->interval(), GetParam().pauseMs);
  EXPECT_TRUE(FormPrincipal->TimerParo->enabled());
  EXPECT_FALSE(FormPrincipal->TimerEscaneig->enabled());

  w.backend.advance(GetParam().pauseMs + 1200);
  EXPECT_FALSE(FormPrincipal->TimerParo->enabled());
  EXPECT_TRUE(FormPrincipal->TimerEscaneig->enabled());
  // The step resumes from the item highlighted before the pause.
  EXPECT_EQ(ticksOf("SetCursorPos"),
            std::vector<std::uint32_t>{selected + GetParam().pauseMs + 1200});
  EXPECT_EQ(FormPrincipal->ItemActual, 2);
}

INSTANTIATE_TEST_SUITE_P(Texts, PauseLength,
                         ::testing::Values(LengthCase{"15", 1500}, LengthCase{" 7", 700},
                                           LengthCase{"12abc", 1200},
                                           LengthCase{"$A", 1000}, LengthCase{"-5x", 500},
                                           LengthCase{"+3", 300},
                                           // typed and not yet checked: read as typed
                                           LengthCase{"500", 50000},
                                           // longer than the timer holds: its longest
                                           LengthCase{"99999999999", 2147483647u}),
                         [](const auto& info) {
                           return "Typed" + testing_names::safe(info.param.typed);
                         });

class NoPause : public Pause, public ::testing::WithParamInterface<const char*> {};

// A length that reads as 0 or less would stop the scan for good (a timer
// of interval 0 never ticks): it makes no pause, and the scan goes on.
TEST_P(NoPause, LengthOfZeroOrLessLeavesTheScanRunning) {
  FormPrincipal->TextTimerParo->userSetText(GetParam());
  const std::uint32_t last = w.now();
  FormPrincipal->SpeedButtonBaixa->userClick();
  EXPECT_FALSE(FormPrincipal->TimerParo->enabled());
  EXPECT_TRUE(FormPrincipal->TimerEscaneig->enabled());
  w.backend.advance(2400);
  EXPECT_EQ(ticksOf("SetCursorPos"),
            (std::vector<std::uint32_t>{last + 1200, last + 2400}));
}

INSTANTIATE_TEST_SUITE_P(Texts, NoPause,
                         ::testing::Values("0", "-5", "", "abc", "-", "$"),
                         [](const auto& info) {
                           return "Typed" + testing_names::safe(info.param);
                         });

TEST_F(Pause, OptionOffMakesNoPause) {
  pauseOption(false);
  FormPrincipal->SpeedButtonEsquerra->userClick();
  EXPECT_FALSE(FormPrincipal->TimerParo->enabled());
  EXPECT_TRUE(FormPrincipal->TimerEscaneig->enabled());
}

TEST_F(Pause, SelectionDuringAPauseNeitherRestartsNorLengthensIt) {
  const std::uint32_t first = w.now();
  FormPrincipal->SpeedButtonDreta->userClick();
  w.backend.advance(1000);
  FormPrincipal->TextTimerParo->userSetText("40");
  FormPrincipal->SpeedButtonPuja->userClick();
  EXPECT_EQ(FormPrincipal->TimerParo->interval(), 1500u);
  w.backend.advance(500 + 1200);
  EXPECT_EQ(ticksOf("SetCursorPos"), std::vector<std::uint32_t>{first + 1500 + 1200});
}

TEST_F(Pause, PauseStartedByTheActionHoldsAfterItsTap) {
  const std::uint32_t selected = w.now();
  FormPrincipal->SpeedButtonDispara->userMouseDown(forms::MouseButton::Left);
  EXPECT_EQ(w.now(), selected + 30);  // the tap's three waits
  EXPECT_TRUE(FormPrincipal->TimerParo->enabled());
  EXPECT_FALSE(FormPrincipal->TimerEscaneig->enabled());  // the tap's end keeps the pause

  w.backend.advance(1500 - 30 + 2 * 1200);
  EXPECT_FALSE(FormPrincipal->TimerParo->enabled());
  // As after a movement: the first step one full interval after the pause.
  EXPECT_EQ(ticksOf("SetCursorPos"),
            (std::vector<std::uint32_t>{selected + 1500 + 1200, selected + 1500 + 2400}));
}

TEST_F(Pause, ActionWhileSuspendedKeepsTheScanOffForThePause) {
  // Actiu unchecked: the tap leaves the scan timer alone; the pause does not
  // start either, since the scan timer is off.
  w.chooseMenu("");
  FormPrincipal->SpeedButtonDispara->userMouseDown(forms::MouseButton::Left);
  EXPECT_FALSE(FormPrincipal->TimerParo->enabled());
  EXPECT_FALSE(FormPrincipal->TimerEscaneig->enabled());
}

}  // namespace
