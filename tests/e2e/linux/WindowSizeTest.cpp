// SPDX-License-Identifier: GPL-3.0-or-later
// The windows at 100, 150 and 200 % (Mida= in [Opcions]) on the real
// program: the key dialog and the main window are their layouts' sizes
// times the factor with every control inside, the clicks and the scan's
// pointer land on the layouts' points times the factor, the main window
// stays in the top right-hand corner, and the frame highlight keeps a
// width of at least 6 pixels times the factor and a 7:1 contrast, measured
// from the pixels; the credits box, the options dialog and the input level
// dialog are their layouts' sizes times the factor too. The main window's
// screenshots go to the guide.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "forms/Layout.h"
#include "harness/Contrast.h"
#include "harness/Driver.h"
#include "harness/LayoutPoint.h"
#include "harness/QuirvencSession.h"
#include "resources/layouts/Layouts.h"

namespace e2e {
namespace {

constexpr int kScreenWidth = 1280;

bool placed(forms::Kind kind) {
  return kind != forms::Kind::Timer && kind != forms::Kind::PopupMenu &&
         kind != forms::Kind::MenuItem && kind != forms::Kind::OpenDialog;
}

// The window's client area on the screen is the layout's times the factor,
// and every control of the layout, at that factor, lies inside it.
void expectLayoutFits(QuirvencSession& session, unsigned long window,
                      const forms::FormLayout& layout) {
  const ScreenPoint size = session.driver().clientSize(window);
  EXPECT_EQ(size.x, session.scaled(layout.clientWidth)) << layout.name;
  EXPECT_EQ(size.y, session.scaled(layout.clientHeight)) << layout.name;
  for (const forms::Row& row : layout.rows) {
    if (!placed(row.kind)) continue;
    const ClientRect r = controlRectInClient(layout, std::string(row.name));
    EXPECT_GE(session.scaled(r.left), 0) << row.name;
    EXPECT_GE(session.scaled(r.top), 0) << row.name;
    EXPECT_LE(session.scaled(r.right), size.x) << layout.name << " " << row.name;
    EXPECT_LE(session.scaled(r.bottom), size.y) << layout.name << " " << row.name;
  }
}

class WindowSize : public ::testing::TestWithParam<int> {};

TEST_P(WindowSize, EverythingGrowsTogetherAndTheFrameStillStandsOut) {
  const int percent = GetParam();
  const std::string name = std::to_string(percent);
  const std::string folder = testFolder("WindowSize" + name);
  ::mkdir((folder + "/config").c_str(), 0755);
  std::ofstream(folder + "/config/Quirvenc.ini")
      << "[Opcions]\nRessaltat=Marc GrocNegre\nMida=" << percent << "\n";
  QuirvencSession session(folder);
  session.setSizePercent(percent);
  Driver& x = session.driver();

  const unsigned long dialog = x.waitForWindow(kKeyDialogTitle, 20s);
  ASSERT_TRUE(dialog);
  std::this_thread::sleep_for(300ms);
  expectLayoutFits(session, dialog, layouts::FormQuinesTeclesControlanElJoc);
  x.screenshot(dialog, screenshotPath("window-size-key-dialog-" + name));
  // The clicks go to the check boxes' and OK's centres at this size.
  ASSERT_TRUE(session.chooseKeys({"CheckBoxEsquerra"}, false));
  // The pointer rests on Esquerra's point at this size.
  ASSERT_TRUE(session.waitForItem(2, 10s)) << session.describePointer();
  std::this_thread::sleep_for(200ms);  // the repaint after the pointer move

  const unsigned long window = session.mainWindow();
  expectLayoutFits(session, window, layouts::FormPrincipal);
  const ScreenPoint origin = x.clientOrigin(window), size = x.clientSize(window);
  // Top right: the frame's right border and top bar are all that is left.
  EXPECT_GE(origin.x + size.x, kScreenWidth - 8) << "not at the right edge";
  EXPECT_LE(origin.x + size.x, kScreenWidth) << "past the right edge";
  EXPECT_LE(origin.y, 40) << "not at the top";
  x.screenshot(window, screenshotPath("guide-window-size-" + name));

  // Esquerra spans scaled(112)..scaled(169) by 0..scaled(57). Across its
  // left side at mid height, left of its picture: the frame ends at the
  // last pixel that is not the face.
  auto s = [&](int layoutPixels) { return session.scaled(layoutPixels); };
  const int left = s(112), bottom = s(57) - 1, y = s(28);
  const long face = x.pixel(window, left + s(10), y);
  int width = 0;
  for (int i = 0; i < s(10); ++i)
    if (x.pixel(window, left + i, y) != face) width = i + 1;
  EXPECT_GE(width, s(6)) << "frame width";
  std::cout << "[ measured ] " << percent << " %: client " << size.x << " x " << size.y
            << ", frame " << width << " px";

  // Up from below the button just right of the frame's left arm: the
  // window, the frame's outer edge, the frame, the face.
  const int column = left + width + 1;
  const long outside = x.pixel(window, column, bottom + s(2));
  const long edge = x.pixel(window, column, bottom);
  const long ring = x.pixel(window, column, bottom - width / 2);
  const long inner = x.pixel(window, column, bottom - width - s(2));
  EXPECT_GE(contrast(outside, edge), 7.0) << hex(outside) << " / " << hex(edge);
  if (edge != ring) {
    EXPECT_GE(contrast(edge, ring), 7.0) << hex(edge) << " / " << hex(ring);
  }
  EXPECT_GE(contrast(ring, inner), 7.0) << hex(ring) << " / " << hex(inner);
  EXPECT_EQ(inner, face);
  std::cout << ", contrast outside/edge " << contrast(outside, edge) << ", frame/face "
            << contrast(ring, inner) << "\n";

  // The other windows, from the menu, at the same size.
  struct Other {
    std::vector<std::string> keys;  // in the menu
    std::string title;
    const forms::FormLayout& layout;
    std::string close;  // the key that closes it
  };
  const Other others[] = {{{"p"}, "Parlant de...", layouts::AboutBox, "Return"},
                          {{"o"}, "Opcions", layouts::FormOpcions, "Escape"},
                          {{"v", "v", "Return"},
                           "Nivell d'entrada d'audio",
                           layouts::FormNivellEntradaDAudio,
                           ""}};
  for (const Other& other : others) {
    session.menu(other.keys);
    const unsigned long shown = x.waitForWindow(other.title, 5s);
    ASSERT_TRUE(shown) << other.title;
    std::this_thread::sleep_for(300ms);
    expectLayoutFits(session, shown, other.layout);
    x.screenshot(shown, screenshotPath("window-size-" + std::string(other.layout.name) +
                                       "-" + name));
    if (other.close.empty())
      session.clickControl(shown, other.layout, "BitBtn1");  // Tancar
    else
      x.tapKey(other.close);
    EXPECT_TRUE(waitUntil([&] { return !x.visible(shown); }, 3s)) << other.title;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowSize, ::testing::Values(100, 150, 200),
                         [](const auto& info) { return std::to_string(info.param); });

}  // namespace
}  // namespace e2e
