// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures: every picture a window names exists, decodes, has the size
// its control needs, and the main window's button pictures are 16-colour
// glyphs on a transparent background; the windows' controls draw them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "resources/Pictures.h"
#include "resources/layouts/Layouts.h"
#include "tests/behaviour/World.h"

namespace {

const forms::FormLayout* const kLayouts[] = {
    &layouts::FormPrincipal, &layouts::FormQuinesTeclesControlanElJoc,
    &layouts::FormNivellEntradaDAudio, &layouts::AboutBox};

struct Size {
  const char* name;
  int width;
  int height;
};

TEST(Pictures, EveryPictureALayoutNamesDecodesWithTheSizeItIsDrawnFor) {
  const Size sizes[] = {
      {"para", 24, 32},         {"accio", 30, 28},        {"esquerra", 32, 32},
      {"dreta", 32, 32},        {"puja", 32, 32},         {"baixa", 32, 32},
      {"tancar", 16, 16},       {"microfon", 16, 16},     {"ok", 16, 16},
      {"icona-ratoli", 32, 32}, {"icona-cara", 32, 32},   {"logo-projecte", 226, 131},
      {"logo-autor", 226, 131}, {"fotografia", 172, 338},
  };
  std::set<std::string> named;
  for (const forms::FormLayout* layout : kLayouts)
    for (const forms::Row& row : layout->rows)
      if (!row.options.picture.empty()) named.insert(std::string(row.options.picture));
  std::set<std::string> sized;
  for (const Size& size : sizes) sized.insert(size.name);
  EXPECT_EQ(named, sized);

  for (const Size& size : sizes) {
    const forms::Picture* picture = resources::findPicture(size.name);
    ASSERT_NE(picture, nullptr) << size.name;
    EXPECT_EQ(picture->width, size.width) << size.name;
    EXPECT_EQ(picture->height, size.height) << size.name;
  }
}

TEST(Pictures, ImagesFitTheirControls) {
  for (const forms::FormLayout* layout : kLayouts)
    for (const forms::Row& row : layout->rows) {
      if (row.kind != forms::Kind::Image || row.options.picture.empty()) continue;
      const forms::Picture* picture = resources::findPicture(row.options.picture);
      ASSERT_NE(picture, nullptr) << row.name;
      EXPECT_LE(picture->width, row.width) << row.name;
      EXPECT_LE(picture->height, row.height) << row.name;
    }
}

bool transparent(std::uint32_t argb) {
  return (argb >> 24) == 0;
}

TEST(Pictures, ButtonGlyphsHaveSixteenColoursAndATransparentCorner) {
  for (const char* name : {"para", "accio", "esquerra", "dreta", "puja", "baixa"}) {
    const forms::Picture* picture = resources::findPicture(name);
    ASSERT_NE(picture, nullptr) << name;
    std::set<std::uint32_t> colours(picture->argb.begin(), picture->argb.end());
    EXPECT_LE(colours.size(), 16u) << name;
    // The lower-left pixel gives the colour drawn as transparent.
    EXPECT_TRUE(transparent(picture->pixel(0, picture->height - 1))) << name;
    const auto opaque = std::count_if(picture->argb.begin(), picture->argb.end(),
                                      [](std::uint32_t p) { return !transparent(p); });
    EXPECT_GT(opaque, long(picture->argb.size() / 6)) << name << " is nearly empty";
  }
}

// Opaque pixels in column x (or row y when `rows`).
int opaqueIn(const forms::Picture& picture, int index, bool rows) {
  int count = 0;
  const int length = rows ? picture.width : picture.height;
  for (int i = 0; i < length; ++i)
    if (!transparent(rows ? picture.pixel(i, index) : picture.pixel(index, i))) ++count;
  return count;
}

// The arrow's point is its thin end: the outermost opaque column (or row) on
// the side it points to holds fewer pixels than the one on the other side.
TEST(Pictures, ArrowsPointWhereTheirButtonsSay) {
  struct Arrow {
    const char* name;
    bool vertical;
    bool towardsEnd;  // right or down
  };
  for (const Arrow& arrow : {Arrow{"esquerra", false, false}, Arrow{"dreta", false, true},
                             Arrow{"puja", true, false}, Arrow{"baixa", true, true}}) {
    const forms::Picture& picture = *resources::findPicture(arrow.name);
    const int length = arrow.vertical ? picture.height : picture.width;
    int first = 0, last = length - 1;
    while (first < length && opaqueIn(picture, first, arrow.vertical) == 0) ++first;
    while (last >= 0 && opaqueIn(picture, last, arrow.vertical) == 0) --last;
    ASSERT_LT(first, last) << arrow.name;
    const int atFirst = opaqueIn(picture, first, arrow.vertical);
    const int atLast = opaqueIn(picture, last, arrow.vertical);
    if (arrow.towardsEnd)
      EXPECT_LT(atLast, atFirst) << arrow.name;
    else
      EXPECT_LT(atFirst, atLast) << arrow.name;
  }
}

// The form layer finds pictures through the table handed in when the
// windows are created: buttons and images get the table's own pictures.
TEST(Pictures, TheWindowsControlsGetTheTablesPictures) {
  testing_world::World w;
  w.createWindows();
  const std::pair<const forms::Picture*, const char*> shown[] = {
      {FormPrincipal->SpeedButtonPara->picture(), "para"},
      {FormPrincipal->SpeedButtonDreta->picture(), "dreta"},
      {AboutBox->Image3->picture(), "fotografia"},
  };
  for (auto [picture, name] : shown) {
    EXPECT_NE(picture, nullptr) << name;
    EXPECT_EQ(picture, resources::findPicture(name)) << name;
  }
}

}  // namespace
