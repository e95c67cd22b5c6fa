// SPDX-License-Identifier: GPL-3.0-or-later
// Launching a game and confirming its keys (CarregaJoc), and re-targeting the
// keys from the menu (MenuReassignarLesTeclesClick).
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/behaviour/GameSetup.h"
#include "text/Text.h"

namespace {

using game_setup::answerKeyDialog;
using game_setup::KeyChoice;

// Three tests compare a message box with this whole text, so any change of wording in the program
// has to be made here too.
const std::string kNotFound =
    "No trobo el programa. Pot ser s'ha tancat o el nom de la finestra era incorrecte";

// The order is fixed: Para, Dispara, Esquerra, Dreta, Puja, Baixa. The literal vectors in the
// tests rely on it by position, so {true, true, false, true, false, false} reads as Para, Dispara
// and Dreta enabled.
std::vector<bool> buttonsEnabled() {
  std::vector<bool> out;
  for (forms::SpeedButton* b :
       {FormPrincipal->SpeedButtonPara, FormPrincipal->SpeedButtonDispara,
        FormPrincipal->SpeedButtonEsquerra, FormPrincipal->SpeedButtonDreta,
        FormPrincipal->SpeedButtonPuja, FormPrincipal->SpeedButtonBaixa})
    out.push_back(b->enabled());
  return out;
}

// Gives a test a starting state with every button on, so that a button found disabled afterwards
// was switched off by the call under test and had not simply been off from the start.
void enableAllButtons() {
  for (forms::SpeedButton* b :
       {FormPrincipal->SpeedButtonPara, FormPrincipal->SpeedButtonDispara,
        FormPrincipal->SpeedButtonEsquerra, FormPrincipal->SpeedButtonDreta,
        FormPrincipal->SpeedButtonPuja, FormPrincipal->SpeedButtonBaixa})
    b->setEnabled(true);
}

// Six entries, one for each button that buttonsEnabled() reports; a vector of another length would
// never compare equal.
const std::vector<bool> kAllDisabled(6, false);

struct GameLaunch : ::testing::Test {
  testing_world::World w;
  GameLaunch() {
    w.createWindows();
    FormPrincipal->show();
    // Showing the form may leave calls in the log, so it is emptied last; what a test reads there
    // then comes from its own actions.
    w.desktop.clearLog();
  }
  // The timer and the menu's tick have to agree for the scan to count as running. Whether the menu
  // item is enabled is a separate matter, which the tests check on their own.
  bool scanRunning() const {
    return FormPrincipal->TimerEscaneig->enabled() &&
           FormPrincipal->PopupMenuActiu->checked();
  }
};

// No answer is queued for the open dialog, which stands for the user cancelling it. The buttons
// are enabled beforehand because a launch that went ahead would switch them off, as the cancelled
// key dialog test further down shows.
TEST_F(GameLaunch, CancelledOpenDialogChangesNothing) {
  enableAllButtons();
  FormPrincipal->CarregaJoc("");
  EXPECT_EQ(w.backend.openDialogRuns, 1);
  EXPECT_TRUE(w.desktop.log().empty());  // no pointer move, no launch, no lookup
  EXPECT_EQ(FormPrincipal->caption(), "Quirvenc");
  EXPECT_EQ(FormPrincipal->cursor(), forms::Cursor::Default);
  EXPECT_EQ(buttonsEnabled(), std::vector<bool>(6, true));
  EXPECT_FALSE(FormPrincipal->TimerEscaneig->enabled());
  EXPECT_FALSE(FormPrincipal->PopupMenuActiu->enabled());
}

TEST_F(GameLaunch, FailedLaunchShowsTheExactMessageAndAsksForNoKeys) {
  // WinExec reports success with a value above 31, so 2 makes this launch fail.
  w.desktop.winExecResult = 2;
  int keyDialogs = 0;
  // The hook counts the modal forms without answering them; one that opened by mistake would show
  // up as a count above zero.
  w.backend.onModal = [&](forms::Form&) { ++keyDialogs; };
  w.backend.openDialogAnswers.push_back("C:\\Jocs\\joc.exe");
  // The clock is the simulated one, so a call that waits for nothing leaves it exactly where it
  // was. A launch that succeeds moves it on by 3000 ms.
  const std::uint32_t start = w.now();
  FormPrincipal->CarregaJoc("");

  ASSERT_EQ(w.backend.messageBoxes.size(), 1u);
  const auto& box = w.backend.messageBoxes[0];
  EXPECT_EQ(box.text,
            "No s'ha pogut executar el programa: C:\\Jocs\\joc.exe . Pot ser que el nom "
            "del programa fos incorrecte");
  EXPECT_EQ(box.caption, "Quirvenc");
  EXPECT_EQ(box.owner, "FormPrincipal");
  EXPECT_EQ(box.type, desktop::MB_OK | desktop::MB_ICONINFORMATION);
  EXPECT_EQ(keyDialogs, 0);
  EXPECT_EQ(w.now(), start);  // no wait for a game that did not start
  EXPECT_EQ(FormPrincipal->caption(), "Quirvenc");
  EXPECT_EQ(FormPrincipal->cursor(), forms::Cursor::Default);
  EXPECT_FALSE(FormPrincipal->TimerEscaneig->enabled());
  EXPECT_TRUE(w.desktop.log({"SetForegroundWindow"}).empty());
}

// The fixed opening takes 36 characters and the path 247, 283 together, so the cut at 255 falls
// inside the path: 219 of its characters remain and the closing sentence is lost. The text is
// plain ASCII, so substr counts characters as well as bytes.
TEST_F(GameLaunch, FailureMessageIsCutTo255Characters) {
  w.desktop.winExecResult = 0;
  const std::string program = "C:\\" + std::string(240, 'j') + ".EXE";
  FormPrincipal->CarregaJoc(program);
  ASSERT_EQ(w.backend.messageBoxes.size(), 1u);
  const std::string full = "No s'ha pogut executar el programa: " + program +
                           " . Pot ser que el nom del programa fos incorrecte";
  EXPECT_EQ(w.backend.messageBoxes[0].text, full.substr(0, 255));
}

// A file picked in the dialog is one path, so it gets quotes around it and its spaces cannot split
// it. A command line given to the program may already carry arguments, such as /F, and goes
// through unchanged.
TEST(GameLaunchCommandLine, ChosenFileIsQuotedAndNamedProgramIsPassedWhole) {
  struct Case {
    std::optional<std::string> chosen;  // in the open dialog
    std::string named;                  // on our command line
    std::string commandLine;
  };
  // This path has 320 characters. The cut keeps the first 255, which drops the extension, and the
  // quotes are put on after it, so the closing one is never lost. The accented letter tells a cut
  // by characters from a cut by bytes.
  const std::string longPath = "C:\\Jocs del m\u00f3n\\" + std::string(300, 'x') + ".exe";
  const Case cases[] = {
      {"C:\\Program Files\\Joc\\joc.exe", "", "\"C:\\Program Files\\Joc\\joc.exe\""},
      {"C:\\Jocs\\joc.exe", "", "\"C:\\Jocs\\joc.exe\""},
      {longPath, "", "\"" + text::firstCharacters(longPath, 255) + "\""},
      {std::nullopt, "C:\\JOCS\\JOC.EXE /F", "C:\\JOCS\\JOC.EXE /F"},
      {std::nullopt, "C:\\PROGRAM FILES\\JOC\\JOC.EXE",
       "C:\\PROGRAM FILES\\JOC\\JOC.EXE"},
  };
  for (const Case& c : cases) {
    // Each row gets its own world, so the log and the dialog answers of one row cannot reach the
    // next.
    testing_world::World world;
    world.createWindows();
    world.desktop.winExecResult = 2;  // stop right after the launch
    if (c.chosen) world.backend.openDialogAnswers.push_back(*c.chosen);
    FormPrincipal->CarregaJoc(c.named);
    // The log puts its own quotes around the command line, so a chosen file appears with two on
    // each side and a named program with one.
    EXPECT_EQ(world.desktop.log({"WinExec"}),
              std::vector<std::string>{"WinExec \"" + c.commandLine + "\" 8"});
  }
}

// A path that itself holds a double quote cannot be enclosed in quotes, so WinExec is not called
// at all. The user sees the same message as for a launch that failed.
TEST_F(GameLaunch, ChosenFileWhosePathHoldsAQuoteIsNotStarted) {
  w.backend.openDialogAnswers.push_back("/home/jo/jocs/el \"millor\" joc");
  FormPrincipal->CarregaJoc("");
  EXPECT_TRUE(w.desktop.log({"WinExec"}).empty());
  ASSERT_EQ(w.backend.messageBoxes.size(), 1u);
  EXPECT_EQ(
      w.backend.messageBoxes[0].text,
      "No s'ha pogut executar el programa: /home/jo/jocs/el \"millor\" joc . Pot ser "
      "que el nom del programa fos incorrecte");
}

// CarregaJoc returns only when the whole launch is over, so what happens on the way is captured by
// callbacks set up before the call: one halfway through the wait and one when the key dialog
// opens. The checks after the call compare those snapshots with the final state.
TEST_F(GameLaunch, SuccessfulLaunchFollowsItsStepsInOrder) {
  // Left over from an earlier game: the dialog must open reset.
  auto* dialog = FormQuinesTeclesControlanElJoc;
  dialog->CheckBoxShift->setChecked(true);
  dialog->CheckBoxEsquerra->setChecked(true);
  dialog->CheckBoxParaEscaneig->setChecked(true);
  TitolFinestraTriat = "Anterior";
  enableAllButtons();

  game_setup::gameOpensWindow(w, "Joc");
  w.backend.openDialogAnswers.push_back("C:\\Jocs\\joc.exe");
  const std::uint32_t start = w.now();
  std::string captionWhileWaiting;
  forms::Cursor cursorWhileWaiting = forms::Cursor::Default;
  std::vector<bool> buttonsWhileWaiting;
  // The wait lasts 3000 ms, so 1500 falls in the middle of it, well after the launch and well
  // before the dialog.
  w.backend.at(start + 1500, [&] {
    captionWhileWaiting = FormPrincipal->caption();
    cursorWhileWaiting = FormPrincipal->cursor();
    buttonsWhileWaiting = buttonsEnabled();
  });
  std::uint32_t shownAt = 0;
  std::vector<std::string> checkedAtShow;
  std::vector<std::string> listedAtShow;
  std::string captionAtShow;
  w.backend.onModal = [&](forms::Form&) {
    // The state is read before the first click below; read later, the ticks would include the
    // boxes this hook sets itself.
    shownAt = w.now();
    for (forms::CheckBox* box : dialog->Caselles)
      if (box->checked()) checkedAtShow.push_back(box->name());
    listedAtShow = dialog->ComboBoxTitolFinestra->items();
    captionAtShow = FormPrincipal->caption();
    dialog->CheckBoxEspai->userClick();
    dialog->CheckBoxDreta->userClick();
    dialog->ComboBoxTitolFinestra->userSelect(0);
    dialog->BitBtn2->userClick();
  };
  FormPrincipal->CarregaJoc("");

  const desktop::WindowHandle game = w.desktop.FindWindowA(nullptr, "Joc");
  // The expected pointer position is worked out from where the form stands on the screen, so the
  // test does not depend on the form's placement.
  desktop::Point spot = FormPrincipal->clientToScreen({28, 60});
  const std::string pointer =
      "SetCursorPos " + std::to_string(spot.x) + "," + std::to_string(spot.y);
  // The filter picks calls by name but keeps their order, so this one comparison checks the
  // sequence: pointer, launch, own window to the front, listing of windows, then the game's window
  // looked at and raised.
  EXPECT_EQ(w.desktop.log({"SetCursorPos", "WinExec", "SetForegroundWindow",
                           "EnumWindows", "IsIconic", "BringWindowToTop"}),
            (std::vector<std::string>{
                pointer, "WinExec \"\"C:\\Jocs\\joc.exe\"\" 8",
                "SetForegroundWindow " + desktop::fake::hex(FormPrincipal->handle()),
                "EnumWindows", "IsIconic " + desktop::fake::hex(game),
                desktop::fake::raiseOf(game)}));
  EXPECT_EQ(captionWhileWaiting, "Un moment si us plau");
  EXPECT_EQ(cursorWhileWaiting, forms::Cursor::HourGlass);
  EXPECT_EQ(buttonsWhileWaiting, std::vector<bool>(6, true));
  // No earlier game had to be closed, so the wait is the only time that passes and the equality
  // can be exact.
  EXPECT_EQ(shownAt, start + 3000);
  // Hold mode is the one box ticked when the dialog opens; the three ticks left over from before
  // are gone.
  EXPECT_EQ(checkedAtShow, std::vector<std::string>{"CheckBoxBotoPara"});
  EXPECT_EQ(listedAtShow, std::vector<std::string>{"Joc"});
  EXPECT_EQ(captionAtShow, "Quirvenc");

  EXPECT_EQ(FormPrincipal->TitolJoc, "Joc");
  EXPECT_EQ(FormPrincipal->FinestraJoc, game);
  EXPECT_EQ(FormPrincipal->TeclaPremuda, 0);
  EXPECT_EQ(buttonsEnabled(), (std::vector<bool>{true, true, false, true, false, false}));
  EXPECT_TRUE(FormPrincipal->PopupMenuActiu->enabled());
  EXPECT_TRUE(scanRunning());
  EXPECT_EQ(FormPrincipal->caption(), "Quirvenc");
  EXPECT_EQ(FormPrincipal->cursor(), forms::Cursor::Default);
}

// The waiting caption follows the interface language; the messages stay in
// Catalan whatever it is.
TEST_F(GameLaunch, InSpanishTheWaitingCaptionIsSpanishAndTheMessagesCatalan) {
  w.chooseMenu("MenuCastellano");
  // Boxes recorded so far are dropped because the indices below count from the first of the two
  // launches.
  w.backend.messageBoxes.clear();

  w.desktop.winExecResult = 2;
  FormPrincipal->CarregaJoc("C:\\JOCS\\JOC.EXE");
  // A value above 31 lets the second launch succeed, and the title chosen in its dialog matches no
  // window. The two calls thus bring up one message each, the failed launch first.
  w.desktop.winExecResult = 33;
  game_setup::gameOpensWindow(w, "Joc");
  answerKeyDialog(w, {.tick = {"CheckBoxEsquerra"}, .title = "Cap finestra"});
  std::string captionWhileWaiting;
  w.backend.after(1500, [&] { captionWhileWaiting = FormPrincipal->caption(); });
  FormPrincipal->CarregaJoc("C:\\JOCS\\JOC.EXE");

  EXPECT_EQ(captionWhileWaiting, "Un momento por favor");
  ASSERT_EQ(w.backend.messageBoxes.size(), 2u);
  EXPECT_EQ(w.backend.messageBoxes[0].text,
            "No s'ha pogut executar el programa: C:\\JOCS\\JOC.EXE . Pot ser que el nom "
            "del programa fos incorrecte");
  EXPECT_EQ(w.backend.messageBoxes[1].text, kNotFound);
  for (const auto& box : w.backend.messageBoxes) {
    EXPECT_EQ(box.caption, "Quirvenc");
    EXPECT_EQ(box.owner, "FormPrincipal");
    EXPECT_EQ(box.type, desktop::MB_OK | desktop::MB_ICONINFORMATION);
  }
  EXPECT_EQ(FormPrincipal->caption(), "Quirvenc");
}

// Hold mode is on by default, so Para is enabled too, but with no key held there is nothing for it
// to release. The first step therefore goes straight to item 4, counting from Para as 0, and moves
// the pointer once.
TEST_F(GameLaunch, ScanStepsAfterASuccessfulLaunch) {
  game_setup::setUpGame(w, {.tick = {"CheckBoxPuja"}});
  w.desktop.clearLog();
  w.backend.advance(FormPrincipal->TimerEscaneig->interval());
  EXPECT_EQ(FormPrincipal->ItemActual, 4);  // Puja, the only usable item
  EXPECT_EQ(w.desktop.log({"SetCursorPos"}).size(), 1u);
}

// Every button is switched on before each setup, so a false in a row proves that the confirmed
// choice disabled it. Para follows hold mode, which is ticked by default: the second row unticks
// it, while in the third ticking CheckBoxParaEscaneig is enough to leave Para disabled.
TEST(GameLaunchButtons, ButtonsFollowTheConfirmedProfile) {
  struct Case {
    KeyChoice choice;
    std::vector<bool> enabled;  // Para, Acció, Esquerra, Dreta, Puja, Baixa
  };
  const Case cases[] = {
      {{.tick = {"CheckBoxShift", "CheckBoxEsquerra"}},
       {true, true, true, false, false, false}},
      {{.tick = {"CheckBoxEsquerra", "CheckBoxDreta", "CheckBoxPuja", "CheckBoxBaixa"},
        .untick = {"CheckBoxBotoPara"}},
       {false, false, true, true, true, true}},
      {{.tick = {"CheckBoxReturn", "CheckBoxBaixa", "CheckBoxParaEscaneig"}},
       {false, true, false, false, false, true}},
  };
  for (const Case& c : cases) {
    testing_world::World world;
    world.createWindows();
    enableAllButtons();
    game_setup::setUpGame(world, c.choice);
    EXPECT_EQ(buttonsEnabled(), c.enabled);
    EXPECT_TRUE(FormPrincipal->TimerEscaneig->enabled());
  }
}

// The window is already minimised when the launch creates it. The 1 passed to ShowWindow is
// SW_SHOWNORMAL, which restores a minimised window, and it has to come before the raise.
TEST_F(GameLaunch, MinimisedGameWindowIsRestored) {
  w.desktop.onWinExec = [&](const std::string&) {
    w.desktop.addWindow("Joc", true, true);
  };
  w.backend.openDialogAnswers.push_back("C:\\Jocs\\joc.exe");
  answerKeyDialog(w, {.tick = {"CheckBoxEsquerra"}, .title = "Joc"});
  FormPrincipal->CarregaJoc("");
  const desktop::WindowHandle game = w.desktop.FindWindowA(nullptr, "Joc");
  EXPECT_EQ(w.desktop.log({"ShowWindow", "BringWindowToTop"}),
            (std::vector<std::string>{"ShowWindow " + desktop::fake::hex(game) + " 1",
                                      desktop::fake::raiseOf(game)}));
}

// Unlike a cancelled open dialog, this one comes after the program has started, so the earlier
// buttons are not given back. The title stays empty and no window is looked for, hence no message.
TEST_F(GameLaunch, CancelledKeyDialogLeavesButtonsDisabledAndTheScanOff) {
  enableAllButtons();
  game_setup::gameOpensWindow(w, "Joc");
  w.backend.openDialogAnswers.push_back("C:\\Jocs\\joc.exe");
  answerKeyDialog(w, {.tick = {"CheckBoxEsquerra"}, .title = "Joc", .accept = false});
  FormPrincipal->CarregaJoc("");
  EXPECT_EQ(buttonsEnabled(), kAllDisabled);
  EXPECT_EQ(TitolFinestraTriat, "");
  EXPECT_EQ(FormPrincipal->TitolJoc, "");
  EXPECT_FALSE(FormPrincipal->TimerEscaneig->enabled());
  EXPECT_FALSE(FormPrincipal->PopupMenuActiu->enabled());
  EXPECT_EQ(FormPrincipal->caption(), "Quirvenc");
  EXPECT_TRUE(w.backend.messageBoxes.empty());
}

// The title is kept even though its window was not found, while the handle stays 0. Buttons, timer
// and menu item all remain off, so no scan can start without a target.
TEST_F(GameLaunch, ChosenTitleThatFindsNoWindowIsReported) {
  game_setup::gameOpensWindow(w, "Joc");
  w.backend.openDialogAnswers.push_back("C:\\Jocs\\joc.exe");
  answerKeyDialog(w, {.tick = {"CheckBoxEsquerra"}, .title = "Joc que no hi \u00e9s"});
  FormPrincipal->CarregaJoc("");
  ASSERT_EQ(w.backend.messageBoxes.size(), 1u);
  EXPECT_EQ(w.backend.messageBoxes[0].text, kNotFound);
  EXPECT_EQ(w.backend.messageBoxes[0].caption, "Quirvenc");
  EXPECT_EQ(w.backend.messageBoxes[0].owner, "FormPrincipal");
  EXPECT_EQ(w.backend.messageBoxes[0].type, desktop::MB_OK | desktop::MB_ICONINFORMATION);
  EXPECT_EQ(FormPrincipal->TitolJoc, "Joc que no hi \u00e9s");
  EXPECT_EQ(FormPrincipal->FinestraJoc, 0u);
  EXPECT_EQ(buttonsEnabled(), kAllDisabled);
  EXPECT_FALSE(FormPrincipal->TimerEscaneig->enabled());
  EXPECT_FALSE(FormPrincipal->PopupMenuActiu->enabled());
}

// The title has 232 characters. FindWindow compares whole titles, so a shortened one would match
// nothing, and the test would see a zero handle and a message box.
TEST_F(GameLaunch, TitleLongerThan50CharactersTargetsTheWholeTitle) {
  const std::string title =
      "Un joc amb un t\u00edtol molt llarg, " + std::string(200, 'z');
  game_setup::setUpGame(w, {.tick = {"CheckBoxEsquerra"}}, title);
  EXPECT_EQ(FormPrincipal->TitolJoc, title);
  EXPECT_NE(FormPrincipal->FinestraJoc, 0u);
  EXPECT_TRUE(w.backend.messageBoxes.empty());
}

// The new launch is made to fail so that WinExec is the last logged call; F4 found in the same log
// must then have been pressed before it. The old title is forgotten, yet the buttons keep the old
// game's state because no new keys were confirmed.
TEST_F(GameLaunch, NewLaunchClosesThePreviousGameFirst) {
  game_setup::setUpGame(w, {.tick = {"CheckBoxEsquerra"}});
  w.desktop.clearLog();
  w.desktop.winExecResult = 2;
  w.backend.openDialogAnswers.push_back("C:\\Jocs\\altre.exe");
  FormPrincipal->CarregaJoc("");
  std::vector<std::string> log = w.desktop.log({"keybd_event", "WinExec"});
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "WinExec \"\"C:\\Jocs\\altre.exe\"\" 8");
  EXPECT_NE(std::find(log.begin(), log.end(), desktop::fake::keyDown(desktop::VK_F4)),
            log.end());
  EXPECT_EQ(FormPrincipal->TitolJoc, "");
  EXPECT_EQ(buttonsEnabled(),
            (std::vector<bool>{true, false, true, false, false, false}));
}

