// SPDX-License-Identifier: GPL-3.0-or-later
// Raising the game's window before each key event, the held key, and the
// action's tap with its three 10 ms waits and the scan timer held still.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/behaviour/ScanWorld.h"

namespace {

using namespace scan_world;
using desktop::fake::hex;
using desktop::fake::keyDown;
using desktop::fake::keyUp;
using desktop::fake::raiseOf;
using Keystrokes = ScanWorld;

TEST_F(Keystrokes, EveryEventLooksTheWindowUpByTitleAndRaisesIt) {
  FormPrincipal->PremTecla(37);
  FormPrincipal->AllibraTecla(FormPrincipal->TeclaPremuda);
  const std::string lookup = "FindWindowA \"Joc\" -> " + hex(game);
  EXPECT_EQ(w.desktop.log({"FindWindowA", "IsIconic", "BringWindowToTop", "keybd_event"}),
            (std::vector<std::string>{lookup, "IsIconic " + hex(game), raiseOf(game),
                                      keyDown(37), lookup, "IsIconic " + hex(game),
                                      raiseOf(game), keyUp(37)}));
  EXPECT_EQ(FormPrincipal->FinestraJoc, game);
}

TEST_F(Keystrokes, MinimisedGameIsRestoredBeforeTheKey) {
  w.desktop.window(game)->iconic = true;
  FormPrincipal->PremTecla(39);
  EXPECT_EQ(gameSees(), (std::vector<std::string>{"ShowWindow " + hex(game) + " 1",
                                                  raiseOf(game), keyDown(39)}));
  EXPECT_FALSE(w.desktop.window(game)->iconic);
  FormPrincipal->AllibraTecla(FormPrincipal->TeclaPremuda);
}

TEST_F(Keystrokes, ReleasingWithNothingHeldSendsNothing) {
  FormPrincipal->AllibraTecla(40);
  EXPECT_EQ(w.desktop.log(), std::vector<std::string>{});
}

TEST_F(Keystrokes, KeysGoOutEvenWhenNoWindowHasTheTitle) {
  FormPrincipal->TitolJoc = "";
  FormPrincipal->PremTecla(38);
  EXPECT_EQ(FormPrincipal->FinestraJoc, 0u);
  EXPECT_EQ(gameSees(), (std::vector<std::string>{raiseOf(0), keyDown(38)}));
  FormPrincipal->AllibraTecla(FormPrincipal->TeclaPremuda);
  EXPECT_TRUE(w.desktop.heldKeys().empty());
}

struct TitleCase {
  const char* what;
  std::string windowTitle;
  std::string targetTitle;
};

class TargetTitle : public Keystrokes, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(TargetTitle, FindsTheGamesWindowByItsWholeTitle) {
  const desktop::WindowHandle other = w.desktop.addWindow(GetParam().windowTitle);
  FormPrincipal->TitolJoc = GetParam().targetTitle;
  FormPrincipal->PremTecla(37);
  EXPECT_EQ(FormPrincipal->FinestraJoc, other);
  EXPECT_EQ(gameSees(), (std::vector<std::string>{raiseOf(other), keyDown(37)}));
  FormPrincipal->AllibraTecla(FormPrincipal->TeclaPremuda);
}

const std::string kLongTitle =
    "Aventura al castell de Montserrat - nivell 3 de 12 - partida desada";  // 67
                                                                            // characters

INSTANTIATE_TEST_SUITE_P(
    Titles, TargetTitle,
    ::testing::Values(TitleCase{"OtherCase", "Pac-Man", "PAC-MAN"},
                      // A title past 50 characters is held whole and still found.
                      TitleCase{"LongerThan50", kLongTitle, kLongTitle},
                      TitleCase{"Of255", std::string(255, 'x'), std::string(255, 'x')}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Keystrokes, TapWaitsTenMillisecondsThreeTimesWithTheScanHeldStill) {
  useKeys(kAllKeys);
  resume();
  w.backend.advance(600);  // half-way through a step
  w.desktop.clearLog();
  const std::uint32_t start = w.now();
  FormPrincipal->PolsaTecla(32);
  EXPECT_EQ(w.now(), start + 30);
  EXPECT_EQ(gameSees(), (std::vector<std::string>{raiseOf(game), keyDown(32),
                                                  raiseOf(game), keyUp(32)}));
  EXPECT_EQ(ticksOf("BringWindowToTop"), (std::vector<std::uint32_t>{start, start + 20}));
  EXPECT_EQ(ticksOf("keybd_event"), (std::vector<std::uint32_t>{start + 10, start + 30}));
  EXPECT_EQ(FormPrincipal->TeclaPremuda, 0);  // a tap holds nothing

  // The scan goes on one full interval after the tap, not where it was.
  w.backend.advance(2400);
  EXPECT_EQ(ticksOf("SetCursorPos"),
            (std::vector<std::uint32_t>{start + 30 + 1200, start + 30 + 2400}));
}

TEST_F(Keystrokes, TapLeavesTheScanTimerAloneWhileTheScanIsSuspended) {
  useKeys(kAllKeys);
  resume();
  w.chooseMenu("");
  FormPrincipal->PolsaTecla(13);
  EXPECT_FALSE(FormPrincipal->TimerEscaneig->enabled());
  // ...and also when it runs although Actiu is unchecked.
  FormPrincipal->TimerEscaneig->setEnabled(true);
  w.backend.advance(1190);
  w.desktop.clearLog();
  FormPrincipal->PolsaTecla(13);
  EXPECT_EQ(ticksOf("SetCursorPos").size(), 1u);  // a step ran inside the tap
}

TEST_F(Keystrokes, MessagesAreHandledInsideTheTap) {
  useKeys(kAllKeys);
  holdMode(true);
  FormPrincipal->SpeedButtonDreta->setEnabled(true);
  // A click on Dreta lands during the tap's first wait.
  w.backend.after(5, [] { FormPrincipal->SpeedButtonDreta->userClick(); });
  FormPrincipal->FesAccio();
  EXPECT_EQ(gameSees(),
            (std::vector<std::string>{raiseOf(game), raiseOf(game), keyDown(39),
                                      keyDown(32), raiseOf(game), keyUp(32)}));
  // In hold mode the key pressed inside the tap stays held.
  EXPECT_EQ(FormPrincipal->TeclaPremuda, 39);
  FormPrincipal->SpeedButtonParaClick(nullptr);
  EXPECT_TRUE(w.desktop.heldKeys().empty());
}

TEST_F(Keystrokes, ActionInTapModeReleasesAKeyPressedInsideItsTap) {
  useKeys(kAllKeys);
  holdMode(false);
  // Pressed directly inside the wait, as a handler running there would.
  w.backend.after(15, [] { FormPrincipal->PremTecla(40); });
  FormPrincipal->FesAccio();
  EXPECT_EQ(FormPrincipal->TeclaPremuda, 0);
  EXPECT_EQ(FormPrincipal->EstatAccio, 0);
  EXPECT_TRUE(w.desktop.heldKeys().empty());
  const std::vector<std::string> seen = gameSees();
  EXPECT_EQ(seen.back(), keyUp(40));
}

}  // namespace
