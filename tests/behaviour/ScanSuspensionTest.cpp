// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the pop-up menu suspends the scan and releases a held key; "Actiu"
// resumes it from the lowest usable item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/behaviour/ScanWorld.h"

namespace {

using namespace scan_world;
using Suspension = ScanWorld;

TEST_F(Suspension, OpeningTheMenuReleasesTheHeldKeyAndStopsTheScan) {
  useKeys(kAllKeys);
  holdMode(true);
  resume();
  w.backend.advance(1200 * 3);                   // 1, 2, 3
  FormPrincipal->SeleccionaItemActual(nullptr);  // Dreta held
  w.backend.advance(1200);                       // Para highlighted
  ASSERT_EQ(highlighted(), 0);
  FormPrincipal->setCaption("Un moment si us plau");
  w.desktop.clearLog();

  w.chooseMenu("");  // the menu opens and closes without a choice

  EXPECT_EQ(gameSees(), (std::vector<std::string>{desktop::fake::raiseOf(game),
                                                  desktop::fake::keyUp(39)}));
  EXPECT_EQ(FormPrincipal->TeclaPremuda, 0);
  EXPECT_EQ(FormPrincipal->EstatAccio, 3);  // left for the resumption to clear
  EXPECT_FALSE(FormPrincipal->PopupMenuActiu->checked());
  EXPECT_FALSE(FormPrincipal->TimerEscaneig->enabled());
  EXPECT_EQ(highlighted(), -1);
  EXPECT_EQ(FormPrincipal->ItemActual, 5);
  EXPECT_EQ(FormPrincipal->caption(), "Quirvenc");

  // Still paused afterwards: no step, no pointer move, no sound selection.
  w.desktop.clearLog();
  w.backend.advance(10000);
  FormPrincipal->SeleccionaItemActual(nullptr);
  EXPECT_EQ(w.desktop.log(), std::vector<std::string>{});
}

TEST_F(Suspension, ResumptionClearsTheStateAndStartsFromTheLowestUsableItem) {
  useKeys({0, 0, 39, 38, 40});
  holdMode(true);
  resume();
  w.backend.advance(1200 * 2);                   // 3, 4
  FormPrincipal->SeleccionaItemActual(nullptr);  // Puja held
  w.chooseMenu("");
  const std::uint32_t resumed = w.now();
  w.desktop.clearLog();

  resume();
  EXPECT_EQ(FormPrincipal->EstatAccio, 0);
  EXPECT_TRUE(FormPrincipal->PopupMenuActiu->checked());
  w.backend.advance(1199);
  EXPECT_EQ(ticksOf("SetCursorPos"), std::vector<std::uint32_t>{});
  w.backend.advance(1);
  EXPECT_EQ(highlighted(), 3);
  EXPECT_EQ(ticksOf("SetCursorPos"), std::vector<std::uint32_t>{resumed + 1200});
}

TEST_F(Suspension, ResumptionRunsAScanThatHighlightsNothingWhenNoKeyIsSet) {
  // Before any game: "Actiu" is disabled, yet "Finestra petita" resumes.
  w.chooseMenu("MenuFinestraPetita");
  EXPECT_TRUE(FormPrincipal->TimerEscaneig->enabled());
  w.backend.advance(2400);
  EXPECT_EQ(highlighted(), -1);
  EXPECT_EQ(FormPrincipal->ItemActual, 6);
  EXPECT_EQ(w.desktop.log({"SetCursorPos"}),
            (std::vector<std::string>{pointerOn(6), pointerOn(6)}));
}

TEST_F(Suspension, APauseEndingWhileSuspendedTurnsTheScanBackOn) {
  useKeys(kAllKeys);
  pauseOption(true);
  resume();
  w.backend.advance(1200 * 2);
  FormPrincipal->SeleccionaItemActual(nullptr);  // Esquerra: the 1500 ms pause starts
  ASSERT_TRUE(FormPrincipal->TimerParo->enabled());
  w.chooseMenu("");
  const std::uint32_t suspended = w.now();
  w.desktop.clearLog();
  w.backend.advance(1500 + 1200);
  EXPECT_FALSE(FormPrincipal->PopupMenuActiu->checked());
  EXPECT_EQ(ticksOf("SetCursorPos"), std::vector<std::uint32_t>{suspended + 1500 + 1200});
}

}  // namespace