// The previous game's buttons stay enabled during the 3-second wait; a key
// that a click holds down meanwhile must not be forgotten while still down.
TEST_F(GameLaunch, KeyHeldByAClickDuringTheWaitIsReleasedWhenTheNewGameIsSet) {
  game_setup::setUpGame(w, {.tick = {"CheckBoxEsquerra"}});
  // A click leaves its key down only in hold mode; without it there would be no held key to
  // release and the test would prove nothing.
  ASSERT_TRUE(FormQuinesTeclesControlanElJoc->CheckBoxBotoPara->checked());
  game_setup::gameOpensWindow(w, "Joc nou");
  w.backend.openDialogAnswers.push_back("C:\\Jocs\\nou.exe");
  game_setup::answerKeyDialog(w, {.tick = {"CheckBoxDreta"}, .title = "Joc nou"});
  // Closing the old game takes 1160 ms; the launch wait runs from then on.
  w.backend.after(2500, [] { FormPrincipal->SpeedButtonEsquerra->userClick(); });
  FormPrincipal->CarregaJoc("");
  EXPECT_EQ(FormPrincipal->TitolJoc, "Joc nou");
  EXPECT_EQ(FormPrincipal->TeclaPremuda, 0);
  EXPECT_TRUE(w.desktop.heldKeys().empty());
  std::vector<std::string> keys = w.desktop.log({"keybd_event"});
  // Earlier key events belong to closing the old game, so only the last two matter: the click's
  // press and the release that must follow it.
  ASSERT_GE(keys.size(), 2u);
  EXPECT_EQ(keys[keys.size() - 2], desktop::fake::keyDown(desktop::VK_LEFT));
  EXPECT_EQ(keys.back(), desktop::fake::keyUp(desktop::VK_LEFT));
}

