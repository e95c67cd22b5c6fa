// SPDX-License-Identifier: GPL-3.0-or-later
// The scan cycle: which items the highlight visits, where the pointer goes,
// how long a step lasts, and Para while a movement key is held.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/behaviour/ScanWorld.h"

namespace {

using namespace scan_world;

struct CycleCase {
  const char* what;
  Profile keys;
  std::vector<int> highlights;  // after each step; 6 names no item
};

class ScanCycle : public ScanWorld, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(ScanCycle, VisitsTheUsableItemsAndWraps) {
  const CycleCase& c = GetParam();
  useKeys(c.keys);
  resume();
  w.desktop.clearLog();

  std::vector<int> items, yellow;
  std::vector<std::string> expectedPointer;
  for (std::size_t step = 0; step < c.highlights.size(); ++step) {
    w.backend.advance(1200);
    items.push_back(FormPrincipal->ItemActual);
    yellow.push_back(highlighted());
    expectedPointer.push_back(pointerOn(c.highlights[step]));
  }
  EXPECT_EQ(items, c.highlights);
  std::vector<int> expectedYellow;
  for (int item : c.highlights) expectedYellow.push_back(item <= 5 ? item : -1);
  EXPECT_EQ(yellow, expectedYellow);
  // The pointer moves at every step, also when the item stays the same.
  EXPECT_EQ(w.desktop.log({"SetCursorPos"}), expectedPointer);
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, ScanCycle,
    ::testing::Values(
        CycleCase{"every key", kAllKeys, {1, 2, 3, 4, 5, 1, 2}},
        CycleCase{"left and up", {0, 37, 0, 38, 0}, {2, 4, 2, 4}},
        CycleCase{"right only", {0, 0, 39, 0, 0}, {3, 3, 3}},
        CycleCase{"action and down", {13, 0, 0, 0, 40}, {1, 5, 1, 5}},
        CycleCase{"action only", {16, 0, 0, 0, 0}, {1, 1}},
        // Nothing usable: no highlight, the pointer right of the last button.
        CycleCase{"no key", kNoKeys, {6, 6, 6}}),
    [](const auto& info) {
      std::string name = info.param.what;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

using Scan = ScanWorld;

TEST_F(Scan, PointerPointIsConvertedFromTheMainWindowWhereverItStands) {
  useKeys({0, 0, 39, 0, 0});
  FormPrincipal->moveTo(10, 200);  // the user dragged the window
  resume();
  w.backend.advance(1200);
  // (57 * 3 + 28, 15) in the client area, whose origin is (13, 224).
  EXPECT_EQ(w.desktop.log({"SetCursorPos"}),
            (std::vector<std::string>{"SetCursorPos 212,239"}));
}

TEST_F(Scan, StepsComeAtTheSpinEditsIntervalAfterAFullFirstInterval) {
  useKeys(kAllKeys);
  const std::uint32_t resumed = w.now();
  resume();
  w.backend.advance(3700);
  EXPECT_EQ(ticksOf("SetCursorPos"),
            (std::vector<std::uint32_t>{resumed + 1200, resumed + 2400, resumed + 3600}));
}

struct StepCase {
  const char* typed;
  std::uint32_t intervalMs;
};

class StepLength : public ScanWorld, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepLength, TypingIntoTheSpinEditSetsTheStepAtOnce) {
  useKeys(kAllKeys);
  resume();
  w.backend.advance(1300);  // one step, then 100 ms into the next interval
  w.desktop.clearLog();
  const std::uint32_t changed = w.now();
  FormPrincipal->SpinEditTempsTimer->userSetText(GetParam().typed);
  EXPECT_EQ(interval(), GetParam().intervalMs);
  w.backend.advance(20000);
  std::vector<std::uint32_t> expected;
  // A new interval on a running scan starts a full new wait.
  if (GetParam().intervalMs > 0)
    for (std::uint32_t t = GetParam().intervalMs; t <= 20000; t += GetParam().intervalMs)
      expected.push_back(changed + t);
  EXPECT_EQ(ticksOf("SetCursorPos"), expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, StepLength,
                         ::testing::Values(StepCase{"1", 100}, StepCase{"64", 6400},
                                           StepCase{"5", 500}, StepCase{"x", 100},
                                           // reads as 0 or less: no steps
                                           StepCase{"0", 0}, StepCase{"-3", 0}),
                         [](const auto& info) {
                           return "Typed" + testing_names::safe(info.param.typed);
                         });

TEST_F(Scan, SpinArrowsChangeTheStepAndLeavingTheFieldBringsItBackInRange) {
  EXPECT_EQ(interval(), 1200u);  // the designed 12, set at creation
  FormPrincipal->SpinEditTempsTimer->userStep(+1);
  EXPECT_EQ(interval(), 1300u);
  FormPrincipal->SpinEditTempsTimer->userSetText("0");
  EXPECT_EQ(interval(), 0u);
  FormPrincipal->SpinEditTempsTimer->userExit();
  EXPECT_EQ(interval(), 100u);
}

TEST_F(Scan, HeldMovementKeyPutsParaUnderThePointerAtEveryStep) {
  useKeys(kAllKeys);
  holdMode(true);
  resume();
  w.backend.advance(1200 * 2);  // highlights 1, then 2
  ASSERT_EQ(FormPrincipal->ItemActual, 2);
  FormPrincipal->SeleccionaItemActual(nullptr);  // Esquerra, held
  w.desktop.clearLog();

  w.backend.advance(1200 * 3);
  EXPECT_EQ(highlighted(), 0);
  EXPECT_EQ(w.desktop.log({"SetCursorPos"}),
            (std::vector<std::string>{pointerOn(0), pointerOn(0), pointerOn(0)}));

  // Para by a click leaves Para; the next step takes the lowest usable item.
  FormPrincipal->SpeedButtonPara->setEnabled(true);
  FormPrincipal->SpeedButtonPara->userClick();
  EXPECT_EQ(FormPrincipal->EstatAccio, 1);
  w.backend.advance(1200);
  EXPECT_EQ(highlighted(), 1);
}

TEST_F(Scan, ParaIsHighlightedWhileAKeyIsHeldEvenWithNoUsableItem) {
  holdMode(true);
  resume();
  FormPrincipal->SpeedButtonEsquerraClick(
      nullptr);  // slot empty, handler called directly
  w.backend.advance(1200);
  EXPECT_EQ(FormPrincipal->ItemActual, 0);
  EXPECT_EQ(highlighted(), 0);
}

}  // namespace
