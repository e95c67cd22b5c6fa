// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/qt/Bevels.h"

namespace forms::qt {
namespace {

// Draws classic raised, lowered and button frames from one-pixel rings, each with one colour on
// the top and left and another on the bottom and right. A bevel is a single ring and yields the
// area inside it; a button nests two.
const QColor kHighlight(255, 255, 255);
const QColor kLight(223, 223, 223);
const QColor kShadow(128, 128, 128);
const QColor kDarkShadow(0, 0, 0);

void edge(QPainter& painter, const QRect& r, const QColor& topLeft,
          const QColor& bottomRight) {
  painter.setPen(topLeft);
  painter.drawLine(r.left(), r.bottom(), r.left(), r.top());
  painter.drawLine(r.left(), r.top(), r.right(), r.top());
  // The second colour is drawn last and so owns the top right and bottom left corners.
  painter.setPen(bottomRight);
  painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
  painter.drawLine(r.right(), r.bottom(), r.left(), r.bottom());
}

}  // namespace

QRect drawBevelEdge(QPainter& painter, const QRect& rect, BevelCut cut) {
  if (cut == BevelCut::None) return rect;
  if (cut == BevelCut::Raised)
    edge(painter, rect, kHighlight, kShadow);
  else
    edge(painter, rect, kShadow, kHighlight);
  // A 10 by 10 rectangle leaves 8 by 8 for the content.
  return rect.adjusted(1, 1, -1, -1);
}

void drawButtonEdges(QPainter& painter, const QRect& rect, bool pressed) {
  if (pressed) {
    edge(painter, rect, kDarkShadow, kDarkShadow);
    edge(painter, rect.adjusted(1, 1, -1, -1), kShadow, kShadow);
    return;
  }
  edge(painter, rect, kHighlight, kDarkShadow);
  edge(painter, rect.adjusted(1, 1, -1, -1), kLight, kShadow);
}

}  // namespace forms::qt
