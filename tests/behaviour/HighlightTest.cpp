// SPDX-License-Identifier: GPL-3.0-or-later
// The highlight as the options choose it: today's yellow caption, or a
// frame in a colour pair on the highlighted button only; either way the
// button is the one lit for assistive technology.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ScanOptions.h"
#include "tests/behaviour/ScanWorld.h"

namespace {

using namespace scan_world;

struct HighlightCase {
  const char* name;
  Ressaltat ressaltat;
  forms::ButtonFrame frame;  // width 0: the yellow caption
};

void PrintTo(const HighlightCase& c, std::ostream* os) {
  *os << c.name;
}

class Highlight : public ScanWorld, public ::testing::WithParamInterface<HighlightCase> {
 protected:
  // Each button's frame width, 0 for none.
  static std::vector<int> frameWidths() {
    std::vector<int> widths;
    for (int item = 0; item < 6; ++item) widths.push_back(button(item)->frame().width);
    return widths;
  }
};

TEST_P(Highlight, OnlyTheHighlightedButtonIsShownAndTheLookGoesWithIt) {
  const HighlightCase& c = GetParam();
  Escaneig.ressaltat = c.ressaltat;
  useKeys({0, 37, 0, 38, 0});
  resume();
  for (int expected : {2, 4, 2}) {
    w.backend.advance(1200);
    std::vector<int> widths(6, 0);
    if (c.frame.width > 0) {
      widths[std::size_t(expected)] = c.frame.width;
      EXPECT_EQ(button(expected)->frame(), c.frame);
      EXPECT_EQ(highlighted(), -1);  // no caption turns yellow
    } else {
      EXPECT_EQ(highlighted(), expected);
    }
    EXPECT_EQ(frameWidths(), widths);
    EXPECT_EQ(lit(), expected);
  }
  // The pop-up menu takes the highlight away, frame and all.
  FormPrincipal->PopupMenu1Popup(nullptr);
  EXPECT_EQ(frameWidths(), std::vector<int>(6, 0));
  EXPECT_EQ(highlighted(), -1);
  EXPECT_EQ(lit(), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Looks, Highlight,
    ::testing::Values(HighlightCase{"YellowCaption", Ressaltat::Color, {}},
                      HighlightCase{"YellowOnBlack",
                                    Ressaltat::MarcGrocNegre,
                                    {6, forms::clYellow, forms::clBlack, forms::clBlack}},
                      HighlightCase{"BlackOnYellow",
                                    Ressaltat::MarcNegreGroc,
                                    {6, forms::clBlack, forms::clYellow, forms::clBlack}},
                      HighlightCase{"WhiteOnBlue",
                                    Ressaltat::MarcBlancBlau,
                                    {6, forms::clWhite, forms::clNavy, forms::clNavy}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HighlightNames, TheFileNamesReadBackAndUnknownOnesAreNothing) {
  for (Ressaltat r : {Ressaltat::Color, Ressaltat::MarcGrocNegre,
                      Ressaltat::MarcNegreGroc, Ressaltat::MarcBlancBlau})
    EXPECT_EQ(ressaltatDeText(textDeRessaltat(r)), r);
  EXPECT_EQ(ressaltatDeText("marc"), Ressaltat::MarcGrocNegre);
  EXPECT_EQ(ressaltatDeText("MARC blancblau"), Ressaltat::MarcBlancBlau);
  EXPECT_EQ(ressaltatDeText("Marc Vermell"), std::nullopt);
  EXPECT_EQ(ressaltatDeText(""), std::nullopt);
}

}  // namespace
