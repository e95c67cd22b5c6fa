// SPDX-License-Identifier: GPL-3.0-or-later
// The four windows as real X windows: sizes and places of the layouts, the
// small main window, the credits box and the input level dialog from the
// menu. Screenshots of each are saved for review.
#include <gtest/gtest.h>

#include <thread>

#include "harness/QuirvencSession.h"
#include "resources/layouts/Layouts.h"

namespace e2e {
namespace {

TEST(WindowsTest, MenuOpensTheSmallWindowTheCreditsBoxAndTheInputLevelDialog) {
  QuirvencSession session(testFolder("Windows"));
  Driver& x = session.driver();
  ASSERT_TRUE(session.chooseKeys({"CheckBoxEsquerra", "CheckBoxDreta"}, false));
  unsigned long main = x.waitForWindow(kMainTitle, 5s);
  ASSERT_TRUE(main);

  // The main window: 338 x 84, top right, stays on top.
  ScreenPoint size = x.clientSize(main);
  EXPECT_EQ(size.x, 338);
  EXPECT_EQ(size.y, 84);
  ScreenPoint origin = x.clientOrigin(main);
  EXPECT_GE(origin.x + 338, 1280 - 8) << "not at the right edge";
  EXPECT_LE(origin.y, 40) << "not at the top";
  x.screenshot(main, screenshotPath("main-window-normal"));

  // Small window: a strip along the top of the buttons.
  session.menu({"f"});
  ASSERT_TRUE(waitUntil([&] { return x.clientSize(main).y < 40; }, 3s))
      << "height " << x.clientSize(main).y;
  std::this_thread::sleep_for(300ms);
  x.screenshot(main, screenshotPath("main-window-small"));
  // Only the buttons' strip shows now: right-click on Para, disabled in tap
  // mode, so the click selects nothing.
  session.menu({"f"}, {28, 8});
  ASSERT_TRUE(waitUntil([&] { return x.clientSize(main).y >= 80; }, 3s))
      << "height " << x.clientSize(main).y;

  // Credits box, modal, from "Parlant de...".
  session.menu({"p"});
  unsigned long credits = x.waitForWindow("Parlant de...", 5s);
  ASSERT_TRUE(credits);
  EXPECT_EQ(x.clientSize(credits).x, 305);
  EXPECT_EQ(x.clientSize(credits).y, 377);
  std::this_thread::sleep_for(700ms);
  x.screenshot(credits, screenshotPath("credits-box"));
  x.tapKey("Return");  // OKButton is the box's default button
  ASSERT_TRUE(waitUntil([&] { return !x.visible(credits); }, 3s));

  // Input level dialog, modeless, from "Control del volum del micròfon...":
  // two items share the accelerator v, so the second press moves to it.
  session.menu({"v", "v", "Return"});
  unsigned long level = x.waitForWindow("Nivell d'entrada d'audio", 5s);
  ASSERT_TRUE(level);
  EXPECT_EQ(x.clientSize(level).x, 238);
  EXPECT_EQ(x.clientSize(level).y, 103);
  std::this_thread::sleep_for(500ms);
  x.screenshot(level, screenshotPath("input-level-dialog"));
  session.clickControl(level, layouts::FormNivellEntradaDAudio, "BitBtn1");  // Tancar
  EXPECT_TRUE(waitUntil([&] { return !x.visible(level); }, 3s));
}

}  // namespace
}  // namespace e2e
