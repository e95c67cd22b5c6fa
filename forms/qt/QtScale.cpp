// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/qt/QtScale.h"

#include "forms/Application.h"
#include "forms/SizeScale.h"

namespace forms::qt {
namespace {

// Read anew on each call, so a changed size counts from the next conversion on.
int percent() {
  return app().sizePercent();
}

}  // namespace

int scaled(int layoutPixels) {
  return scaledBy(layoutPixels, percent());
}

// At 150 %, 11 gives 1650 / 100 = 16, where rounding to the nearest would give 17.
int scaledFloor(int layoutPixels) {
  return layoutPixels * percent() / 100;
}

// The width is the distance between scaled edges, so neighbouring rectangles still meet. At 130 %,
// edges 1 and 2 land on 1 and 3: width 2, although a length of 1 scales to 1.
QRect scaled(const Rect& layout) {
  const int left = scaled(layout.left), top = scaled(layout.top);
  return QRect(left, top, scaled(layout.right) - left, scaled(layout.bottom) - top);
}

QPixmap scaled(const QPixmap& picture) {
  if (picture.isNull() || percent() == 100) return picture;
  const Qt::TransformationMode mode =
      percent() % 100 == 0 ? Qt::FastTransformation : Qt::SmoothTransformation;
  return picture.scaled(scaled(picture.width()), scaled(picture.height()),
                        Qt::IgnoreAspectRatio, mode);
}

}  // namespace forms::qt
