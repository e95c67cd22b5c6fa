// SPDX-License-Identifier: GPL-3.0-or-later
// The frame highlight on the real window: for each colour pair the lit
// button's frame is at least 6 pixels wide and its colours stand at least
// 7:1 (WCAG contrast, measured from the pixels) against the window around
// the button and against the button's face. Screenshots of each are kept.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <fstream>
#include <string>
#include <thread>

#include "harness/Contrast.h"
#include "harness/Driver.h"
#include "harness/QuirvencSession.h"

namespace e2e {
namespace {

struct PairCase {
  const char* name;
  const char* value;  // Ressaltat=
};

void PrintTo(const PairCase& c, std::ostream* os) {
  *os << c.name;
}

class FrameHighlight : public ::testing::TestWithParam<PairCase> {};

TEST_P(FrameHighlight, TheFrameIsSixPixelsWideAndStandsOutSevenToOne) {
  const std::string folder = testFolder(std::string("FrameHighlight") + GetParam().name);
  ::mkdir((folder + "/config").c_str(), 0755);
  std::ofstream(folder + "/config/Quirvenc.ini")
      << "[Opcions]\nRessaltat=" << GetParam().value << "\n";
  QuirvencSession session(folder);
  ASSERT_TRUE(session.chooseKeys({"CheckBoxEsquerra"}, false));
  ASSERT_TRUE(session.waitForItem(2, 10s)) << session.describePointer();
  std::this_thread::sleep_for(200ms);  // the repaint after the pointer move
  Driver& driver = session.driver();
  const unsigned long window = session.mainWindow();
  driver.screenshot(window,
                    screenshotPath(std::string("frame-") + GetParam().name + "-100"));

  // Esquerra spans x 112..168, y 0..56. Across its left side at mid
  // height, left of its picture: the frame ends at the last pixel that is
  // not the face (its outer edge may have the face's colour).
  const int y = 28;
  const long face = driver.pixel(window, 112 + 10, y);
  int width = 0;
  for (int x = 0; x < 10; ++x)
    if (driver.pixel(window, 112 + x, y) != face) width = x + 1;
  EXPECT_GE(width, 6) << "frame width";

  // Up from below the button at x 118 (just inside the frame's left arm):
  // the window, the frame's outer edge, the frame, the face.
  const long outside = driver.pixel(window, 118, 59);
  const long edge = driver.pixel(window, 118, 56);
  const long ring = driver.pixel(window, 118, 53);
  const long inner = driver.pixel(window, 118, 49);
  EXPECT_GE(contrast(outside, edge), 7.0) << hex(outside) << " / " << hex(edge);
  if (edge != ring) {
    EXPECT_GE(contrast(edge, ring), 7.0) << hex(edge) << " / " << hex(ring);
  }
  EXPECT_GE(contrast(ring, inner), 7.0) << hex(ring) << " / " << hex(inner);
  EXPECT_EQ(inner, face);
  // The other buttons keep their usual face, with no frame.
  EXPECT_GE(contrast(driver.pixel(window, 56 + 8, y), edge), 7.0);
}

INSTANTIATE_TEST_SUITE_P(Pairs, FrameHighlight,
                         ::testing::Values(PairCase{"YellowOnBlack", "Marc GrocNegre"},
                                           PairCase{"BlackOnYellow", "Marc NegreGroc"},
                                           PairCase{"WhiteOnBlue", "Marc BlancBlau"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
