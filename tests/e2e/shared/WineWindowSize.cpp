// SPDX-License-Identifier: GPL-3.0-or-later
// The windows of the Windows build at a size of their own (the option
// Mida) and on a 150 % display (144 DPI, a fresh prefix), under wine:
// quirvenc.exe is system-DPI aware and scales its layouts itself, so wine,
// which scales nothing, shows them as Windows does. The main window is
// checked from the screen's pixels; the windows are photographed for a
// person to look at, in the screenshots folder.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <thread>

#include "harness/Contrast.h"
#include "harness/QuirvencSession.h"
#include "harness/WineSession.h"
#include "resources/layouts/Layouts.h"

namespace e2e {
namespace {

constexpr int kEsquerra = 2, kAccio = 1;
const std::string kInputLevel = "Nivell d'entrada d'audio";
const std::string kCredits = "Parlant de...";
const std::string kCaptureWarning =
    "Control del valor m\xC3\xA0xim detectat en el micr\xC3\xB2"
    "fon";

// The numbers of a probe answer ("x y w h", "x y").
std::vector<int> numbers(const RunResult& answer) {
  std::vector<int> out;
  std::istringstream words(answer.out);
  for (int n = 0; words >> n;) out.push_back(n);
  return out;
}

// The session's options: the display's DPI (a fresh prefix for one of its
// own) and the windows' size; no sound drivers, so that choosing the sound
// switch brings the capture warning.
WineOptions optionsFor(int dpi, int percent) {
  WineOptions options;
  options.dpi = dpi;
  options.sizePercent = percent;
  options.freshPrefix = dpi != 96;
  options.extraDllOverrides = "winepulse.drv=d;winealsa.drv=d;wineoss.drv=d";
  return options;
}

std::string suffix(int dpi, int percent) {
  return (percent != 100 ? "-mida" + std::to_string(percent) : std::string()) +
         (dpi != 96 ? "-" + std::to_string(dpi * 100 / 96) : std::string());
}

// Photographs the window titled so (its frame included), after checking
// that its controls lie inside its client area in the running program.
void shoot(WineSession& session, const std::string& title, const std::string& name) {
  RunResult outside = session.probe({"overflow", title});
  ASSERT_TRUE(outside.succeeded()) << "no window '" << title << "' to look at";
  EXPECT_EQ(outside.out, "") << "controls of '" << title << "' reach out of it";
  const unsigned long window = session.driver().findWindow(title);
  ASSERT_TRUE(window) << "no X window '" << title << "'";
  EXPECT_TRUE(session.driver().screenshot(window, screenshotPath(name)))
      << "cannot photograph '" << title << "'";
}

struct DisplayAndSize {
  int dpi;
  int percent;
};
void PrintTo(const DisplayAndSize& at, std::ostream* out) {
  *out << at.dpi << " DPI, " << at.percent << " %";
}
std::string caseName(const ::testing::TestParamInfo<DisplayAndSize>& info) {
  return std::to_string(info.param.dpi) + "Dpi" + std::to_string(info.param.percent);
}

// The main window at its size, with the yellow-on-black frame: its client
// area is its layout's scaled, it sits in the top right-hand corner, the
// scan rests the pointer on Esquerra's point at that scale, and Esquerra's
// frame is at least 6 layout pixels wide and stands out 7:1, read from the
// screen's pixels.
class WineWindowSize : public ::testing::TestWithParam<DisplayAndSize> {};

TEST_P(WineWindowSize, TheMainWindowSitsInTheCornerAndItsFrameStandsOut) {
  const auto [dpi, percent] = GetParam();
  WineSession session(testFolder("wine-window-size" + suffix(dpi, percent)),
                      optionsFor(dpi, percent));
  ASSERT_TRUE(session.writeSettings(
      "Opcions", {"Mida=" + std::to_string(percent), "Ressaltat=Marc GrocNegre"}));
  ASSERT_TRUE(session.startOnGame());
  std::this_thread::sleep_for(500ms);
  ASSERT_NO_FATAL_FAILURE(
      shoot(session, kKeyDialogTitle, "key-dialog" + suffix(dpi, percent)));
  ASSERT_TRUE(session.chooseKeys({"CheckBoxEsquerra"}, false));
  ASSERT_TRUE(session.waitForItem(kEsquerra, 5s))
      << "the scan did not rest on Esquerra's point: " << session.describePointer();
  std::this_thread::sleep_for(300ms);  // the repaint after the pointer move
  ASSERT_NO_FATAL_FAILURE(
      shoot(session, kMainTitle, "main-window" + suffix(dpi, percent)));

  const std::vector<int> frame = numbers(session.probe({"find", kMainTitle}));
  const auto origin = session.clientPoint(kMainTitle, {0, 0});
  const std::vector<int> metrics = numbers(session.probe({"metrics"}));
  ASSERT_TRUE(frame.size() == 4 && origin && metrics.size() == 4) << "no main window";
  const int x = frame[0], y = frame[1], w = frame[2], h = frame[3];
  const auto& layout = layouts::FormPrincipal;
  const int cw = session.toDisplay(layout.clientWidth),
            ch = session.toDisplay(layout.clientHeight);
  // The frame's right border and the title bar are the rest of the window.
  EXPECT_EQ(x + w, metrics[2]) << "the main window is not at the right edge";
  EXPECT_EQ(y, 0) << "the main window is not at the top";
  EXPECT_TRUE(origin->x + cw <= x + w && origin->y + ch <= y + h)
      << "the client area " << cw << "x" << ch << " at " << origin->x << "," << origin->y
      << " does not fit the window " << w << "x" << h << " at " << x << "," << y;

  // Across Esquerra's left side at mid height, left of its picture: the
  // frame ends at the last pixel that is not the face.
  Driver& screen = session.driver();
  const unsigned long root = screen.rootWindow();
  auto s = [&](int layoutPixels) { return session.toDisplay(layoutPixels); };
  const ClientRect button = controlRectInClient(layout, "SpeedButtonEsquerra");
  const int left = origin->x + s(button.left);
  const int mid = origin->y + s((button.top + button.bottom) / 2);
  const long face = screen.pixel(root, left + s(10), mid);
  int width = 0;
  for (int i = 0; i < s(10); ++i)
    if (screen.pixel(root, left + i, mid) != face) width = i + 1;
  EXPECT_GE(width, s(6)) << "the frame is too narrow";
  // Up from below the button just right of the frame's left arm: the
  // window, the frame's outer edge, the frame, the face.
  const int bottom = origin->y + s(button.bottom) - 1, column = left + width + 1;
  const long outside = screen.pixel(root, column, bottom + s(2));
  const long edge = screen.pixel(root, column, bottom);
  const long ring = screen.pixel(root, column, bottom - width / 2);
  const long inner = screen.pixel(root, column, bottom - width - s(2));
  EXPECT_GE(contrast(outside, edge), 7.0) << hex(outside) << " / " << hex(edge);
  EXPECT_GE(contrast(ring, inner), 7.0) << hex(ring) << " / " << hex(inner);
  std::cout << "[ measured ] " << dpi << " DPI, " << percent << " %: window " << w << "x"
            << h << " at " << x << "," << y << ", client " << cw << "x" << ch
            << ", frame " << width << " px, contrast " << contrast(outside, edge) << " / "
            << contrast(ring, inner) << "\n";
  EXPECT_TRUE(session.close());
}

INSTANTIATE_TEST_SUITE_P(Wine, WineWindowSize,
                         ::testing::Values(DisplayAndSize{96, 100},
                                           DisplayAndSize{96, 150},
                                           DisplayAndSize{96, 200},
                                           DisplayAndSize{144, 150}),
                         caseName);

// The windows for a person to look at, on a 96 DPI and a 150 % display,
// each checked to hold its controls inside: the start-up splash (on the
// shared prefix: a fresh one's first start is too slow to catch its two
// seconds), the key dialog, the main window while it scans, the input
// level dialog, the credits box and the capture warning (there is no
// capture device).
class WineScreenshots : public ::testing::TestWithParam<DisplayAndSize> {};

TEST_P(WineScreenshots, OfEveryWindow) {
  const int dpi = GetParam().dpi;
  const std::string end = suffix(dpi, 100);
  WineSession session(testFolder("wine-screenshots" + end), optionsFor(dpi, 100));
  session.launchOnGame();
  if (dpi == 96) {
    ASSERT_TRUE(session.driver().waitForWindow(kCredits, 60s)) << "no splash";
    std::this_thread::sleep_for(500ms);
    ASSERT_NO_FATAL_FAILURE(shoot(session, kCredits, "splash" + end));
  }
  ASSERT_TRUE(session.waitForKeyDialog(kKeyDialogTitle, 120s));
  std::this_thread::sleep_for(500ms);
  ASSERT_NO_FATAL_FAILURE(shoot(session, kKeyDialogTitle, "key-dialog" + end));

  ASSERT_TRUE(
      session.chooseKeys({"CheckBoxEspai", "CheckBoxEsquerra", "CheckBoxDreta"}, true));
  // Acció is the first usable item: its caption turns yellow.
  ASSERT_TRUE(session.waitForItem(kAccio, 5s))
      << "the scan did not reach Acci\xC3\xB3: " << session.describePointer();
  std::this_thread::sleep_for(200ms);
  ASSERT_NO_FATAL_FAILURE(shoot(session, kMainTitle, "main-window-scanning" + end));

  // "Control del volum del micròfon...", the second item with accelerator v:
  // wine's menus carry out the first item with a letter at once, so the
  // second is reached by arrows (over Llengua and Funciona amb veu).
  ASSERT_TRUE(session.menu({"Down", "Down", "Down", "Down", "Return"}));
  ASSERT_TRUE(waitUntil([&] { return session.shown(kInputLevel); }, 5s))
      << "no input level dialog";
  std::this_thread::sleep_for(500ms);
  // It is put at the corner a maximised window reaches, partly below this
  // screen's edge (no taskbar here): photographed there, and moved up.
  ASSERT_NO_FATAL_FAILURE(
      shoot(session, kInputLevel, "input-level-dialog-as-placed" + end));
  ASSERT_TRUE(session.probe({"move", kInputLevel, "500", "400"}).succeeded());
  std::this_thread::sleep_for(500ms);
  ASSERT_NO_FATAL_FAILURE(shoot(session, kInputLevel, "input-level-dialog" + end));
  ASSERT_TRUE(session.probe({"close", kInputLevel}).succeeded());
  ASSERT_TRUE(waitUntil([&] { return !session.shown(kInputLevel); }, 5s))
      << "the input level dialog did not close";

  ASSERT_TRUE(session.menuItem("p"));  // Parlant de...
  ASSERT_TRUE(waitUntil([&] { return session.shown(kCredits); }, 5s)) << "no credits box";
  std::this_thread::sleep_for(500ms);
  ASSERT_NO_FATAL_FAILURE(shoot(session, kCredits, "credits-box" + end));
  ASSERT_TRUE(session.clickControl(kCredits, layouts::AboutBox, "OKButton"));
  ASSERT_TRUE(waitUntil([&] { return !session.shown(kCredits); }, 5s))
      << "the credits box did not close";

  // "Funciona amb veu": the first item with accelerator v.
  ASSERT_TRUE(session.menuItem("v"));
  ASSERT_TRUE(waitUntil([&] { return session.shown(kCaptureWarning); }, 10s))
      << "no capture warning";
  std::this_thread::sleep_for(500ms);
  ASSERT_NO_FATAL_FAILURE(shoot(session, kCaptureWarning, "capture-warning" + end));
  const std::vector<int> ok = numbers(session.probe({"control", kCaptureWarning, "OK"}));
  ASSERT_EQ(ok.size(), 2u) << "no OK in the capture warning";
  session.driver().clickAt({ok[0], ok[1]});
  EXPECT_TRUE(waitUntil([&] { return !session.shown(kCaptureWarning); }, 5s))
      << "the warning did not close";
  EXPECT_TRUE(session.close());
}

INSTANTIATE_TEST_SUITE_P(Wine, WineScreenshots,
                         ::testing::Values(DisplayAndSize{96, 100},
                                           DisplayAndSize{144, 100}),
                         caseName);

}  // namespace
}  // namespace e2e
