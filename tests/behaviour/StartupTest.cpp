// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up as the program's entry runs it: the windows created in order, the
// saved language read, the credits box as a two-second splash, the game from
// the command line, the main window at the top right, the message loop, and
// the catch-all; and what closing the main window leaves behind.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Quirvenc.h"
#include "tests/behaviour/GameSetup.h"

namespace {

// Runs the whole program through RunQuirvenc on a simulated desktop and clock, and then tests the
// main window's creation and key handlers on their own. The run returns only after the windows are
// destroyed, so a test first schedules callbacks at absolute ticks: some copy the windows' state
// into `seen`, others close the main window. The assertions then read those copies and the
// desktop's log. Ticks count from kStart, and the splash ends 2000 ms after it. The handler tests
// only call createWindows and can inspect live windows.
constexpr std::uint32_t kStart = 100000;

// What the scripted observers saw while start-up ran.
struct Seen {
  std::vector<std::string> formsInOrder;
  // The starting values here and below are ones the tests do not expect, so an observer that never
  // ran makes the checks fail.
  bool splashVisible = false, mainVisibleDuringSplash = true, okButtonVisible = true;
  bool timer1 = true, timer2 = true, showHint = true;
  int splashHeight = 0;
  bool splashVisibleAfter = true, okButtonVisibleAfter = false, mainVisibleAfter = false;
  int heightAfter = 0;
  int mainLeft = -1, mainTop = -1, mainRight = -1;
  int openDialogRunsDuringSplash = -1;
  bool settingsReadBeforeSplashEnds = false;
};

class Startup : public ::testing::Test {
 protected:
  Startup() : w(kStart) {}

  // Looks half-way through the splash and just after it; only for runs that
  // last past the splash (the observers need the windows alive).
  void watchSplash() {
    // The callbacks look up the global window pointers when they run, since no window exists yet
    // when they are registered.
    w.backend.at(kStart + 1000, [this] {
      for (const auto& form : w.application.forms())
        seen.formsInOrder.push_back(form->name());
      seen.splashVisible = AboutBox->visible();
      seen.mainVisibleDuringSplash = FormPrincipal->visible();
      seen.okButtonVisible = AboutBox->OKButton->visible();
      seen.timer1 = AboutBox->Timer1->enabled();
      seen.timer2 = AboutBox->Timer2->enabled();
      seen.showHint = AboutBox->showHint();
      seen.splashHeight = AboutBox->height();
      seen.openDialogRunsDuringSplash = w.backend.openDialogRuns;
      // The log must already contain this exact read, half-way through the splash.
      seen.settingsReadBeforeSplashEnds =
          !w.desktop.log({"GetPrivateProfileStringA [Quirvenc] Llengua Quirvenc.ini"})
               .empty();
    });
    // One millisecond after the end, so that what start-up does at tick 2000 itself is finished.
    w.backend.at(kStart + 2001, [this] { observeAfterSplash(); });
  }

  void observeAfterSplash() {
    seen.splashVisibleAfter = AboutBox->visible();
    seen.okButtonVisibleAfter = AboutBox->OKButton->visible();
    seen.heightAfter = AboutBox->height();
    seen.mainVisibleAfter = FormPrincipal->visible();
    seen.mainLeft = FormPrincipal->left();
    seen.mainTop = FormPrincipal->top();
    seen.mainRight = FormPrincipal->windowRect().right;
  }

  // Closing the main window ends the message loop and lets run() return, so this has to be
  // scheduled before run() is called.
  void closeMainWindowAt(std::uint32_t tick) {
    w.backend.at(tick, [] { FormPrincipal->close(); });
  }

  // The arguments do not include the program's own name: {"joc.exe"} already names the game.
  int run(const std::vector<std::string>& arguments) {
    return quirvenc::RunQuirvenc(arguments, quirvenc::CommandLineRule{});
  }

