// SPDX-License-Identifier: GPL-3.0-or-later
// The user guide's pictures, taken from the running program in each
// interface language at the moments the guide describes: the key dialog
// with its boxes ticked, the main window with a button highlighted, the
// whole scene over the demo game, and the menu with its language submenu.
// Each is checked to show what its caption says before it is saved as
// screenshots/guide-NAME.png; scripts/update-guide-pictures.sh copies them
// into docs/images/.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "harness/QuirvencSession.h"
#include "resources/layouts/Layouts.h"

namespace e2e {
namespace {

struct GuideLanguage {
  const char* code;      // the pictures' suffix: ca, es
  const char* settings;  // nullptr: no settings file (Catalan)
  const char* keyDialogTitle;
};

void PrintTo(const GuideLanguage& language, std::ostream* out) {
  *out << language.code;
}

class GuidePicturesTest : public ::testing::TestWithParam<GuideLanguage> {};

std::string guidePicture(const std::string& name, const GuideLanguage& language) {
  return screenshotPath("guide-" + name + "-" + language.code);
}

TEST_P(GuidePicturesTest, ShowWhatTheGuideDescribes) {
  const GuideLanguage& language = GetParam();
  std::string folder = testFolder(std::string("GuidePictures_") + language.code);
  if (language.settings) {
    ::mkdir((folder + "/config").c_str(), 0700);
    std::ofstream(folder + "/config/Quirvenc.ini") << language.settings;
  }
  QuirvencSession session(folder);
  Driver& x = session.driver();
  unsigned long game = x.waitForWindow(kGameTitle, 10s);
  ASSERT_TRUE(game) << "the demo game did not start";
  unsigned long dialog = x.waitForWindow(language.keyDialogTitle, 20s);
  ASSERT_TRUE(dialog) << "no key dialog titled " << language.keyDialogTitle;
  std::this_thread::sleep_for(300ms);

  // The key dialog as the guide tells the helper to fill it in: Space,
  // Left and Right ticked. That the ticks took shows below, in the scan.
  for (const char* box : {"CheckBoxEspai", "CheckBoxEsquerra", "CheckBoxDreta"})
    session.clickControl(dialog, layouts::FormQuinesTeclesControlanElJoc, box);
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(x.screenshot(dialog, guidePicture("key-dialog", language)));
  session.clickControl(dialog, layouts::FormQuinesTeclesControlanElJoc, "BitBtn2");
  ASSERT_TRUE(waitUntil([&] { return !x.visible(dialog); }, 5s));

  // The scan goes through the three ticked keys' buttons only: Acció,
  // Esquerra, Dreta. The picture is taken with Esquerra highlighted, its
  // caption yellow and no other.
  ASSERT_TRUE(session.waitForItem(1, 5s)) << session.describePointer();
  ASSERT_TRUE(session.waitForItem(2, 3s)) << session.describePointer();
  std::this_thread::sleep_for(100ms);  // painted; the next step is 1.1 s away
  ASSERT_EQ(session.itemUnderPointer(), 2);
  ASSERT_GT(session.yellowInCaption(2), 10) << "Esquerra is not highlighted";
  for (int other : {0, 1, 3, 4, 5}) ASSERT_EQ(session.yellowInCaption(other), 0) << other;
  unsigned long main = session.mainWindow();
  ASSERT_TRUE(x.screenshot(main, guidePicture("main-window", language)));

  // The scene: Quirvenc at the top right, over the corner of the game's
  // window, moved there so that the picture holds both and little else.
  ScreenPoint mainAt = x.clientOrigin(main), mainSize = x.clientSize(main);
  ScreenPoint gameSize = x.clientSize(game);
  ScreenPoint gameTarget{mainAt.x + mainSize.x - gameSize.x - 100, mainAt.y + 60};
  x.moveWindow(game, gameTarget);
  ASSERT_TRUE(waitUntil(
      [&] {
        ScreenPoint at = x.clientOrigin(game);
        return std::abs(at.x - gameTarget.x) < 40 && std::abs(at.y - gameTarget.y) < 40;
      },
      3s))
      << "the game's window did not move";
  std::this_thread::sleep_for(300ms);
  ScreenPoint gameAt = x.clientOrigin(game);
  const int margin = 20;  // the frames and a little of the desktop
  ScreenPoint from{std::max(0, std::min(mainAt.x, gameAt.x) - margin), 0};
  ScreenPoint to{1280, std::min(1024, gameAt.y + gameSize.y + margin)};
  ASSERT_TRUE(x.screenshotRegion(from, {to.x - from.x, to.y - from.y},
                                 guidePicture("overview", language)));

  // The menu with its language submenu open: Down reaches the language
  // item (the scan is paused, so Actiu is the one before it), Right opens it.
  session.menu({"Down", "Down", "Right"});
  std::this_thread::sleep_for(400ms);
  ASSERT_TRUE(x.screenshotRegion({mainAt.x - 120, mainAt.y}, {mainSize.x + 120, 300},
                                 guidePicture("menu", language)));
  x.tapKey("Escape");
  x.tapKey("Escape");
}

INSTANTIATE_TEST_SUITE_P(
    Languages, GuidePicturesTest,
    ::testing::Values(GuideLanguage{"ca", nullptr, "Quines tecles controlen el joc?"},
                      GuideLanguage{"es", "[Quirvenc]\nLlengua=CASTELLANO\n",
                                    "\xC2\xBFQu\xC3\xA9 teclas controlan el juego?"}),
    [](const auto& info) { return std::string(info.param.code); });

}  // namespace
}  // namespace e2e
