// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of controls that Qt's style draws at sizes of its own (a check
// box's box, a track bar's handle and groove, a button's icon) grown with
// the windows' size, as the Windows build's system parts grow with the
// display's DPI. Only installed above 100 %: at 100 % the style is Qt's.
#pragma once

#include <QProxyStyle>

namespace forms::qt {

class ScaledStyle : public QProxyStyle {
 public:
  explicit ScaledStyle(int percent);

  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;

 private:
  int percent_;
};

}  // namespace forms::qt
