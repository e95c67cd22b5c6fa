// SPDX-License-Identifier: GPL-3.0-or-later
// The input level dialog: its creation (format, hint, corner), the threshold's
// track bar, the level bar, its two buttons, and the end of capture at exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/behaviour/SoundBuffers.h"
#include "tests/behaviour/World.h"

namespace {

using sound_buffers::withPeak;

// Base for the dialog's tests. It creates the windows but leaves the voice switch off, so a test
// that needs capture calls turnSwitchOn first. The helpers work through the menu, as a user would,
// so the menu's effects on the scan take part too.
struct LevelDialog : ::testing::Test {
  testing_world::World w;

  LevelDialog() { w.createWindows(); }

  // A failed ASSERT leaves just this helper, not the test that called it; the test carries on,
  // already marked as failed.
  void turnSwitchOn() {
    w.chooseMenu("PopupMenuFuncionaAmbVeu");
    ASSERT_TRUE(FormPrincipal->PopupMenuFuncionaAmbVeu->checked());
  }
  void showDialog() { w.chooseMenu("PopupMenuControlDelVolumDelMicrfon"); }
  // Delivering the buffer and handling it are two steps: the program reacts when its messages are
  // processed, so without that call the bar would still show the earlier state. Delivery is
  // asserted because a refused buffer would otherwise look like silence.
  void hear(int level) {
    ASSERT_TRUE(w.desktop.deliverBuffer(withPeak(level)));
    w.application.processMessages();
  }
  int bar() const { return FormNivellEntradaDAudio->ProgressBarVolum->position(); }
};

TEST_F(LevelDialog, CreationFixesTheFormatAndTheThreshold) {
  EXPECT_EQ(LongitudBuffer, 1024);
  EXPECT_EQ(Capcalera1.dwBufferLength, 1024u);
  EXPECT_EQ(Capcalera2.dwBufferLength, 1024u);
  // The threshold variable, the track bar's position and the number in its hint are three copies
  // of one value and must agree from the start, before anyone has moved the bar.
  EXPECT_EQ(Llindar, 30);
  EXPECT_EQ(ComptadorRepos, 0);
  EXPECT_EQ(FormNivellEntradaDAudio->TrackBar1->position(), 30);
  EXPECT_EQ(FormNivellEntradaDAudio->TrackBar1->hint(),
            "Valor minim del senyal que provoca efecte = 30");
  EXPECT_FALSE(FormNivellEntradaDAudio->visible());
}

TEST_F(LevelDialog, CreationPutsTheDialogInTheCornerAboveTheTaskBar) {
  // Outer size: 238 x 103 client plus the frame; the corner is that of a
  // maximised window (1032 x 746 on the fake screen).
  desktop::Rect r = FormNivellEntradaDAudio->windowRect();
  // The frame adds 6 to the client width of 238 and 27 to the client height of 103. With the right
  // and bottom edges at 1032 and 746, the upper left corner falls at 1032 - 244 = 788 and 746 -
  // 130 = 616, the position in the call expected below.
  EXPECT_EQ(r.width(), 244);
  EXPECT_EQ(r.height(), 130);
  EXPECT_EQ(r.right, 1032);
  EXPECT_EQ(r.bottom, 746);
  const std::string move = "SetWindowPos " +
                           desktop::fake::hex(FormNivellEntradaDAudio->handle()) +
                           " 788,616";
  auto log = w.desktop.log({"SetWindowPos"});
  // Searches for the call instead of comparing the whole log, since creating the windows may
  // position others too.
  EXPECT_NE(std::find(log.begin(), log.end(), move), log.end());
}

TEST_F(LevelDialog, TrackBarSetsTheThresholdAndItsHint) {
  auto* trackBar = FormNivellEntradaDAudio->TrackBar1;
  // None of the values is the initial 30, so each round is a real change. Zero is among them to
  // show that it is taken as a threshold like the others.
  for (int value : {75, 0, 128}) {
    trackBar->userSetPosition(value);
    EXPECT_EQ(Llindar, value);
    EXPECT_EQ(trackBar->hint(),
              "Valor minim del senyal que provoca efecte = " + std::to_string(value));
  }
}

TEST_F(LevelDialog, BarMovesOnlyWhileShownAndTancarResetsIt) {
  turnSwitchOn();
  FormNivellEntradaDAudio->TrackBar1->userSetPosition(128);  // no sound selects
  hear(40);
  EXPECT_EQ(bar(), 0);  // hidden

  showDialog();
  ASSERT_TRUE(FormNivellEntradaDAudio->visible());
  hear(40);
  EXPECT_EQ(bar(), 40);
  hear(90);
  EXPECT_EQ(bar(), 90);

  FormNivellEntradaDAudio->BitBtn1->userClick();  // "&Tancar"
  EXPECT_FALSE(FormNivellEntradaDAudio->visible());
  EXPECT_EQ(bar(), 0);
  // Closing the dialog hides the bar but must not end listening, because the voice switch is still
  // on.
  EXPECT_TRUE(w.desktop.waveOpen());  // capture goes on
  // Buffers go on arriving while the dialog is hidden. The bar has to stay at 0, or the old level
  // would flash up when the dialog is next shown.
  hear(60);
  EXPECT_EQ(bar(), 0);

  showDialog();
  EXPECT_EQ(bar(), 0);  // until the next buffer
  hear(20);
  EXPECT_EQ(bar(), 20);
}

TEST_F(LevelDialog, ShowingItResumesTheScanAndNeverTouchesCapture) {
  showDialog();
  EXPECT_TRUE(FormNivellEntradaDAudio->visible());
  EXPECT_TRUE(FormPrincipal->PopupMenuActiu->checked());
  EXPECT_TRUE(FormPrincipal->TimerEscaneig->enabled());
  FormNivellEntradaDAudio->BitBtn1->userClick();
  // The log has not been cleared since the world was made, so this covers creating the windows,
  // showing the dialog and closing it: with the switch off, none of them may make a waveIn call.
  EXPECT_EQ(w.desktop.log({"waveIn"}), std::vector<std::string>{});
}

// One state of the desktop when the button is pressed, with the calls expected in their exact
// order.
struct VolumeControlCase {
  const char* name;
  bool present;
  bool minimised;
  // WinExec reports success with a value above 31. So 33 stands for a program that started, and 2
  // is the code for a file not found.
  std::uint32_t winExecResult;     // what starting a program answers
  std::vector<std::string> calls;  // "{w}" stands for the volume control's handle
};

// googletest finds this by overload and uses it to print the parameter; without it a failure would
// show the raw bytes of the struct.
void PrintTo(const VolumeControlCase& c, std::ostream* os) {
  *os << c.name;
}

// LevelDialog already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class VolumeControl : public LevelDialog,
                      public ::testing::WithParamInterface<VolumeControlCase> {};

TEST_P(VolumeControl, IsBroughtUpOrStarted) {
  const VolumeControlCase& c = GetParam();
  desktop::WindowHandle volume = 0;
  if (c.present) volume = w.desktop.addWindow("volume control", true, c.minimised);
  w.desktop.winExecResult = c.winExecResult;
  // Cleared after the window is added, so the log compared below starts with the button's own
  // calls.
  w.desktop.clearLog();

  FormNivellEntradaDAudio->BitBtn2->userClick();  // "Nivell &Micròfon"

  std::vector<std::string> expected;
  // Taken by value, because the parameter is const and the placeholder has to be replaced. The
  // handle is known only once addWindow has run, which is why the table cannot hold it; 3 is the
  // length of "{w}".
  for (std::string call : c.calls) {
    if (auto at = call.find("{w}"); at != std::string::npos)
      call.replace(at, 3, desktop::fake::hex(volume));
    expected.push_back(call);
  }
  EXPECT_EQ(w.desktop.log(
                {"FindWindowA", "IsIconic", "ShowWindow", "BringWindowToTop", "WinExec"}),
            expected);
  if (c.present) {
    EXPECT_FALSE(w.desktop.window(volume)->iconic);
  }
}

// The first two cases differ in the WinExec result: 33 ends the search after sndvol32.exe, while 2
// leads on to the control panel. When a window is found nothing is started, and ShowWindow comes
// in just for the minimised one, before it is brought to the top.
INSTANTIATE_TEST_SUITE_P(
    States, VolumeControl,
    ::testing::Values(VolumeControlCase{"MissingOldWindows",
                                        false,
                                        false,
                                        33,
                                        {"FindWindowA \"Volume Control\" -> 0x0",
                                         "WinExec \"sndvol32.exe\" 1"}},
                      // Since Vista: no sndvol32.exe (file not found), the recording
                      // devices' panel instead.
                      VolumeControlCase{"MissingWithoutSndvol32",
                                        false,
                                        false,
                                        2,
                                        {"FindWindowA \"Volume Control\" -> 0x0",
                                         "WinExec \"sndvol32.exe\" 1",
                                         "WinExec \"control mmsys.cpl,,1\" 1"}},
                      VolumeControlCase{"Open",
                                        true,
                                        false,
                                        2,
                                        {"FindWindowA \"Volume Control\" -> {w}",
                                         "IsIconic {w}", "BringWindowToTop {w}"}},
                      VolumeControlCase{
                          "Minimised",
                          true,
                          true,
                          2,
                          {"FindWindowA \"Volume Control\" -> {w}", "IsIconic {w}",
                           "ShowWindow {w} 1", "BringWindowToTop {w}"}}),
    [](const auto& info) { return std::string(info.param.name); });

// At exit the device is closed first; the buffers it hands back are announced,
// answered with 0 while the buffers still exist, and only then freed.
TEST_F(LevelDialog, ExitClosesTheDeviceBeforeFreeingTheBuffers) {
  // Gives the game a single key, 37, the left arrow, so that one timer interval brings the scan to
  // item 2. That is asserted because a sound accepted there could press the key, and the log at
  // the end must show that none was pressed.
  TeclesJoc = {0, 37, 0, 0, 0};
  FormQuinesTeclesControlanElJoc->CheckBoxBotoPara->setChecked(false);
  turnSwitchOn();
  w.backend.advance(FormPrincipal->TimerEscaneig->interval());
  ASSERT_EQ(FormPrincipal->ItemActual, 2);
  showDialog();
  // At threshold 100 the level of 77 moves the bar without selecting anything. The threshold then
  // goes back to 30, so the loud buffers filled below would count as a selection if their levels
  // were used.
  FormNivellEntradaDAudio->TrackBar1->userSetPosition(100);
  hear(77);
  ASSERT_EQ(bar(), 77);
  FormNivellEntradaDAudio->TrackBar1->userSetPosition(30);
  // Both buffers the device holds are loud when it is stopped.
  std::fill(Buffer1, Buffer1 + 1024, 255);
  std::fill(Buffer2, Buffer2 + 1024, 255);
  w.desktop.clearLog();

  // Proves that the callback ran. The expectations inside it would otherwise be skipped silently
  // if the shutdown took less than 500 ms.
  bool checked = false;
  const std::uint32_t start = w.now();
  // Looks at the state in the middle of destroyForms, which waits at least 1000 ms on the world's
  // clock: the device is already closed while both buffers still exist.
  w.backend.after(500, [&] {
    checked = true;
    EXPECT_FALSE(w.desktop.waveOpen());
    EXPECT_NE(Buffer1, nullptr);
    EXPECT_NE(Buffer2, nullptr);
    EXPECT_EQ(bar(), 0);  // both notifications handled, each with level 0
  });
  w.application.destroyForms();

  EXPECT_TRUE(checked);
  EXPECT_GE(w.now() - start, 1000u);
  // Exact order, and no keybd_event among the calls: the buffers handed back by the reset pressed
  // no key.
  EXPECT_EQ(w.desktop.log({"waveIn", "keybd_event"}),
            (std::vector<std::string>{"waveInReset", "waveInClose"}));
  EXPECT_EQ(Buffer1, nullptr);
  EXPECT_EQ(Buffer2, nullptr);
  // Mended: a notification after the buffers are freed touches nothing.
  EXPECT_EQ(ValorMaxim(), 0);
  // The count is still the two calls of the shutdown, so asking for the level afterwards gave no
  // buffer back to a device that is gone.
  EXPECT_EQ(w.desktop.log({"waveIn"}).size(), 2u);
}

// The reset and the close are made even though capture was not started in this test, and whatever
// they answer must not reach the user as a message box.
TEST_F(LevelDialog, ExitWithTheSwitchOffStillEndsCaptureQuietly) {
  w.desktop.clearLog();
  w.application.destroyForms();
  EXPECT_EQ(w.desktop.log({"waveIn", "MessageBoxA"}),
            (std::vector<std::string>{"waveInReset", "waveInClose"}));
  EXPECT_TRUE(w.backend.messageBoxes.empty());
  EXPECT_EQ(Buffer1, nullptr);
}

}  // namespace
