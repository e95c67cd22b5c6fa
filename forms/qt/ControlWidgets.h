// SPDX-License-Identifier: GPL-3.0-or-later
// One Qt widget per control kind, wired both ways: what the user does goes
// to the control's user*() calls, and applyProperty() brings the widget up
// to date when the control changes.
#pragma once

#include <QWidget>

#include "forms/Component.h"

namespace forms::qt {

// The widget for `control`, a child of `parent`, showing the control's
// current state.
QWidget* createControlWidget(Control& control, QWidget* parent);

void applyProperty(QWidget* widget, Control& control, Property property);

}  // namespace forms::qt
