// SPDX-License-Identifier: GPL-3.0-or-later
// A window that covers Quirvenc's buttons for good: the held key goes up
// (Para cannot be reached), and the helper is told once, in the interface
// language, for as long as it stays covered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/behaviour/GameSetup.h"

namespace {

using game_setup::KeyChoice;

class Covered : public ::testing::Test {
 protected:
  Covered() {
    w.createWindows();
    game_setup::setUpGame(w, KeyChoice{.tick = {"CheckBoxEsquerra", "CheckBoxBotoPara"}});
    FormPrincipal->SpeedButtonEsquerra->userClick();
    w.desktop.clearLog();
  }
  std::size_t boxes() const { return w.backend.messageBoxes.size(); }

  testing_world::World w;
};

TEST_F(Covered, TheHeldKeyGoesUpAndTheHelperIsToldOnce) {
  ASSERT_EQ(FormPrincipal->TeclaPremuda, desktop::VK_LEFT);
  w.desktop.covered = true;
  w.backend.advance(1200);
  EXPECT_EQ(w.desktop.log({"keybd_event"}),
            std::vector<std::string>{desktop::fake::keyUp(desktop::VK_LEFT)});
  EXPECT_TRUE(w.desktop.heldKeys().empty());
  ASSERT_EQ(boxes(), 1u);
  EXPECT_EQ(w.backend.messageBoxes[0].caption, "Quirvenc");
  EXPECT_EQ(w.backend.messageBoxes[0].text.rfind("Quirvenc no pot quedar per damunt", 0),
            0u);

  w.backend.advance(5 * 1200);  // still covered
  EXPECT_EQ(boxes(), 1u);

  // Uncovered, then covered again: told again.
  w.desktop.covered = false;
  w.backend.advance(1200);
  w.desktop.covered = true;
  w.backend.advance(1200);
  EXPECT_EQ(boxes(), 2u);
}

TEST_F(Covered, TheMessageIsInTheInterfaceLanguage) {
  w.chooseMenu("MenuCastellano");
  w.chooseMenu("PopupMenuActiu");  // the menu paused the scan
  w.desktop.covered = true;
  w.backend.advance(1200);
  ASSERT_EQ(boxes(), 1u);
  EXPECT_EQ(
      w.backend.messageBoxes[0].text.rfind("Quirvenc no puede quedar por encima", 0), 0u);
}

TEST_F(Covered, NothingHappensWhileUncovered) {
  w.backend.advance(5 * 1200);
  EXPECT_EQ(boxes(), 0u);
  EXPECT_EQ(FormPrincipal->TeclaPremuda, desktop::VK_LEFT);
}

}  // namespace
