// SPDX-License-Identifier: GPL-3.0-or-later
// A game that goes away while one of its keys is held: the key goes up at
// once when the game's program ends, and at the next scan step when its
// window is gone, instead of repeating into whatever window comes next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/behaviour/GameSetup.h"

namespace {

using game_setup::KeyChoice;

class GameGone : public ::testing::Test {
 protected:
  GameGone() {
    w.createWindows();
    game_setup::setUpGame(w, KeyChoice{.tick = {"CheckBoxEsquerra", "CheckBoxBotoPara"}});
    game = w.desktop.FindWindowA(nullptr, "Joc");
    program = w.desktop.LastProgramStarted();
  }

  // Left held in hold mode; the log starts there.
  void holdLeft() {
    FormPrincipal->SpeedButtonEsquerra->userClick();
    ASSERT_EQ(FormPrincipal->TeclaPremuda, desktop::VK_LEFT);
    w.desktop.clearLog();
  }

  std::uint32_t tickOf(const std::string& text) const {
    for (const desktop::fake::Call& call : w.desktop.calls())
      if (call.text == text) return call.tick;
    return 0;
  }
  std::uint32_t firstStepFrom(std::uint32_t tick) const {
    for (const desktop::fake::Call& call : w.desktop.calls())
      if (call.tick >= tick && call.text.rfind("SetCursorPos", 0) == 0) return call.tick;
    return 0;
  }

  testing_world::World w;
  desktop::WindowHandle game = 0;
  std::uintptr_t program = 0;
};

TEST_F(GameGone, TheLaunchedProgramIsWatched) {
  ASSERT_NE(program, 0u);
  EXPECT_EQ(w.desktop.log({"WatchProgram"}),
            std::vector<std::string>{"WatchProgram " + std::to_string(program)});
}

TEST_F(GameGone, KeyGoesUpAsSoonAsTheGamesProgramEnds) {
  holdLeft();
  w.backend.advance(300);
  const std::uint32_t ended = w.now();
  w.desktop.removeWindow(game);
  w.desktop.endProgram(program);
  w.backend.advance(1);
  EXPECT_EQ(w.desktop.log({"keybd_event"}),
            std::vector<std::string>{desktop::fake::keyUp(desktop::VK_LEFT)});
  EXPECT_EQ(tickOf(desktop::fake::keyUp(desktop::VK_LEFT)), ended);
  EXPECT_TRUE(w.desktop.heldKeys().empty());
  EXPECT_EQ(FormPrincipal->TeclaPremuda, 0);
  // The scan no longer waits on Para for a key that is not held.
  EXPECT_EQ(FormPrincipal->EstatAccio, 0);
}

TEST_F(GameGone, AnotherProgramEndingReleasesNothing) {
  FormNivellEntradaDAudio->BitBtn2->userClick();  // starts the volume program
  const std::uintptr_t volume = w.desktop.LastProgramStarted();
  ASSERT_NE(volume, program);
  holdLeft();
  w.desktop.endProgram(volume);
  w.backend.advance(1);
  EXPECT_TRUE(w.desktop.log({"keybd_event"}).empty());
  EXPECT_EQ(FormPrincipal->TeclaPremuda, desktop::VK_LEFT);
}

TEST_F(GameGone, KeyGoesUpAtTheNextScanStepWhenTheWindowIsGone) {
  holdLeft();
  w.backend.advance(100);
  const std::uint32_t removed = w.now();
  w.desktop.removeWindow(game);  // the program lives on (a launcher, say)
  w.backend.advance(1200);
  ASSERT_NE(firstStepFrom(removed), 0u);
  EXPECT_EQ(tickOf(desktop::fake::keyUp(desktop::VK_LEFT)), firstStepFrom(removed));
  EXPECT_TRUE(w.desktop.heldKeys().empty());
  EXPECT_EQ(FormPrincipal->EstatAccio, 0);
  // That step and the next highlight the scan's items again, not Para.
  EXPECT_NE(FormPrincipal->ItemActual, 0);
}

TEST_F(GameGone, AHeldKeyStaysWhileTheWindowIsThere) {
  holdLeft();
  w.backend.advance(5 * 1200);
  EXPECT_TRUE(w.desktop.log({"keybd_event"}).empty());
  EXPECT_EQ(w.desktop.log({"IsWindow"}).size(), 5u);
  EXPECT_EQ(FormPrincipal->TeclaPremuda, desktop::VK_LEFT);
}

// A game that has changed its title: no window has the chosen one, so the
// keys go to the active window, and a held one stays held until Para,
// however many steps pass: no window was found, so none has gone.
TEST(GameNeverFound, AKeyHeldWithoutTheGamesWindowStaysHeld) {
  testing_world::World w;
  w.createWindows();
  game_setup::setUpGame(w, KeyChoice{.tick = {"CheckBoxEsquerra", "CheckBoxBotoPara"}});
  w.desktop.window(w.desktop.FindWindowA(nullptr, "Joc"))->title = "Joc - nivell 2";
  ASSERT_EQ(w.desktop.FindWindowA(nullptr, "Joc"), 0u);
  FormPrincipal->SpeedButtonEsquerra->userClick();
  ASSERT_EQ(FormPrincipal->TeclaPremuda, desktop::VK_LEFT);
  w.desktop.clearLog();
  w.backend.advance(5 * 1200);
  EXPECT_TRUE(w.desktop.log({"keybd_event"}).empty());
  EXPECT_EQ(FormPrincipal->TeclaPremuda, desktop::VK_LEFT);
  EXPECT_EQ(FormPrincipal->ItemActual, 0);  // the scan waits on Para
}

// A game that ends before it could be watched (it failed at once) is
// announced all the same.
TEST(GameGoneEarly, AProgramThatEndedBeforeItWasWatchedIsAnnouncedAtOnce) {
  testing_world::World w;
  w.createWindows();
  game_setup::setUpGame(w, KeyChoice{.tick = {"CheckBoxEsquerra", "CheckBoxBotoPara"}});
  FormPrincipal->SpeedButtonEsquerra->userClick();
  ASSERT_EQ(FormPrincipal->TeclaPremuda, desktop::VK_LEFT);
  const std::uintptr_t program = w.desktop.LastProgramStarted();
  w.desktop.endProgram(program);
  w.desktop.WatchProgram(program, FormPrincipal->handle());
  w.backend.advance(1);
  EXPECT_TRUE(w.desktop.heldKeys().empty());
}

}  // namespace
