// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's pop-up menu: how each item leaves the scan, the small
// window, the credits item, exit, and the check of the pause-length field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/behaviour/GameSetup.h"

namespace {

// One menu choice and the state the scan must be in afterwards. An empty item means that the menu
// was opened and closed again without choosing.
struct MenuCase {
  std::string item;
  bool running;  // the scan when the handler has returned
};

// One line of the menu as the user sees it: sub-menu items one level in.
struct ShownItem {
  int level;
  std::string caption;
  bool enabled;
  bool checked;
  // Lets EXPECT_EQ compare a whole line at once: level, caption, enabled and checked.
  bool operator==(const ShownItem&) const = default;
};

// Walks the tree depth first, putting an item before its children, which gives the order a reader
// sees with the sub-menus unfolded. It appends to out without clearing it, so the caller passes an
// empty vector.
void collect(const std::vector<forms::MenuItem*>& items, int level,
             std::vector<ShownItem>& out) {
  for (const forms::MenuItem* item : items) {
    out.push_back({level, item->caption(), item->enabled(), item->checked()});
    collect(item->items(), level + 1, out);
  }
}

TEST(MainMenu, StartsWithItsItemsSeparatorsAndMarksInOrder) {
  testing_world::World w;
  w.createWindows();
  // Before any game is set up, Actiu is ticked yet disabled, and Catalan carries the language
  // mark. Lines with "-" are separators and count as items of their own.
  const std::vector<ShownItem> expected = {
      {0, "&Actiu", false, true},
      {0, "-", true, false},
      {0, "Llengua", true, false},
      {1, "Catal\u00e0", true, true},
      {1, "Castellano", true, false},
      {0, "-", true, false},
      {0, "Funciona amb &veu", true, false},
      {0, "Control del &volum del micr\u00f2fon...", true, false},
      {0, "-", true, false},
      {0, "&Carregar joc...", true, false},
      {0, "Reassignar les tecles...", true, false},
      {0, "-", true, false},
      {0, "&Finestra petita", true, false},
      {0, "&Opcions...", true, false},
      {0, "-", true, false},
      {0, "&Parlant de...", true, false},
      {0, "-", true, false},
      {0, "&Sortir", true, false},
  };
  std::vector<ShownItem> shown;
  collect(FormPrincipal->PopupMenu1->items(), 0, shown);
  // Must stop the test on a mismatch, because the loop below uses the same index for both vectors.
  ASSERT_EQ(shown.size(), expected.size());
  for (std::size_t i = 0; i < shown.size(); ++i)
    EXPECT_EQ(shown[i], expected[i]) << "line " << i << ": " << shown[i].caption;
}

TEST(MainMenu, EveryItemLeavesTheScanAsItsRowSays) {
  // PopupMenuSortir is not in the table because it ends the program; the next test covers it.
  const MenuCase cases[] = {
      {"", false},  // menu closed without a choice
      {"PopupMenuActiu", true},
      {"MenuCatala", false},
      {"MenuCastellano", false},
      {"PopupMenuFuncionaAmbVeu", true},
      {"PopupMenuControlDelVolumDelMicrfon", true},
      {"MenuCarregarJoc", false},         // open dialog cancelled
      {"MenuReassignarLesTecles", true},  // key dialog cancelled
      {"MenuFinestraPetita", true},
      {"MenuOpcions", true},         // options dialog cancelled
      {"PopupMenuParlantDe", true},  // box closed with its OK button
  };
  for (const MenuCase& c : cases) {
    // A new world for each row, so that a voice switch, a language or a small window left by one
    // item cannot influence the next.
    testing_world::World w;
    w.createWindows();
    game_setup::setUpGame(w, {.tick = {"CheckBoxEsquerra"}});
    ASSERT_TRUE(FormPrincipal->TimerEscaneig->enabled());
    // Arranged for every row, though it matters for the item that opens the key dialog, which has
    // to be answered for the menu command to return.
    game_setup::answerKeyDialog(w, {.accept = false});
    w.chooseMenu(c.item);
    EXPECT_EQ(FormPrincipal->TimerEscaneig->enabled(), c.running) << c.item;
    // The mark on Actiu has to agree with the timer, since it is how the user sees whether the
    // scan runs.
    EXPECT_EQ(FormPrincipal->PopupMenuActiu->checked(), c.running) << c.item;
    EXPECT_FALSE(w.application.terminated()) << c.item;
  }
}

TEST(MainMenu, ExitClosesTheGameAndEndsTheProgram) {
  testing_world::World w;
  w.createWindows();
  game_setup::setUpGame(w, {.tick = {"CheckBoxEsquerra"}});
  // Drops whatever setting up the game logged, so the key events below are those of the exit
  // alone.
  w.desktop.clearLog();
  w.chooseMenu("PopupMenuSortir");
  EXPECT_TRUE(w.application.terminated());
  EXPECT_TRUE(w.backend.messageBoxes.empty());  // no question asked
  std::vector<std::string> keys = w.desktop.log({"keybd_event"});
  // The codes are Alt (18), F4 (115) and Enter (13). Alt+F4 closes the game, with the keys
  // released in reverse order, and a separate Enter follows.
  EXPECT_EQ(keys, (std::vector<std::string>{
                      desktop::fake::keyDown(18), desktop::fake::keyDown(115),
                      desktop::fake::keyUp(115), desktop::fake::keyUp(18),
                      desktop::fake::keyDown(13), desktop::fake::keyUp(13)}));
}

// Disabling Actiu blocks the user's click on that item, not the resuming that another command does
// on its way out, so the item ends up ticked and still disabled.
TEST(MainMenu, BeforeAnyGameAMenuCommandStartsTheScanThoughActiuIsDisabled) {
  testing_world::World w;
  w.createWindows();
  FormPrincipal->show();
  w.chooseMenu("MenuFinestraPetita");
  EXPECT_TRUE(FormPrincipal->TimerEscaneig->enabled());
  EXPECT_TRUE(FormPrincipal->PopupMenuActiu->checked());
  EXPECT_FALSE(FormPrincipal->PopupMenuActiu->enabled());
}

TEST(MainMenu, CreditsBoxKeepsTheScanPausedWhileItIsOpen) {
  testing_world::World w;
  w.createWindows();
  game_setup::setUpGame(w, {.tick = {"CheckBoxEsquerra"}});
  // Both flags start with the value that would fail, so the test cannot pass if the box did not
  // open or the callback did not run.
  bool scanWhileOpen = true;
  bool boxShown = false;
  // Must be installed before the menu command, which does not return while the box is open. The
  // click on OK is scheduled from here for five seconds later, giving a scan that still ran time
  // to show itself.
  w.backend.onModal = [&](forms::Form& form) {
    boxShown = &form == AboutBox;
    w.backend.after(5000, [&] {
      scanWhileOpen = FormPrincipal->TimerEscaneig->enabled();
      AboutBox->OKButton->userClick();
    });
  };
  w.chooseMenu("PopupMenuParlantDe");
  EXPECT_TRUE(boxShown);
  EXPECT_FALSE(scanWhileOpen);
  EXPECT_FALSE(AboutBox->visible());
  EXPECT_TRUE(FormPrincipal->TimerEscaneig->enabled());
}

TEST(MainMenu, SmallWindowTogglesBetweenTheTwoOuterHeights) {
  testing_world::World w;
  w.createWindows();
  FormPrincipal->show();
  FormPrincipal->setHeight(150);  // whatever it was at start is not remembered
  w.chooseMenu("MenuFinestraPetita");
  // The outer height is the client height plus 27 for the frame: 19 + 27 = 46 when small and 84 +
  // 27 = 111 when normal. Leaving the small window gives the fixed 111 and not the 150 set above.
  EXPECT_EQ(FormPrincipal->height(), 46);
  EXPECT_EQ(FormPrincipal->clientHeight(), 19);
  EXPECT_TRUE(FormPrincipal->MenuFinestraPetita->checked());
  w.chooseMenu("MenuFinestraPetita");
  EXPECT_EQ(FormPrincipal->height(), 111);
  EXPECT_EQ(FormPrincipal->clientHeight(), 84);
  EXPECT_FALSE(FormPrincipal->MenuFinestraPetita->checked());
  EXPECT_EQ(FormPrincipal->clientWidth(), 338);
}

TEST(MainMenu, PauseFieldOutsideOneToAHundredBecomesFifteenOnLeaving) {
  struct Case {
    std::string typed;
    std::string left;
  };
  // The field is judged by its leading number, and when that lies from 1 to 100 the text stays
  // exactly as typed. So "12abc" counts as 12, "$A" as hexadecimal 10 and "-5x" as 5, and all
  // three are kept, while "$65" is 101 and becomes 15. Empty text and "abc" read as 0 and are
  // replaced too.
  const Case cases[] = {
      {"0", "15"},
      {"101", "15"},
      {"-5", "15"},
      {"", "15"},
      {"abc", "15"},
      {"1", "1"},
      {"100", "100"},
      {" 7", " 7"},
      {"12abc", "12abc"},
      {"$A", "$A"},
      {"-5x", "-5x"},
      {"$65", "15"},
      {"4294967297", "15"},  // would read as 1 if cut to 32 bits
      {"99999999999999999999", "15"},
  };
  testing_world::World w;
  w.createWindows();
  // One world serves all the cases, because each types its text anew and the result depends on
  // that text alone.
  for (const Case& c : cases) {
    FormPrincipal->TextTimerParo->userSetText(c.typed);
    // The check belongs to leaving the field, so typing alone is not enough to trigger the
    // replacement.
    FormPrincipal->TextTimerParo->userExit();
    EXPECT_EQ(FormPrincipal->TextTimerParo->text(), c.left)
        << "typed \"" << c.typed << "\"";
  }
  // Covers all the cases together: a value out of range is replaced without a message to the user.
  EXPECT_TRUE(w.backend.messageBoxes.empty());
}

}  // namespace
