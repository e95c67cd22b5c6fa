// SPDX-License-Identifier: GPL-3.0-or-later
// Selection by a click on a button and by the highlighted item: the exact
// key events the game sees, each after its window has been raised, and what
// the selection leaves in EstatAccio.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/behaviour/ScanWorld.h"

namespace {

using namespace scan_world;
using desktop::fake::keyDown;
using desktop::fake::keyUp;

// Drives the main form's buttons and SeleccionaItemActual on a simulated desktop and compares, in
// order, the window raises and key events that reach the game. A test either acts on a button
// directly or resumes the scan, steps it to an item and selects that item. As the expected keys
// show, item 0 releases a held arrow, 1 sends the action key, and 2, 3 and 4 send left, right and
// up. The desktop log accumulates over a test, so tests that scan clear it just before their first
// selection.
class Selection : public ScanWorld {
 protected:
  Selection() {
    useKeys(kAllKeys);
    // The buttons are enabled by hand because a click on a disabled one sends nothing, which would
    // make the click tests fail for the wrong reason.
    for (int item = 0; item < 6; ++item) button(item)->setEnabled(true);
  }
  std::string raise() const { return desktop::fake::raiseOf(game); }
  // Steps the scan until `item` is highlighted.
  void scanTo(int item) {
    // Each round lets one scan interval pass. Ten rounds cover more than one pass over items 0 to
    // 5, so an item that is never reached ends in the assertion below and not in an endless loop.
    // That assertion leaves only this helper; the calling test runs on.
    for (int guard = 0; guard < 10 && FormPrincipal->ItemActual != item; ++guard)
      w.backend.advance(interval());
    ASSERT_EQ(FormPrincipal->ItemActual, item);
  }
};

// One movement button and the virtual key code it must send. The click is stored as a function
// because the cases are built before any window exists; FormPrincipal is looked up only when the
// test calls it.
struct TapCase {
  const char* what;
  std::function<void()> select;
  std::uint8_t key;
};

class MovementTap : public Selection, public ::testing::WithParamInterface<TapCase> {};

TEST_P(MovementTap, SendsDownAndUpEachAfterARaiseAndHoldsNothing) {
  GetParam().select();
  // For Esquerra this is raise, key 37 down, raise, key 37 up: the window is raised again before
  // the release too.
  EXPECT_EQ(gameSees(), (std::vector<std::string>{raise(), keyDown(GetParam().key),
                                                  raise(), keyUp(GetParam().key)}));
  // No wait between the two events of a movement tap.
  const std::vector<std::uint32_t> keyTicks = ticksOf("keybd_event");
  // An ASSERT, since the next line reads both elements.
  ASSERT_EQ(keyTicks.size(), 2u);
  EXPECT_EQ(keyTicks[0], keyTicks[1]);
  EXPECT_EQ(FormPrincipal->TeclaPremuda, 0);
  EXPECT_EQ(FormPrincipal->EstatAccio, 0);
  EXPECT_TRUE(w.desktop.heldKeys().empty());
}

// The last argument turns `what` into the test's name, so each value must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Buttons, MovementTap,
    ::testing::Values(
        TapCase{"Esquerra", [] { FormPrincipal->SpeedButtonEsquerra->userClick(); }, 37},
        TapCase{"Dreta", [] { FormPrincipal->SpeedButtonDreta->userClick(); }, 39},
        TapCase{"Puja", [] { FormPrincipal->SpeedButtonPuja->userClick(); }, 38},
        TapCase{"Baixa", [] { FormPrincipal->SpeedButtonBaixa->userClick(); }, 40}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Selection, HighlightedItemIsSelectedAsAClickWouldInTapMode) {
  // No mode is set here, so the expected tap relies on the fixture starting in tap mode.
  resume();
  scanTo(4);
  w.desktop.clearLog();
  FormPrincipal->SeleccionaItemActual(nullptr);
  EXPECT_EQ(gameSees(),
            (std::vector<std::string>{raise(), keyDown(38), raise(), keyUp(38)}));
  EXPECT_EQ(highlighted(), -1);  // no caption stays highlighted
  EXPECT_EQ(FormPrincipal->EstatAccio, 0);
}

TEST_F(Selection, HoldModeKeepsTheArrowDownUntilParaIsSelected) {
  holdMode(true);
  resume();
  scanTo(2);
  w.desktop.clearLog();
  FormPrincipal->SeleccionaItemActual(nullptr);
  EXPECT_EQ(gameSees(), (std::vector<std::string>{raise(), keyDown(37)}));
  EXPECT_EQ(FormPrincipal->TeclaPremuda, 37);
  // While an arrow is held, EstatAccio keeps its item number: 2 for left here, 3 for right in the
  // DretaClick case below.
  EXPECT_EQ(FormPrincipal->EstatAccio, 2);

  scanTo(0);
  FormPrincipal->SeleccionaItemActual(nullptr);
  // The log was not cleared after the first selection, so the list starts with the old raise and
  // key-down; only the last two entries come from Para.
  EXPECT_EQ(gameSees(),
            (std::vector<std::string>{raise(), keyDown(37), raise(), keyUp(37)}));
  EXPECT_EQ(FormPrincipal->TeclaPremuda, 0);
  // Para by selection, unlike Para by a click, leaves nothing pending.
  EXPECT_EQ(FormPrincipal->EstatAccio, 0);
  EXPECT_TRUE(w.desktop.heldKeys().empty());
}

// A second action performed while the left arrow is held, with the state it must leave.
struct HoldCase {
  const char* what;
  std::function<void()> second;
  // The word "raise" is a placeholder: the game window does not exist yet when the cases are
  // built, so the test swaps in the real text.
  std::vector<std::string> after;  // what follows the left arrow's raise and key-down
  int estat;
  // The key still down at the end, or 0 for none.
  std::uint16_t held;
};

class HoldThenSelect : public Selection,
                       public ::testing::WithParamInterface<HoldCase> {};

TEST_P(HoldThenSelect, ReleasesTheHeldArrowBeforeAnythingElse) {
  holdMode(true);
  FormPrincipal->SpeedButtonEsquerra->userClick();
  GetParam().second();
  // For DretaClick the full list has six entries: raise, 37 down, raise, 37 up, raise, 39 down.
  // The old arrow must be up before the new one goes down.
  std::vector<std::string> expected{desktop::fake::raiseOf(game), keyDown(37)};
  for (const std::string& s : GetParam().after)
    expected.push_back(s == "raise" ? desktop::fake::raiseOf(game) : s);
  EXPECT_EQ(gameSees(), expected);
  EXPECT_EQ(FormPrincipal->EstatAccio, GetParam().estat);
  EXPECT_EQ(FormPrincipal->TeclaPremuda, GetParam().held);
}

INSTANTIATE_TEST_SUITE_P(
    Second, HoldThenSelect,
    ::testing::Values(HoldCase{"ParaClick",
                               [] { FormPrincipal->SpeedButtonPara->userClick(); },
                               {"raise", keyUp(37)},
                               1,
                               0},
                      HoldCase{"DretaClick",
                               [] { FormPrincipal->SpeedButtonDreta->userClick(); },
                               {"raise", keyUp(37), "raise", keyDown(39)},
                               3,
                               39},
                      HoldCase{
                          "Action",
                          [] {
                            // The action is sent on the mouse press, not on the click, so this
                            // case presses the button where the others click.
                            FormPrincipal->SpeedButtonDispara->userMouseDown(
                                forms::MouseButton::Left);
                          },
                          {"raise", keyUp(37), "raise", keyDown(32), "raise", keyUp(32)},
                          0,
                          0}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Selection, ActionGoesOutWhenAnyMouseButtonGoesDown) {
  useKeys({32, 0, 0, 0, 0});
  FormPrincipal->SpeedButtonDispara->userMouseDown(forms::MouseButton::Right);
  EXPECT_EQ(gameSees(),
            (std::vector<std::string>{raise(), keyDown(32), raise(), keyUp(32)}));
  // The release and the click of the same press add nothing.
  FormPrincipal->SpeedButtonDispara->userMouseUp(forms::MouseButton::Right);
  FormPrincipal->SpeedButtonDispara->userClick();
  // Still the four entries of the press, as the log has been running since the start of the test.
  EXPECT_EQ(gameSees().size(), 4u);
}

TEST_F(Selection, ActionSendsTheLowBitsOfTheActionSlot) {
  // The slot holds 65549, which is 13 with bit 16 set as well. The key events must carry 13 alone.
  useKeys({0x10000 + 13, 0, 0, 0, 0});
  resume();
  scanTo(1);
  w.desktop.clearLog();
  FormPrincipal->SeleccionaItemActual(nullptr);
  EXPECT_EQ(gameSees(),
            (std::vector<std::string>{raise(), keyDown(13), raise(), keyUp(13)}));
}

TEST_F(Selection, DisabledButtonsReactToNothing) {
  FormPrincipal->SpeedButtonPuja->setEnabled(false);
  FormPrincipal->SpeedButtonDispara->setEnabled(false);
  FormPrincipal->SpeedButtonPuja->userClick();
  FormPrincipal->SpeedButtonDispara->userMouseDown(forms::MouseButton::Left);
  EXPECT_EQ(gameSees(), std::vector<std::string>{});
}

TEST_F(Selection, SelectionOfTheHighlightedItemIgnoresTheButtonsEnabledState) {
  // The scan still reaches item 3 with its button disabled, so neither the scan nor the selection
  // depends on the enabled state, unlike the clicks in the test above.
  for (int item = 0; item < 6; ++item) button(item)->setEnabled(false);
  resume();
  scanTo(3);
  w.desktop.clearLog();
  FormPrincipal->SeleccionaItemActual(nullptr);
  EXPECT_EQ(gameSees(),
            (std::vector<std::string>{raise(), keyDown(39), raise(), keyUp(39)}));
}

TEST_F(Selection, SelectionWithNoUsableItemOnlyClearsTheHighlight) {
  useKeys(kNoKeys);
  resume();
  w.backend.advance(1200);
  // 6 is one past the last item, 5: the scan found nothing to stop at.
  ASSERT_EQ(FormPrincipal->ItemActual, 6);
  // Nothing is highlighted when no item is usable, so a caption is coloured by hand to give the
  // selection something to clear.
  button(2)->setFontColor(forms::clYellow);
  w.desktop.clearLog();
  FormPrincipal->SeleccionaItemActual(nullptr);
  EXPECT_EQ(highlighted(), -1);
  // This checks the whole log, not just what the game sees: no desktop call of any kind may be
  // recorded.
  EXPECT_EQ(w.desktop.log(), std::vector<std::string>{});
}

TEST_F(Selection, ClicksActWhileTheScanIsSuspendedButSoundSelectionsDoNot) {
  resume();
  scanTo(3);
  // Opening and closing the menu without a choice suspends the scan.
  w.chooseMenu("");
  w.desktop.clearLog();
  FormPrincipal->SeleccionaItemActual(nullptr);
  EXPECT_EQ(gameSees(), std::vector<std::string>{});
  FormPrincipal->SpeedButtonBaixa->userClick();
  EXPECT_EQ(gameSees(),
            (std::vector<std::string>{raise(), keyDown(40), raise(), keyUp(40)}));
}

}  // namespace
