// SPDX-License-Identifier: GPL-3.0-or-later
// Closing the game by keystrokes (TancaJoc): Escape to a "Pause" window,
// Alt+F4, Return; nothing when there is no target or the game is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/behaviour/World.h"

namespace {

struct ClosingWorld {
  testing_world::World w;
  ClosingWorld() {
    w.createWindows();
    FormPrincipal->show();
    w.desktop.clearLog();
  }
  // The logged calls starting with one of `prefixes`, each with the time
  // since `start`: "+100 keybd_event down 27".
  std::vector<std::string> timedLog(std::uint32_t start,
                                    const std::vector<std::string>& prefixes) const {
    std::vector<std::string> out;
    for (const desktop::fake::Call& call : w.desktop.calls())
      for (const std::string& prefix : prefixes)
        if (call.text.rfind(prefix, 0) == 0) {
          out.push_back("+" + std::to_string(call.tick - start) + " " + call.text);
          break;
        }
    return out;
  }
};

struct GameClose : ::testing::Test, ClosingWorld {};

std::string at(int offset, const std::string& text) {
  return "+" + std::to_string(offset) + " " + text;
}

// Alt+F4 then Return, each key preceded by raising the game, from `t` on
// (the 500 ms wait before Alt already counted).
std::vector<std::string> altF4ThenReturn(desktop::WindowHandle game, int t) {
  using desktop::fake::keyDown, desktop::fake::keyUp, desktop::fake::raiseOf;
  return {
      at(t, raiseOf(game)),      at(t, keyDown(18)),         at(t, raiseOf(game)),
      at(t + 10, keyDown(115)),  at(t + 20, raiseOf(game)),  at(t + 30, keyUp(115)),
      at(t + 30, raiseOf(game)), at(t + 30, keyUp(18)),      at(t + 530, raiseOf(game)),
      at(t + 540, keyDown(13)),  at(t + 550, raiseOf(game)), at(t + 560, keyUp(13))};
}

// The game takes the Escape from its queue later; its main window is raised
// only once the pause window has gone (or half a second has passed), so the
// Escape cannot end up there.
TEST(GameCloseWithAPauseWindow, EscapeGoesToThePauseWindowBeforeTheGameIsRaised) {
  struct Case {
    int pauseClosesAt;  // ms after the start of the closing; 0: it stays open
    int gameRaisedAt;
  };
  const Case cases[] = {{135, 140}, {100, 100}, {0, 600}};
  for (const Case& c : cases) {
    ClosingWorld fixture;
    testing_world::World& w = fixture.w;
    const desktop::WindowHandle game = w.desktop.addWindow("Joc");
    const desktop::WindowHandle pause = w.desktop.addWindow("Pause");  // any program's
    FormPrincipal->TitolJoc = "Joc";
    const std::uint32_t start = w.now();
    if (c.pauseClosesAt)
      w.backend.at(start + c.pauseClosesAt, [&] { w.desktop.removeWindow(pause); });
    FormPrincipal->TancaJoc();

    std::vector<std::string> expected = {
        at(0, desktop::fake::raiseOf(pause)), at(100, desktop::fake::keyDown(27)),
        at(100, desktop::fake::keyUp(27)),
        at(c.gameRaisedAt, desktop::fake::raiseOf(game))};
    for (const std::string& s : altF4ThenReturn(game, c.gameRaisedAt + 500))
      expected.push_back(s);
    EXPECT_EQ(fixture.timedLog(start, {"BringWindowToTop", "keybd_event"}), expected)
        << "pause closing at " << c.pauseClosesAt;
    EXPECT_EQ(FormPrincipal->TitolJoc, "");
    EXPECT_TRUE(w.desktop.heldKeys().empty());
  }
}

TEST_F(GameClose, WithoutAPauseWindowAltF4FollowsHalfASecondAfterRaisingTheGame) {
  const desktop::WindowHandle game = w.desktop.addWindow("Joc");
  FormPrincipal->TitolJoc = "joc";  // titles match without regard to case
  const std::uint32_t start = w.now();
  FormPrincipal->TancaJoc();

  std::vector<std::string> expected = {at(0, desktop::fake::raiseOf(game))};
  for (const std::string& s : altF4ThenReturn(game, 500)) expected.push_back(s);
  EXPECT_EQ(timedLog(start, {"BringWindowToTop", "keybd_event"}), expected);
  EXPECT_EQ(w.desktop.log({"FindWindowA \"Pause\""}),
            std::vector<std::string>{"FindWindowA \"Pause\" -> 0x0"});
  EXPECT_EQ(FormPrincipal->TitolJoc, "");
}

TEST_F(GameClose, NoTargetSendsNothing) {
  w.desktop.addWindow("Joc");
  FormPrincipal->TancaJoc();
  EXPECT_TRUE(w.desktop.log().empty());
}

TEST_F(GameClose, VanishedGameSendsNothingAndKeepsTheStaleTitle) {
  w.desktop.addWindow("Pause");
  FormPrincipal->TitolJoc = "Joc";
  FormPrincipal->TancaJoc();
  EXPECT_EQ(w.desktop.log(), std::vector<std::string>{"FindWindowA \"Joc\" -> 0x0"});
  EXPECT_EQ(FormPrincipal->TitolJoc, "Joc");
}

TEST_F(GameClose, HeldKeyIsReleasedFirstEvenWithoutATarget) {
  FormPrincipal->PremTecla(desktop::VK_LEFT);
  w.desktop.clearLog();
  FormPrincipal->TancaJoc();
  EXPECT_EQ(w.desktop.log({"keybd_event"}),
            std::vector<std::string>{desktop::fake::keyUp(desktop::VK_LEFT)});
  EXPECT_EQ(FormPrincipal->TeclaPremuda, 0);
  EXPECT_TRUE(w.desktop.heldKeys().empty());
}

TEST_F(GameClose, HeldKeyIsReleasedBeforeTheGameIsClosed) {
  w.desktop.addWindow("Joc");
  FormPrincipal->TitolJoc = "Joc";
  FormPrincipal->PremTecla(desktop::VK_DOWN);
  w.desktop.clearLog();
  FormPrincipal->TancaJoc();
  std::vector<std::string> keys = w.desktop.log({"keybd_event"});
  ASSERT_GE(keys.size(), 2u);
  EXPECT_EQ(keys[0], desktop::fake::keyUp(desktop::VK_DOWN));
  EXPECT_EQ(keys[1], desktop::fake::keyDown(desktop::VK_MENU));
}

// Alt+F4 and Return would close or confirm whatever else is in front; they
// go only to the game's window.
TEST(GameCloseOnlyToTheGame, KeysGoOutOnlyWhileTheGameIsThereAndRaised) {
  struct Case {
    const char* when;
    bool pauseOpen;
    int gameGoneAt;  // ms after the start of the closing; -1: it stays
    bool raisable;
    std::vector<std::string> keys;
  };
  using desktop::fake::keyDown, desktop::fake::keyUp;
  const Case cases[] = {
      {"gone while its pause window closes", true, 50, true, {keyDown(27), keyUp(27)}},
      {"cannot be raised", false, -1, false, {}},
      {"gone during the wait before Alt", false, 300, true, {}},
      {"closed by Alt+F4 without asking",
       false,
       540,
       true,
       {keyDown(18), keyDown(115), keyUp(115), keyUp(18)}},
  };
  for (const Case& c : cases) {
    ClosingWorld fixture;
    testing_world::World& w = fixture.w;
    const desktop::WindowHandle game = w.desktop.addWindow("Joc");
    w.desktop.window(game)->raisable = c.raisable;
    if (c.pauseOpen) w.desktop.addWindow("Pause");
    FormPrincipal->TitolJoc = "Joc";
    if (c.gameGoneAt >= 0)
      w.backend.at(w.now() + c.gameGoneAt, [&] { w.desktop.removeWindow(game); });
    FormPrincipal->TancaJoc();
    EXPECT_EQ(w.desktop.log({"keybd_event"}), c.keys) << c.when;
    EXPECT_TRUE(w.desktop.heldKeys().empty()) << c.when;
  }
}

// A key a click holds down while the pause window is waited for goes up even
// when the game is gone by then and nothing else is sent.
TEST(GameCloseOnlyToTheGame, KeyHeldByAClickGoesUpWhenTheGameHasGone) {
  ClosingWorld fixture;
  testing_world::World& w = fixture.w;
  const desktop::WindowHandle game = w.desktop.addWindow("Joc");
  w.desktop.addWindow("Pause");
  FormPrincipal->TitolJoc = "Joc";
  FormPrincipal->SpeedButtonEsquerra->setEnabled(true);
  w.backend.at(w.now() + 150, [&] {
    FormPrincipal->SpeedButtonEsquerra->userClick();  // hold mode: Left stays down
    w.desktop.removeWindow(game);
  });
  FormPrincipal->TancaJoc();
  EXPECT_TRUE(w.desktop.heldKeys().empty());
  EXPECT_EQ(
      w.desktop.log({"keybd_event down"}),
      (std::vector<std::string>{desktop::fake::keyDown(27), desktop::fake::keyDown(37)}));
}

// A click on a button during the closing waits presses a key of its own (in
// hold mode it stays down); closing must not leave it down once it is done.
TEST(GameCloseDuringAClick, KeyPressedByAClickDuringTheClosingIsReleased) {
  struct Case {
    int clickAt;  // ms after the start of the closing
    const char* when;
    bool pauseOpen = false;  // a "Pause" window that stays open
  };
  const Case cases[] = {{300, "before Alt"},
                        {615, "during the F4 tap"},
                        {900, "before Return"},
                        {150, "while the pause window is waited for", true}};
  for (const Case& c : cases) {
    testing_world::World world;
    world.createWindows();
    FormPrincipal->show();
    world.desktop.addWindow("Joc");
    if (c.pauseOpen) world.desktop.addWindow("Pause");
    FormPrincipal->TitolJoc = "Joc";
    FormPrincipal->SpeedButtonEsquerra->setEnabled(true);
    ASSERT_TRUE(FormQuinesTeclesControlanElJoc->CheckBoxBotoPara->checked());
    bool clicked = false;
    world.backend.at(world.now() + c.clickAt, [&] {
      FormPrincipal->SpeedButtonEsquerra->userClick();
      clicked = true;
    });
    FormPrincipal->TancaJoc();
    EXPECT_TRUE(clicked) << c.when;
    EXPECT_TRUE(world.desktop.heldKeys().empty()) << c.when;
    EXPECT_EQ(FormPrincipal->TeclaPremuda, 0) << c.when;
    std::vector<std::string> keys = world.desktop.log({"keybd_event"});
    EXPECT_NE(std::find(keys.begin(), keys.end(), desktop::fake::keyUp(desktop::VK_LEFT)),
              keys.end())
        << c.when;
  }
}

}  // namespace
