// SPDX-License-Identifier: GPL-3.0-or-later
// The three-dimensional edges of the classic Windows look: raised and
// lowered bevels for panels, bevels and speed buttons.
#pragma once

#include <QPainter>
#include <QRect>

#include "forms/Layout.h"

namespace forms::qt {

// One-pixel edge inside `rect`: light on top and left, dark on the bottom
// and right for Raised, the reverse for Lowered. Returns the rectangle
// inside the edge.
QRect drawBevelEdge(QPainter& painter, const QRect& rect, BevelCut cut);

// A push button's edges: white and black outside, light grey and grey
// inside; pressed buttons show the dark edge only.
void drawButtonEdges(QPainter& painter, const QRect& rect, bool pressed);

}  // namespace forms::qt
