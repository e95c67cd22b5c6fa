// SPDX-License-Identifier: GPL-3.0-or-later
// The key assignment dialog: exclusions between its boxes, OK and its refusal,
// Cancel, the close query and the list of window titles.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "tests/behaviour/GameSetup.h"
#include "text/Text.h"

namespace {

using game_setup::setBox;
using Profile = std::array<std::int32_t, 5>;

// Kept in the order the form creates the boxes: a test below compares this list with Caselles
// element by element, so sorting it would fail that test.
const char* const kAllBoxes[] = {
    "CheckBoxShift",    "CheckBoxEspai",    "CheckBoxReturn",
    "CheckBoxEsquerra", "CheckBoxDreta",    "CheckBoxPuja",
    "CheckBoxBaixa",    "CheckBoxBotoPara", "CheckBoxParaEscaneig"};

// googletest builds a new fixture for each test, so every test starts from a new World. Rows
// inside one test share the dialog and its globals, so they have to reset what they depend on.
struct KeyDialog : ::testing::Test {
  testing_world::World w;
  TFormQuinesTeclesControlanElJoc* dialog = nullptr;

  KeyDialog() {
    w.createWindows();
    dialog = FormQuinesTeclesControlanElJoc;
  }
  // Keyed by name, so iteration is alphabetical whatever the order of kAllBoxes. That is why the
  // expected lists in these tests are written sorted.
  std::map<std::string, bool> boxes() const {
    std::map<std::string, bool> out;
    for (const char* name : kAllBoxes)
      out[name] = dialog->get<forms::CheckBox>(name)->checked();
    return out;
  }
  // Unticks everything before ticking, so nothing is left from an earlier row. Ticking runs the
  // exclusions, so a list naming two rivals would keep just the later one: Shift then Return
  // leaves Return. The lists used here avoid that.
  void set(const std::vector<std::string>& checked) {
    for (const char* name : kAllBoxes) setBox(*dialog, name, false);
    for (const std::string& name : checked) setBox(*dialog, name, true);
  }
  std::vector<std::string> checkedBoxes() const {
    std::vector<std::string> out;
    for (const auto& [name, on] : boxes())
      if (on) out.push_back(name);
    return out;
  }
};

// Later tests lean on these defaults: the five zeros show that a refused or closed dialog wrote
// nothing, and the saved hold mode shows that a refused OK did not clear it.
TEST_F(KeyDialog, ProfileAtStartIsEmptyWithHoldModeSaved) {
  EXPECT_EQ(TeclesJoc, (Profile{0, 0, 0, 0, 0}));
  EXPECT_EQ(NombreTeclesMoviment, 0);
  EXPECT_EQ(TitolFinestraTriat, "");
  EXPECT_TRUE(BotoParaDesat);
  EXPECT_EQ(checkedBoxes(), (std::vector<std::string>{"CheckBoxBotoPara"}));
}

TEST_F(KeyDialog, CasellesHoldsTheNineBoxesInCreationOrder) {
  std::vector<std::string> names;
  for (forms::CheckBox* box : dialog->Caselles) names.push_back(box->name());
  EXPECT_EQ(names, std::vector<std::string>(std::begin(kAllBoxes), std::end(kAllBoxes)));
}

// The click toggles, so a box also named in `before` ends up unticked: Shift and BotoPara with a
// click on Shift leave BotoPara alone.
struct ExclusionCase {
  std::vector<std::string> before;
  std::string clicked;
  std::vector<std::string> after;  // sorted by name
};

TEST_F(KeyDialog, CheckingABoxUnchecksItsRivals) {
  // Shift, Espai and Return exclude one another, so all six ordered pairs have a row. BotoPara and
  // ParaEscaneig form a separate pair, tried both ways.
  const ExclusionCase cases[] = {
      {{"CheckBoxEspai"}, "CheckBoxShift", {"CheckBoxShift"}},
      {{"CheckBoxReturn"}, "CheckBoxShift", {"CheckBoxShift"}},
      {{"CheckBoxShift"}, "CheckBoxEspai", {"CheckBoxEspai"}},
      {{"CheckBoxReturn"}, "CheckBoxEspai", {"CheckBoxEspai"}},
      {{"CheckBoxShift"}, "CheckBoxReturn", {"CheckBoxReturn"}},
      {{"CheckBoxEspai"}, "CheckBoxReturn", {"CheckBoxReturn"}},
      {{"CheckBoxParaEscaneig"}, "CheckBoxBotoPara", {"CheckBoxBotoPara"}},
      {{"CheckBoxBotoPara"}, "CheckBoxParaEscaneig", {"CheckBoxParaEscaneig"}},
      // movement boxes combine freely, with each other and with the rest
      {{"CheckBoxEsquerra", "CheckBoxShift", "CheckBoxBotoPara"},
       "CheckBoxDreta",
       {"CheckBoxBotoPara", "CheckBoxDreta", "CheckBoxEsquerra", "CheckBoxShift"}},
      // unchecking runs no exclusion: nothing else changes
      {{"CheckBoxShift", "CheckBoxBotoPara"}, "CheckBoxShift", {"CheckBoxBotoPara"}},
      {{"CheckBoxBotoPara"}, "CheckBoxBotoPara", {}},
  };
  for (const ExclusionCase& c : cases) {
    set(c.before);
    dialog->get<forms::CheckBox>(c.clicked)->userClick();
    EXPECT_EQ(checkedBoxes(), c.after) << "clicked " << c.clicked;
  }
}

TEST_F(KeyDialog, ExclusionsAlsoRunWhenTheProgramChecksABox) {
  set({"CheckBoxShift", "CheckBoxParaEscaneig"});
  // setChecked instead of a click shows that the exclusion follows the change of state, not the
  // mouse. Cancel depends on this when it puts the saved hold mode back.
  dialog->CheckBoxReturn->setChecked(true);
  dialog->CheckBoxBotoPara->setChecked(true);
  EXPECT_EQ(checkedBoxes(),
            (std::vector<std::string>{"CheckBoxBotoPara", "CheckBoxReturn"}));
}

struct OkCase {
  std::vector<std::string> checked;
  // Slot 0 holds the action key (16 Shift, 32 Espai, 13 Return), then come left 37, right 39, up
  // 38 and down 40. Up and down are not in the numeric order of their codes.
  Profile table;
  // Counts slots 1 to 4 without the action key: Espai, Dreta and Baixa fill three slots but give
  // 2.
  std::int32_t movementKeys;
};

TEST_F(KeyDialog, OkWritesEachCheckedBoxIntoItsSlot) {
  // The order of the rows matters too, as each OK must also clear what the previous one wrote. The
  // second row turns slot 1 from 37 back to 0, and the last turns slot 0 from 13 to 0, which shows
  // that an action key is optional.
  const OkCase cases[] = {
      {{"CheckBoxShift", "CheckBoxEsquerra"}, {16, 37, 0, 0, 0}, 1},
      {{"CheckBoxEspai", "CheckBoxDreta", "CheckBoxBaixa"}, {32, 0, 39, 0, 40}, 2},
      {{"CheckBoxReturn", "CheckBoxEsquerra", "CheckBoxDreta", "CheckBoxPuja",
        "CheckBoxBaixa"},
       {13, 37, 39, 38, 40},
       4},
      {{"CheckBoxPuja"}, {0, 0, 0, 38, 0}, 1},
  };
  for (const OkCase& c : cases) {
    set(c.checked);
    dialog->ComboBoxTitolFinestra->userSetText("Joc");
    dialog->BitBtn2->userClick();
    EXPECT_EQ(TeclesJoc, c.table);
    EXPECT_EQ(NombreTeclesMoviment, c.movementKeys);
    EXPECT_TRUE(dialog->PotTancar);
    EXPECT_EQ(TitolFinestraTriat, "Joc");
  }
  // Checked once after the loop: a refusal in any row would have left its message here.
  EXPECT_TRUE(w.backend.messageBoxes.empty());
}

TEST_F(KeyDialog, OkWithoutAMovementKeyIsRefusedUntilOneIsTicked) {
  // A title that differs from the one typed below, so a refused OK that still stored the title
  // would show.
  TitolFinestraTriat = "Anterior";
  bool stillOpenAfterRefusal = false;
  // Runs while showModal is open, so the clicks act on a dialog that is really modal and its
  // result can be checked afterwards.
  w.backend.onModal = [&](forms::Form&) {
    setBox(*dialog, "CheckBoxShift", true);
    dialog->ComboBoxTitolFinestra->userSetText("Joc");
    dialog->BitBtn2->userClick();
    // Refused: the message, and the profile untouched.
    ASSERT_EQ(w.backend.messageBoxes.size(), 1u);
    // Reading element 0 needs the size check above. A failed ASSERT leaves just this lambda, so
    // the second attempt would then not be scheduled.
    const auto& box = w.backend.messageBoxes[0];
    EXPECT_EQ(box.text, "Cal triar com a m\u00ednim una tecla de moviment");
    EXPECT_EQ(box.caption, "Quirvenc");
    EXPECT_EQ(box.owner, "FormQuinesTeclesControlanElJoc");
    EXPECT_EQ(box.type, desktop::MB_OK | desktop::MB_ICONINFORMATION);
    EXPECT_EQ(TeclesJoc, (Profile{0, 0, 0, 0, 0}));
    EXPECT_EQ(NombreTeclesMoviment, 0);
    EXPECT_EQ(TitolFinestraTriat, "Anterior");
    // The second attempt waits so that the refused click has been fully handled first. Checking
    // visibility inside the click's own handler could not show whether the dialog was about to
    // close.
    w.backend.after(100, [&] {
      stillOpenAfterRefusal = dialog->visible() && dialog->isModal();
      setBox(*dialog, "CheckBoxBaixa", true);
      dialog->BitBtn2->userClick();
    });
  };
  EXPECT_EQ(dialog->showModal(), forms::ModalResult::OK);
  EXPECT_TRUE(stillOpenAfterRefusal);
  EXPECT_FALSE(dialog->visible());
  // Shift was ticked before the refusal and Baixa after it. Both arrive, so the refusal left the
  // boxes as they were.
  EXPECT_EQ(TeclesJoc, (Profile{16, 0, 0, 0, 40}));
  EXPECT_EQ(NombreTeclesMoviment, 1);
  EXPECT_EQ(TitolFinestraTriat, "Joc");
  EXPECT_EQ(w.backend.messageBoxes.size(), 1u);
}

TEST_F(KeyDialog, RefusedOkKeepsTheSavedHoldModeAndTheCloseBoxCannotClose) {
  set({"CheckBoxParaEscaneig"});
  dialog->BitBtn2->userClick();
  EXPECT_TRUE(BotoParaDesat);
  // Starts true so that the false below can come only from the handler.
  bool canClose = true;
  dialog->FormCloseQuery(dialog, canClose);
  EXPECT_FALSE(canClose);
}

TEST_F(KeyDialog, OkCutsTheTitleTo255Characters) {
  std::string title;
  // 300 characters make 600 bytes. A cut by characters keeps 510 bytes, while one at 255 bytes
  // would keep 127 characters and split the next.
  for (int i = 0; i < 300; ++i) title += "\u00e9";  // two bytes each
  set({"CheckBoxEsquerra"});
  dialog->ComboBoxTitolFinestra->userSetText(title);
  dialog->BitBtn2->userClick();
  EXPECT_EQ(text::countCharacters(TitolFinestraTriat), 255u);
  EXPECT_EQ(TitolFinestraTriat, text::firstCharacters(title, 255));
}

TEST_F(KeyDialog, CancelRestoresTheBoxesFromTheProfileButNotThePauseOption) {
  // Confirmed: Shift and left, no hold mode, pause after a selection on.
  set({"CheckBoxShift", "CheckBoxEsquerra", "CheckBoxParaEscaneig"});
  dialog->ComboBoxTitolFinestra->userSetText("Joc");
  dialog->BitBtn2->userClick();
  // The rest needs hold mode saved as off. Were it on, Cancel would tick BotoPara again and the
  // expected list would be wrong.
  ASSERT_FALSE(BotoParaDesat);

  // Changed and cancelled: keys and hold mode come back; the pause option,
  // the title box and the chosen title do not.
  set({"CheckBoxReturn", "CheckBoxDreta", "CheckBoxBaixa"});
  dialog->ComboBoxTitolFinestra->userSetText("Un altre");
  dialog->BitBtn1->userClick();
  // Return, Dreta and Baixa are gone and the two saved keys are back. ParaEscaneig was on when OK
  // was pressed but stays off, as set() left it.
  EXPECT_EQ(checkedBoxes(),
            (std::vector<std::string>{"CheckBoxEsquerra", "CheckBoxShift"}));
  EXPECT_EQ(dialog->ComboBoxTitolFinestra->text(), "Un altre");
  EXPECT_EQ(TitolFinestraTriat, "Joc");
  EXPECT_TRUE(dialog->PotTancar);
}

TEST_F(KeyDialog, CancelWithHoldModeSavedUnchecksThePauseOptionThroughTheExclusion) {
  set({"CheckBoxEspai", "CheckBoxPuja", "CheckBoxBotoPara"});
  dialog->BitBtn2->userClick();
  set({"CheckBoxParaEscaneig"});
  // Cancel ticks BotoPara again because hold mode was saved, and that tick unticks ParaEscaneig.
  // The pause option changes here though Cancel does not restore it.
  dialog->BitBtn1->userClick();
  EXPECT_EQ(checkedBoxes(), (std::vector<std::string>{"CheckBoxBotoPara", "CheckBoxEspai",
                                                      "CheckBoxPuja"}));
}

TEST_F(KeyDialog, CancelAfterARefusedOkLeavesTheProfileAsBeforeTheDialog) {
  set({"CheckBoxShift", "CheckBoxEsquerra", "CheckBoxBotoPara"});
  dialog->ComboBoxTitolFinestra->userSetText("Joc");
  dialog->BitBtn2->userClick();
  w.backend.onModal = [&](forms::Form&) {
    setBox(*dialog, "CheckBoxEsquerra", false);
    setBox(*dialog, "CheckBoxReturn", true);
    setBox(*dialog, "CheckBoxParaEscaneig", true);  // hold mode off by the exclusion
    dialog->BitBtn2->userClick();                   // refused: no movement key
    w.backend.after(50, [&] {
      // Makes the boxes acceptable to OK before cancelling. Had anything been written, the profile
      // would read 13, 0, 0, 0, 40 instead of 16, 37, 0, 0, 0.
      setBox(*dialog, "CheckBoxBaixa", true);
      dialog->BitBtn1->userClick();
    });
  };
  EXPECT_EQ(dialog->showModal(), forms::ModalResult::Cancel);
  EXPECT_EQ(TeclesJoc, (Profile{16, 37, 0, 0, 0}));
  EXPECT_EQ(NombreTeclesMoviment, 1);
  EXPECT_EQ(TitolFinestraTriat, "Joc");
  EXPECT_TRUE(BotoParaDesat);
  // The boxes show that profile again, hold mode included.
  EXPECT_EQ(checkedBoxes(),
            (std::vector<std::string>{"CheckBoxBotoPara", "CheckBoxEsquerra",
                                      "CheckBoxShift"}));
}

TEST_F(KeyDialog, EscapeAndTheCloseBoxGiveCancelAndKeepTheBoxesAsChanged) {
  w.backend.onModal = [&](forms::Form&) {
    setBox(*dialog, "CheckBoxDreta", true);
    // Closing gives the same result as the Cancel button but does not run its restore, so the tick
    // on Dreta survives.
    dialog->close();
  };
  EXPECT_EQ(dialog->showModal(), forms::ModalResult::Cancel);
  EXPECT_TRUE(dialog->CheckBoxDreta->checked());
  EXPECT_EQ(TeclesJoc, (Profile{0, 0, 0, 0, 0}));

  // Replaces the first handler, which would otherwise run again. Dreta is still ticked from the
  // first showing, so Escape has something to undo.
  w.backend.onModal = [&](forms::Form&) { dialog->userEscape(); };
  EXPECT_EQ(dialog->showModal(), forms::ModalResult::Cancel);
  EXPECT_FALSE(dialog->CheckBoxDreta->checked());  // Escape is the Cancel button
}

// --- the list of window titles ---

struct WindowSpec {
  std::string title;
  bool visible = true;
};

struct ListCase {
  const char* what;
  std::vector<WindowSpec> windows;  // other programs', top first
  // The first entry is also the text expected in the box; an empty list expects empty text.
  std::vector<std::string> listed;
};

std::string repeated(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A title is judged by the first window found bearing it, in any letter case and after the cut to
// 255 characters, not by its own window. So a hidden "joc" below a visible "JOC" is listed, and a
// visible "Editor" below a hidden one is not.
TEST(KeyDialogWindowList, KeepsTheTitlesOfVisibleWindowsOnly) {
  const std::string longTitle = repeated("\u00e0", 300);
  const std::string cut = text::firstCharacters(longTitle, 255);
  const ListCase cases[] = {
      {"nothing passes", {}, {}},
      {"empty titles", {{""}, {"", false}, {"Joc"}}, {"Joc"}},
      {"the desktop and our own titles",
       {{"Program Manager"}, {"Quirvenc"}, {"Quines tecles controlen el joc?"}, {"Joc"}},
       {"Joc"}},
      {"exclusion is exact: other letter case stays",
       {{"program manager"}, {"QUIRVENC"}},
       {"program manager", "QUIRVENC"}},
      {"hidden window whose first namesake is visible",
       {{"Joc"}, {"Joc", false}},
       {"Joc", "Joc"}},
      {"visible window whose first namesake is hidden",
       {{"Editor", false}, {"Editor"}, {"Joc"}},
       {"Joc"}},
      {"first namesake found regardless of case",
       {{"JOC"}, {"joc", false}},
       {"JOC", "joc"}},
      {"duplicates", {{"Joc"}, {"Joc"}, {"Altre"}}, {"Joc", "Joc", "Altre"}},
      {"title over 255 characters, a visible window bears its first 255",
       {{longTitle}, {cut}},
       {cut, cut}},
      {"title over 255 characters and no window bears its first 255", {{longTitle}}, {}},
  };
  for (const ListCase& c : cases) {
    // A new World for each row, so that windows added for one row cannot become namesakes in the
    // next.
    testing_world::World world;
    world.createWindows();
    FormPrincipal->show();  // captioned "Quirvenc": never listed
    for (const WindowSpec& window : c.windows)
      world.desktop.addWindow(window.title, window.visible);
    // Leftover text, so a row that lists nothing proves that the double click empties the box.
    FormQuinesTeclesControlanElJoc->ComboBoxTitolFinestra->userSetText("old");
    FormQuinesTeclesControlanElJoc->ComboBoxTitolFinestra->userDblClick();
    EXPECT_EQ(FormQuinesTeclesControlanElJoc->ComboBoxTitolFinestra->items(), c.listed)
        << c.what;
    EXPECT_EQ(FormQuinesTeclesControlanElJoc->ComboBoxTitolFinestra->text(),
              c.listed.empty() ? "" : c.listed.front())
        << c.what;
  }
}

TEST_F(KeyDialog, ShowingWithNoChosenTitleListsTheWindowsAfresh) {
  // The exclusion compares the whole title, so this longer caption is no longer taken for our own.
  FormPrincipal->setCaption("Joc - Quirvenc");  // our main window, as any other
  FormPrincipal->show();
  w.desktop.addWindow("Joc");
  std::vector<std::string> listedAtShow;
  w.backend.onModal = [&](forms::Form&) {
    listedAtShow = dialog->ComboBoxTitolFinestra->items();
    dialog->BitBtn1->userClick();
  };
  dialog->showModal();
  // The dialog itself is not yet visible while its list fills.
  EXPECT_EQ(listedAtShow, (std::vector<std::string>{"Joc - Quirvenc", "Joc"}));
  EXPECT_EQ(dialog->ComboBoxTitolFinestra->text(), "Joc - Quirvenc");
}

TEST_F(KeyDialog, ShowingWithAChosenTitleKeepsTheListAndTheText) {
  w.desktop.addWindow("Joc");
  dialog->ComboBoxTitolFinestra->userDblClick();
  // Added after the list was filled: its absence at the end shows that showing the dialog did not
  // list again.
  w.desktop.addWindow("Nou");
  TitolFinestraTriat = "Joc";
  dialog->ComboBoxTitolFinestra->userSetText("Escrit a m\u00e0");
  // Drops what the double click above logged, so the EnumWindows check at the end covers the
  // showing alone.
  w.desktop.clearLog();
  w.backend.onModal = [&](forms::Form&) { dialog->BitBtn1->userClick(); };
  dialog->showModal();
  EXPECT_EQ(dialog->ComboBoxTitolFinestra->items(), (std::vector<std::string>{"Joc"}));
  EXPECT_EQ(dialog->ComboBoxTitolFinestra->text(), "Escrit a m\u00e0");
  EXPECT_TRUE(w.desktop.log({"EnumWindows"}).empty());
}

TEST_F(KeyDialog, DoubleClickWhileOpenListsTheDialogOnlyUnderAnotherCaption) {
  std::vector<std::vector<std::string>> lists;
  w.backend.onModal = [&](forms::Form&) {
    dialog->ComboBoxTitolFinestra->userDblClick();
    lists.push_back(dialog->ComboBoxTitolFinestra->items());
    // By now the dialog is visible, and its first caption was left out as one of our own titles.
    // This one is not among them, so the second listing includes the dialog.
    dialog->setCaption("\u00bfQu\u00e9 teclas controlan el juego?");
    dialog->ComboBoxTitolFinestra->userDblClick();
    lists.push_back(dialog->ComboBoxTitolFinestra->items());
    dialog->BitBtn1->userClick();
  };
  dialog->showModal();
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[0], std::vector<std::string>{});
  EXPECT_EQ(lists[1],
            (std::vector<std::string>{"\u00bfQu\u00e9 teclas controlan el juego?"}));
}

}  // namespace
