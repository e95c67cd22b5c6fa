// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/qt/ScaledStyle.h"

#include "forms/SizeScale.h"

namespace forms::qt {

ScaledStyle::ScaledStyle(int percent) : percent_(percent) {}

int ScaledStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                             const QWidget* widget) const {
  // The base style's own size is the starting point, so 13 at 200 % becomes 26. Metrics not listed
  // below pass through unscaled; another one that should follow the windows' size has to be added
  // to the list.
  const int size = QProxyStyle::pixelMetric(metric, option, widget);
  switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_CheckBoxLabelSpacing:
    case PM_SliderThickness:
    case PM_SliderLength:
    case PM_SliderControlThickness:
    case PM_SliderTickmarkOffset:
    case PM_ButtonIconSize:
      return scaledBy(size, percent_);
    default:
      return size;
  }
}

}  // namespace forms::qt