// --- reassignment ---

struct Reassignment : GameLaunch {
  desktop::WindowHandle game = 0;
  // The base constructor has already built the windows. A complete launch is made here, and the
  // log is cleared after it so that the tests see only the calls of the reassignment.
  Reassignment() {
    game_setup::setUpGame(w, {.tick = {"CheckBoxShift", "CheckBoxEsquerra"}});
    game = FormPrincipal->FinestraJoc;
    w.desktop.clearLog();
  }
};

// The title is typed in another case than the window's; FindWindow ignores case, so the window is
// found, while TitolJoc keeps the text as typed.
TEST_F(Reassignment, AcceptedRetargetsAndResumes) {
  const desktop::WindowHandle other = w.desktop.addWindow("Altre joc", true, true);
  std::string textAtShow;
  w.backend.onModal = [&](forms::Form&) {
    auto* dialog = FormQuinesTeclesControlanElJoc;
    textAtShow = dialog->ComboBoxTitolFinestra->text();
    // The dialog opens with the current choice, and a click toggles a box: these two go off and
    // CheckBoxBaixa goes on. With the left arrow untouched, the result is Esquerra and Baixa,
    // without Para.
    dialog->CheckBoxShift->userClick();
    dialog->CheckBoxBotoPara->userClick();
    dialog->CheckBoxBaixa->userClick();
    dialog->ComboBoxTitolFinestra->userSetText("altre JOC");
    dialog->BitBtn2->userClick();
  };
  w.chooseMenu("MenuReassignarLesTecles");
  EXPECT_EQ(textAtShow, "Joc");
  EXPECT_EQ(FormPrincipal->TitolJoc, "altre JOC");
  EXPECT_EQ(FormPrincipal->FinestraJoc, other);
  // EnumWindows is in the filter but not in the expected list: with a title already set, the
  // windows are not listed again. The game is restored and raised first and the program's own
  // window last, which leaves it on top.
  EXPECT_EQ(w.desktop.log({"EnumWindows", "ShowWindow", "BringWindowToTop"}),
            (std::vector<std::string>{"ShowWindow " + desktop::fake::hex(other) + " 1",
                                      desktop::fake::raiseOf(other),
                                      desktop::fake::raiseOf(FormPrincipal->handle())}));
  EXPECT_EQ(buttonsEnabled(),
            (std::vector<bool>{false, false, true, false, false, true}));
  EXPECT_TRUE(scanRunning());
}