  // Declared before `w`, so it is destroyed after it; callbacks held by the world write into it.
  Seen seen;
  testing_world::World w;
};

TEST_F(Startup, CreatesTheWindowsInOrderAndShowsTheCreditsAsASplash) {
  watchSplash();
  closeMainWindowAt(kStart + 2500);
  EXPECT_EQ(run({}), 0);

  EXPECT_EQ(seen.formsInOrder, (std::vector<std::string>{
                                   "FormPrincipal", "FormNivellEntradaDAudio", "AboutBox",
                                   "FormQuinesTeclesControlanElJoc", "FormOpcions"}));
  EXPECT_TRUE(seen.settingsReadBeforeSplashEnds);
  // During the splash: the box without its button strip, still, alone.
  EXPECT_TRUE(seen.splashVisible);
  EXPECT_FALSE(seen.mainVisibleDuringSplash);
  EXPECT_FALSE(seen.okButtonVisible);
  EXPECT_FALSE(seen.timer1);
  EXPECT_FALSE(seen.timer2);
  EXPECT_FALSE(seen.showHint);
  EXPECT_EQ(seen.openDialogRunsDuringSplash, 0);
  // Afterwards: whole again for later use, and the main window shown.
  EXPECT_FALSE(seen.splashVisibleAfter);
  EXPECT_TRUE(seen.okButtonVisibleAfter);
  // The splash is 28 lower than the full box, the height taken off with the button strip.
  EXPECT_EQ(seen.splashHeight, seen.heightAfter - 28);
  EXPECT_TRUE(seen.mainVisibleAfter);
  // The whole program ended: every window destroyed, no message shown.
  EXPECT_EQ(FormPrincipal, nullptr);
  EXPECT_EQ(FormNivellEntradaDAudio, nullptr);
  EXPECT_EQ(AboutBox, nullptr);
  EXPECT_EQ(FormQuinesTeclesControlanElJoc, nullptr);
  EXPECT_EQ(FormOpcions, nullptr);
  EXPECT_TRUE(w.backend.messageBoxes.empty());
}

TEST_F(Startup, MainWindowStandsAtTheTopRightWithItsRightEdgeAtTheMaximisedWidth) {
  watchSplash();
  closeMainWindowAt(kStart + 2500);
  run({});
  EXPECT_EQ(seen.mainTop, 0);
  EXPECT_EQ(seen.mainRight, 1032);
  // The window is 344 wide, so its left edge is at 1032 - 344 = 688.
  EXPECT_EQ(seen.mainLeft, 688);
  std::vector<std::string> placed = w.desktop.log({"SetWindowPos"});
  // An ASSERT, because front() on an empty list is undefined.
  ASSERT_FALSE(placed.empty());
  EXPECT_EQ(placed.front(), "SetWindowPos 0x1001 688,0");
}

TEST_F(Startup, WithoutAProgramTheOpenDialogAsksForOneRightAfterTheSplash) {
  // At the very tick the splash ends the dialog must not have run yet; by the end of the run it
  // has run once.
  w.backend.at(kStart + 2000,
               [this] { seen.openDialogRunsDuringSplash = w.backend.openDialogRuns; });
  closeMainWindowAt(kStart + 5000);
  // An option alone names no program, so start-up behaves as it does without arguments.
  run({"/f"});
  EXPECT_EQ(seen.openDialogRunsDuringSplash, 0);
  EXPECT_EQ(w.backend.openDialogRuns, 1);
  EXPECT_TRUE(w.desktop.log({"WinExec"}).empty());
}

struct ProgramCase {
  const char* what;
  std::vector<std::string> arguments;
  std::string launched;
};

class StartupProgram : public Startup,
                       public ::testing::WithParamInterface<ProgramCase> {};

TEST_P(StartupProgram, CarregaJocGetsTheProgramAfterTheSplash) {
  // Answers the modal keys dialog by clicking its BitBtn1, so that start-up can go on without a
  // user.
  w.backend.onModal = [](forms::Form&) {
    FormQuinesTeclesControlanElJoc->BitBtn1->userClick();
  };
  closeMainWindowAt(kStart + 6000);
  run(GetParam().arguments);
  EXPECT_EQ(w.backend.openDialogRuns, 0);
  // Comparing the whole list also proves that the game is launched only once.
  EXPECT_EQ(w.desktop.log({"WinExec"}),
            std::vector<std::string>{"WinExec \"" + GetParam().launched + "\" 8"});
  // Collects the tick of every launch, to show that it comes exactly at the end of the splash and
  // not before.
  std::vector<std::uint32_t> ticks;
  for (const desktop::fake::Call& call : w.desktop.calls())
    if (call.text.rfind("WinExec", 0) == 0) ticks.push_back(call.tick);
  EXPECT_EQ(ticks, std::vector<std::uint32_t>{kStart + 2000});
  EXPECT_EQ(LiniaOrdres, GetParam().launched);
}

// The arguments are joined with single blanks and put in upper case. In PathWithBlanks the first
// three form one path, and the last, a blank and a tab, leaves nothing at the end of the line.
INSTANTIATE_TEST_SUITE_P(
    Lines, StartupProgram,
    ::testing::Values(ProgramCase{"LowerCase", {"joc.exe"}, "JOC.EXE"},
                      ProgramCase{"WithArguments", {"joc.exe", "/f"}, "JOC.EXE /F"},
                      ProgramCase{"PathWithBlanks",
                                  {"C:\\Jocs", "de", "taula\\joc.exe", " \t"},
                                  "C:\\JOCS DE TAULA\\JOC.EXE"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Startup, SavedSpanishIsAppliedBeforeTheSplash) {
  w.desktop.files["Quirvenc.ini"] = "[Quirvenc]\nLlengua=CASTELLANO\n";
  bool spanishDuringSplash = false;
  // Looks 500 ms into the splash, so the language must have been applied by then. The local flag
  // is captured by reference, which works because run() returns before it goes out of scope.
  w.backend.at(kStart + 500,
               [&] { spanishDuringSplash = FormPrincipal->MenuCastellano->checked(); });
  closeMainWindowAt(kStart + 2500);
  run({});
  EXPECT_TRUE(spanishDuringSplash);
}

TEST_F(Startup, FailureDuringStartUpShowsErrorEnIniciAndEndsTheProgram) {
  // The exception comes out of the launch, after the windows exist, so the catch-all has real
  // windows to clean up.
  w.desktop.onWinExec = [](const std::string&) {
    throw std::runtime_error("launch failed");
  };
  // No close is scheduled: the failure itself must end the program, and the result is still 0.
  EXPECT_EQ(run({"joc.exe"}), 0);
  ASSERT_EQ(w.backend.messageBoxes.size(), 1u);
  EXPECT_EQ(w.backend.messageBoxes[0].text, "Error en Inici");
  EXPECT_EQ(w.backend.messageBoxes[0].caption, "Quirvenc");
  EXPECT_EQ(FormPrincipal, nullptr);
  EXPECT_TRUE(w.application.forms().empty());
}

TEST_F(Startup, ClosingWithAKeyHeldReleasesItAndNothingStepsWhileTheWindowsGo) {
  // The simulated launch makes a window titled "Joc" appear, the title given in the keys dialog
  // below.
  w.desktop.onWinExec = [this](const std::string&) { w.desktop.addWindow("Joc"); };
  // Ticks the left arrow as a key in use, and the Para button, which selects hold mode, so that
  // the click below leaves the arrow down.
  game_setup::answerKeyDialog(
      w, {.tick = {"CheckBoxEsquerra", "CheckBoxBotoPara"}, .title = "Joc"});
  w.backend.at(kStart + 8000, [] {
    FormPrincipal->SpinEditTempsTimer->userSetText("1");  // a step every 100 ms
    FormPrincipal->SpeedButtonEsquerra->userClick();      // left arrow held
  });
  // The close comes 50 ms after the step was set to 100 ms, so steps would fall due during the
  // shutdown if the scan kept running.
  closeMainWindowAt(kStart + 8050);
  run({"joc.exe"});

  EXPECT_TRUE(w.desktop.heldKeys().empty());
  // Keeps the tick of the last call of each kind. Both start at 0, so a run without any scan step
  // passes the comparison below.
  std::uint32_t lastKey = 0, lastStep = 0;
  for (const desktop::fake::Call& call : w.desktop.calls()) {
    if (call.text.rfind("keybd_event", 0) == 0) lastKey = call.tick;
    if (call.text.rfind("SetCursorPos", 0) == 0) lastStep = call.tick;
  }
  // Closing the game ends with its Return tap; the input level dialog's
  // destruction then still waits a second, in which no step may come.
  EXPECT_GE(w.now(), lastKey + 1000);
  // At least 1000 ms pass after the last key event, room for about ten steps of 100 ms. A step in
  // that time would have a later tick than lastKey.
  EXPECT_LE(lastStep, lastKey);
  EXPECT_TRUE(w.backend.messageBoxes.empty());
}

// --- the main window's creation handler ---

struct PlacementCase {
  // The width of a maximised window, which can differ from case to case; `left` is this value less
  // the window's own 344.
  int maximizedWidth;
  int left;
};

class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, RightEdgeAtTheMaximisedWidthAndTopAtZero) {
  testing_world::World w;
  w.desktop.maximizedWidth = GetParam().maximizedWidth;
  w.createWindows();
  EXPECT_EQ(FormPrincipal->left(), GetParam().left);
  EXPECT_EQ(FormPrincipal->top(), 0);
  EXPECT_EQ(FormPrincipal->windowRect().right, GetParam().maximizedWidth);
  // The client area, 338, is narrower than the 344 of the whole window, so the two must not be
  // mixed when working out positions.
  EXPECT_EQ(FormPrincipal->clientWidth(), 338);  // size kept
}

// 1928 - 344 gives 1584. With 344 the window fills the whole width and its left edge is at 0.
INSTANTIATE_TEST_SUITE_P(Widths, Placement,
                         ::testing::Values(PlacementCase{1032, 688},
                                           PlacementCase{1928, 1584},
                                           PlacementCase{344, 0}));

TEST(FormCreate, SetsTheScanStateAndTheStepFromTheSpinEdit) {
  testing_world::World w;
  w.createWindows();
  EXPECT_EQ(FormPrincipal->TeclaPremuda, 0);
  EXPECT_EQ(FormPrincipal->PrimerItem, 0);
  // The items run from 0 to 5 inclusive, six in all.
  EXPECT_EQ(FormPrincipal->DarrerItem, 5);
  EXPECT_EQ(FormPrincipal->ItemActual, 0);
  EXPECT_EQ(FormPrincipal->EstatAccio, 0);
  EXPECT_EQ(FormPrincipal->TitolJoc, "");
  EXPECT_EQ(FormPrincipal->TimerEscaneig->interval(),
            1200u);  // 12 tenths, not the designed 800
  // Creation sets the length of the step but does not start the scan.
  EXPECT_FALSE(FormPrincipal->TimerEscaneig->enabled());
}

// A desktop on which the main window's rectangle cannot be read.
struct BrokenDesktop : desktop::fake::FakeDesktop {
  using FakeDesktop::FakeDesktop;
  bool GetWindowRect(desktop::WindowHandle window, desktop::Rect& rect) override {
    // Only the main window's query throws; the others go to the normal fake. The null test covers
    // queries made before the main window exists.
    if (FormPrincipal && window == FormPrincipal->handle())
      throw std::runtime_error("no rectangle");
    return FakeDesktop::GetWindowRect(window, rect);
  }
};

TEST(FormCreate, FailureShowsErrorEnCreateSkipsTheRestAndCreationGoesOn) {
  // Declared before the world so that it is destroyed after it, but left empty because building it
  // needs the world's windows and clock.
  std::optional<BrokenDesktop> broken;  // outlives the run
  testing_world::World w;
  broken.emplace(w.ownWindows, [&w] { return w.now(); });
  // Must come before createWindows, since the main window's creation handler is what has to meet
  // the failure.
  desktop::InstallDesktop(&*broken);
  w.createWindows();
  ASSERT_FALSE(w.backend.messageBoxes.empty());
  EXPECT_EQ(w.backend.messageBoxes[0].text, "Error en Create");
  EXPECT_EQ(w.backend.messageBoxes[0].caption, "Quirvenc");
  // 454 and the 800 below are the designed values: the handler stopped before it could replace
  // either.
  EXPECT_EQ(FormPrincipal->left(), 454);                      // not moved
  EXPECT_EQ(FormPrincipal->TimerEscaneig->interval(), 800u);  // the step not set
  EXPECT_NE(FormQuinesTeclesControlanElJoc, nullptr);         // the other windows follow
}

TEST(FormKeyPress, LeavesTheCharacterAsItIs) {
  testing_world::World w;
  w.createWindows();
  char key = 'a';
  // The handler receives the character by reference and could change it; the check is that it does
  // not.
  FormPrincipal->FormKeyPress(nullptr, key);
  EXPECT_EQ(key, 'a');
}

}  // namespace