// The right arrow ticked before cancelling must not reach the buttons. The window already known is
// still the target, so there is no lookup and only the program's own window is raised.
TEST_F(Reassignment, CancelledResumesWithTheOldTargetWithoutALookup) {
  answerKeyDialog(w, {.tick = {"CheckBoxDreta"}, .title = "Altre", .accept = false});
  w.chooseMenu("MenuReassignarLesTecles");
  EXPECT_EQ(FormPrincipal->TitolJoc, "Joc");
  EXPECT_TRUE(w.desktop.log({"FindWindowA"}).empty());
  EXPECT_EQ(w.desktop.log({"BringWindowToTop"}),
            std::vector<std::string>{desktop::fake::raiseOf(FormPrincipal->handle())});
  EXPECT_EQ(buttonsEnabled(), (std::vector<bool>{true, true, true, false, false, false}));
  EXPECT_TRUE(scanRunning());
}

// The new title replaces the old one although nothing was found, but the buttons stay as the
// previous game left them; a failed first launch leaves them all disabled instead. The timer and
// the menu's tick both stay off.
TEST_F(Reassignment, AcceptedTitleThatFindsNoWindowLeavesTheScanPaused) {
  answerKeyDialog(w, {.tick = {"CheckBoxDreta"}, .title = "Cap finestra"});
  w.chooseMenu("MenuReassignarLesTecles");
  ASSERT_EQ(w.backend.messageBoxes.size(), 1u);
  EXPECT_EQ(w.backend.messageBoxes[0].text, kNotFound);
  EXPECT_EQ(FormPrincipal->TitolJoc, "Cap finestra");
  EXPECT_EQ(buttonsEnabled(), (std::vector<bool>{true, true, true, false, false, false}));
  EXPECT_FALSE(FormPrincipal->TimerEscaneig->enabled());
  EXPECT_FALSE(FormPrincipal->PopupMenuActiu->checked());
}

// Reassigning starts the scan and ticks the menu item, but it does not enable that item; a
// successful launch does. The two checks are therefore written out separately, with the disabled
// state beside them.
TEST_F(GameLaunch, ReassignmentBeforeAnyLaunchScansWithActiuStillDisabled) {
  w.desktop.addWindow("Joc");
  answerKeyDialog(w, {.tick = {"CheckBoxPuja"}, .title = "Joc"});
  w.chooseMenu("MenuReassignarLesTecles");
  EXPECT_EQ(FormPrincipal->TitolJoc, "Joc");
  EXPECT_EQ(w.desktop.log({"EnumWindows"}).size(), 1u);  // empty title: listed afresh
  EXPECT_TRUE(FormPrincipal->TimerEscaneig->enabled());
  EXPECT_TRUE(FormPrincipal->PopupMenuActiu->checked());
  EXPECT_FALSE(FormPrincipal->PopupMenuActiu->enabled());
}

}  // namespace
